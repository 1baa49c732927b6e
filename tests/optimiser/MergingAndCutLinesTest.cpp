/*
 * Checks two cleanups of a layout: merging two stacked free rectangles at the far end of the
 * usable area along X or along Y, with the cut lines such a merge needs and adds, and the trimming
 * and joining of cut lines. LengthEndPair and WidthEndPair build the starting pair with their
 * bounding lines, and Box and Line flatten rectangles and cuts into tuples for comparison. The
 * merge calls read the remaining requests, which can block a merge, and a force flag that lifts
 * the length-ratio limit.
 */
#include <gtest/gtest.h>

#include "OptimiserTestSupport.h"

namespace {

std::tuple<int32_t, int32_t, int32_t, int32_t> Box(const TCutSubPanel &r)
{
    return {r.X, r.Y, r.Length, r.Width};
}

std::tuple<int32_t, int32_t, int32_t, int32_t> Line(const TCut &c)
{
    return {c.From.x, c.From.y, c.To.x, c.To.y};
}

// Two free rectangles at the far end along X, P above Q one kerf apart,
// with the cut lines that let them be cut out together.
TCutPanel LengthEndPair(int32_t pLength, int32_t qLength)
{
    // On 2000 by 2000 with kerf 4, P spans y 0 to 500 and Q starts at 500 + 4 = 504 and is 600
    // wide; the lines at y 504 and 504 + 600 + 4 = 1108 run from x 900 to the edge.
    TCutPanel panel = EmptyPanel(2000, 2000, 4);
    AddFree(panel, 2000 - pLength, 0, pLength, 500);
    AddFree(panel, 2000 - qLength, 504, qLength, 600);
    AddCutLine(panel, 900, 504, 2000, 504);
    AddCutLine(panel, 900, 1108, 2000, 1108);
    return panel;
}

// The same at the far end along Y, P left of Q.
TCutPanel WidthEndPair(int32_t pWidth, int32_t qWidth)
{
    TCutPanel panel = EmptyPanel(2000, 2000, 4);
    AddFree(panel, 0, 2000 - pWidth, 500, pWidth);
    AddFree(panel, 504, 2000 - qWidth, 600, qWidth);
    AddCutLine(panel, 504, 900, 504, 2000);
    AddCutLine(panel, 1108, 900, 1108, 2000);
    return panel;
}

} // namespace

TEST(Merging, LengthEndMergeOfSimilarLengths)
{
    // With P 800 and Q 1000 the ratio 0.8 allows the merge: the merged rectangle takes the shorter
    // length, 800 at x 1200, and the full width 500 + 4 + 600 = 1104. Q keeps 1200 - 1000 - 4 =
    // 196 at x 1000, and two cuts are added: one at x 1200 across the pair and one at y 504 over
    // the remainder.
    TCutPanel panel = LengthEndPair(800, 1000);
    auto requests = Requests(Request(300, 300, 1));
    panel.MergeFreeAtLengthEnd(requests, false);
    ASSERT_EQ(panel.FreeRects.size(), 2u);
    EXPECT_EQ(Box(*panel.FreeRects[0]), std::make_tuple(1000, 504, 196, 600)); // Q's remainder
    EXPECT_EQ(Box(*panel.FreeRects[1]), std::make_tuple(1200, 0, 800, 1104));  // merged
    EXPECT_TRUE(panel.FreeRects[1]->MergedAtLengthEnd);
    ASSERT_EQ(panel.Cuts.size(), 4u);
    EXPECT_EQ(Line(*panel.Cuts[2]), std::make_tuple(1200, 504, 1200, 1108));
    EXPECT_EQ(Line(*panel.Cuts[3]), std::make_tuple(1000, 504, 1200, 504));
}

TEST(Merging, RatioBelowThreeQuartersNeedsForce)
{
    auto requests = Requests(Request(300, 300, 1));
    // 700 / 1000 = 0.7 is below three quarters, so nothing merges without force; forced, the
    // merged rectangle is 700 long at x 1300.
    TCutPanel unforced = LengthEndPair(700, 1000);
    unforced.MergeFreeAtLengthEnd(requests, false);
    EXPECT_EQ(unforced.FreeRects.size(), 2u);
    EXPECT_FALSE(unforced.FreeRects[1]->MergedAtLengthEnd);

    TCutPanel forced = LengthEndPair(700, 1000);
    forced.MergeFreeAtLengthEnd(requests, true);
    ASSERT_EQ(forced.FreeRects.size(), 2u);
    EXPECT_EQ(Box(*forced.FreeRects[1]), std::make_tuple(1300, 0, 700, 1104));
}

