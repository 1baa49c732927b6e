/*
 * Checks TOVDrawTable, which splits a rectangle's width among columns and draws rows whose text
 * and alignment it asks of OnGetCellParams. Draw returns false when the rectangle is full and true
 * once the table ends. Called again on the same table with a new page's rectangle, it goes on
 * where it stopped. DrawnBottom tells how far the last call reached. Single draws go to a
 * TRecordingCanvas, whose recorded operations the tests inspect.
 */
#include "OVDrawTable.h"
#include "PrintTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Rectangles are left, top, right, bottom. Weights 1, 2, 1 over 100..500 give quarters of 400:
// 100, 200, 400, 500. A zero weight gives a column with two equal edges, and all zeros share the
// width equally. Weights 1, 1, 1 over 100 give 33 and 66, but the last edge is still 100. Pixel
// widths are used as given (5, 15, 35), and the third column, which has no width, stays at 35.
TEST(DrawTable, RelativeColumnWidths)
{
    TOVDrawTable table;
    table.ColCount = 3;
    table.ColWidths = {1, 2, 1};
    EXPECT_EQ(table.ColumnEdges({100, 0, 500, 10}), (std::vector<int>{100, 200, 400, 500}));
    table.ColWidths = {900, 0, 1950};
    EXPECT_EQ(table.ColumnEdges({0, 0, 2850, 10}), (std::vector<int>{0, 900, 900, 2850}));
    table.ColWidths = {0, 0, 0};
    EXPECT_EQ(table.ColumnEdges({0, 0, 300, 10}), (std::vector<int>{0, 100, 200, 300}));
    table.ColWidths = {1, 1, 1};
    EXPECT_EQ(table.ColumnEdges({0, 0, 100, 10}), (std::vector<int>{0, 33, 66, 100}));
    table.WidthUnits = tcwuPixels;
    table.ColWidths = {10, 20};
    EXPECT_EQ(table.ColumnEdges({5, 0, 100, 10}), (std::vector<int>{5, 15, 35, 35}));
}

// A document on the test printer and the loop with which reports print a
// table: draw, and while it has not ended, a new page and draw again.
class TablePrinting : public ::testing::Test
{
protected:
    // The margins are in hundredths of a millimetre, as in the printout geometry tests. A page is
    // opened first because the canvas exists only while a page is open.
    void SetUp() override
    {
        Doc = TestDocument();
        Doc->SetMargins({1400, 2800, 1400, 3200});
        Doc->BeginDoc();
        Doc->BeginPage();
    }

    TRect PageRect(int top) const { return {0, top, Doc->PageWidth(), Doc->PageHeight()}; }

    // The guard gives up after 999 more pages, so a table that never reports done fails the check
    // instead of hanging. The result is the bottom reached on the last page.
    int Print(TOVDrawTable &table, int top = 0)
    {
        bool done = table.Draw(Doc->GetCanvas(), PageRect(top));
        int guard = 0;
        while (!done && ++guard < 1000) {
            Doc->BeginPage();
            done = table.Draw(Doc->GetCanvas(), PageRect(0));
        }
        EXPECT_TRUE(done);
        Doc->EndPage();
        return table.DrawnBottom();
    }

    std::shared_ptr<TOVPrintout> Doc;
};

TEST_F(TablePrinting, SpansThreePagesWithTheTitleRepeated)
{
    // How many rows fit: measure one page's worth first.
    TOVDrawTable probe;
    probe.ColCount = 1;
    probe.RowCount = 1;
    probe.OnGetCellParams = [](int, int, bool, TTableCell &c) { c.Text = "x"; };
    TRecordingCanvas measure(600, 600);
    probe.Draw(measure, {0, 0, 1000, 100000});
    const int rowHeight = probe.DrawnBottom();
    // The title takes one row on each page, hence the minus one, and 5 / 2 asks for two and a half
    // pages. With a page 6000 high and rows 100 high, 147 rows go 59, 59 and 29 to three pages.
    const int perPage = Doc->PageHeight() / rowHeight - 1;
    const int rows = perPage * 5 / 2;

    std::map<std::pair<int, int>, int> asked;
    TOVDrawTable table;
    table.ColCount = 3;
    table.RowCount = rows;
    table.TitleRowCount = 1;
    table.ColWidths = {1, 2, 1};
    table.OnGetCellParams = [&](int col, int row, bool title, TTableCell &cell) {
        // Titles are keyed as row -1. A count of 1 everywhere shows that titles are asked once
        // though drawn on three pages, and that no row is asked again after a page break.
        ++asked[{title ? -1 : row, col}];
        cell.Text = title ? QString("Title %1").arg(col) : QString("R%1C%2").arg(row).arg(col);
        cell.HAlign = col == 2 ? 2 : 0;
    };
    Print(table);
    EXPECT_EQ(Doc->PageCount(), 3);
    for (const auto &[cell, times] : asked)
        EXPECT_EQ(times, 1) << cell.first << "," << cell.second;

    std::set<QString> seen;
    for (int page = 1; page <= 3; ++page) {
        const QStringList texts = PageTexts(*Doc, page);
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts.mid(0, 3), QStringList({"Title 0", "Title 1", "Title 2"})) << page;
        EXPECT_EQ(texts.count("Title 0"), 1);
        for (const TDrawOp *op : Doc->Page(page).Texts()) {
            EXPECT_LE(op->Rect.Bottom, Doc->PageHeight());
            if (!op->Str.startsWith("Title")) {
                // Every data text is unique, so a failed insert means a row was printed twice. The
                // size check after the loop shows none was lost.
                EXPECT_TRUE(seen.insert(op->Str).second) << op->Str.toStdString();
            }
        }
    }
    EXPECT_EQ(int(seen.size()), rows * 3);
    // Rows follow each other: the first row of page 2 is the one after the
    // last row of page 1.
    const QStringList first = PageTexts(*Doc, 1), second = PageTexts(*Doc, 2);
    // For a last text R58C2, mid(1) gives 58C2 and the part before C gives 58. Page 2's fourth
    // text, after its three titles, must then be R59C0.
    const int lastOnFirst = first.last().mid(1).section('C', 0, 0).toInt();
    EXPECT_EQ(second[3], QString("R%1C0").arg(lastOnFirst + 1));
}

