// The report frame: document set-up, header, footer, page numbers, rules
// and the report tables, on the fixed test printer.
#include "../OutputTestSupport.h"
#include "MyDrawTable.h"
#include "OVPreview.h"
#include "ReportFrame.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Fixture owning a report frame; its helpers read whichever document the frame made with its last
// CreatePrintout.
class ReportFrameTest : public ::testing::Test
{
protected:
    TOutputEnvironment Env;
    TReportFrame Frame;

    // Dereferences the frame's printout, so CreatePrintout must come first.
    TOVPrintout &Doc() { return *Frame.Printout; }
    int W() { return Doc().PageWidth(); }
    int H() { return Doc().PageHeight(); }
    // One rule step in vertical pixels, taken from the metrics the frame set when it created its
    // document.
    int Step() const { return ReportMetrics.RuleStep; }
    // Converts hundredths of a millimetre to vertical pixels at 2540 per inch: MmY(300) is 3 mm,
    // about 71 pixels at 600 dpi.
    int MmY(int hmm) { return MulDiv(hmm, Doc().PixelsPerInchY(), 2540); }

    // A document of `pages` pages with the frame, numbered and closed.
    void BuildPages(int pages)
    {
        // The pages open and close empty; NumberPages runs after the last page, once the total is
        // known, and before EndDoc.
        Frame.CreatePrintout();
        Doc().BeginDoc();
        for (int i = 0; i < pages; ++i) {
            Doc().BeginPage();
            Doc().EndPage();
        }
        Frame.NumberPages();
        Doc().EndDoc();
    }

    // Fills PrintGrid: a title row and `rows` data rows of `cols` columns.
    void FillGrid(int cols, int rows, const QString &longCell = QString())
    {
        // Writes the shared PrintGrid, so each call overwrites the columns and rows it sets and
        // resizes the grid to them.
        TCellTable &g = LangForm->PrintGrid;
        g.SetColCount(cols);
        g.SetRowCount(rows + 1);
        for (int c = 0; c < cols; ++c) {
            g.SetCell(c, 0, QString("Title%1").arg(c));
            for (int r = 1; r <= rows; ++r)
                g.SetCell(c, r, QString("r%1c%2").arg(r).arg(c));
        }
        // An optional long text replaces row 1, column 1.
        if (!longCell.isEmpty())
            g.SetCell(1, 1, longCell);
    }

    std::vector<const TDrawOp *> Lines(int page)
    {
        std::vector<const TDrawOp *> lines;
        // Keeps the lines in drawing order, so index 0 is the first rule drawn.
        for (const TDrawOp &op : Doc().Page(page).Ops)
            if (op.Type == TDrawOp::Line)
                lines.push_back(&op);
        return lines;
    }
};

TEST(ReportMetricsTest, VerticalStepUsesVerticalResolutionOthersHorizontal)
{
    struct Case
    {
        int DpiX, DpiY, RuleStep, RuleStepX, ColumnGap, NoColumn, Description;
    };
    // RuleStep follows the vertical resolution (8 at 600, 17 at 1200), while RuleStepX, ColumnGap
    // and the column widths follow the horizontal one (67 at 600, 33 at 300).
    const Case cases[] = {
        {600, 600, 8, 8, 67, 213, 1535},
        {300, 600, 8, 4, 33, 106, 768},
        {600, 1200, 17, 8, 67, 213, 1535},
        {360, 360, 5, 5, 40, 128, 921},
    };
    for (const Case &c : cases) {
        TReportMetrics m;
        m.Convert(c.DpiX, c.DpiY);
        EXPECT_EQ(m.RuleStep, c.RuleStep) << c.DpiX << "x" << c.DpiY;
        EXPECT_EQ(m.RuleStepX, c.RuleStepX);
        EXPECT_EQ(m.ColumnGap, c.ColumnGap);
        EXPECT_EQ(m.NoColumnWidth, c.NoColumn);
        EXPECT_EQ(m.DescriptionColumnWidth, c.Description);
    }
    // Before any report document: those of a 360 dpi printer.
    EXPECT_EQ(TReportMetrics().RuleStep, 5);
}

