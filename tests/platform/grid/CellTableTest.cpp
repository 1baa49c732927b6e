/*
 * Checks TCellTable on its own: cells out of range are ignored on write and read back empty,
 * SortRows moves whole rows stably by one column, columns and rows move, insert and delete,
 * DefaultCompare orders numbers and text without case, and HasCustom treats null or empty text as
 * no data.
 */
#include "CellTable.h"
#include "CellOf.h"

#include <gtest/gtest.h>

TEST(CellTable, OutOfRangeIsHarmless)
{
    TCellTable t(2, 2);
    t.SetCell(5, 5, "x");
    EXPECT_EQ(t.Cell(5, 5), QString());
    EXPECT_FALSE(t.CustomData(-1, 0).isValid());
}

TEST(CellTable, SortIsStableAndKeepsValueWithCustom)
{
    TCellTable t(2, 5); // row 0 is the header
    const int keys[] = {3, 1, 3, 2};
    for (int r = 1; r <= 4; ++r) {
        t.Set(0, r, QString::number(r), r);
        t.Set(1, r, QString::number(keys[r - 1]), keys[r - 1]);
    }
    auto byCustom = [](int, const TCell &a, const TCell &b) { return a.Custom.toInt() - b.Custom.toInt(); };
    // The keys by row are 3,1,3,2, so ascending gives row 2, row 4, then the two 3s in their old
    // order (row 1 before row 3), and column 0 moves with each row.
    t.SortRows(1, 1, 4, true, byCustom);
    EXPECT_EQ(t.Cell(0, 0), QString());
    QStringList order;
    for (int r = 1; r <= 4; ++r)
        order << t.Cell(0, r);
    EXPECT_EQ(order.join(','), "2,4,1,3");
    // Descending keeps ties stable too: rows 1 and 3 stay in order, then 4, then 2.
    t.SortRows(1, 1, 4, false, byCustom);
    order.clear();
    for (int r = 1; r <= 4; ++r)
        order << t.Cell(0, r);
    EXPECT_EQ(order.join(','), "1,3,4,2");
}

TEST(CellTable, InsertDeleteAndMoveColumns)
{
    TCellTable t(3, 1);
    for (int c = 0; c < 3; ++c)
        t.SetCell(c, 0, QString::number(c));
    t.MoveCol(0, 2);
    EXPECT_EQ(t.Cell(0, 0) + t.Cell(1, 0) + t.Cell(2, 0), "120");
    t.InsertRow(0);
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.Cell(2, 1), "0");
    t.DeleteCol(0);
    EXPECT_EQ(t.ColCount(), 2);
    EXPECT_EQ(t.Cell(0, 1), "2");
}

TEST(CellTable, DefaultCompareIsNumbersOrTextWithoutCase)
{
    const struct
    {
        const char *a, *b;
        int expected;
    } cases[] = {{"abc", "ABC", 0}, {"a", "b", -1}, {"B", "a", 1}, {"", "a", -1}, {"10", "9", 1}, {"10", "9a", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(TCellTable::DefaultCompare(CellOf(c.a, 1), CellOf(c.b, 2)), c.expected) << c.a << " " << c.b;
}

TEST(CellTable, CustomDataIsAbsentWhenUnsetOrAnEmptyText)
{
    EXPECT_FALSE(TCell{}.HasCustom());
    EXPECT_FALSE((CellOf("x", QString()).HasCustom()));
    EXPECT_FALSE((CellOf("x", QString("")).HasCustom()));
    EXPECT_TRUE((CellOf("x", 0).HasCustom()));
    EXPECT_TRUE((CellOf("x", QString("7")).HasCustom()));
}
