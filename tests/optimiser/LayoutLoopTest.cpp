/*
 * Runs each layout-loop check on both the quick Optimize and OptimizeExtended, chosen by the bool
 * test parameter through Fill, and compares placements as (X, Y, Length, Width) tuples collected
 * by Places. The cases cover fixed and automatic cut directions, parts that fit only turned, trial
 * runs against real fills, empty or spent request lists, directions outside the named ones, strips
 * that place nothing and panels without usable area. A last plain test checks that a fixed
 * direction gives the extended loop exactly the quick layout.
 */
#include <map>
#include <gtest/gtest.h>

#include "OptimiserTestSupport.h"

namespace {

// Forwards every argument unchanged, so each parameterised test runs one body against both loops.
void Fill(TCutPanel &panel, bool extended, TQueryList &requests, bool trial, int32_t threshold,
          bool rotate, int32_t direction)
{
    if (extended)
        panel.OptimizeExtended(requests, trial, threshold, rotate, direction);
    else
        panel.Optimize(requests, trial, threshold, rotate, direction);
}

// Places keeps the order of Parts, so equal results also mean the parts were placed in the same
// order.
std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> Places(const TCutPanel &panel)
{
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> out;
    for (const auto &p : panel.Parts)
        out.emplace_back(p->X, p->Y, p->Length, p->Width);
    return out;
}

// A parameter of true selects OptimizeExtended, false the quick Optimize.
class LayoutLoop : public ::testing::TestWithParam<bool> {}; // quick or extended

} // namespace

TEST_P(LayoutLoop, FixedDirectionCutsEveryStripThatWay)
{
    using P = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>>;
    struct Case { int32_t direction; P places; };
    // A row of three scores 90 against a column's 30.
    const Case cases[] = {
        {CutAutomatic, {{0, 0, 300, 100}, {300, 0, 300, 100}, {600, 0, 300, 100}}},
        {CutAlongLength, {{0, 0, 300, 100}, {300, 0, 300, 100}, {600, 0, 300, 100}}},
        {CutAlongWidth, {{0, 0, 300, 100}, {0, 100, 300, 100}, {0, 200, 300, 100}}},
    };
    // Three 300 by 100 parts on a 1000 by 1000 panel with kerf 0: along length they line up along
    // X at 0, 300 and 600, along width they stack along Y at 0, 100 and 200, and automatic picks
    // the row.
    for (const Case &c : cases) {
        TCutPanel panel(0, 0, 1000, 1000, 0, 0, 0, "MDF", "");
        auto requests = Requests(Request(300, 100, 3, 1, false));
        Fill(panel, GetParam(), requests, false, 100, false, c.direction);
        EXPECT_EQ(Places(panel), c.places) << c.direction;
    }
}

TEST_P(LayoutLoop, PartThatFitsOnlyTurnedIsPlacedAfterTheEscalations)
{
    // The panel is only 300 wide, so the 200 by 800 request fits only as 800 by 200. With the
    // rotate argument false, the request's own AllowTurn decides whether it is placed and its
    // quantity drops to 0, or nothing is placed and the quantity stays 1.
    for (bool allowTurn : {true, false}) {
        TCutPanel panel(0, 0, 1000, 300, 0, 0, 0, "MDF", "");
        auto requests = Requests(Request(200, 800, 1, 1, allowTurn));
        Fill(panel, GetParam(), requests, false, 100, false, CutAutomatic);
        EXPECT_EQ(panel.Parts.size(), allowTurn ? 1u : 0u);
        EXPECT_EQ(requests[0]->Quantity, allowTurn ? 0 : 1);
    }
}

TEST_P(LayoutLoop, TrialKeepsQuantitiesRealFillLowersThem)
{
    auto make = [] { return Requests(Request(600, 400, 5, 1), Request(300, 250, 7, 2), Request(900, 100, 2, 3)); };
    // Request takes length, width, quantity and number. A trial run leaves every Quantity as it
    // was; a real fill lowers it by the count of placed parts carrying that request's Number.
    for (bool trial : {true, false}) {
        TCutPanel panel(0, 0, 2000, 1200, 4, 10, 10, "MDF", "");
        auto requests = make();
        Fill(panel, GetParam(), requests, trial, 60, true, CutAutomatic);
        ASSERT_FALSE(panel.Parts.empty());
        std::map<int32_t, int32_t> placed;
        for (const auto &p : panel.Parts)
            ++placed[p->Number];
        auto fresh = make();
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ(requests[i]->Quantity, fresh[i]->Quantity - (trial ? 0 : placed[fresh[i]->Number]));
    }
}

