/*
 * Checks the basic model objects: how a request grows by its margins, how a panel's usable area
 * and first free rectangle come from its trims, which free rectangles AcceptFreeRect takes, what
 * Reset clears and keeps, which differences SameLayoutAs ignores, and that a turned part keeps its
 * request margins.
 */
#include <gtest/gtest.h>

#include "OptimiserTestSupport.h"

TEST(LayoutModel, RequestConstructorGrowsSizesByTheMargins)
{
    // Each margin is added twice: 6000 + 2 x 50 = 6100 and 4000 + 2 x 20 = 4040, while
    // LengthPlusWidth is the sum before margins, 10000. The constructor leaves RecNo and Area at
    // 0.
    TQueryItem q(6000, 4000, 3, 7, false, 50, 20, "MDF", "door", "D1");
    EXPECT_EQ(q.RecNo, 0);
    EXPECT_EQ(q.Length, 6100);
    EXPECT_EQ(q.Width, 4040);
    EXPECT_EQ(q.LengthPlusWidth, 10000);
    EXPECT_EQ(q.Quantity, 3);
    EXPECT_EQ(q.Number, 7);
    EXPECT_FALSE(q.AllowTurn);
    EXPECT_EQ(q.Area, 0.0f);

    // A default request allows turning, has quantity 0 and an empty material.
    TQueryItem empty;
    EXPECT_TRUE(empty.AllowTurn);
    EXPECT_EQ(empty.Quantity, 0);
    EXPECT_EQ(empty.Material, "");
}

TEST(LayoutModel, PanelStartsWithOneFreeRectangleOverItsUsableArea)
{
    // Both trims are taken off each side: 280000 - 2 x 500 = 279000 and 207000 - 2 x 700 = 205600.
    // The first free rectangle covers that area and carries the panel's kerf.
    TCutPanel trimmed(0, 0, 280000, 207000, 400, 500, 700, "MDF 18", "");
    EXPECT_EQ(trimmed.UsableLength, 279000);
    EXPECT_EQ(trimmed.UsableWidth, 205600);
    EXPECT_EQ(trimmed.Count, 1);
    EXPECT_EQ(trimmed.Scale, 100);
    ASSERT_EQ(trimmed.FreeRects.size(), 1u);
    EXPECT_EQ(trimmed.FreeRects[0]->Length, 279000);
    EXPECT_EQ(trimmed.FreeRects[0]->Width, 205600);
    EXPECT_EQ(trimmed.FreeRects[0]->Kerf, 400);

    TCutPanel untrimmed(0, 0, 280000, 207000, 400, 0, 0, "MDF 18", "");
    EXPECT_EQ(untrimmed.FreeRects[0]->Length, 280000);
    EXPECT_EQ(untrimmed.FreeRects[0]->Width, 207000);
}

