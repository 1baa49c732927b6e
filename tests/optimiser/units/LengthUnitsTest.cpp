/*
 * Pins down how lengths held as integer hundredths of a millimetre are rounded, formatted and
 * parsed. Formatting covers metric units, decimal inches, and fractional inches or feet and
 * inches; parsing covers typed text in any of these. Table-driven cases feed FormatLength,
 * ParseLength and the separate metric and imperial parsers with settings from Units. Bad input
 * must throw EConvertError, whose Fault and message say why. Round trips tie formatting to
 * parsing. A final test reruns every conversion under a comma C locale to show that only the
 * settings' own separator matters.
 */
#include "LengthUnits.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The defaults are millimetre entry, 64ths of an inch, two decimals, fractions in lowest terms and
// a decimal point, so each case states only what differs.
TUnitSettings Units(const char *display, const char *entry = "mm", int precision = 64, int decimals = 2,
                    bool lowest = true, char separator = '.')
{
    TUnitSettings u;
    u.DisplayUnits = display;
    u.DataEntryUnits = entry;
    u.Precision = precision;
    u.Decimals = decimals;
    u.LowestDenominator = lowest;
    u.DecimalSeparator = separator;
    return u;
}

struct FormatCase {
    int32_t value;
    TUnitSettings units;
    const char *text;
};

struct ParseCase {
    const char *text;
    TUnitSettings units;
    // The expected value in hundredths of a millimetre; the rejection tables leave it at 0 and
    // never read it.
    int32_t value;
};

} // namespace

