/*
 * Checks how one free rectangle is filled with a strip and what the panel keeps after cutting it.
 * Small helpers call FillAlongLength and FillAlongWidth and return the score, the strip's far
 * corner and the parts made. The tests then check which request wins, where the parts sit, how
 * quantities fall, and when the score is -1. The CutStrip tests check the free rectangles and cut
 * lines a TCutPanel records, including a kerf sliver that takes no part and blocks a merge.
 */
#include <gtest/gtest.h>

#include "OptimiserTestSupport.h"

namespace {

struct Fill {
    float score;
    // Both start at -7, so EvaluationChangesNothing can see that an evaluation-only fill left them
    // as they were.
    int32_t ex = -7, ey = -7;
    TCutPartList parts;
};

Fill FillLength(const TCutSubPanel &r, TQueryList &requests, int32_t threshold, bool rotate,
                bool evalOnly = false)
{
    Fill f{};
    // The score is the share of the rectangle's run that the strip covers, kerfs included, or -1
    // when nothing fits. Unless evalOnly is set, the requests lose the placed quantities.
    f.score = r.FillAlongLength(requests, f.ex, f.ey, threshold, rotate, evalOnly, f.parts);
    return f;
}

Fill FillWidth(const TCutSubPanel &r, TQueryList &requests, int32_t threshold, bool rotate,
               bool evalOnly = false)
{
    Fill f{};
    f.score = r.FillAlongWidth(requests, f.ex, f.ey, threshold, rotate, evalOnly, f.parts);
    return f;
}

} // namespace

TEST(StripFilling, ThresholdStopsTheScanAtTheFirstRowThatCoversEnough)
{
    const TCutSubPanel r(0, 0, 1000, 500, 4);
    auto requests = Requests(Request(248, 100, 10, 1), Request(490, 100, 10, 2));

    // With threshold 75, the 248 row already covers 75.6, which is at least 75, so the scan stops
    // there and the 490 parts are never tried.
    Fill low = FillLength(r, requests, 75, false);
    EXPECT_EQ(Bits(low.score), 0x42973333u); // 756 x 100 / 1000 = 75.6
    // Each part takes 248 plus a kerf of 4, which is 252. Then (1000 + 4) / 252 gives 3 parts at X
    // 0, 252 and 504, ending at ex 756 and ey 100 + 4.
    ASSERT_EQ(low.parts.size(), 3u);         // (1000 + 4) div 252
    EXPECT_EQ(low.parts[2]->X, 504);
    EXPECT_EQ(low.ex, 756);
    EXPECT_EQ(low.ey, 104);
    EXPECT_EQ(requests[0]->Quantity, 7);

    // No row reaches 100, so every row is scored and the 490 row wins: 2 × 494 = 988 against 756
    // for the 248s.
    Fill high = FillLength(r, requests, 100, false);
    EXPECT_FLOAT_EQ(high.score, 98.8f); // two of 490 cover 988
    EXPECT_EQ(high.parts[0]->Number, 2);
}

TEST(StripFilling, RowWhoseLastKerfFallsOutsideFillsTheRectangle)
{
    // A 330 part plus a kerf of 3 takes 333, and three take 999 on a 996 panel. The last kerf
    // falls past the edge, which the count (996 + 3) / 333 = 3 allows.
    TCutPanel panel = EmptyPanel(996, 500, 3);
    AddFree(panel, 0, 0, 996, 500);
    auto requests = Requests(Request(330, 500, 5));
    int32_t ex = 0, ey = 0;
    TCutPartList none;
    EXPECT_EQ(Bits(panel.FreeRects[0]->FillAlongLength(requests, ex, ey, 100, false, true, none)),
              0x42C89A38u); // 999 x 100 / 996, about 100.3

    // The real fill works on a copy, so the first list keeps quantity 5 for the cut below.
    auto copy = Requests(Request(330, 500, 5));
    Fill f = FillLength(*panel.FreeRects[0], copy, 100, false);
    EXPECT_EQ(f.parts.size(), 3u);
    // The strip ends at the rectangle's corner (996, 500), not at 999, so no free space is left
    // beside it.
    EXPECT_EQ(f.ex, 996);
    EXPECT_EQ(f.ey, 500);

    // The parts fill the rectangle both ways, so the cut leaves no free rectangle and records no
    // cut line.
    ASSERT_TRUE(panel.CutStripAlongLength(panel.FreeRects[0].get(), requests, 100, false));
    EXPECT_TRUE(panel.FreeRects.empty());
    EXPECT_TRUE(panel.Cuts.empty());
}

TEST(StripFilling, QuantityLimitsTheStrip)
{
    const TCutSubPanel r(0, 0, 1000, 1000, 0);
    auto requests = Requests(Request(200, 200, 2));
    // The quantity of 2 limits a column that could hold five. ex is the part width 200 with no
    // kerf, and ey is the two stacked parts, 400.
    Fill f = FillWidth(r, requests, 100, false);
    EXPECT_EQ(f.parts.size(), 2u);
    EXPECT_EQ(f.parts[1]->Y, 200);
    EXPECT_EQ(f.ex, 200);
    EXPECT_EQ(f.ey, 400);
    EXPECT_EQ(requests[0]->Quantity, 0);
    // Once the quantity is spent nothing fits, and the score is -1.
    EXPECT_EQ(FillWidth(r, requests, 100, false).score, -1.0f);
}

