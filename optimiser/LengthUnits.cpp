/*
 * Converts lengths between text and integer hundredths of a millimetre, the unit the parsers
 * return and FormatLength takes. ParseLength evens out the decimal separator, then hands the text
 * to ParseMetricLength or ParseImperialLength according to the marks and letters it holds. Both
 * parsers read their numbers through ToFloat or ToInt, scale to hundredths and check the range
 * through ToLength, and report bad input by throwing EConvertError through Reject. FormatLength
 * writes decimal units through FormatDecimal and inches, with or without feet, as fractions
 * through FractionForm. Every setting comes in through the TUnitSettings argument; nothing is kept
 * between calls.
 */
#include "LengthUnits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>

namespace {

// Exactly 1 / 25.4, the inches in one millimetre.
constexpr double kInchesPerMillimetre = 0.03937007874015748;
// Used as the inch-fraction denominator, sixty-fourths, wherever none is given.
constexpr int32_t kDefaultPrecision = 64;
constexpr char kInchMark = '"';
constexpr char kFootMark = '\'';

// A stored precision of 0 or less would divide by zero; the default
// denominator stands in for it.
int32_t Denominator(const TUnitSettings &units)
{
    return units.Precision > 0 ? units.Precision : kDefaultPrecision;
}

std::string Trim(const std::string &s)
{
    // Spaces and every control character count as blank; bytes of 0x80 and above are not, because
    // of the unsigned cast, so UTF-8 text is never cut.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    auto b = std::find_if_not(s.begin(), s.end(), blank);
    auto e = std::find_if_not(s.rbegin(), s.rend(), blank).base();
    // On an all-blank text b reaches the end and e the start, so b < e fails and the result is
    // empty.
    return b < e ? std::string(b, e) : std::string();
}

[[noreturn]] void Reject(const std::string &text, const char *what,
                         EConvertError::TFault fault = EConvertError::NotValid)
{
    // TextStart shortens the quoted input, so a long paste gives a short message.
    throw EConvertError("'" + TextStart(text) + "' is not a valid " + what, fault);
}

// x with at most `decimals` decimals, rounded half away from zero on its
// exact binary value, trailing zeros dropped. 150 fixed decimals hold every
// float exactly and decide every tie of a double at four decimals or fewer.
std::string FormatDecimal(double x, int decimals, char separator)
{
    if (!std::isfinite(x))
        return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    // Clamped to 0..4 because the tie guarantee stated above covers only four decimals.
    decimals = std::clamp(decimals, 0, 4);
    const bool negative = std::signbit(x);
    char buf[512];
    // 150 fixed decimals after at most 309 integer digits of a double fit in the 512 bytes.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, 150);
    const std::string exact(buf, res.ptr);
    const size_t point = exact.find('.');
    // The whole digits and the kept decimals in one string, so a carry can run from the fraction
    // into the whole part. Example 0.125 with 2 decimals: "012", the next digit is '5', giving
    // "013" and then "0.13".
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
    if (exact[point + 1 + decimals] >= '5') {
        size_t i = digits.size();
        // A carry turns trailing nines into zeros; when every digit was 9 a new leading 1 is
        // added, e.g. 9.999 with 2 decimals becomes "1000", which prints as "10".
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    std::string whole = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    // A value that rounds to zero prints without a sign, e.g. -0.001 with 2 decimals gives "0",
    // not "-0".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !zero ? "-" : "";
    out += whole;
    if (!fraction.empty())
        out += separator + fraction;
    return out;
}

float ToSingle(double x)
{
    // Narrows double arithmetic back to single precision; every conversion below rounds through
    // here.
    return static_cast<float>(x);
}

// A decimal number written with the locale's separator, in single precision.
float ToFloat(const std::string &text, char separator)
{
    std::string s = Trim(text);
    if (separator != '.') {
        // With a comma separator a point is refused rather than read, so "1.5" cannot silently
        // mean one and a half.
        if (s.find('.') != std::string::npos)
            Reject(s, "floating point value");
        std::replace(s.begin(), s.end(), separator, '.');
    }
    const char *b = s.data();
    const char *e = s.data() + s.size();
    if (b < e && *b == '+')
        ++b;
    const char *digits = (b < e && *b == '-') ? b + 1 : b;
    // Only digits or a point may start the number: no "inf" or "nan".
    if (digits >= e || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.'))
        Reject(text, "floating point value");
    float value = 0.0f;
    const auto res = std::from_chars(b, e, value, std::chars_format::general);
    // from_chars reports overflow and underflow alike. The text decides: with an exponent, a
    // positive one means too large ("1e39"); without one, any nonzero whole digit does. A tiny
    // "1e-50" falls through to the plain refusal below.
    if (res.ptr == e && res.ec == std::errc::result_out_of_range) {
        // Too large, not a tiny number that underflows.
        const std::string_view number(b, size_t(e - b));
        const size_t exponent = number.find_first_of("eE");
        const std::string_view whole = number.substr(0, std::min(number.find('.'), exponent));
        const bool large = exponent == std::string_view::npos
                               ? whole.find_first_not_of("-0") != std::string_view::npos
                               : exponent + 1 < number.size() && number[exponent + 1] != '-';
        if (large)
            Reject(text, "length: it is too large", EConvertError::TooLarge);
    }
    // Also refuses trailing text and any non-finite result.
    if (res.ec != std::errc() || res.ptr != e || !std::isfinite(value))
        Reject(text, "floating point value");
    return value;
}

int32_t ToInt(const std::string &text)
{
    const std::string s = Trim(text);
    const char *b = s.data();
    const char *e = s.data() + s.size();
    // A lone leading '+' is skipped because from_chars does not take it; "+-3" keeps its '+' and
    // so fails.
    if (b < e && *b == '+' && b + 1 < e && *(b + 1) != '-')
        ++b;
    int32_t value = 0;
    const auto res = std::from_chars(b, e, value, 10);
    // Only a fully consumed number that does not fit int32 is TooLarge, e.g. "3000000000";
    // "3000000000x" is just not an integer.
    if (b != e && res.ec == std::errc::result_out_of_range && res.ptr == e)
        Reject(text, "length: it is too large", EConvertError::TooLarge);
    // An empty or all-blank text is not an integer either.
    if (b == e || res.ec != std::errc() || res.ptr != e)
        Reject(text, "integer value");
    return value;
}

// Hundredths held in single precision to a length: never negative, always
// inside the 32-bit range.
int32_t ToLength(float hundredths, const std::string &text)
{
    if (hundredths < 0.0f)
        Reject(text, "length: a length cannot be negative", EConvertError::Negative);
    // Written as a negated comparison so that NaN is refused too; 2147483648 is 2^31 and exact in
    // float.
    if (!(hundredths < 2147483648.0f))
        Reject(text, "length: it is too large", EConvertError::TooLarge);
    // Rounds to the nearest hundredth, e.g. 12.5 gives 13 and 12.4 gives 12.
    return RoundHalfUp(hundredths);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The way inches are written in the US: a hyphen between the whole inches
// and their fraction (23-1/2) and between the feet and the inches
// (1'-11 1/2) stands where a blank would. Only a hyphen right behind a
// digit or the foot mark and right before a digit is such a separator; any
// other hyphen stays and is refused by the conversion that meets it.
std::string HyphensAsBlanks(std::string t)
{
    // Starts at 1 and stops before the last character so both neighbours exist; "23-1/2" becomes
    // "23 1/2" and "1'-11" becomes "1' 11".
    for (size_t i = 1; i + 1 < t.size(); ++i)
        if (t[i] == '-' && (IsDigit(t[i - 1]) || t[i - 1] == kFootMark) && IsDigit(t[i + 1]))
            t[i] = ' ';
    return t;
}

std::string FractionForm(float mm, const TUnitSettings &units, bool withFeet)
{
    if (mm < 0.0f) {
        // Appended rather than prefixed: GCC 12 warns falsely on a prefix
        // to a temporary string in optimised builds.
        std::string negative = "-";
        negative += FractionForm(-mm, units, withFeet);
        return negative;
    }
    const float inches = ToSingle(static_cast<double>(mm) * kInchesPerMillimetre);
    float frac = inches - std::floor(inches);
    float whole = inches - frac;
    // A fraction this close to 1 counts as the next whole inch, so no fraction of den/den is
    // shown.
    if (static_cast<double>(frac) > 0.9999) {
        frac = 0.0f;
        whole = whole + 1.0f;
    }
    const int32_t den = Denominator(units);
    // num is the fraction in steps of 1/den, rounded half up: with den 64 a fraction of 0.5 gives
    // 32.
    const float step = ToSingle(1.0 / den);
    int32_t num = 0;
    if (frac > 0.0f)
        num = RoundHalfUp(frac / step);

    int64_t wholeInches = static_cast<int64_t>(whole);
    int64_t feet = 0;
    if (withFeet) {
        feet = wholeInches / 12;
        wholeInches %= 12;
    }
    // Rounding can reach den (0.995 × 64 = 63.68 rounds to 64), which becomes one more whole inch
    // and, at 12 inches with feet, one more foot.
    if (num == den) {
        ++wholeInches;
        num = 0;
        if (withFeet && wholeInches == 12) {
            wholeInches = 0;
            ++feet;
        }
    }

    // A length of zero still prints as "0" followed by the inch mark.
    const bool nothing = wholeInches == 0 && num == 0 && feet == 0;
    std::string out;
    if (withFeet && feet >= 1)
        out += std::to_string(feet) + kFootMark + ' ';
    if (wholeInches > 0 || nothing)
        out += std::to_string(wholeInches);
    if (num >= 1) {
        if (wholeInches > 0)
            out += ' ';
        int32_t shownDen = den;
        // Reduces by the greatest common divisor: 32/64 becomes 1/2 through a divisor of 32.
        if (units.LowestDenominator) {
            const int32_t g = GreatestCommonDivisor(num, den);
            num /= g;
            shownDen /= g;
        }
        out += std::to_string(num) + '/' + std::to_string(shownDen);
    }
    if (wholeInches > 0 || num >= 1 || nothing)
        out += kInchMark;
    return out;
}

} // namespace

std::string TextStart(const std::string &text, size_t characters)
{
    size_t end = 0;
    // Counts characters, not bytes: each UTF-8 continuation byte (10xxxxxx) is taken together with
    // its lead byte.
    for (size_t seen = 0; end < text.size() && seen < characters; ++seen) {
        ++end;
        // The continuation bytes of a UTF-8 sequence stay with their lead.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    // The ellipsis is added only when the text was cut.
    return end < text.size() ? text.substr(0, end) + "\u2026" : text;
}

int32_t RoundHalfUp(float x)
{
    if (std::isnan(x))
        return 0;
    // f is the fractional part in [0, 1); from 0.5 up the value moves one up before truncation:
    // 2.5 gives 3 and 2.4 gives 2.
    const float f = x - std::floor(x);
    const double r = std::trunc(f >= 0.5f ? static_cast<double>(x) + 1.0 : static_cast<double>(x));
    // Results beyond the int32 range are clamped to its ends.
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(r);
}

int32_t GreatestCommonDivisor(int32_t a, int32_t b)
{
    // Zero or negative input gives 1, so dividing by the result is always defined.
    if (a < 1 || b < 1)
        return 1;
    return std::gcd(a, b);
}

std::string FormatLength(float value, const TUnitSettings &units)
{
    // The value is in hundredths of a millimetre: 12345 becomes 123.45 mm.
    const float mm = ToSingle(static_cast<double>(value) * 0.01);
    const std::string &unit = units.DisplayUnits;
    const int d = units.Decimals;
    const char sep = units.DecimalSeparator;
    if (unit == "mm")
        return FormatDecimal(mm, d, sep) + " mm";
    if (unit == "cm")
        return FormatDecimal(ToSingle(static_cast<double>(mm) * 0.1), d, sep) + " cm";
    if (unit == "dm")
        return FormatDecimal(ToSingle(static_cast<double>(mm) * 0.01), d, sep) + " dm";
    if (unit == "m")
        return FormatDecimal(ToSingle(static_cast<double>(mm) * 0.001), d, sep) + " m";
    if (unit == "din")
        return FormatDecimal(ToSingle(static_cast<double>(mm) * kInchesPerMillimetre), d, sep) + kInchMark;
    if (unit == "in" || unit == "ft")
        return FractionForm(mm, units, unit == "ft");
    // An unknown display unit gives an empty text.
    return {};
}

std::string HundredthsToText(float value)
{
    // Whole millimetres, rounded half away from zero: 12350 gives "124".
    return FormatDecimal(static_cast<double>(value) * 0.01, 0, '.');
}

int32_t ParseLength(const std::string &text, const TUnitSettings &units)
{
    std::string t = text;
    // Both separators are read as the locale's, so with a point "1,5" means one and a half.
    if (units.DecimalSeparator == '.')
        std::replace(t.begin(), t.end(), ',', '.');
    else if (units.DecimalSeparator == ',')
        std::replace(t.begin(), t.end(), '.', ',');

    const bool imperialMarks = t.find(kInchMark) != std::string::npos || t.find(kFootMark) != std::string::npos;
    if (imperialMarks) {
        // An inch mark beside a decimal separator means decimal inches, which the metric parser
        // reads: 2.5" gives 63.5 mm, that is 6350.
        if (t.find_first_of(",.") != std::string::npos)
            return ParseMetricLength(t, units);
        return ParseImperialLength(t, units);
    }
    // "m" also finds "mm", "cm" and "dm".
    if (t.find('m') != std::string::npos)
        return ParseMetricLength(t, units);
    // A bare number is taken in the data-entry unit.
    if (units.DataEntryUnits == "ft" || units.DataEntryUnits == "in")
        return ParseImperialLength(t, units);
    return ParseMetricLength(t, units);
}

int32_t ParseMetricLength(const std::string &text, const TUnitSettings &units)
{
    std::string t = Trim(text);
    // Empty or blank input parses as 0, not as an error.
    if (t.empty())
        return 0;
    std::string unit = units.DataEntryUnits;
    // "mm", "cm" and "dm" are tried before "m", which would otherwise match inside them; "12 cm"
    // gives 12 × 10 mm, that is 12000.
    for (const char *u : {"mm", "cm", "dm", "m", "\""}) {
        const size_t at = t.find(u);
        if (at == std::string::npos)
            continue;
        unit = *u == kInchMark ? "din" : u;
        if (!Trim(t.substr(at + std::char_traits<char>::length(u))).empty())
            Reject(text, "length: nothing may follow the unit");
        t = t.substr(0, at);
        break;
    }
    const float number = ToFloat(t, units.DecimalSeparator);
    // A data-entry unit not in this list leaves the factor 0, so any number parses as 0.
    double factor = 0.0;
    if (unit == "mm")
        factor = 1.0;
    else if (unit == "cm")
        factor = 10.0;
    else if (unit == "dm")
        factor = 100.0;
    else if (unit == "m")
        factor = 1000.0;
    else if (unit == "din")
        factor = 25.4;
    const float mm = ToSingle(static_cast<double>(number) * factor);
    return ToLength(ToSingle(static_cast<double>(mm) * 100.0), text);
}

int32_t ParseImperialLength(const std::string &text, const TUnitSettings &units)
{
    std::string t = HyphensAsBlanks(Trim(text));
    if (t.empty())
        return 0;
    // Text with neither mark ends in inches, so a bare number means inches; "5'" keeps meaning
    // feet.
    if (t.find(kInchMark) == std::string::npos && t.back() != kFootMark)
        t += kInchMark;

    int32_t feet = 0;
    size_t start = 0;
    const size_t footMark = t.find(kFootMark);
    if (footMark != std::string::npos) {
        // The feet must be a whole number.
        feet = ToInt(t.substr(0, footMark));
        start = footMark + 1;
    }

    int32_t whole = 0, num = 0, den = 0;
    const size_t inchMark = t.find(kInchMark);
    // An inch mark counts only after the foot mark.
    if (inchMark != std::string::npos && inchMark >= start) {
        if (!Trim(t.substr(inchMark + 1)).empty())
            Reject(text, "length: nothing may follow the inch mark");
        const std::string part = Trim(t.substr(start, inchMark - start));
        const size_t slash = part.find('/');
        if (slash == std::string::npos) {
            whole = ToInt(part);
        } else {
            const size_t blank = part.find(' ');
            // A blank after the slash ("1/2 3") is refused.
            if (blank != std::string::npos && blank > slash)
                Reject(part, "integer value");
            if (blank != std::string::npos) {
                whole = ToInt(part.substr(0, blank));
                // "3 1/2" gives whole 3, numerator 1 and denominator 2.
                num = ToInt(part.substr(blank + 1, slash - blank - 1));
            } else {
                num = ToInt(part.substr(0, slash));
            }
            den = ToInt(part.substr(slash + 1));
            if (den == 0)
                Reject(text, "length: the denominator is zero");
        }
    } else if (!Trim(t.substr(start)).empty()) {
        // Feet followed by more text but no inch mark ("5'3'").
        Reject(text, "length");
    }
    if (feet < 0 || whole < 0 || num < 0 || den < 0)
        Reject(text, "length: a length cannot be negative", EConvertError::Negative);
    if (den == 0)
        den = Denominator(units);

    const float inverse = ToSingle(1.0 / den);
    const double inches = static_cast<double>(whole) + static_cast<double>(feet) * 12.0
                          + static_cast<double>(num) * static_cast<double>(inverse);
    // "1'-6 1/2" gives 18.5 inches, 469.9 mm, that is 46990.
    return ToLength(ToSingle(inches * 25.4 * 100.0), text);
}

bool IsLengthChar(char c)
{
    // Accepts digits, blanks, both marks, both separators, the slash, the hyphen and the letters
    // of the metric unit names.
    if (c >= '0' && c <= '9')
        return true;
    switch (c) {
    case ' ': case '"': case '\'': case ',': case '.': case '/': case '-': case 'c': case 'd': case 'm':
        return true;
    default:
        return false;
    }
}

std::string CommasToSemicolons(std::string text)
{
    // Every comma becomes a semicolon; SemicolonsToCommas turns every semicolon back into a comma,
    // including any that were there before.
    std::replace(text.begin(), text.end(), ',', ';');
    return text;
}

std::string SemicolonsToCommas(std::string text)
{
    std::replace(text.begin(), text.end(), ';', ',');
    return text;
}
