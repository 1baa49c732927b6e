/*
 * Pins the area figures of a cut panel, first as exact float bit patterns from the arithmetic
 * helpers and then as percentage rules for used, largest free, offcut, scrap and kerf area. Bits()
 * turns each float into its pattern, so a change in rounding order shows up even when the value is
 * close. Panels come from EmptyPanel, whose third argument is the kerf, and are filled directly
 * with AddPart and AddFree rather than by a layout run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Arithmetic.h"
#include "OptimiserTestSupport.h"

// The run compares these figures for equality, so their bits are pinned.
// The expected patterns come from the decided arithmetic: areas in double,
// float sums rounded after every addition, one rounding of the quotient.
TEST(ExactArithmetic, RequestArea)
{
    EXPECT_EQ(Bits(Arithmetic::RequestArea(60000, 40000)), 0x3E75C28Fu); // single-precision steps give ...8D
    EXPECT_EQ(Bits(Arithmetic::RequestArea(279000, 207000)), 0x40B8CF42u);
    EXPECT_EQ(Bits(Arithmetic::RequestArea(123456, 7891)), 0x3DC783AEu);
}

TEST(ExactArithmetic, AreaFigures)
{
    TCutPanel panel = EmptyPanel(279000, 207000, 400);
    // All four parts sit at the origin; the used figure only sums part areas, so overlapping
    // positions do not matter here.
    for (auto [l, w] : {std::pair{74706, 8371}, {33532, 15555}, {65037, 99840}, {59015, 61998}})
        AddPart(panel, 0, 0, l, w);
    // Rounding each area to float before adding would give ...01.
    EXPECT_EQ(Bits(panel.UsedAreaPercent()), 0x419C8402u);

    // The three free rectangles overlap at the origin; the largest-free figure takes the biggest
    // one, 123457 by 98765.
    TCutPanel free = EmptyPanel(279000, 207000, 400);
    AddFree(free, 0, 0, 100001, 50003);
    AddFree(free, 0, 0, 77777, 3333);
    AddFree(free, 0, 0, 123457, 98765);
    EXPECT_EQ(Bits(free.LargestFreeAreaPercent()), 0x41A8E6DBu);
    // pop_back removes the last rectangle added, the largest, before the offcut figure is taken
    // from the other two.
    free.FreeRects.pop_back();
    EXPECT_EQ(Bits(free.OffcutAreaPercent()), 0x4111B661u);

    TCutPanel kerf = EmptyPanel(279000, 207000, 400);
    AddPart(kerf, 0, 0, 59999, 39999);
    EXPECT_EQ(Bits(kerf.KerfAreaPercent()), 0x3D8D8FCFu); // (399 x 4 + 599 x 4) mm2
}

TEST(ExactArithmetic, FillScoreComparesInDoubleAndReportsFloat)
{
    // CoverScore reports the percentage as a float, while CoverQuotient below gives the double
    // that comparisons use.
    EXPECT_EQ(Bits(Arithmetic::CoverScore(756, 1000)), 0x42973333u);
    EXPECT_EQ(Bits(Arithmetic::CoverScore(2, 3)), 0x42855555u);
    // 66.666... rounded to float is below 66.6666667 but the stop test sees
    // the double quotient.
    EXPECT_GT(Arithmetic::CoverQuotient(2, 3), double(Arithmetic::CoverScore(2, 3)));
}

TEST(AreaMetrics, EmptyLayout)
{
    // Trims of 500 on each side leave 279000 by 206000 usable. A new panel has no parts and one
    // free rectangle over the whole usable area, so used is 0 and largest free is 100; with no
    // free rectangles the largest figure falls to 0.
    TCutPanel panel(0, 0, 280000, 207000, 400, 500, 500, "MDF", "");
    EXPECT_EQ(panel.UsedAreaPercent(), 0.0f);
    EXPECT_EQ(panel.LargestFreeAreaPercent(), 100.0f);
    panel.FreeRects.clear();
    EXPECT_EQ(panel.LargestFreeAreaPercent(), 0.0f);
}

TEST(AreaMetrics, UsedIsCappedLargestIsNot)
{
    // Kerf 0 on 1000 by 1000: two 1000 by 800 parts make 160 percent, capped to 100. The largest
    // free rectangle of 1000 by 1500 gives 150 uncapped, while the offcut sum of 300 percent is
    // capped to 100 once the minimum sizes of 1 let both count.
    TCutPanel panel = EmptyPanel(1000, 1000, 0);
    AddPart(panel, 0, 0, 1000, 800);
    AddPart(panel, 0, 0, 1000, 800);
    AddFree(panel, 0, 0, 1000, 1500);
    AddFree(panel, 0, 0, 1000, 1500);
    panel.MinOffcutLength = panel.MinOffcutWidth = 1;
    EXPECT_EQ(panel.UsedAreaPercent(), 100.0f);
    EXPECT_EQ(panel.LargestFreeAreaPercent(), 150.0f);
    EXPECT_EQ(panel.OffcutAreaPercent(), 100.0f);
}

// A free rectangle exactly at both minimum sizes is an offcut; one hundredth short in either size
// makes it scrap.
TEST(AreaMetrics, OffcutOrScrapByTheMinimumSizes)
{
    struct Case { int32_t length, width; bool offcut; };
    const Case cases[] = {{30000, 10000, true}, {29999, 10000, false}, {30000, 9999, false}};
    for (const Case &c : cases) {
        TCutPanel panel = EmptyPanel(100000, 100000, 400);
        panel.MinOffcutLength = 30000;
        panel.MinOffcutWidth = 10000;
        AddFree(panel, 0, 0, c.length, c.width);
        // The panel area is 1e10, so 30000 by 10000 gives 3e8 / 1e10 * 100 = 3 percent.
        const float share = float(double(c.length) * double(c.width) / 1e10 * 100.0);
        EXPECT_NEAR(panel.OffcutAreaPercent(), c.offcut ? share : 0.0f, 1e-3f) << c.length;
        EXPECT_NEAR(panel.ScrapAreaPercent(), c.offcut ? 0.0f : share, 1e-3f) << c.length;
    }
}

TEST(AreaMetrics, ExcludedRectangleIsNeitherOffcutNorScrapButCanBeLargest)
{
    // The excluded 500 by 1000 rectangle still gives the largest figure of 50 percent; the 100 by
    // 100 one is under the minimum of 200 and is scrap, 1e4 / 1e6 = 1 percent.
    TCutPanel panel = EmptyPanel(1000, 1000, 0);
    AddFree(panel, 0, 0, 500, 1000);
    AddFree(panel, 500, 0, 100, 100);
    panel.FreeRects[0]->Excluded = true;
    panel.MinOffcutLength = panel.MinOffcutWidth = 200;
    EXPECT_EQ(panel.OffcutAreaPercent(), 0.0f);
    EXPECT_FLOAT_EQ(panel.ScrapAreaPercent(), 1.0f);
    EXPECT_EQ(panel.LargestFreeAreaPercent(), 50.0f);
}

TEST(AreaMetrics, KerfInWholeMillimetres)
{
    struct Case {
        int32_t kerf, x, y, length, width;
        double mm2; // the expected sum
    };
    const Case cases[] = {
        {0, 0, 0, 50000, 50000, 0},                     // no kerf
        {99, 0, 0, 50000, 50000, 0},                    // under 1 mm
        {400, 0, 0, 50000, 59999, 599 * 4 + 500 * 4},   // 599.99 mm counts 599
        {400, 50000, 0, 50000, 50000, 500 * 4},         // ends on the right edge
        {400, 0, 0, 99750, 50000, 500 * 2 + 997 * 4},   // 2.5 mm before the edge
        {400, 0, 0, 99950, 50000, 997 * 0 + 999 * 4},   // 0.5 mm: the gap is 0 whole mm
    };
    // Sizes are in hundredths of a millimetre, so the 100000 panel is 1000 mm a side, 1e6 mm2, and
    // the kerf of 400 is 4 mm. The kerf strips are counted in whole millimetres of length and of
    // gap, and the kerf of 99 rounds down to nothing.
    for (const Case &c : cases) {
        TCutPanel panel = EmptyPanel(100000, 100000, c.kerf);
        AddPart(panel, c.x, c.y, c.length, c.width);
        EXPECT_NEAR(panel.KerfAreaPercent(), c.mm2 * 100.0 / 1e6, 1e-5) << c.kerf << " " << c.x;
    }
}

TEST(AreaMetrics, PanelWithoutUsableAreaMeasuresZero)
{
    // Trim 500 on both sides of 1000 leaves zero usable length and 600 leaves it negative; every
    // figure is then 0 even with a part added.
    for (int32_t trim : {500, 600}) {
        TCutPanel panel(0, 0, 1000, 1000, 400, trim, trim, "MDF", "");
        AddPart(panel, 0, 0, 100, 100);
        for (float f : {panel.UsedAreaPercent(), panel.LargestFreeAreaPercent(), panel.OffcutAreaPercent(),
                        panel.ScrapAreaPercent(), panel.KerfAreaPercent()})
            EXPECT_EQ(f, 0.0f) << trim;
    }
}
