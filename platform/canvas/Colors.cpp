#include "Colors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The classic default values of the system colours, by index, as 0x00BBGGRR.
constexpr std::array<TColor, 31> SystemColors = {
    0xC8D0D4, // 0 scroll bar
    0x984E00, // 1 background
    0xD1B499, // 2 active caption
    0xDBCDBF, // 3 inactive caption
    0xF0F0F0, // 4 menu
    0xFFFFFF, // 5 window
    0x646464, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0x000000, // 9 caption text
    0xB4B4B4, // 10 active border
    0xFCF7F4, // 11 inactive border
    0xABABAB, // 12 application workspace
    0xD77800, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xF0F0F0, // 15 button face
    0xA0A0A0, // 16 button shadow
    0x6D6D6D, // 17 grey text
    0x000000, // 18 button text
    0x000000, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x696969, // 21 3-D dark shadow
    0xE3E3E3, // 22 3-D light
    0x000000, // 23 info text
    0xE1FFFF, // 24 info background
    0xB5B5B5, // 25 (unused)
    0xCC6600, // 26 hot light
    0xEAD1B9, // 27 gradient active caption
    0xF2E4D7, // 28 gradient inactive caption
    0xFF9933, // 29 menu highlight
    0xF0F0F0, // 30 menu bar
};

} // namespace

QColor ColorToQColor(TColor color)
{
    auto value = static_cast<std::uint32_t>(color);
    if ((value & 0xFF000000u) == 0x80000000u) {
        const std::uint32_t index = value & 0x00FFFFFFu;
        value = index < SystemColors.size() ? static_cast<std::uint32_t>(SystemColors[index]) : 0u;
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TColor QColorToColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return TColor(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A tenth of the way from grey to full colour: below it a text colour
// carries no meaning of its own and may turn black or white.
constexpr int kMarkingSaturation = 26;

QColor Mix(const QColor &from, const QColor &to, double t)
{
    const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

} // namespace

double RelativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextColor(const QColor &background, const QColor &wanted)
{
    const QColor want = wanted.isValid() ? wanted.toRgb() : QColor(Qt::black);
    if (ContrastRatio(want, background) >= kMinTextContrast)
        return want;
    // Black or white always reaches the contrast (at least 4.58 on the
    // worst background); take the one that stands out more.
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor pole = ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    if (want.hsvSaturation() < kMarkingSaturation)
        return pole;
    // The least step towards the pole that reaches the contrast; the
    // contrast grows with the step, so halve the interval.
    double low = 0;  // too little
    double high = 1; // enough (the pole itself)
    for (int i = 0; i < 16; ++i) {
        const double mid = (low + high) / 2;
        if (ContrastRatio(Mix(want, pole, mid), background) >= kMinTextContrast)
            high = mid;
        else
            low = mid;
    }
    // Each step was tried on the rounded colour, so `high` passes.
    return Mix(want, pole, high);
}
