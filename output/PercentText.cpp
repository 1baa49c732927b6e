#include "PercentText.h"

#include "Lengths.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int kSignificant = 4;
constexpr int kDecimals = 2;

// Adds one unit at the last digit of a string of decimal digits; returns
// true when the carry runs out of the front (999 -> 000).
bool IncrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

} // namespace

QString FixedFigureText(float value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    // The exact decimal expansion of the value: a float has at most 39
    // whole digits and 149 decimals. std::to_chars writes it with a point
    // whatever the C library's locale says (printf would follow LC_NUMERIC,
    // which Qt sets from the desktop's locale).
    char buffer[256];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(double(value)),
                                       std::chars_format::fixed, 150);
    const std::string text(buffer, written.ptr);
    const size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    int wholeDigits = int(point); // digits before the decimal point

    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return QStringLiteral("0") + QLatin1Char(LocaleDecimalSeparator()) + QStringLiteral("00");

    // Keep what four significant digits or two decimals allow, whichever is
    // fewer, and round once on the next digit.
    int keep = std::min(wholeDigits + kDecimals, int(first) + kSignificant);
    std::string kept = digits.substr(0, size_t(std::max(keep, 0)));
    const char next = keep >= 0 && size_t(keep) < digits.size() ? digits[size_t(keep)] : '0';
    if (next >= '5' && IncrementDigits(kept)) {
        kept.insert(kept.begin(), '1');
        ++wholeDigits;
        ++keep;
    }

    const size_t lead = kept.find_first_not_of('0');
    const bool negative = value < 0 && lead != std::string::npos;
    const QString sign = negative ? QStringLiteral("-") : QString();
    const QChar separator = QLatin1Char(LocaleDecimalSeparator());

    const int leadExponent = lead == std::string::npos ? 0 : wholeDigits - 1 - int(lead);
    if (leadExponent >= kSignificant) {
        // Too many whole digits for fixed notation.
        std::string mantissa = kept.substr(lead, kSignificant);
        mantissa.resize(kSignificant, '0');
        const QString exp = QStringLiteral("E+%1").arg(leadExponent, 2, 10, QLatin1Char('0'));
        return sign + QString::fromLatin1(mantissa.substr(0, 1).c_str()) + separator +
               QString::fromLatin1(mantissa.substr(1).c_str()) + exp;
    }

    std::string whole = kept.substr(0, size_t(wholeDigits));
    std::string fraction = kept.substr(size_t(wholeDigits));
    fraction.resize(kDecimals, '0');
    const size_t wholeLead = whole.find_first_not_of('0');
    whole = wholeLead == std::string::npos ? "0" : whole.substr(wholeLead);
    return sign + QString::fromLatin1(whole.c_str()) + separator + QString::fromLatin1(fraction.c_str());
}

QString PercentText(float value)
{
    return FixedFigureText(value) + QStringLiteral(" %");
}

QString KerfShareText(float kerfPercent)
{
    return kerfPercent > 0.0f ? QStringLiteral("   ( ~") + PercentText(kerfPercent) + QStringLiteral(")") : QString();
}