TEST(Merging, LongerUpperRectangleKeepsItsRemainder)
{
    // When P is the longer one, the 196 remainder is P's at y 0, and the cuts run from y 0 and
    // along P's bottom edge at y 500.
    TCutPanel panel = LengthEndPair(1000, 800);
    auto requests = Requests(Request(300, 300, 1));
    panel.MergeFreeAtLengthEnd(requests, false);
    ASSERT_EQ(panel.FreeRects.size(), 2u);
    EXPECT_EQ(Box(*panel.FreeRects[0]), std::make_tuple(1000, 0, 196, 500));
    EXPECT_EQ(Box(*panel.FreeRects[1]), std::make_tuple(1200, 0, 800, 1104));
    EXPECT_EQ(Line(*panel.Cuts[2]), std::make_tuple(1200, 0, 1200, 1108));
    EXPECT_EQ(Line(*panel.Cuts[3]), std::make_tuple(1000, 500, 1200, 500));
}

TEST(Merging, NoRemainderLeavesOnlyTheMergedRectangle)
{
    auto requests = Requests(Request(300, 300, 1));
    // With equal lengths, or Q longer by 3, under one kerf of 4, no remainder is left, only the
    // merged rectangle, and no cuts are added.
    for (auto [p, q] : {std::pair{1000, 1000}, std::pair{1000, 1003}}) {
        TCutPanel panel = LengthEndPair(p, q);
        panel.MergeFreeAtLengthEnd(requests, false);
        ASSERT_EQ(panel.FreeRects.size(), 1u) << p << " " << q;
        EXPECT_EQ(Box(*panel.FreeRects[0]), std::make_tuple(1000, 0, 1000, 1104));
        EXPECT_EQ(panel.Cuts.size(), 2u);
    }
}

TEST(Merging, SmallestSizeOfRequestsLeftDecides)
{
    // A request 900 long (not turnable) is too long for the 800 rectangle;
    // once no request is left the size test no longer applies.
    auto requests = Requests(Request(900, 900, 1, 1, false));
    TCutPanel blocked = LengthEndPair(800, 1000);
    blocked.MergeFreeAtLengthEnd(requests, false);
    EXPECT_FALSE(blocked.FreeRects[1]->MergedAtLengthEnd);

    requests[0]->Quantity = 0;
    TCutPanel open = LengthEndPair(800, 1000);
    open.MergeFreeAtLengthEnd(requests, false);
    EXPECT_TRUE(open.FreeRects[1]->MergedAtLengthEnd);

    // A turnable request offers its width as well.
    auto turnable = Requests(Request(900, 300, 1, 1, true));
    TCutPanel turned = LengthEndPair(800, 1000);
    turned.MergeFreeAtLengthEnd(turnable, false);
    EXPECT_TRUE(turned.FreeRects[1]->MergedAtLengthEnd);
}

TEST(Merging, WidthEndMerge)
{
    // The same merge along Y: the merged rectangle is 800 wide at y 1200 and 1104 long, and Q
    // keeps 196 at y 1000. The added cuts lie at y 1200 - 4 = 1196 and at x 504 down to it.
    TCutPanel panel = WidthEndPair(800, 1000);
    auto requests = Requests(Request(300, 300, 1));
    panel.MergeFreeAtWidthEnd(requests, false);
    ASSERT_EQ(panel.FreeRects.size(), 2u);
    EXPECT_EQ(Box(*panel.FreeRects[0]), std::make_tuple(504, 1000, 600, 196));
    EXPECT_EQ(Box(*panel.FreeRects[1]), std::make_tuple(0, 1200, 1104, 800));
    EXPECT_TRUE(panel.FreeRects[1]->MergedAtWidthEnd);
    ASSERT_EQ(panel.Cuts.size(), 4u);
    EXPECT_EQ(Line(*panel.Cuts[2]), std::make_tuple(504, 1196, 1104, 1196));
    EXPECT_EQ(Line(*panel.Cuts[3]), std::make_tuple(504, 1000, 504, 1196));
}

TEST(Merging, AMergedRectangleIsNeverTakenByTheOtherMerge)
{
    // A rectangle already merged at the other end blocks the merge even when forced, so neither
    // rectangles nor cuts change.
    auto requests = Requests(Request(300, 300, 1));
    TCutPanel lengthPair = LengthEndPair(800, 1000);
    lengthPair.FreeRects[0]->MergedAtWidthEnd = true;
    lengthPair.MergeFreeAtLengthEnd(requests, true);
    EXPECT_EQ(lengthPair.FreeRects.size(), 2u);
    EXPECT_EQ(lengthPair.Cuts.size(), 2u);

    TCutPanel widthPair = WidthEndPair(800, 1000);
    widthPair.FreeRects[1]->MergedAtLengthEnd = true;
    widthPair.MergeFreeAtWidthEnd(requests, true);
    EXPECT_EQ(widthPair.FreeRects.size(), 2u);
    EXPECT_EQ(widthPair.Cuts.size(), 2u);
}