TEST(StripFilling, PartThatFitsOnlyTurned)
{
    const TCutSubPanel r(0, 0, 1000, 300, 0);
    struct Case { bool allowTurn, rotate; bool placed; };
    // The 200×800 part fits the 300-wide rectangle only when turned to 800×200. Turning needs both
    // the request's allowTurn and the fill's rotate flag; the turned row covers 800 of 1000, a
    // score of 80.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        auto requests = Requests(Request(200, 800, 1, 1, c.allowTurn));
        Fill f = FillLength(r, requests, 100, c.rotate);
        if (!c.placed) {
            EXPECT_EQ(f.score, -1.0f);
            EXPECT_TRUE(f.parts.empty());
            continue;
        }
        ASSERT_EQ(f.parts.size(), 1u);
        EXPECT_EQ(f.parts[0]->Length, 800);
        EXPECT_EQ(f.parts[0]->Width, 200);
        EXPECT_FLOAT_EQ(f.score, 80.0f);
    }
}

TEST(StripFilling, EqualCoversKeepTheEarlierRequestAndTheUnturnedPlacement)
{
    const TCutSubPanel r(0, 0, 1000, 1000, 0);
    auto requests = Requests(Request(500, 250, 2, 1), Request(250, 500, 4, 2), Request(500, 500, 2, 3));
    // Request 1 (two of 500), request 2 (four of 250, or two of 500 turned) and request 3 (two of
    // 500) all cover 1000. The tie keeps request 1, the earliest.
    Fill f = FillLength(r, requests, 100, true);
    ASSERT_EQ(f.parts.size(), 2u);
    EXPECT_EQ(f.parts[0]->Number, 1);

    // One request whose turned row covers as much as the unturned one.
    auto single = Requests(Request(250, 500, 4));
    // The unturned 4 × 250 and the turned 2 × 500 both cover 1000. The unturned placement is kept,
    // as the four parts of length 250 show.
    Fill g = FillLength(r, single, 100, true);
    ASSERT_EQ(g.parts.size(), 4u);
    EXPECT_EQ(g.parts[0]->Length, 250);
}

TEST(StripFilling, EvaluationChangesNothing)
{
    const TCutSubPanel r(0, 0, 1000, 700, 4);
    auto requests = Requests(Request(300, 200, 9));
    // Two evaluation-only fills must give bit-identical positive scores and leave the corner, the
    // parts and the quantity untouched.
    Fill first = FillWidth(r, requests, 50, true, true);
    Fill second = FillWidth(r, requests, 50, true, true);
    EXPECT_EQ(Bits(first.score), Bits(second.score));
    EXPECT_GT(first.score, 0.0f);
    EXPECT_EQ(first.ex, -7);
    EXPECT_EQ(first.ey, -7);
    EXPECT_TRUE(first.parts.empty());
    EXPECT_EQ(requests[0]->Quantity, 9);
}

TEST(StripCuts, ColumnSplitsTheRectangleAndRecordsTwoCuts)
{
    TCutPanel panel(0, 0, 2000, 1000, 4, 0, 0, "MDF", "");
    auto requests = Requests(Request(600, 300, 2));
    // The column of two 600×300 parts ends at 600. The rectangle to its right starts at 600 + 4 =
    // 604 and is 2000 - 604 = 1396 long. Below the parts, 2 × 304 = 608 leaves 1000 - 608 = 392.
    ASSERT_TRUE(panel.CutStripAlongWidth(panel.FreeRects[0].get(), requests, 100, false));
    ASSERT_EQ(panel.Parts.size(), 2u);
    ASSERT_EQ(panel.FreeRects.size(), 2u);
    const TCutSubPanel &right = *panel.FreeRects[0];
    EXPECT_EQ(std::tie(right.X, right.Y, right.Length, right.Width), std::make_tuple(604, 0, 1396, 1000));
    const TCutSubPanel &under = *panel.FreeRects[1];
    EXPECT_EQ(std::tie(under.X, under.Y, under.Length, under.Width), std::make_tuple(0, 608, 600, 392));
    ASSERT_EQ(panel.Cuts.size(), 2u);
    // The full-height cut at the column's far side is recorded first, then the cross cut under the
    // parts, which stops at that first cut's X of 604.
    EXPECT_EQ(panel.Cuts[0]->From, (TPoint{604, 0}));
    EXPECT_EQ(panel.Cuts[0]->To, (TPoint{604, 1000}));
    EXPECT_EQ(panel.Cuts[1]->From, (TPoint{0, 608}));
    EXPECT_EQ(panel.Cuts[1]->To, (TPoint{604, 608}));
}