TEST_P(LayoutLoop, NothingToPlaceLeavesThePanelUnchanged)
{
    // An empty list and a request whose quantity is -1 or 0 both leave no parts or cuts and the
    // single free rectangle at its full 2000 length.
    for (int32_t quantity : {-1, 0}) {
        TCutPanel panel(0, 0, 2000, 1000, 4, 0, 0, "MDF", "");
        TQueryList none;
        Fill(panel, GetParam(), none, false, 50, false, CutAutomatic);
        auto spent = Requests(Request(100, 100, quantity));
        Fill(panel, GetParam(), spent, false, 50, false, CutAutomatic);
        EXPECT_TRUE(panel.Parts.empty());
        EXPECT_TRUE(panel.Cuts.empty());
        ASSERT_EQ(panel.FreeRects.size(), 1u);
        EXPECT_EQ(panel.FreeRects[0]->Length, 2000);
    }
}

TEST_P(LayoutLoop, DirectionOutsideTheRangeIsAutomatic)
{
    // Each call builds a fresh panel and requests, so the three layouts start from the same state.
    auto layout = [&](int32_t direction) {
        TCutPanel panel(0, 0, 2000, 1000, 4, 0, 0, "MDF", "");
        auto requests = Requests(Request(700, 300, 4, 1), Request(250, 450, 6, 2));
        Fill(panel, GetParam(), requests, false, 100, true, direction);
        return Places(panel);
    };
    const auto automatic = layout(CutAutomatic);
    // Directions 3 and -1 give the same placements as CutAutomatic.
    EXPECT_EQ(layout(3), automatic);
    EXPECT_EQ(layout(-1), automatic);
}

// A cover of exactly one hundredth of a millimetre does not count, so a
// part 0.01 mm wide scores nothing in a column while its row scores 50: a
// loop fixed on columns (or the extended loop trying a column) used to pick
// that rectangle for ever without placing anything.
TEST_P(LayoutLoop, StripThatPlacesNothingEndsTheLoop)
{
    struct Case { int32_t direction, length, width; bool allowTurn; size_t parts; };
    // A part 500 by 1 (0.01 mm wide) in the fixed direction that only sees its zero-scoring side
    // places nothing unless it may turn, and the call must still return; automatic direction
    // places it either way round.
    const Case cases[] = {
        {CutAlongWidth, 500, 1, false, 0},  {CutAlongWidth, 500, 1, true, 1},
        {CutAlongLength, 1, 500, false, 0}, {CutAlongLength, 1, 500, true, 1},
        {CutAutomatic, 500, 1, false, 1},   {CutAutomatic, 1, 500, false, 1},
    };
    for (const Case &c : cases) {
        TCutPanel panel(0, 0, 1000, 1000, 0, 0, 0, "MDF", "");
        auto requests = Requests(Request(c.length, c.width, 1, 1, c.allowTurn));
        Fill(panel, GetParam(), requests, false, 100, false, c.direction);
        EXPECT_EQ(panel.Parts.size(), c.parts) << c.direction << " " << c.length << "x" << c.width;
    }
}

TEST_P(LayoutLoop, PanelWithoutUsableAreaTakesNoPart)
{
    // Trim 500 along the length leaves zero usable length and 700 a negative one; no part of 1 by
    // 1 is placed, the quantity stays 10 and both area figures read 0.
    for (int32_t trim : {500, 700}) {
        TCutPanel panel(0, 0, 1000, 1000, 4, trim, 0, "MDF", "");
        auto requests = Requests(Request(1, 1, 10));
        Fill(panel, GetParam(), requests, false, 100, true, CutAutomatic);
        EXPECT_TRUE(panel.Parts.empty());
        EXPECT_EQ(requests[0]->Quantity, 10);
        EXPECT_EQ(panel.UsedAreaPercent(), 0.0f);
        EXPECT_EQ(panel.LargestFreeAreaPercent(), 0.0f);
    }
}

// The name generator labels the two runs Quick and Extended.
INSTANTIATE_TEST_SUITE_P(QuickAndExtended, LayoutLoop, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Extended" : "Quick"; });

TEST(ExtendedLayoutLoop, FixedDirectionGivesTheQuickLayout)
{
    // For each fixed direction both loops start from identical panels and request lists, so any
    // difference in placements comes from the loop alone.
    for (int32_t direction : {CutAlongWidth, CutAlongLength}) {
        auto requests = [] { return Requests(Request(700, 300, 4, 1), Request(250, 450, 6, 2), Request(90, 90, 20, 3)); };
        TCutPanel quick(0, 0, 2000, 1000, 4, 0, 0, "MDF", "");
        auto a = requests();
        quick.Optimize(a, false, 80, true, direction);
        TCutPanel extended(0, 0, 2000, 1000, 4, 0, 0, "MDF", "");
        auto b = requests();
        extended.OptimizeExtended(b, false, 80, true, direction);
        EXPECT_EQ(Places(extended), Places(quick)) << direction;
    }
}