TEST(AddToVariantTest, SumsNumbersAndNumericTexts)
{
    // A null variant counts as 0, and an integer is summed as a number.
    EXPECT_DOUBLE_EQ(AddToVariant(QVariant(), 1.5).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(AddToVariant(QVariant(2.25), 1.5).toDouble(), 3.75);
    EXPECT_DOUBLE_EQ(AddToVariant(QVariant(3), 0.5).toDouble(), 3.5);
    // A text that parses as a number is summed; one that does not throws invalid_argument.
    EXPECT_DOUBLE_EQ(AddToVariant(QVariant(QString("1.25")), 1.0).toDouble(), 2.25);
    EXPECT_THROW(AddToVariant(QVariant(QString("Oak")), 1.0), std::invalid_argument);
}

TEST_F(ReportFrameTest, CreatePrintoutSetsMarginsOrientationAndMetrics)
{
    Frame.Orientation = poLandscape;
    Frame.CreatePrintout();
    // The test printer cannot reach 4, 5, 4 and 7 mm from the left, top,
    // right and bottom edges of the upright sheet; turned for landscape
    // that is 7 mm at the page's left, 4 at its top, 5 at its right and 4
    // at its bottom, and the frame adds 10, 23, 10 and 25 mm.
    EXPECT_EQ(Doc().MinMargins(), (TMargins{700, 400, 500, 400}));
    EXPECT_EQ(Doc().Margins(), (TMargins{1700, 2700, 1500, 2900}));
    EXPECT_EQ(Doc().Orientation(), poLandscape);
    EXPECT_GT(W(), H());
    // The test printer's 600 dpi gives a rule step of 8, as in the metrics table above.
    EXPECT_EQ(ReportMetrics.RuleStep, 8);
    // The last column may be at most 55 mm, converted at 600 dpi.
    EXPECT_EQ(ReportMetrics.MaxLastColumnWidth, MulDiv(5500, 600, 2540));
}

TEST_F(ReportFrameTest, ReplacedDocumentLivesWhileAPreviewShowsIt)
{
    Frame.CreatePrintout();
    TOVPreview preview;
    // The preview takes a share of the document, so replacing the frame's printout must not
    // destroy it.
    preview.SetOVPrintout(Frame.Printout);
    std::weak_ptr<TOVPrintout> old = Frame.Printout;
    Frame.CreatePrintout();
    EXPECT_FALSE(old.expired());
    EXPECT_EQ(preview.OVPrintout(), old.lock());
    preview.SetOVPrintout(Frame.Printout);
    // Once the preview switches to the new document, no owner of the old one remains.
    EXPECT_TRUE(old.expired());
}

TEST_F(ReportFrameTest, HeaderAndFooterTextsAndPositions)
{
    Frame.Title = "Kitchen";
    Frame.FooterText = "Brivanto - Materials";
    BuildPages(1);

    const TDrawOp *title = FindText(Doc(), 1, "Kitchen");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Rect.Left, 0);
    // The title starts 10 mm above the printable area, whose top is y 0.
    EXPECT_EQ(title->Rect.Top, -MmY(1000));
    EXPECT_TRUE(title->Font.Bold);
    EXPECT_EQ(title->Font.Size, 11);
    EXPECT_EQ(title->Font.Name, "Arial");

    // The test clock is fixed, and formatting with the system locale matches the date the frame
    // prints.
    const QString date = QLocale::system().toString(QDateTime(QDate(2024, 5, 12), QTime(14, 30)), QLocale::ShortFormat);
    const TDrawOp *dateOp = FindText(Doc(), 1, date);
    ASSERT_NE(dateOp, nullptr);
    EXPECT_TRUE(dateOp->Font.Bold);
    EXPECT_EQ(dateOp->Font.Size, 9);
    EXPECT_NEAR(dateOp->Rect.Right, W(), 2);        // right-aligned

    // The header rule lies two steps under the header line; the bottom
    // rule one step under the printable area.
    const auto lines = Lines(1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Rect.Left, 0);
    EXPECT_EQ(lines[0]->Rect.Right, W());
    EXPECT_LT(lines[0]->Rect.Top, 0);
    EXPECT_GT(lines[0]->Rect.Top, title->Rect.Bottom);
    EXPECT_EQ(lines[0]->Pen.Width, 2);
    // The bottom rule lies one step below the printable height H.
    EXPECT_EQ(lines[1]->Rect.Top, H() + Step());

    const TDrawOp *footer = FindText(Doc(), 1, "Brivanto - Materials");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->Rect.Left, 0);
    // The footer text starts two steps below the printable area, under the bottom rule.
    EXPECT_EQ(footer->Rect.Top, H() + 2 * Step());
    EXPECT_EQ(footer->Font.Size, 8);
    EXPECT_FALSE(footer->Font.Bold);
}

