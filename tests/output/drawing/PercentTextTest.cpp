/*
 * Checks that FixedFigureText rounds a float to four significant digits and then shows two
 * decimals, switching to exponent form when the whole part needs more than four digits. It also
 * checks that PercentText appends " %", and that figure, percent, kerf-share and length texts
 * follow the separator chosen with SetLocaleDecimalSeparator rather than the C library's locale.
 * That separator is global state shared by every test, so each test that changes it sets '.' again
 * before it ends.
 */
#include "PercentText.h"

#include "CommaLocale.h"
#include "Lengths.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TFigureCase
{
    float Value;
    const char *Text;
};

class FixedFigureTextTest : public ::testing::TestWithParam<TFigureCase>
{
protected:
    // Another test may have left ',' in force, so each parameter case starts from '.' to match the
    // expected texts.
    void SetUp() override { SetLocaleDecimalSeparator('.'); }
};

TEST_P(FixedFigureTextTest, FourSignificantDigitsAndTwoDecimals)
{
    EXPECT_EQ(FixedFigureText(GetParam().Value).toStdString(), GetParam().Text);
}

// Worked cases: 123.456 keeps four significant digits as 123.5 and then gains a second decimal,
// giving "123.50". 99.996 rounds up to 100.0, and the carry makes five digits. 12345.6 has five
// whole digits, so it takes the exponent form 1.235E+04.
INSTANTIATE_TEST_SUITE_P(Figures, FixedFigureTextTest,
                         ::testing::Values(TFigureCase{87.5f, "87.50"}, TFigureCase{100.0f, "100.00"},
                                           TFigureCase{0.0f, "0.00"}, TFigureCase{5.12345f, "5.12"},
                                           TFigureCase{0.125f, "0.13"},       // a true half rounds up
                                           TFigureCase{123.456f, "123.50"},   // four digits come first
                                           TFigureCase{99.996f, "100.00"},    // the carry adds a digit
                                           TFigureCase{0.004f, "0.00"}, TFigureCase{-2.5f, "-2.50"},
                                           TFigureCase{12345.6f, "1.235E+04"}));

TEST(PercentText, AddsTheUnitAndUsesTheLocaleSeparator)
{
    SetLocaleDecimalSeparator(',');
    EXPECT_EQ(PercentText(87.5f), QStringLiteral("87,50 %"));
    // Setting '.' again here also restores the default for the tests that follow.
    SetLocaleDecimalSeparator('.');
    EXPECT_EQ(PercentText(33.333333f), QStringLiteral("33.33 %"));
}

// The figures and lengths the program writes for itself come out the same
// whatever the C library's locale: with the separator the program chose,
// under the C locale and under a German one alike.
TEST(NumberTexts, DoNotDependOnTheCLocale)
{
    struct TTextCase
    {
        const char *Name;
        std::function<QString()> Text;
        const char *Point; // with '.' as the separator in force
        const char *Comma; // with ','
    };
    // Each text is a lambda, so it is formatted again after each separator change rather than once
    // when the table is built. The parsed lengths read "1234,5" and "1.5 m" alike under both
    // separators and come out in hundredths of a millimetre: 1.5 m is 150000.
    const TTextCase cases[] = {
        {"Figure", [] { return FixedFigureText(87.5f); }, "87.50", "87,50"},
        {"FigureRoundsUp", [] { return FixedFigureText(99.996f); }, "100.00", "100,00"},
        {"FigureOfZero", [] { return FixedFigureText(0.0f); }, "0.00", "0,00"},
        {"FigureSmall", [] { return FixedFigureText(0.125f); }, "0.13", "0,13"},
        {"FigureNegative", [] { return FixedFigureText(-2.5f); }, "-2.50", "-2,50"},
        {"FigureScientific", [] { return FixedFigureText(12345.6f); }, "1.235E+04", "1,235E+04"},
        {"FigureHuge", [] { return FixedFigureText(3.0e38f); }, "3.000E+38", "3,000E+38"},
        {"Percent", [] { return PercentText(33.333333f); }, "33.33 %", "33,33 %"},
        {"KerfShare", [] { return KerfShareText(1.25f); }, "   ( ~1.25 %)", "   ( ~1,25 %)"},
        {"Length", [] { return FormatLength(123450.0f); }, "1234.5 mm", "1234,5 mm"},
        {"WholeLength", [] { return FormatLength(100000.0f); }, "1000 mm", "1000 mm"},
        {"ParsedLength", [] { return QString::number(ParseLength(QStringLiteral("1234,5"))); }, "123450", "123450"},
        {"ParsedMetres", [] { return QString::number(ParseLength(QStringLiteral("1.5 m"))); }, "150000", "150000"},
        {"ParsedUnit", [] { return QString::number(ParseLength(QStringLiteral("45 cm"))); }, "45000", "45000"},
    };
    TCommaLocaleScope german;
    // Without the comma locale the loop still runs, so only the C locale is covered; the property
    // records that in the test report.
    if (!german.Active())
        RecordProperty("CommaLocale", "not installed (scripts/setup.sh makes de_DE.UTF-8): checked under C only");
    for (const char separator : {'.', ','}) {
        SetLocaleDecimalSeparator(separator);
        for (const TTextCase &c : cases)
            EXPECT_EQ(c.Text().toStdString(), separator == '.' ? c.Point : c.Comma) << c.Name << " " << separator;
    }
    // Leaves '.' in force for later tests, since the loop ends on ','.
    SetLocaleDecimalSeparator('.');
}

} // namespace