TEST(LengthUnits, RoundHalfUp)
{
    // Halves round up, 2.5 to 3 rather than 2, and 2.4999998 stays 2. 2147483520 is the largest
    // float below 2^31 and comes back exact, while 3e9 is clamped to INT32_MAX.
    const std::pair<float, int32_t> cases[] = {
        {0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {1.5f, 2}, {2.5f, 3}, {952.5f, 953}, {2.4999998f, 2},
        {16777216.0f, 16777216}, {2147483520.0f, 2147483520}, {3e9f, INT32_MAX},
    };
    for (const auto &[x, r] : cases)
        EXPECT_EQ(RoundHalfUp(x), r) << x;
}

TEST(LengthUnits, GreatestCommonDivisor)
{
    EXPECT_EQ(GreatestCommonDivisor(24, 64), 8);
    EXPECT_EQ(GreatestCommonDivisor(5, 10), 5);
    EXPECT_EQ(GreatestCommonDivisor(7, 64), 1);
    EXPECT_EQ(GreatestCommonDivisor(64, 64), 64);
    // A zero or negative argument yields 1 rather than a mathematical divisor.
    EXPECT_EQ(GreatestCommonDivisor(0, 64), 1);
    EXPECT_EQ(GreatestCommonDivisor(8, -4), 1);
}

TEST(LengthUnits, FormatLength)
{
    // Worked: 3492 is 34.92 mm, or 1.3748 in. The fraction 0.3748 × 64 = 23.99 rounds to 24/64,
    // which reduces to 3/8; with precision 10 it is 3.75, which rounds to 4/10 and reduces to 2/5.
    // In feet, 100000 is 39.37 in, which gives 3' 3.37", and 0.37 × 64 rounds to 24/64 = 3/8. When
    // the inches round to zero, as for 91440 = 36 in, only the feet and a blank are written.
    const FormatCase cases[] = {
        // Inches with fractions, 64ths, lowest terms.
        {0, Units("in"), "0\""},
        {2540, Units("in"), "1\""},
        {3492, Units("in"), "1 3/8\""},
        {953, Units("in"), "3/8\""},
        {1, Units("in"), "0\""},
        {3492, Units("in", "mm", 64, 2, false), "1 24/64\""},
        {3492, Units("in", "mm", 16), "1 3/8\""},
        {3492, Units("in", "mm", 10), "1 2/5\""},
        {3492, Units("in", "mm", 10, 2, false), "1 4/10\""},
        {2530, Units("in"), "1\""},      // 0.996 in rounds up to a whole inch
        {30480, Units("in"), "12\""},    // inches never turn into feet
        // Feet and inches.
        {100000, Units("ft"), "3' 3 3/8\""},
        {91440, Units("ft"), "3' "},
        {182870, Units("ft"), "6' "},
        {30480 + 953, Units("ft"), "1' 3/8\""},
        {2540, Units("ft"), "1\""},
        {0, Units("ft"), "0\""},
        // Metric, rounded half away from zero on the float value.
        {123450, Units("mm"), "1234.5 mm"},
        {100000, Units("mm"), "1000 mm"},
        {123456, Units("mm", "mm", 64, 0), "1235 mm"},
        {25, Units("mm", "mm", 64, 1), "0.3 mm"},
        {35, Units("mm", "mm", 64, 1), "0.3 mm"}, // 0.35f lies just below 0.35
        {125, Units("mm", "mm", 64, 2), "1.25 mm"},
        {125, Units("mm", "mm", 64, 1), "1.3 mm"},
        {123456, Units("mm", "mm", 64, 4), "1234.5601 mm"}, // the float of 1234.56
        {0, Units("mm"), "0 mm"},
        {123450, Units("mm", "mm", 64, 2, true, ','), "1234,5 mm"},
        {123450, Units("cm"), "123.45 cm"},
        {123456, Units("cm", "mm", 64, 1), "123.5 cm"},
        {123450, Units("dm"), "12.35 dm"},
        {123450, Units("m"), "1.23 m"},
        {123450, Units("m", "mm", 64, 4), "1.2345 m"},
        {-123450, Units("mm"), "-1234.5 mm"},
        {-1, Units("mm", "mm", 64, 1), "0 mm"},
        // Decimal inches.
        {31750, Units("din"), "12.5\""},
        {100000, Units("din"), "39.37\""},
        {100000, Units("din", "mm", 64, 0), "39\""},
        // Unknown units.
        {100000, Units("MM"), ""},
        {100000, Units(""), ""},
        {100000, Units("yd"), ""},
    };
    // The integer is passed as the float FormatLength takes, so the metric cases round the float's
    // value, not the exact decimal.
    for (const FormatCase &c : cases)
        EXPECT_EQ(FormatLength(static_cast<float>(c.value), c.units), c.text)
            << c.value << " in " << c.units.DisplayUnits;
}

TEST(LengthUnits, FormatSurvivesNonsensePrecisionAndDecimals)
{
    // A precision of 0 or below formats as the default of 64ths does.
    EXPECT_EQ(FormatLength(3492.0f, Units("in", "mm", 0)), "1 3/8\"");
    EXPECT_EQ(FormatLength(3492.0f, Units("in", "mm", -8)), "1 3/8\"");
    // Nine decimals give the same text as four, and -1 gives the text of zero decimals.
    EXPECT_EQ(FormatLength(123456.0f, Units("mm", "mm", 64, 9)), "1234.5601 mm");
    EXPECT_EQ(FormatLength(123456.0f, Units("mm", "mm", 64, -1)), "1235 mm");
}

TEST(LengthUnits, HundredthsToText)
{
    // Rounds to whole millimetres half up: 123450 is 1234.5 mm, which gives 1235, and 50 is 0.5
    // mm, which gives 1.
    EXPECT_EQ(HundredthsToText(123450.0f), "1235");
    EXPECT_EQ(HundredthsToText(123449.0f), "1234");
    EXPECT_EQ(HundredthsToText(50.0f), "1");
    EXPECT_EQ(HundredthsToText(0.0f), "0");
}

TEST(LengthUnits, ParseLength)
{
    // A unit typed in the text overrides the entry unit: "12 mm" with inch entry is 1200. A comma
    // reads as the decimal mark even under point settings. Worked imperial example: 5' 3 3/8" is
    // 63.375 in, and × 2540 = 160972.5, which rounds half up to 160973. Empty or blank text is 0.
    const ParseCase cases[] = {
        {"1200", Units("mm"), 120000},
        {"1,5 m", Units("mm"), 150000},
        {"45 cm", Units("mm"), 45000},
        {"12.5\"", Units("mm"), 31750},
        {"3 dm", Units("mm"), 30000},
        {"0.25 mm", Units("mm"), 25},
        {"  1200  ", Units("mm"), 120000},
        {"12 mm", Units("in"), 1200},
        {"1.5", Units("mm", "cm"), 1500},
        {"1.5", Units("mm", "m"), 150000},
        {"2", Units("mm", "din"), 5080},
        {"1e3", Units("mm"), 100000},
        {"+5", Units("mm"), 500},
        {"-0", Units("mm"), 0},
        {"", Units("mm"), 0},
        {"   ", Units("in"), 0},
        // Inches with fractions.
        {"12", Units("mm", "in"), 30480},
        {"3/8", Units("mm", "in"), 953},
        {"5'", Units("mm", "in"), 152400},
        {"5' 3 3/8\"", Units("mm", "in"), 160973},
        {"5'3", Units("mm", "in"), 160020},
        {"12.5\"", Units("mm", "in"), 31750},
        {"1 1/2", Units("mm", "in"), 3810},
        {"3\"", Units("mm", "mm"), 7620},
        {"1 3/8\"", Units("mm", "mm"), 3493},
        // A stored entry unit "ft" reads like "in".
        {"12", Units("mm", "ft"), 30480},
        {"5' 3 3/8\"", Units("mm", "ft"), 160973},
        // The comma locale.
        {"1,5 m", Units("mm", "mm", 64, 2, true, ','), 150000},
        {"1.5 m", Units("mm", "mm", 64, 2, true, ','), 150000},
        {"2,5", Units("mm", "cm", 64, 2, true, ','), 2500},
    };
    for (const ParseCase &c : cases) {
        // Catching the exception turns a rejected case into a named failure, and the loop goes on
        // to the remaining cases.
        try {
            EXPECT_EQ(ParseLength(c.text, c.units), c.value) << "'" << c.text << "' entry " << c.units.DataEntryUnits;
        } catch (const EConvertError &e) {
            ADD_FAILURE() << "'" << c.text << "' rejected: " << e.what();
        }
    }
}

TEST(LengthUnits, ParseLengthRejects)
{
    // Each row must throw: fractions with decimals, stray characters, text after a unit or mark,
    // negatives, zero denominators, misplaced marks, and values beyond the 32-bit range of
    // hundredths.
    const ParseCase cases[] = {
        {"12.5", Units("mm", "in"), 0},   // fractions take whole numbers only
        {"5' 3.5\"", Units("mm", "in"), 0}, // feet with decimal inches
        {"abc", Units("mm"), 0},
        {"12x", Units("mm"), 0},
        {"1.2.3", Units("mm"), 0},
        {"inf", Units("mm", "cm"), 0},
        {"nan", Units("mm", "cm"), 0},
        {"-5", Units("mm"), 0},
        {"-5 cm", Units("mm"), 0},
        {"-5", Units("mm", "in"), 0},
        {"5' -3\"", Units("mm", "in"), 0},
        {"30000 m", Units("mm"), 0},        // beyond the 32-bit range
        {"999999999", Units("mm", "in"), 0},
        {"99999999999", Units("mm", "in"), 0},
        {"1e30", Units("mm"), 0},
        {"3/0", Units("mm", "in"), 0},
        {"1 3/0\"", Units("mm"), 0},
        {"12m5", Units("mm"), 0},
        {"12 mm 5", Units("mm"), 0},
        {"12\"5", Units("mm"), 0},
        {"12.5\"5", Units("mm"), 0},
        {"5'3'", Units("mm", "in"), 0},
        {"'", Units("mm", "in"), 0},
        {"3/8 1", Units("mm", "in"), 0},
        {"1 2 3/8", Units("mm", "in"), 0},
        {"/8", Units("mm", "in"), 0},
        {"1/2/3", Units("mm", "in"), 0},
    };
    for (const ParseCase &c : cases)
        EXPECT_THROW(ParseLength(c.text, c.units), EConvertError) << "'" << c.text << "'";
    // Straight into the metric parser, a point is not the comma locale's
    // separator.
    EXPECT_THROW(ParseMetricLength("1.5", Units("mm", "mm", 64, 2, true, ',')), EConvertError);
    // 1.5 mm is 150 hundredths.
    EXPECT_EQ(ParseMetricLength("1,5", Units("mm", "mm", 64, 2, true, ',')), 150);
}

// Inches written the US way, with a hyphen between the feet, the whole
// inches and the fraction, read as the same length as with blanks.
TEST(LengthUnits, HyphenNotationReadsAsTheBlankForm)
{
    // Pairs a hyphenated entry with its blank form and the value in hundredths; 59690 is 23.5 in ×
    // 2540.
    struct TNotation
    {
        const char *Hyphen;
        const char *Blank;
        int32_t Value;
    };
    const TNotation notations[] = {
        {"23-1/2", "23 1/2", 59690},
        {"23-1/2\"", "23 1/2\"", 59690},
        {"1'-11 1/2\"", "1' 11 1/2\"", 59690},
        {"1'-11-1/2\"", "1' 11 1/2\"", 59690},
        {"1'-11-1/2", "1' 11 1/2", 59690},
        {"5'-3 3/8\"", "5' 3 3/8\"", 160973},
        {"5'-3", "5'3", 160020},
        {"5'-3/8\"", "5' 3/8\"", 153353},
        {"0-3/8", "0 3/8", 953},
    };
    // Both entry units are run because a stored "ft" entry parses the same way as "in".
    for (const char *entry : {"in", "ft"}) {
        const TUnitSettings units = Units("mm", entry);
        for (const TNotation &n : notations) {
            EXPECT_EQ(ParseLength(n.Hyphen, units), n.Value) << n.Hyphen << " entry " << entry;
            EXPECT_EQ(ParseLength(n.Blank, units), n.Value) << n.Blank << " entry " << entry;
            // The imperial parser called directly must read the hyphen form the same way
            // ParseLength does.
            EXPECT_EQ(ParseImperialLength(n.Hyphen, units), n.Value) << n.Hyphen << " entry " << entry;
        }
    }
    // An inch or foot mark names the unit in metric entry too.
    EXPECT_EQ(ParseLength("23-1/2\"", Units("mm", "mm")), 59690);
    // The foot and inch marks select imperial parsing even with centimetre entry and a comma
    // separator.
    EXPECT_EQ(ParseLength("1'-11 1/2\"", Units("mm", "cm", 64, 2, true, ',')), 59690);

    // Any other hyphen is no separator and is refused, never dropped.
    const ParseCase refused[] = {
        {"23-1/2", Units("mm", "mm"), 0},  // a metric number
        {"12-5", Units("mm", "cm"), 0},
        {"23-", Units("mm", "in"), 0},
        {"-23-1/2", Units("mm", "in"), 0}, // negative
        {"23--1/2", Units("mm", "in"), 0},
        {"23 -1/2", Units("mm", "in"), 0},
        {"23- 1/2", Units("mm", "in"), 0},
        {"23-1", Units("mm", "in"), 0},    // no fraction behind it
        {"1/2-1", Units("mm", "in"), 0},
        {"1'--11\"", Units("mm", "in"), 0},
        {"1-'11\"", Units("mm", "in"), 0},
        {"1'-11.5\"", Units("mm", "in"), 0}, // feet with decimal inches
    };
    // The refused rows show that a hyphen is accepted only between feet, whole inches and a
    // following fraction, singly and without blanks around it.
    for (const ParseCase &c : refused)
        EXPECT_THROW(ParseLength(c.text, c.units), EConvertError) << "'" << c.text << "'";
}

TEST(LengthUnits, ErrorsNameTheText)
{
    try {
        ParseLength("12.5", Units("mm", "in"));
        FAIL();
    } catch (const EConvertError &e) {
        // A fraction with decimals is reported as a bad integer, quoting the text as typed.
        EXPECT_STREQ(e.what(), "'12.5' is not a valid integer value");
    }
    try {
        ParseLength("abc", Units("mm"));
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

// Checks the Fault kind for each kind of bad text, and the cutting of long texts down in messages.
TEST(LengthUnits, ErrorsSayWhyAndQuoteALongTextByItsBeginning)
{
    struct Case
    {
        const char *Text;
        TUnitSettings Units;
        EConvertError::TFault Fault;
    };
    const Case cases[] = {
        {"abc", Units("mm"), EConvertError::NotValid},
        {"1e-50", Units("mm"), EConvertError::NotValid},
        {"-5", Units("mm"), EConvertError::Negative},
        {"-5 cm", Units("mm"), EConvertError::Negative},
        {"5' -3\"", Units("mm", "in"), EConvertError::Negative},
        {"30000 m", Units("mm"), EConvertError::TooLarge},
        {"999999999", Units("mm", "in"), EConvertError::TooLarge},
        {"99999999999", Units("mm", "in"), EConvertError::TooLarge},
        {"1e30", Units("mm"), EConvertError::TooLarge},
        {"1e50", Units("mm"), EConvertError::TooLarge},
        {"1000000000000000000000000000000000000000000000000000", Units("mm"), EConvertError::TooLarge},
    };
    for (const Case &c : cases) {
        try {
            ParseLength(c.Text, c.Units);
            ADD_FAILURE() << c.Text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Fault, c.Fault) << c.Text << ": " << e.what();
        }
    }
    try {
        // A text of 2^20 sevens is too large. The message quotes only its first ten characters
        // followed by an ellipsis.
        ParseLength(std::string(1 << 20, '7'), Units("mm"));
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "'7777777777\u2026' is not a valid length: it is too large");
        EXPECT_EQ(e.Fault, EConvertError::TooLarge);
    }
    EXPECT_EQ(TextStart("short"), "short");
    // The limit counts whole characters: with 2, the result keeps two of the three two-byte
    // sequences and appends the ellipsis, never cutting inside one.
    EXPECT_EQ(TextStart("\xC3\xA4\xC3\xA4\xC3\xA4", 2), "\xC3\xA4\xC3\xA4\u2026"); // whole characters
}

TEST(LengthUnits, MetricParserUnitOrderAndInchUnit)
{
    // An entry unit without a metric factor gives 0 in the metric parser.
    EXPECT_EQ(ParseMetricLength("12", Units("mm", "in")), 0);
    // The imperial parser reads a bare number as inches even with millimetre entry: 12 × 2540 =
    // 30480.
    EXPECT_EQ(ParseImperialLength("12", Units("mm", "mm")), 30480);
    // Half an inch is 1270 hundredths.
    EXPECT_EQ(ParseImperialLength("1/2", Units("mm", "mm", 8)), 1270);
    // Without a denominator typed, the fraction's denominator is the precision.
    EXPECT_EQ(ParseImperialLength("1 1/2\"", Units("mm", "mm", 0)), 3810);
}

TEST(LengthUnits, RoundTrips)
{
    const char *units[] = {"mm", "cm", "dm", "m", "din"};
    for (const char *u : units) {
        // Four decimals keep as much of each value as these units allow, so any loss shows up only
        // as rounding.
        const TUnitSettings s = Units(u, u, 64, 4);
        for (int32_t v : {0, 1, 99, 1000, 12345, 244000, 305000, 1234567}) {
            const int32_t back = ParseLength(FormatLength(static_cast<float>(v), s), s);
            // Four decimals of metres or decimal inches hold a whole
            // hundredth of a millimetre only to within rounding.
            const int32_t slack = std::string(u) == "m" ? 5 : std::string(u) == "din" ? 13 : 0;
            EXPECT_NEAR(back, v, slack) << v << " " << u;
        }
    }
    // Fractions of an inch come back exactly when they are whole 64ths.
    for (const char *u : {"in", "ft"}) {
        const TUnitSettings s = Units(u, "in", 64, 2, true);
        for (int32_t sixtyFourths : {0, 1, 24, 63, 64, 65, 12 * 64, 12 * 64 + 1, 100 * 64 + 33}) {
            // v is the hundredth nearest to a whole number of 64ths: 24/64 in is 952.5, which
            // gives 953. Formatting must then recover the same fraction.
            const int32_t v = RoundHalfUp(static_cast<float>(sixtyFourths * 2540.0 / 64));
            EXPECT_EQ(ParseLength(FormatLength(static_cast<float>(v), s), s), v) << sixtyFourths << " " << u;
        }
    }
}

TEST(LengthUnits, LengthCharsAndCsvSeparators)
{
    const std::string allowed = "0123456789 \"',./-cdm";
    // Over the 128 ASCII codes, IsLengthChar accepts exactly the characters listed in allowed.
    for (int c = 0; c < 128; ++c)
        EXPECT_EQ(IsLengthChar(static_cast<char>(c)), allowed.find(static_cast<char>(c)) != std::string::npos) << c;
    // Every comma becomes a semicolon and back, including the decimal comma inside a length.
    EXPECT_EQ(CommasToSemicolons("1,5 m,2"), "1;5 m;2");
    EXPECT_EQ(SemicolonsToCommas("1;5 m;2"), "1,5 m,2");
}

// Every text written or read comes out the same under a German C locale,
// whose printf and strtod use a decimal comma, as under the C locale: the
// separator is the one of the unit settings alone.
TEST(LengthUnits, NoConversionFollowsTheCLocale)
{
    // Collects every formatted and parsed text, with error messages included, across both
    // separators, all units, several decimals and the sample entries.
    const auto texts = [] {
        std::vector<std::string> out;
        for (const char separator : {'.', ','}) {
            for (const char *unit : {"mm", "cm", "dm", "m", "din", "in", "ft"})
                for (int decimals : {0, 2, 4})
                    for (float v : {0.0f, 1.0f, 953.0f, 123450.0f, 160973.0f, 2147483520.0f})
                        out.push_back(FormatLength(v, Units(unit, "mm", 64, decimals, true, separator)));
            out.push_back(HundredthsToText(123456.0f));
            for (const char *entry : {"mm", "cm", "in", "din"})
                for (const char *text : {"1234.5", "1234,5", "1,5 m", "12.5\"", "23-1/2", "1' 3 3/8\"", "2e3", "abc"}) {
                    try {
                        out.push_back(std::to_string(ParseLength(text, Units("mm", entry, 64, 2, true, separator))));
                    } catch (const EConvertError &e) {
                        out.push_back(e.what());
                    }
                }
        }
        return out;
    };
    // The reference run happens first, before the scope switches the C locale.
    const std::vector<std::string> underC = texts();
    TCommaLocaleScope german;
    // When the comma locale cannot be set, the test still runs and records why, but the comparison
    // then proves nothing about that locale.
    if (!german.Active())
        RecordProperty("CommaLocale", "not installed (scripts/setup.sh makes de_DE.UTF-8)");
    // Any conversion that went through the locale's printf or strtod would differ here, since the
    // comma locale writes and reads a decimal comma.
    EXPECT_EQ(texts(), underC);
    // And the texts are the program's own, not the locale's.
    EXPECT_EQ(FormatLength(123450.0f, Units("mm")), "1234.5 mm");
    EXPECT_EQ(FormatLength(123450.0f, Units("mm", "mm", 64, 2, true, ',')), "1234,5 mm");
    EXPECT_EQ(ParseLength("1234.5", Units("mm")), 123450);
    EXPECT_EQ(ParseLength("1234,5", Units("mm", "mm", 64, 2, true, ',')), 123450);
}