TEST_F(ReportFrameTest, DateIsBottomAlignedWithTheLastLineOfAWrappedTitle)
{
    // Fifteen words, long enough to wrap onto exactly two lines.
    Frame.Title = QString("Cabinet ").repeated(15).trimmed();
    BuildPages(1);
    const auto texts = Doc().Page(1).Texts();
    // The title's lines come first, then the date.
    int titleLines = 0;
    int lastTitleBottom = std::numeric_limits<int>::min();
    for (const TDrawOp *op : texts)
        if (op->Str.startsWith("Cabinet")) {
            ++titleLines;
            lastTitleBottom = std::max(lastTitleBottom, op->Rect.Bottom);
        }
    ASSERT_EQ(titleLines, 2);
    const QString date = QLocale::system().toString(QDateTime(QDate(2024, 5, 12), QTime(14, 30)), QLocale::ShortFormat);
    const TDrawOp *dateOp = FindText(Doc(), 1, date);
    ASSERT_NE(dateOp, nullptr);
    // The date's bottom lies within 3 pixels of the wrapped title's last line.
    EXPECT_NEAR(dateOp->Rect.Bottom, lastTitleBottom, 3);
    // The rule follows the last line, and stays above the content.
    const auto lines = Lines(1);
    EXPECT_GT(lines[0]->Rect.Top, lastTitleBottom);
    EXPECT_LT(lines[0]->Rect.Top, 0);
}

TEST_F(ReportFrameTest, DateStaysOnOneLineInALargerSerifFont)
{
    SettingsForm->PrinterFontName = "DejaVu Serif";
    SettingsForm->PrinterFontSize = 12;
    Frame.Title = "Kitchen - Cutting report";
    BuildPages(1);
    const QString date = QLocale::system().toString(QDateTime(QDate(2024, 5, 12), QTime(14, 30)), QLocale::ShortFormat);
    const TDrawOp *dateOp = FindText(Doc(), 1, date);
    ASSERT_NE(dateOp, nullptr) << TextsOf(Doc(), 1).join('|').toStdString();
    EXPECT_EQ(dateOp->Font.Name, "DejaVu Serif");
    EXPECT_TRUE(dateOp->Font.Bold);
    const TDrawOp *title = FindText(Doc(), 1, "Kitchen - Cutting report");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(dateOp->Rect.Bottom, title->Rect.Bottom, 3); // bottom-aligned
    const auto lines = Lines(1);
    ASSERT_FALSE(lines.empty());
    EXPECT_GT(lines[0]->Rect.Top, dateOp->Rect.Bottom);
    EXPECT_LT(lines[0]->Rect.Top + lines[0]->Pen.Width, 0); // above the printable area
}

TEST_F(ReportFrameTest, TitleOfManyLinesNeverReachesTheContent)
{
    // 600 words wrap into more lines than the header room holds.
    Frame.Title = QString("Cabinet ").repeated(600).trimmed();
    BuildPages(1);
    const auto lines = Lines(1);
    EXPECT_LT(lines[0]->Rect.Top + lines[0]->Pen.Width, 0);
    // The header stays inside what the printer can reach.
    const int reachableTop = MulDiv(Doc().MinMargins().Top, 600, 2540) - Doc().PrintableRect().Top;
    for (const TDrawOp *op : Doc().Page(1).Texts())
        EXPECT_GE(op->Rect.Top, reachableTop);
    // The lines that do not fit are clipped away.
    bool clipped = false;
    // The last clip switched on decides the result; its bottom must not pass the rule.
    for (const TDrawOp &op : Doc().Page(1).Ops)
        if (op.Type == TDrawOp::Clip && op.ClipOn)
            clipped = op.Rect.Bottom <= lines[0]->Rect.Top;
    EXPECT_TRUE(clipped);
}