TEST(LayoutModel, AcceptFreeRect)
{
    // The usable area is the full 1000 by 800. A rectangle is refused if it ends past either edge
    // or has a zero size, but negative positions are accepted.
    TCutPanel panel(0, 0, 1000, 800, 4, 0, 0, "", "");
    struct Case { int32_t x, y, length, width; bool accepted; };
    const Case cases[] = {
        {0, 0, 1000, 800, true},     // ends exactly on both edges
        {0, 0, 1001, 800, false},    // one hundredth beyond along X
        {0, 0, 1000, 801, false},    // one hundredth beyond along Y
        {10, 0, 0, 100, false},      // length 0
        {10, 0, 100, 0, false},      // width 0
        {-50, -50, 100, 100, true},  // positions are not compared with 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(panel.AcceptFreeRect(TCutSubPanel(c.x, c.y, c.length, c.width, 4)), c.accepted)
            << c.x << "," << c.y << " " << c.length << "x" << c.width;
}

TEST(LayoutModel, ResetLeavesOneFreeRectangleAndKeepsThePanel)
{
    TCutPanel panel(0, 0, 2000, 1000, 4, 10, 10, "Oak", "note");
    auto requests = Requests(Request(500, 300, 5));
    // Even a trial run leaves parts, cuts and several free rectangles on the panel, which Reset
    // must then clear.
    panel.Optimize(requests, true, 100, false, 2);
    panel.Count = 3;
    ASSERT_GT(panel.Parts.size(), 0u);
    ASSERT_GT(panel.Cuts.size(), 0u);
    ASSERT_GT(panel.FreeRects.size(), 1u);

    panel.Reset();
    EXPECT_TRUE(panel.Parts.empty());
    EXPECT_TRUE(panel.Cuts.empty());
    ASSERT_EQ(panel.FreeRects.size(), 1u);
    const TCutSubPanel &r = *panel.FreeRects[0];
    EXPECT_EQ(r.X, 0);
    EXPECT_EQ(r.Y, 0);
    // After Reset the free rectangle is the usable area, 2000 - 2 x 10 by 1000 - 2 x 10, at 0,0;
    // Count, Material and Comment are untouched.
    EXPECT_EQ(r.Length, 1980);
    EXPECT_EQ(r.Width, 980);
    EXPECT_EQ(panel.Count, 3);
    EXPECT_EQ(panel.Material, "Oak");
    EXPECT_EQ(panel.Comment, "note");
}

TEST(LayoutModel, SameLayoutAs)
{
    auto make = [](std::string material) {
        TCutPanel p(0, 0, 2000, 1000, 4, 0, 0, std::move(material), "");
        AddPart(p, 0, 0, 500, 300, 1, "door");
        AddPart(p, 504, 0, 400, 300, 2, "side");
        return p;
    };
    const TCutPanel base = make("MDF");

    // Blanks around the material, the panel comment, the kerf, part codes, blanks around a part
    // comment and margins are all ignored by SameLayoutAs.
    TCutPanel same = make(" MDF\t");
    same.Comment = "other comment";
    same.Kerf = 3;
    same.Parts[0]->PartCode = "X9";
    same.Parts[0]->Comment = " door ";
    same.Parts[0]->MarginX = 5;
    EXPECT_TRUE(base.SameLayoutAs(same));

    TCutPanel swapped = make("MDF");
    // The order of parts counts, as does the case of the material, a part comment's text and the
    // panel size.
    std::swap(swapped.Parts[0], swapped.Parts[1]);
    EXPECT_FALSE(base.SameLayoutAs(swapped));

    TCutPanel otherMaterial = make("mdf");
    EXPECT_FALSE(base.SameLayoutAs(otherMaterial));

    TCutPanel otherComment = make("MDF");
    otherComment.Parts[1]->Comment = "top";
    EXPECT_FALSE(base.SameLayoutAs(otherComment));

    TCutPanel otherSize(0, 0, 2000, 1004, 4, 0, 0, "MDF", "");
    EXPECT_FALSE(make("MDF").SameLayoutAs(otherSize));

    // Two rows of parts with the same size and comment are still two rows:
    // folding them would show one row's parts and lose the other's.
    TCutPanel otherRow = make("MDF");
    otherRow.Parts[0]->Number = 9;
    EXPECT_FALSE(base.SameLayoutAs(otherRow));
}

TEST(LayoutModel, TurnedPartKeepsTheRequestMargins)
{
    TCutPanel panel(0, 0, 1000, 300, 0, 0, 0, "MDF", "");
    // With turning allowed, the 200 by 800 request on a 300 wide panel is placed as 800 by 200,
    // yet MarginX and MarginY stay 10 and 30 as given rather than swapping with the sizes.
    auto requests = Requests(Request(200, 800, 1, 1, true, 10, 30));
    panel.Optimize(requests, false, 100, true, 2);
    ASSERT_EQ(panel.Parts.size(), 1u);
    const TCutPart &part = *panel.Parts[0];
    EXPECT_EQ(part.Length, 800);
    EXPECT_EQ(part.Width, 200);
    EXPECT_EQ(part.MarginX, 10);
    EXPECT_EQ(part.MarginY, 30);
    EXPECT_EQ(part.PartCode, "P1");
}
