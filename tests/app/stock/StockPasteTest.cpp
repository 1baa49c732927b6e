// Pasting into the stock grid under its filter, and into a grid without a
// table in the way of the stock-adjustment grids.

#include "StockTestSupport.h"
#include "ColumnKind.h"
#include "TablePaste.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

class StockPasteTest : public StockFixture
{
protected:
    static void PasteText(TCellGrid *g, int col, int row, const QString &text)
    {
        // Each call puts the text on the system clipboard, makes g the active grid, and sets the
        // current cell before the paste command runs.
        QGuiApplication::clipboard()->setText(text);
        Form1->ActiveGrid = g;
        g->SetCurrentCell(col, row);
        Form1->Paste1Click();
    }
};

TEST_F(StockPasteTest, AFilteredStockTakesThePasteIntoTheRecordShownAndKeepsItsFilter)
{
    SetStock({{1, "Oak", 100000, 50000}, {2, "Pine", 200000, 50000}, {3, "Oak", 300000, 50000}});
    // The Oak filter shows records 1 and 3 only.
    Filter(1, "=", "Oak");
    TCellGrid *g = Grid();
    ASSERT_EQ(g->RowCount(), 3);
    const int qty = Col(g, ColumnKind::Quantity);
    const int row = RowOf(g, 3);
    // Record 3's row, then two new rows, one of them a negative quantity.
    ASSERT_EQ(Col(g, ColumnKind::Material), qty + 1);
    const int length = Col(g, ColumnKind::Length);
    // The first line overwrites record 3. The other two lines are expected to append records 4 and
    // 5, and the later length "1000" on record 4 is stored as 100000.
    QString block = "7\tOak\n-2\tOak\n5\tBirch\n";
    PasteText(g, qty, row, block);
    PasteText(g, length, RowOf(g, 4), "1000\n");
    ASSERT_EQ(Stock()->RecordCount(), 5);
    EXPECT_EQ(Whole(3, "QUANTITY"), 7);
    EXPECT_EQ(Whole(2, "QUANTITY"), 2); // the hidden record is not touched
    EXPECT_EQ(Whole(4, "QUANTITY"), -2);
    EXPECT_EQ(Whole(4, "LENGTH_"), 100000);
    EXPECT_EQ(Field(5, "MATERIAL"), "Birch");
    EXPECT_EQ(Whole(5, "UPDATED"), 0); // a new row's date is not written
    EXPECT_EQ(SortOrders(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(Stock()->Filtered());
    // Birch record 5 is hidden by the filter, leaving Oak records 1, 3 and 4.
    EXPECT_EQ(g->RowCount(), 4); // three Oak records under the filter

    // A bad length stores nothing, the filter stays.
    PasteText(g, Col(g, ColumnKind::Length), 1, "2 x\n");
    EXPECT_EQ(Stock()->RecordCount(), 5);
    EXPECT_EQ(Whole(1, "LENGTH_"), 100000);
    EXPECT_TRUE(Stock()->Filtered());
    EXPECT_EQ(Answers.Messages().size(), 1);
}

TEST_F(StockPasteTest, AGridWithoutTableRenumbersAndZeroFillsAfterThePaste)
{
    TCellGrid grid;
    grid.setObjectName("NeededGrid");
    grid.SetColCount(5);
    grid.SetRowCount(2);
    // Row 0's custom data gives each column its kind, and column 0 holds the row number.
    const int kinds[] = {0, ColumnKind::Quantity, ColumnKind::Material, ColumnKind::Length, ColumnKind::Width};
    for (int c = 0; c < 5; ++c)
        grid.SetCustomData(c, 0, kinds[c]);
    grid.Options().AddRowsOnPaste = true;
    QStringList written;
    TGridOnlyPaste piece;
    piece.Grid = &grid;
    // Records each cell written, in order, and stores a parsed length for the Length column; "200"
    // becomes 20000.
    piece.WriteBack = [&](int col, int row, const QString &value) {
        written << QString("%1,%2=%3").arg(col).arg(row).arg(value);
        if (grid.ColumnKind(col) == ColumnKind::Length)
            grid.SetCustomData(col, row, ParseLength(value));
    };
    piece.Connect();
    grid.SetCurrentCell(2, 1);
    QMimeData text;
    text.setText("Oak\t100\nPine\t200\n");
    grid.Paste(&text);
    // Cells are written row by row, left to right.
    EXPECT_EQ(written.join(' '), "2,1=Oak 3,1=100 2,2=Pine 3,2=200");
    ASSERT_EQ(grid.RowCount(), 3);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(grid.CustomData(0, row).toInt(), row);
        EXPECT_EQ(grid.Cell(0, row), QString::number(row));
        // After the paste the rows are numbered, in both text and data. The quantity data is
        // zero-filled, and the width shows "0".
        EXPECT_EQ(grid.CustomData(1, row).toInt(), 0);
        EXPECT_EQ(grid.Cell(4, row), "0");
    }
    EXPECT_EQ(grid.CustomData(3, 2).toInt(), 20000);

    written.clear();
    // "three" is not a quantity, so the whole block is refused: nothing is written, no row is
    // added, and one message is shown.
    text.setText("1\n2\nthree\n");
    grid.SetCurrentCell(1, 1);
    grid.Paste(&text);
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(Answers.Messages().size(), 1);
}

TEST_F(StockPasteTest, TheStockAdjustmentGridsTakeAPastedBlockAndNumberTheirRows)
{
    // Both adjustment grids start from one row. Two pasted lengths add a row, number the rows,
    // zero their quantities, and store 1000 as 100000.
    for (TCellGrid *g : {Form1->StringGrid7, Form1->StringGrid8}) {
        SCOPED_TRACE(g->objectName().toStdString());
        const int qty = Col(g, ColumnKind::Quantity);
        const int length = Col(g, ColumnKind::Length);
        ASSERT_GT(qty, 0);
        ASSERT_GT(length, 0);
        g->SetRowCount(2);
        PasteText(g, length, 1, "1000\n2000\n");
        ASSERT_EQ(g->RowCount(), 3);
        for (int row = 1; row <= 2; ++row) {
            EXPECT_EQ(g->Cell(0, row), QString::number(row));
            EXPECT_EQ(g->CustomData(qty, row).toInt(), 0);
        }
        EXPECT_EQ(g->CustomData(length, 1).toInt(), 100000);
        EXPECT_EQ(g->CustomData(length, 2).toInt(), 200000);
    }
}

} // namespace