TEST_F(ReportFrameTest, PageNumbersOnEveryPageRightAlignedInTheFooter)
{
    BuildPages(7);
    ASSERT_EQ(Doc().PageCount(), 7);
    TRecordingCanvas probe(600, 600);
    probe.Font = TReportFrame::PrinterFont();
    // The page number's box: the width of a three-digit sample plus 50 pixels of room.
    const int box = probe.TextWidth("Page 000 of 000") + 50;
    for (int n = 1; n <= 7; ++n) {
        const TDrawOp *op = FindText(Doc(), n, QString("Page: %1 of 7").arg(n));
        ASSERT_NE(op, nullptr) << n;
        EXPECT_NEAR(op->Rect.Right, W(), 2);
        EXPECT_GE(op->Rect.Left, W() - box);
        // Page numbers share the footer's baseline, two steps below the printable area.
        EXPECT_EQ(op->Rect.Top, H() + 2 * Step());
        EXPECT_EQ(op->Font.Size, 8);
        // The footer text keeps clear of the number box.
        EXPECT_EQ(TextsOf(Doc(), n).filter("Page:").size(), 1);
    }
}

TEST_F(ReportFrameTest, DrawRuleStepsAroundTheLine)
{
    Frame.CreatePrintout();
    Doc().BeginDoc();
    Doc().BeginPage();
    const size_t before = Doc().Page(1).Ops.size();
    int y = 100;
    TReportFrame::DrawRule(Doc(), y, 50, 400, clRed, 3, psDot);
    // DrawRule advances y by two steps and draws its line one step below where y started.
    EXPECT_EQ(y, 100 + 2 * Step());
    const TDrawOp &line = Doc().Page(1).Ops.at(before);
    EXPECT_EQ(line.Type, TDrawOp::Line);
    // The fourth argument is a width: x 50 plus 400 ends the line at 450.
    EXPECT_EQ(line.Rect, (TRect{50, 100 + Step(), 450, 100 + Step()}));
    EXPECT_EQ(line.Pen, (TPen{clRed, 3, psDot}));
}

TEST_F(ReportFrameTest, GridWithoutDataRowPrintsNothing)
{
    Frame.CreatePrintout();
    Doc().BeginDoc();
    Doc().BeginPage();
    FillGrid(3, 0);
    const size_t ops = Doc().Page(1).Ops.size();
    int y = 0;
    const std::vector<int> widths{1, 1, 1}, aligns{0, 0, 0};
    // With only the title row the table returns -1, draws nothing and leaves y as it was.
    EXPECT_EQ(Frame.PrintGridTable(0, y, widths, aligns, "Caption"), -1);
    EXPECT_EQ(Doc().Page(1).Ops.size(), ops);
    EXPECT_EQ(y, 0);
}

