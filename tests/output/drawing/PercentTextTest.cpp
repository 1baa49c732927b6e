#include "PercentText.h"

#include "Lengths.h"

#include <gtest/gtest.h>

namespace {

struct TFigureCase
{
    float Value;
    const char *Text;
};

class FixedFigureTextTest : public ::testing::TestWithParam<TFigureCase>
{
protected:
    void SetUp() override { SetLocaleDecimalSeparator('.'); }
};

TEST_P(FixedFigureTextTest, FourSignificantDigitsAndTwoDecimals)
{
    EXPECT_EQ(FixedFigureText(GetParam().Value).toStdString(), GetParam().Text);
}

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
    SetLocaleDecimalSeparator('.');
    EXPECT_EQ(PercentText(33.333333f), QStringLiteral("33.33 %"));
}

} // namespace