TEST_F(TablePrinting, ColumnsGetTheirShareAndAlignment)
{
    TOVDrawTable table;
    table.ColCount = 3;
    table.RowCount = 1;
    table.ColWidths = {1, 0, 3};
    table.OnGetCellParams = [](int col, int, bool, TTableCell &cell) {
        cell.Text = QString("c%1").arg(col);
        cell.HAlign = 2;
    };
    Print(table);
    const auto texts = Doc->Page(1).Texts();
    // With weights 1, 0, 3 and HAlign 2, each text ends within 30 pixels of its column's right
    // edge.
    ASSERT_EQ(texts.size(), 2u); // the column of width 0 does not show
    const std::vector<int> edges = table.ColumnEdges(PageRect(0));
    EXPECT_EQ(texts[0]->Str, "c0");
    EXPECT_LE(texts[0]->Rect.Right, edges[1]);
    EXPECT_GT(texts[0]->Rect.Right, edges[1] - 30);
    EXPECT_EQ(texts[1]->Str, "c2");
    EXPECT_GT(texts[1]->Rect.Right, edges[3] - 30);
}

TEST_F(TablePrinting, TitleOfSeveralLinesNeverOverlapsTheRows)
{
    TOVDrawTable table;
    table.ColCount = 2;
    table.RowCount = 2;
    table.TitleRowCount = 1;
    table.ColWidths = {1, 9};
    table.OnGetCellParams = [](int col, int row, bool title, TTableCell &cell) {
        cell.Text = title ? (col == 0 ? "Part margin length of the first part" : "Information")
                          : QString("data %1").arg(row);
    };
    Print(table);
    int titleBottom = 0, dataTop = INT_MAX;
    int titleLines = 0;
    for (const TDrawOp *op : Doc->Page(1).Texts()) {
        if (op->Str.startsWith("data"))
            dataTop = std::min(dataTop, op->Rect.Top);
        else {
            titleBottom = std::max(titleBottom, op->Rect.Bottom);
            ++titleLines;
        }
    }
    // Column 0 is a tenth of the width, so its title wraps. Data starting below the lowest title
    // line shows that the title row grows to its tallest cell.
    EXPECT_GE(titleLines, 3);
    EXPECT_GT(dataTop, titleBottom);
}

TEST_F(TablePrinting, RowTallerThanAPageIsSplitAndDrawingEnds)
{
    QStringList words;
    for (int i = 0; i < 900; ++i)
        words << QString("w%1").arg(i);
    TOVDrawTable table;
    table.ColCount = 2;
    table.RowCount = 2;
    table.TitleRowCount = 1;
    table.ColWidths = {1, 1};
    int asked = 0;
    table.OnGetCellParams = [&](int col, int row, bool title, TTableCell &cell) {
        ++asked;
        if (title)
            cell.Text = "Title";
        else
            cell.Text = row == 1 ? QString("after") : col == 0 ? words.join(' ') : QString("short");
    };
    // The 900 words make data row 0 taller than a page, and starting 3000 down leaves even less
    // room on page 1.
    Print(table, 3000);
    // Two title cells and four data cells: a row split over pages is not asked for again.
    EXPECT_EQ(asked, 6);
    ASSERT_GE(Doc->PageCount(), 3);
    EXPECT_LT(Doc->PageCount(), 20);
    // Every word is printed once, whole, inside what the page shows of the
    // row: none is lost or doubled between pages.
    std::multiset<QString> printed;
    for (int page = 1; page <= Doc->PageCount(); ++page) {
        TRect clip{0, 0, Doc->PageWidth(), Doc->PageHeight()};
        for (const TDrawOp &op : Doc->Page(page).Ops) {
            if (op.Type == TDrawOp::Clip)
                clip = op.ClipOn ? op.Rect : TRect{0, 0, Doc->PageWidth(), Doc->PageHeight()};
            // Parts of a split row outside the clip in force are hidden on that page, so only
            // texts wholly inside it count. Both cells of row 1 say after, hence two.
            if (op.Type != TDrawOp::Text || op.Rect.Top < clip.Top || op.Rect.Bottom > clip.Bottom)
                continue;
            for (const QString &w : op.Str.split(' '))
                printed.insert(w);
        }
    }
    for (const QString &w : words)
        EXPECT_EQ(printed.count(w), 1u) << w.toStdString();
    EXPECT_EQ(printed.count("short"), 1u);
    EXPECT_EQ(printed.count("after"), 2u);
}