TEST_F(ReportFrameTest, TableSpansThreePagesWithRepeatedTitles)
{
    Frame.CreatePrintout();
    Doc().BeginDoc();
    Doc().BeginPage();
    const int rows = 150;
    FillGrid(3, rows);
    int y = 200;
    const std::vector<int> widths{900, 2400, 1950}, aligns{2, 1, 0};
    // A table that prints returns 1 and leaves y below its last row on the final page.
    ASSERT_EQ(Frame.PrintGridTable(0, y, widths, aligns, QString()), 1);
    Doc().EndPage();
    Frame.NumberPages();
    Doc().EndDoc();

    ASSERT_EQ(Doc().PageCount(), 3);
    // The closing empty row stays in the grid.
    EXPECT_EQ(LangForm->PrintGrid.RowCount(), rows + 2);
    QStringList data;
    for (int p = 1; p <= 3; ++p) {
        const TDrawOp *title = FindText(Doc(), p, "Title0");
        ASSERT_NE(title, nullptr) << p;
        EXPECT_TRUE(title->Font.Bold);
        // The title row opens each page: near the start y of 200 on page 1, and near 0 on the
        // later pages.
        EXPECT_LT(title->Rect.Top, (p == 1 ? 200 : 0) + 40);
        for (const QString &t : TextsOf(Doc(), p))
            if (t.startsWith("r") && t.endsWith("c0"))
                data << t;
        for (const TDrawOp *op : Doc().Page(p).Texts()) {
            if (op->Str.startsWith("r")) {
                // Data rows stay at least 3 mm above the printable bottom.
                EXPECT_LE(op->Rect.Bottom, H() - MmY(300));
            }
        }
    }
    // Collecting column 0 across the pages checks that no row is lost or repeated at a page break.
    ASSERT_EQ(data.size(), rows); // every row once, in order
    for (int r = 1; r <= rows; ++r)
        EXPECT_EQ(data[r - 1], QString("r%1c0").arg(r));
    EXPECT_GT(y, 0);
    EXPECT_LE(y, H() - MmY(300));
}

TEST_F(ReportFrameTest, ColumnsShareTheWidthInProportion)
{
    Frame.CreatePrintout();
    Doc().BeginDoc();
    Doc().BeginPage();
    FillGrid(3, 1);
    int y = 0;
    const int x = 100;
    // Widths are proportions: 1000 and 3000 out of 4000 give the first column a quarter of the
    // span, and a zero width hides its column.
    const std::vector<int> widths{1000, 3000, 0}, aligns{0, 0, 0};
    Frame.PrintGridTable(x, y, widths, aligns, QString());
    const int span = W() - x;
    const int edges[] = {x, x + span * 1000 / 4000};
    for (int c = 0; c < 2; ++c) {
        const TDrawOp *op = FindText(Doc(), 1, QString("Title%1").arg(c));
        ASSERT_NE(op, nullptr);
        EXPECT_GE(op->Rect.Left, edges[c]);
        EXPECT_LE(op->Rect.Left, edges[c] + 40);
    }
    EXPECT_EQ(FindText(Doc(), 1, "Title2"), nullptr); // width 0: not shown
}

TEST_F(ReportFrameTest, NoWordOrNumberIsBrokenInsideItsCell)
{
    // Two narrow number columns and a wide text column; the numbers and the
    // titles are wider than their columns.
    struct Case
    {
        const char *Name;
        int PageWidthShare; // per cent of the page the table spans
        bool Shrinks;
    };
    // The full page leaves the font as it is; 12 per cent of the width forces the table to shrink
    // its font below 9 points.
    for (const Case c : {Case{"room", 100, false}, Case{"narrow", 12, true}}) {
        SCOPED_TRACE(c.Name);
        Frame.CreatePrintout();
        Doc().BeginDoc();
        Doc().BeginPage();
        TCellTable &g = LangForm->PrintGrid;
        g.Clear();
        g.SetColCount(3);
        g.SetRowCount(3);
        const QString cells[3][3] = {{"Available", "Remaining", "Information"},
                                     {"999998", "unlimited", "a comment that wraps at its blanks"},
                                     {"12", "3", ""}};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                g.SetCell(col, r, cells[r][col]);
        int y = 0;
        // The table is placed against the right edge, starting where its share of the width
        // begins.
        const int x = W() - W() * c.PageWidthShare / 100;
        // 9 mm in horizontal pixels for each number column.
        const int narrow = MulDiv(900, Doc().PixelsPerInchX(), 2540);
        Frame.PrintGridTable(x, y, {narrow, narrow, 4 * narrow}, {2, 2, 0}, QString());
        for (const QString word : {"Available", "Remaining", "999998", "unlimited"}) {
            const TDrawOp *op = FindText(Doc(), 1, word);
            ASSERT_NE(op, nullptr) << word.toStdString() << ": " << TextsOf(Doc(), 1).join('|').toStdString();
            EXPECT_GE(op->Rect.Left, x);
            EXPECT_LE(op->Rect.Right, W() + 1);
            EXPECT_EQ(op->Font.Size < 9, c.Shrinks) << word.toStdString();
        }
        // The cells keep their order across the page and stay apart.
        EXPECT_LT(FindText(Doc(), 1, "999998")->Rect.Right, FindText(Doc(), 1, "unlimited")->Rect.Left);
        const TDrawOp *comment = nullptr;
        for (const TDrawOp *op : Doc().Page(1).Texts())
            if (op->Str.contains("comment") && !comment)
                comment = op;
        ASSERT_NE(comment, nullptr);
        EXPECT_LT(FindText(Doc(), 1, "unlimited")->Rect.Right, comment->Rect.Left);
        Doc().EndPage();
        Doc().EndDoc();
    }
}