TEST(Merging, CheckCutsAtLengthEnd)
{
    // The fixture lines end at the usable length of 2000 and start together at x 900, so the check
    // passes.
    TCutPanel panel = LengthEndPair(800, 1000);
    const TCutSubPanel &p = *panel.FreeRects[0];
    const TCutSubPanel &q = *panel.FreeRects[1];
    EXPECT_TRUE(panel.CheckCutsAtLengthEnd(p, q));

    // No line ends at the usable length on P's top edge.
    panel.Cuts[0]->To.x = 1999;
    EXPECT_FALSE(panel.CheckCutsAtLengthEnd(p, q));
    panel.Cuts[0]->To.x = 2000;

    // Top and bottom lines start at different positions ...
    panel.Cuts[1]->From.x = 1000;
    EXPECT_FALSE(panel.CheckCutsAtLengthEnd(p, q));
    // ... which a column line at their common left side makes good.
    TCutPanel aligned = EmptyPanel(2000, 2000, 4);
    AddFree(aligned, 1000, 0, 1000, 500);
    AddFree(aligned, 1000, 504, 1000, 600);
    AddCutLine(aligned, 900, 504, 2000, 504);
    AddCutLine(aligned, 1000, 1108, 2000, 1108);
    EXPECT_FALSE(aligned.CheckCutsAtLengthEnd(*aligned.FreeRects[0], *aligned.FreeRects[1]));
    AddCutLine(aligned, 1000, 0, 1000, 2000);
    EXPECT_TRUE(aligned.CheckCutsAtLengthEnd(*aligned.FreeRects[0], *aligned.FreeRects[1]));
}

TEST(Merging, CheckCutsAtWidthEndNeedsLinesStartingTogether)
{
    TCutPanel panel = WidthEndPair(800, 1000);
    EXPECT_TRUE(panel.CheckCutsAtWidthEnd(*panel.FreeRects[0], *panel.FreeRects[1]));
    // Moving the second line's start to y 1000 breaks the common start the check needs.
    panel.Cuts[1]->From.y = 1000;
    EXPECT_FALSE(panel.CheckCutsAtWidthEnd(*panel.FreeRects[0], *panel.FreeRects[1]));
}

TEST(CutLines, TrimStopsLinesAtPartsAndFreeRectangles)
{
    TCutPanel panel = EmptyPanel(2000, 1000, 4);
    AddPart(panel, 200, 500, 400, 300);
    AddFree(panel, 1000, 100, 300, 300);
    AddCutLine(panel, 300, 0, 300, 900);   // runs down into the part
    AddCutLine(panel, 200, 0, 200, 900);   // only touches the part's edge
    AddCutLine(panel, 0, 200, 1500, 200);  // runs right into the free rectangle
    AddCutLine(panel, 0, 100, 1500, 100);  // along the rectangle's top edge
    // A line crossing into a part or free rectangle is cut back to that edge: 300 stops at the
    // part's top at y 500 and the line at y 200 stops at the rectangle's left side at x 1000.
    // Lines lying on an edge keep their length.
    panel.TrimCutLines();
    EXPECT_EQ(Line(*panel.Cuts[0]), std::make_tuple(300, 0, 300, 500));
    EXPECT_EQ(Line(*panel.Cuts[1]), std::make_tuple(200, 0, 200, 900));
    EXPECT_EQ(Line(*panel.Cuts[2]), std::make_tuple(0, 200, 1000, 200));
    EXPECT_EQ(Line(*panel.Cuts[3]), std::make_tuple(0, 100, 1500, 100));
}

TEST(CutLines, JoinOnlyWithAContinuationToTheEdge)
{
    TCutPanel panel = EmptyPanel(2000, 1000, 4);
    AddCutLine(panel, 100, 0, 100, 600);
    AddCutLine(panel, 100, 600, 100, 1000);
    AddCutLine(panel, 300, 0, 300, 600);
    AddCutLine(panel, 300, 600, 300, 900);
    AddCutLine(panel, 0, 50, 1200, 50);
    AddCutLine(panel, 1200, 50, 2000, 50);
    // Lines meeting end to start join only when the result reaches the panel edge, 1000 along Y or
    // 2000 along X. At x 300 the pair reaches only 900, so both stay as they are.
    panel.JoinCutLines();
    ASSERT_EQ(panel.Cuts.size(), 4u);
    EXPECT_EQ(Line(*panel.Cuts[0]), std::make_tuple(100, 0, 100, 1000));
    EXPECT_EQ(Line(*panel.Cuts[1]), std::make_tuple(300, 0, 300, 600));
    EXPECT_EQ(Line(*panel.Cuts[2]), std::make_tuple(300, 600, 300, 900));
    EXPECT_EQ(Line(*panel.Cuts[3]), std::make_tuple(0, 50, 2000, 50));
}

TEST(CutLines, JoinStartsAgainFromTheFirstLineAfterAJoin)
{
    // The first line can only be joined once the second has reached the edge.
    TCutPanel panel = EmptyPanel(2000, 1000, 4);
    AddCutLine(panel, 100, 0, 100, 300);
    AddCutLine(panel, 100, 300, 100, 600);
    AddCutLine(panel, 100, 600, 100, 1000);
    // Only the last two lines form a line to the edge at first; after that join the scan restarts
    // from the first line, which can then join the new one.
    panel.JoinCutLines();
    ASSERT_EQ(panel.Cuts.size(), 1u);
    EXPECT_EQ(Line(*panel.Cuts[0]), std::make_tuple(100, 0, 100, 1000));
}