TEST(StripCuts, RemainderOneKerfShortOfTheFarEdgeReachesIt)
{
    TCutPanel panel(0, 0, 1000, 1000, 4, 0, 0, "MDF", "");
    auto requests = Requests(Request(996, 300, 1));
    // The 996 part and its kerf end at 1000. The rectangle below therefore spans the full 1000
    // instead of the part's 996, and so does its cut line.
    ASSERT_TRUE(panel.CutStripAlongWidth(panel.FreeRects[0].get(), requests, 100, false));
    ASSERT_EQ(panel.FreeRects.size(), 1u);
    EXPECT_EQ(panel.FreeRects[0]->Length, 1000);
    EXPECT_EQ(panel.FreeRects[0]->Y, 304);
    ASSERT_EQ(panel.Cuts.size(), 1u);
    EXPECT_EQ(panel.Cuts[0]->To, (TPoint{1000, 304}));

    TCutPanel mirror(0, 0, 1000, 1000, 4, 0, 0, "MDF", "");
    auto mirrored = Requests(Request(300, 996, 1));
    // This is the same case turned: a 996-wide part in a length strip leaves one full-width
    // rectangle from X 304.
    ASSERT_TRUE(mirror.CutStripAlongLength(mirror.FreeRects[0].get(), mirrored, 100, false));
    ASSERT_EQ(mirror.FreeRects.size(), 1u);
    EXPECT_EQ(mirror.FreeRects[0]->Width, 1000);
    EXPECT_EQ(mirror.FreeRects[0]->X, 304);
}

TEST(StripCuts, NothingFittingLeavesTheRectangle)
{
    TCutPanel panel(0, 0, 1000, 1000, 4, 0, 0, "MDF", "");
    auto requests = Requests(Request(1200, 300, 1, 1, false));
    TCutSubPanel *r = panel.FreeRects[0].get();
    // The 1200 part is longer than the 1000 panel and may not turn, so both fills fail. The
    // rectangle object, the cuts and the quantity stay as they were.
    EXPECT_FALSE(panel.CutStripAlongLength(r, requests, 100, true));
    EXPECT_FALSE(panel.CutStripAlongWidth(r, requests, 100, true));
    ASSERT_EQ(panel.FreeRects.size(), 1u);
    EXPECT_EQ(panel.FreeRects[0].get(), r);
    EXPECT_TRUE(panel.Cuts.empty());
    EXPECT_EQ(requests[0]->Quantity, 1);
}

// A row that fills its rectangle to within less than a kerf leaves a sliver
// against its parts: the saw takes it, so it never takes a part or joins a
// merge (either would put a part against another with no room for the cut).
TEST(StripCuts, SliverAgainstThePartsTakesNoPartAndNoMerge)
{
    TCutPanel panel(0, 0, 2000, 2000, 400, 0, 0, "MDF", "");
    auto requests = Requests(Request(2000, 1800, 1), Request(2000, 100, 5), Request(300, 50, 5));
    // Rows of the upper part leave 200 below them, less than the kerf of 400.
    TCutSubPanel *r = panel.FreeRects[0].get();
    // The 2000×1800 part and the 2000×100 row both cover 2000, and the tie keeps the earlier
    // request. That leaves 200 below the part, less than the kerf of 400.
    ASSERT_TRUE(panel.CutStripAlongLength(r, requests, 100, false));
    ASSERT_EQ(panel.FreeRects.size(), 1u);
    const TCutSubPanel &sliver = *panel.FreeRects[0];
    EXPECT_EQ(std::tie(sliver.Y, sliver.Width), std::make_tuple(1800, 200));
    EXPECT_TRUE(sliver.KerfSliver);
    int32_t ex = 0, ey = 0;
    TCutPartList none;
    // The sliver refuses even the 100-wide and 50-wide parts, which would fit in 200, with turning
    // allowed.
    EXPECT_EQ(sliver.FillAlongLength(requests, ex, ey, 100, true, true, none), -1.0f);

    // Kept as scrap for the figures.
    panel.MinOffcutLength = panel.MinOffcutWidth = 1000;
    // The sliver is 200 wide across the 2000 length, 400000 of the 4000000 panel, or 10 percent.
    // It is below the 1000 minimum offcut size, so it counts as scrap.
    EXPECT_FLOAT_EQ(panel.ScrapAreaPercent(), 10.0f);

    // A rectangle one kerf below it, with the cut lines that would let the
    // two be merged.
    panel.UsableWidth = 3000;
    // Widening the usable area makes room for this rectangle at Y 2400, which is the sliver's end
    // at 2000 plus a kerf of 400.
    AddFree(panel, 0, 2400, 2000, 600);
    AddCutLine(panel, 0, 2400, 2000, 2400);
    panel.MergeFreeAtLengthEnd(requests, true);
    // While the sliver is flagged, the merge leaves both rectangles apart.
    EXPECT_EQ(panel.FreeRects.size(), 2u);
    // The flag is cleared by hand only to show that it alone blocks the merge, which then joins
    // the two from Y 1800.
    panel.FreeRects[0]->KerfSliver = false;
    panel.MergeFreeAtLengthEnd(requests, true);
    ASSERT_EQ(panel.FreeRects.size(), 1u);
    EXPECT_EQ(panel.FreeRects[0]->Y, 1800);
}