TEST_F(ReportFrameTest, TableBordersOffDrawsOnlyLinesUnderRows)
{
    for (bool borders : {true, false}) {
        // With borders on the table draws vertical lines; with them off it draws only horizontal
        // lines under the rows.
        Frame.TableBorders = borders;
        Frame.CreatePrintout();
        Doc().BeginDoc();
        Doc().BeginPage();
        FillGrid(3, 4);
        int y = 0;
        const size_t first = Doc().Page(1).Ops.size();
        Frame.PrintGridTable(0, y, {1, 1, 1}, {0, 0, 0}, QString());
        int vertical = 0, horizontal = 0;
        const auto &ops = Doc().Page(1).Ops;
        for (size_t i = first; i < ops.size(); ++i)
            if (ops[i].Type == TDrawOp::Line)
                ++(ops[i].Rect.Left == ops[i].Rect.Right ? vertical : horizontal);
        EXPECT_EQ(vertical > 0, borders);
        EXPECT_GT(horizontal, 0);
    }
}

TEST_F(ReportFrameTest, CaptionAboveTableAndMovedWhenNearTheBottom)
{
    Frame.CreatePrintout();
    Doc().BeginDoc();
    Doc().BeginPage();
    FillGrid(2, 2);
    int y = 0;
    Frame.PrintGridTable(0, y, {1, 1}, {0, 0}, "Panels");
    const TDrawOp *caption = FindText(Doc(), 1, "Panels");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->Font.Bold);
    EXPECT_TRUE(caption->Font.Underline);
    EXPECT_EQ(caption->Font.Size, 11);
    // The caption is bold, underlined, 11 point and lies above the title row.
    EXPECT_LT(caption->Rect.Bottom, FindText(Doc(), 1, "Title0")->Rect.Top);

    // Within five lines of the bottom: the caption starts the next page,
    // bold without underline.
    FillGrid(2, 2);
    // Four text lines from the bottom is inside the five-line limit, so the caption moves to the
    // next page.
    y = H() - 4 * Doc().TextHeight();
    Frame.PrintGridTable(0, y, {1, 1}, {0, 0}, "Parts");
    ASSERT_EQ(Doc().PageCount(), 2);
    EXPECT_EQ(FindText(Doc(), 1, "Parts"), nullptr);
    const TDrawOp *moved = FindText(Doc(), 2, "Parts");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Rect.Top, 0);
    EXPECT_TRUE(moved->Font.Bold);
    EXPECT_FALSE(moved->Font.Underline);
    // The canvas font is back to the printer font afterwards.
    EXPECT_EQ(Doc().GetCanvas().Font.Size, 9);
    EXPECT_FALSE(Doc().GetCanvas().Font.Bold);
}

TEST_F(ReportFrameTest, TableStartedBelowItsBottomLimitGoesToANewPage)
{
    Frame.CreatePrintout();
    Doc().BeginDoc();
    Doc().BeginPage();
    FillGrid(2, 2);
    int y = H() - MmY(100); // under the 3 mm limit, above the page height
    Frame.PrintGridTable(0, y, {1, 1}, {0, 0}, QString());
    ASSERT_EQ(Doc().PageCount(), 2);
    // The whole table, down to its last cell, moves to page 2.
    EXPECT_NE(FindText(Doc(), 2, "r2c1"), nullptr);
}

