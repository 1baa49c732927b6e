// Usage figures of a layout in percent of the usable area. The rounding
// steps are those of Arithmetic.h; a panel without usable area measures 0.
#include "Arithmetic.h"
#include "Cutpanel.h"

namespace {

float Capped(float percent)
{
    return percent > 100.0f ? 100.0f : percent;
}

bool IsOffcut(const TCutSubPanel &r, const TCutPanel &panel)
{
    return r.Length >= panel.MinOffcutLength && r.Width >= panel.MinOffcutWidth;
}

// The usable area in square metres, rounded to float; 0 for a panel
// without usable area (whose figures are then all 0).
float ReferenceArea(const TCutPanel &panel)
{
    if (panel.UsableLength <= 0 || panel.UsableWidth <= 0)
        return 0.0f;
    return static_cast<float>(Arithmetic::ScaledArea(panel.UsableLength, panel.UsableWidth));
}

} // namespace

float TCutPanel::UsedAreaPercent() const
{
    float sum = 0.0f;
    for (const auto &p : Parts)
        sum = Arithmetic::AddArea(sum, Arithmetic::ScaledArea(p->Length, p->Width));
    return Capped(Arithmetic::Percent(sum, ReferenceArea(*this)));
}

float TCutPanel::LargestFreeAreaPercent() const
{
    float largest = 0.0f;
    for (const auto &r : FreeRects) {
        const float area = static_cast<float>(Arithmetic::ScaledArea(r->Length, r->Width));
        if (area > largest)
            largest = area;
    }
    return Arithmetic::Percent(largest, ReferenceArea(*this));
}

float TCutPanel::OffcutAreaPercent() const
{
    float sum = 0.0f;
    for (const auto &r : FreeRects)
        if (!r->Excluded && r->Length > 0 && r->Width > 0 && IsOffcut(*r, *this))
            sum = Arithmetic::AddArea(sum, Arithmetic::ScaledArea(r->Length, r->Width));
    return Capped(Arithmetic::Percent(sum, ReferenceArea(*this)));
}

float TCutPanel::ScrapAreaPercent() const
{
    float sum = 0.0f;
    for (const auto &r : FreeRects)
        if (!r->Excluded && r->Length > 0 && r->Width > 0 && !IsOffcut(*r, *this))
            sum = Arithmetic::AddArea(sum, Arithmetic::ScaledArea(r->Length, r->Width));
    return Capped(Arithmetic::Percent(sum, ReferenceArea(*this)));
}

// The saw kerf to the right of and below every part, in whole millimetres.
float TCutPanel::KerfAreaPercent() const
{
    if (Kerf == 0 || UsableLength <= 0 || UsableWidth <= 0)
        return 0.0f;
    const float reference =
        static_cast<float>(Arithmetic::SquareMillimetres(UsableLength, UsableWidth));
    auto strip = [](int32_t side, int64_t gap) {
        return static_cast<double>(side / 100) * static_cast<double>(gap / 100);
    };
    float sum = 0.0f;
    for (const auto &p : Parts) {
        const int64_t right = int64_t(p->X) + p->Length;
        const int64_t bottom = int64_t(p->Y) + p->Width;
        if (right + Kerf <= UsableLength)
            sum = Arithmetic::AddArea(sum, strip(p->Width, Kerf));
        else if (UsableLength - right >= 1)
            sum = Arithmetic::AddArea(sum, strip(p->Width, UsableLength - right));
        if (bottom + Kerf <= UsableWidth)
            sum = Arithmetic::AddArea(sum, strip(p->Length, Kerf));
        else if (UsableWidth - bottom >= 1)
            sum = Arithmetic::AddArea(sum, strip(p->Length, UsableWidth - bottom));
    }
    const float percent = Arithmetic::Percent(sum, reference);
    return percent < 0.0f ? 0.0f : percent;
}
