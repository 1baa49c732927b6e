#pragma once
// Lengths in the user's units: formatting and parsing of hundredths of a
// millimetre. Included by Utils.h.
//
// Unit codes: "mm", "cm", "dm", "m" (metric, decimal numbers), "din"
// (decimal inches), "in" (inches with fractions) and "ft" (feet and inches
// with fractions, a display unit only: an entry unit "ft" is read as "in").
//
// Every function is free of state: the unit settings come as an argument.
// Rounding is half away from zero on the exact single-precision value, and
// no conversion depends on the C locale.
#include <cstdint>
#include <stdexcept>
#include <string>

// The five unit settings and the decimal separator of the user's locale.
struct TUnitSettings {
    std::string DisplayUnits = "mm";
    std::string DataEntryUnits = "mm";
    int32_t Precision = 64;       // inch fraction denominator: 64, 32, 16, 10 or 8
    int32_t Decimals = 2;         // metric and decimal-inch decimals, 0 to 4
    bool LowestDenominator = true; // reduce inch fractions to lowest terms
    char DecimalSeparator = '.';  // shown in numbers and read back
};

// A typed text that is not a length. The message names the text, a long
// one by its beginning only, so that a message box stays small.
class EConvertError : public std::runtime_error {
public:
    enum TFault { NotValid, Negative, TooLarge };
    explicit EConvertError(const std::string &message, TFault fault = NotValid)
        : std::runtime_error(message), Fault(fault) {}
    TFault Fault;
};

// The beginning of a text as a message quotes it: at most `characters`
// UTF-8 characters, then "\u2026" (an ellipsis) when more follow.
std::string TextStart(const std::string &text, size_t characters = 10);

// x + 1 truncated when x's fractional part is at least one half, else x
// truncated; saturates at the 32-bit range.
int32_t RoundHalfUp(float x);

// The largest common divisor of two positive numbers; 1 when either is
// below 1.
int32_t GreatestCommonDivisor(int32_t a, int32_t b);

// Hundredths of a millimetre as text in the display units; a unit code
// outside the table gives the empty text.
std::string FormatLength(float value, const TUnitSettings &units);

// Whole millimetres, rounded, without a unit (the plan text export).
std::string HundredthsToText(float value);

// Typed text to hundredths of a millimetre, in the entry units unless the
// text names a unit. Inches with fractions and feet take a hyphen where a
// blank may stand between the feet, the whole inches and the fraction:
// 23-1/2 reads as 23 1/2, 1'-11-1/2" as 1' 11 1/2". An empty or
// all-blank text gives 0. Throws EConvertError for a text that is not a
// length, a negative length, a length beyond the 32-bit range, a zero
// denominator and anything typed after the unit or the inch mark.
int32_t ParseLength(const std::string &text, const TUnitSettings &units);
// The two parsers behind ParseLength, with the same errors.
int32_t ParseMetricLength(const std::string &text, const TUnitSettings &units);
int32_t ParseImperialLength(const std::string &text, const TUnitSettings &units);

// The characters a length cell accepts: digits, blank, inch mark,
// apostrophe, comma, point, slash, hyphen (23-1/2, 1'-11 1/2 in inches)
// and the letters c, d and m.
bool IsLengthChar(char c);

// Used around lengths in CSV files, whose decimal separator may be a comma.
std::string CommasToSemicolons(std::string text);
std::string SemicolonsToCommas(std::string text);