TEST_F(ReportFrameTest, RowTallerThanAPageEnds)
{
    Frame.CreatePrintout();
    Doc().BeginDoc();
    Doc().BeginPage();
    // Row 1, column 1 holds 3000 words, taller than one page.
    FillGrid(2, 2, QString("word ").repeated(3000));
    int y = 0;
    // The table still ends and returns 1, using more than two but fewer than 40 pages.
    EXPECT_EQ(Frame.PrintGridTable(0, y, {1, 1}, {0, 0}, QString()), 1);
    EXPECT_GT(Doc().PageCount(), 2);
    EXPECT_LT(Doc().PageCount(), 40);
    // The row after the tall one lands on the last page.
    EXPECT_NE(FindText(Doc(), Doc().PageCount(), "r2c1"), nullptr);
}

TEST_F(ReportFrameTest, CellParamsSupplyEachDataRowOnceWithItsAlignment)
{
    Frame.CreatePrintout();
    FillGrid(2, 2);
    const TFont font = TReportFrame::PrinterFont();
    // Alignment 3 for column 0 and 2 for column 1.
    const std::vector<int> widths{1, 1}, aligns{3, 2};
    TMyDrawTable t(Frame.Printout.get(), &LangForm->PrintGrid, &font, &widths, &aligns);
    EXPECT_TRUE(t.TitleFont.Bold);

    TTableCell title;
    // Row 0 asked as a title row returns the title text in the bold title font.
    t.GetCellParams(0, 0, true, title);
    EXPECT_EQ(title.Text, "Title0");
    EXPECT_EQ(title.Font, t.TitleFont);
    EXPECT_EQ(title.HAlign, 3);
    EXPECT_EQ(title.LastLineAlign, 0); // justify ends its paragraphs at the start

    TTableCell header;
    // Row 0 asked as a data row gives no text.
    t.GetCellParams(0, 0, false, header);
    EXPECT_FALSE(header.Text.has_value());

    TTableCell a, b, again;
    t.GetCellParams(0, 1, false, a);
    t.GetCellParams(1, 1, false, b);
    EXPECT_EQ(a.Text, "r1c0");
    EXPECT_EQ(b.Text, "r1c1");
    EXPECT_EQ(b.HAlign, 2);
    EXPECT_EQ(b.LastLineAlign, 2);
    // LastFilledRow records the highest data row handed out so far.
    EXPECT_EQ(t.LastFilledRow, 1);
    t.GetCellParams(0, 1, false, again);
    // A cell of a row that was already supplied is not supplied again.
    EXPECT_FALSE(again.Text.has_value());
}

TEST_F(ReportFrameTest, TooNarrowTableIsLeftOutAndWarnedOnce)
{
    Frame.CreatePrintout();
    Doc().BeginDoc();
    Doc().BeginPage();
    const auto &m = ReportMetrics;
    // The last column takes what is left, up to its largest width.
    EXPECT_EQ(Frame.LastColumnWidth({m.NoColumnWidth, m.DescriptionColumnWidth}), m.MaxLastColumnWidth);
    // The room left: the page width less each other column with its gap, and two further gaps.
    const int rest = W() - (m.NoColumnWidth + m.ColumnGap) - (3000 + m.ColumnGap) - 2 * m.ColumnGap;
    EXPECT_EQ(Frame.LastColumnWidth({m.NoColumnWidth, 3000, m.DescriptionColumnWidth}), rest);

    FillGrid(3, 1);
    int y = 0;
    // A middle column as wide as the page leaves no room, so the table returns 0 and prints
    // nothing, not even its caption.
    EXPECT_EQ(Frame.PrintReportTable(0, y, {m.NoColumnWidth, W(), m.DescriptionColumnWidth}, {0, 0, 0}, 2, "Wide"),
              0);
    EXPECT_EQ(FindText(Doc(), 1, "Wide"), nullptr);
    // A second attempt also returns 0 without raising a dialog; the warning waits for
    // WarnTablesLeftOut.
    EXPECT_EQ(Frame.PrintReportTable(0, y, {m.NoColumnWidth, W(), m.DescriptionColumnWidth}, {0, 0, 0}, 2, "Wide"),
              0);
    FillGrid(3, 1);
    EXPECT_EQ(Frame.PrintReportTable(0, y, {m.NoColumnWidth, 3000, m.DescriptionColumnWidth}, {0, 0, 0}, 2, "Fits"),
              1);
    // After two calls exactly one warning dialog is expected.
    Frame.WarnTablesLeftOut();
    Frame.WarnTablesLeftOut();
    ASSERT_EQ(Env.Dialogs.Messages().size(), 1);
    EXPECT_EQ(Env.Dialogs.Messages()[0], LangForm->TableNotFit);
    EXPECT_EQ(Env.Dialogs.Requests()[0].Type, mtWarning);
}

