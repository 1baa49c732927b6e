// The contrast of a text and the colour it is written on, and the text
// colour chosen for a background.
#include "Colors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Contrast, FollowsTheRelativeLuminanceFormula)
{
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::white), 1.0);
    EXPECT_NEAR(RelativeLuminance(QColor(255, 0, 0)), 0.2126, 1e-12);
    EXPECT_NEAR(RelativeLuminance(QColor(0, 0, 255)), 0.0722, 1e-12);
    // The linear part of the curve below 0.04045, the power part above.
    EXPECT_NEAR(RelativeLuminance(QColor(10, 10, 10)), 10 / 255.0 / 12.92, 1e-12);
    EXPECT_NEAR(RelativeLuminance(QColor(128, 128, 128)), 0.2158605, 1e-6);

    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor(0x3d, 0x3d, 0x3d), QColor(0x3d, 0x3d, 0x3d)), 1.0);
    // The pairs users found unreadable: white on the selection colour, pure
    // blue on a dark base.
    EXPECT_NEAR(ContrastRatio(Qt::white, QColor(182, 202, 234)), 1.7, 0.05);
    EXPECT_NEAR(ContrastRatio(QColor(0, 0, 255), QColor(0x3d, 0x3d, 0x3d)), 1.26, 0.01);
}

enum class TExpect { Kept, Black, White, SameHue };

struct TTextCase
{
    const char *Name;
    QColor Background;
    QColor Wanted;
    TExpect Expect;
};

class ReadableText : public ::testing::TestWithParam<TTextCase>
{
};

TEST_P(ReadableText, StandsOutFromItsBackground)
{
    const TTextCase &c = GetParam();
    const QColor chosen = ReadableTextColor(c.Background, c.Wanted);
    EXPECT_GE(ContrastRatio(chosen, c.Background), kMinTextContrast) << chosen.name().toStdString();
    switch (c.Expect) {
    case TExpect::Kept:
        EXPECT_EQ(chosen.rgb(), c.Wanted.rgb());
        break;
    case TExpect::Black:
        EXPECT_EQ(chosen.rgb(), QColor(Qt::black).rgb());
        break;
    case TExpect::White:
        EXPECT_EQ(chosen.rgb(), QColor(Qt::white).rgb());
        break;
    case TExpect::SameHue:
        // Still the marking colour, made just dark or light enough: the
        // same hue, barely past the limit.
        EXPECT_NEAR(chosen.hsvHue(), c.Wanted.hsvHue(), 3) << chosen.name().toStdString();
        EXPECT_LT(ContrastRatio(chosen, c.Background), kMinTextContrast + 0.1) << chosen.name().toStdString();
        break;
    }
}

std::string CaseName(const ::testing::TestParamInfo<TTextCase> &info) { return info.param.Name; }

INSTANTIATE_TEST_SUITE_P(
    Pairs, ReadableText,
    ::testing::Values(TTextCase{"BlackOnWhite", Qt::white, Qt::black, TExpect::Kept},
                      TTextCase{"WhiteOnDarkBase", QColor(0x3d, 0x3d, 0x3d), Qt::white, TExpect::Kept},
                      TTextCase{"PaletteWhiteOnSelection", QColor(182, 202, 234), Qt::white, TExpect::Black},
                      TTextCase{"PaletteWhiteOnWhitePane", Qt::white, QColor(0xf9, 0xf9, 0xf9), TExpect::Black},
                      TTextCase{"PaletteBlackOnDarkPane", QColor(0x22, 0x20, 0x20), QColor(0x10, 0x10, 0x10),
                                TExpect::White},
                      TTextCase{"SilverOnWhite", Qt::white, QColor(0xc0, 0xc0, 0xc0), TExpect::Black},
                      TTextCase{"BlueOnWhite", Qt::white, QColor(0, 0, 255), TExpect::Kept},
                      TTextCase{"BlueOnDarkBase", QColor(0x3d, 0x3d, 0x3d), QColor(0, 0, 255), TExpect::SameHue},
                      TTextCase{"RedOnDarkBase", QColor(0x3d, 0x3d, 0x3d), QColor(255, 0, 0), TExpect::SameHue},
                      TTextCase{"RedOnSelection", QColor(182, 202, 234), QColor(255, 0, 0), TExpect::SameHue},
                      TTextCase{"RedOnWhite", Qt::white, QColor(255, 0, 0), TExpect::SameHue},
                      TTextCase{"BlueOnSelection", QColor(182, 202, 234), QColor(0, 0, 255), TExpect::Kept},
                      TTextCase{"NoColourOnWhite", Qt::white, QColor(), TExpect::Black}),
    CaseName);

} // namespace