TEST_F(TablePrinting, TitlesTallerThanAPageStillEnd)
{
    QString huge;
    for (int i = 0; i < 2000; ++i)
        huge += QString("t%1 ").arg(i);
    TOVDrawTable table;
    table.ColCount = 1;
    table.RowCount = 3;
    table.TitleRowCount = 1;
    table.OnGetCellParams = [&](int, int row, bool title, TTableCell &cell) {
        cell.Text = title ? huge : QString("row %1").arg(row);
    };
    // A title taller than a page is not repeated without end: the three rows come out in order
    // within four pages.
    Print(table);
    QStringList rows;
    for (int page = 1; page <= Doc->PageCount(); ++page)
        for (const QString &t : PageTexts(*Doc, page))
            if (t.startsWith("row"))
                rows << t;
    EXPECT_EQ(rows, QStringList({"row 0", "row 1", "row 2"}));
    EXPECT_LT(Doc->PageCount(), 5);
}

TEST_F(TablePrinting, RowsWithoutAnyTextTakeNoRoomButEmptyTextsDo)
{
    TOVDrawTable table;
    table.ColCount = 1;
    table.RowCount = 3;
    // Row 0 leaves the cell as it comes, while row 2 assigns an empty string. Only middle is
    // drawn, yet rows 1 and 2 take height and row 0 none, so half of DrawnBottom is one row.
    table.OnGetCellParams = [](int, int row, bool, TTableCell &cell) {
        if (row == 1)
            cell.Text = "middle";
        if (row == 2)
            cell.Text = "";
    };
    TRecordingCanvas canvas(600, 600);
    ASSERT_TRUE(table.Draw(canvas, {0, 0, 1000, 10000}));
    const int oneRow = table.DrawnBottom() / 2;
    const auto texts = std::count_if(canvas.Ops.begin(), canvas.Ops.end(),
                                     [](const TDrawOp &op) { return op.Type == TDrawOp::Text; });
    EXPECT_EQ(texts, 1);
    EXPECT_GT(oneRow, canvas.TextHeight("Wg"));
}

TEST_F(TablePrinting, OnlyBottomLinesWhenAskedAndCanvasLeftAsFound)
{
    TOVDrawTable table;
    table.ColCount = 2;
    table.RowCount = 1;
    table.DefaultFrame = fsBottom;
    table.OnGetCellParams = [](int, int, bool, TTableCell &cell) { cell.Text = "x"; };
    TRecordingCanvas canvas(600, 600);
    canvas.Font.Size = 17;
    canvas.Pen.Color = clRed;
    // The font size and pen colour set before Draw are checked after it: Draw must leave the
    // canvas as it found it.
    table.Draw(canvas, {0, 0, 1000, 10000});
    int lines = 0;
    for (const TDrawOp &op : canvas.Ops)
        if (op.Type == TDrawOp::Line) {
            ++lines;
            EXPECT_EQ(op.Rect.Top, op.Rect.Bottom); // horizontal
        }
    // fsBottom gives one horizontal line under each of the two cells and no other lines.
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(canvas.Font.Size, 17);
    EXPECT_EQ(canvas.Pen.Color, clRed);
}

TEST(DrawTable, RectangleWithoutHeightEndsAtOnce)
{
    TOVDrawTable table;
    table.ColCount = 1;
    table.RowCount = 5;
    table.OnGetCellParams = [](int, int, bool, TTableCell &cell) { cell.Text = "x"; };
    TRecordingCanvas canvas(600, 600);
    // Top equals bottom, so there is no room at all. Draw still reports the table finished, so a
    // print loop cannot spin on such a rectangle.
    EXPECT_TRUE(table.Draw(canvas, {0, 100, 1000, 100}));
    EXPECT_TRUE(table.Finished());
}

} // namespace