// A report of two pages: a caption, a table running onto page 2, the frame.
void BuildTwoPageReport(TReportFrame &frame, int rows)
{
    frame.Title = "Kitchen cabinets - Cutting report";
    frame.FooterText = "Brivanto - Cutting report";
    frame.CreatePrintout();
    TOVPrintout &doc = *frame.Printout;
    doc.BeginDoc();
    doc.BeginPage();
    TCellTable &g = LangForm->PrintGrid;
    g.SetColCount(4);
    g.SetRowCount(rows + 1);
    const QStringList titles{"No.", "Information", "Length", "Width"};
    for (int c = 0; c < 4; ++c)
        g.SetCell(c, 0, titles[c]);
    for (int r = 1; r <= rows; ++r) {
        g.SetCell(0, r, QString::number(r));
        // Every seventh row gets a comment long enough to wrap inside its cell.
        g.SetCell(1, r, r % 7 == 0 ? "Shelf with a comment long enough to wrap onto a second line of its cell"
                                   : QString("Side panel %1").arg(r));
        g.SetCell(2, r, QString::number(600 + r));
        g.SetCell(3, r, QString::number(400 + r));
    }
    const auto &m = ReportMetrics;
    int y = 0;
    frame.PrintReportTable(0, y, {m.NoColumnWidth, m.DescriptionColumnWidth, m.SizeColumnWidth, m.SizeColumnWidth},
                           {2, 0, 2, 2}, 1, "Parts");
    doc.EndPage();
    frame.NumberPages();
    doc.EndDoc();
}

TEST_F(ReportFrameTest, TwoPageReportAsPdf)
{
    // 90 rows with the frame are expected to fill exactly two pages.
    BuildTwoPageReport(Frame, 90);
    ASSERT_EQ(Doc().PageCount(), 2);
    const QString pdf = Env.Home() + "report.pdf";
    QString error;
    ASSERT_TRUE(Doc().ExportPdf(pdf, &error)) << error.toStdString();
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("Kitchen cabinets - Cutting report")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page: 1 of 2"));
    EXPECT_TRUE(text.contains("Page: 2 of 2"));
    EXPECT_TRUE(text.contains("Brivanto - Cutting report"));
    // The trailing blank tells row 1 apart from rows 10 to 19.
    EXPECT_TRUE(text.contains("Side panel 1 "));
    EXPECT_TRUE(text.contains("Side panel 90"));
    EXPECT_EQ(text.count("Information"), 2); // the title row on both pages
}

TEST_F(ReportFrameTest, RenderedPagePicture)
{
    const QString dir = PictureDir();
    // Skipped when no picture folder is configured.
    if (dir.isEmpty())
        GTEST_SKIP() << "BRIVANTO_TEST_OUTPUT is not set";
    BuildTwoPageReport(Frame, 90);
    const QSize paper = Doc().PaperSize();
    // An image a quarter of the paper's size in pixels.
    QImage image(paper / 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Draws page 1 scaled into the whole image.
    Doc().RenderPage(painter, 1, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    EXPECT_TRUE(image.save(dir + "/report_page1.png"));
}

} // namespace
