// Paints a sample report page into a picture for people to look at; nothing
// is asserted beyond the picture being made.
#include "OVDrawTable.h"
#include "PrintTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

void DrawSamplePage(TOVPrintout &doc)
{
    TCanvas &c = doc.GetCanvas();
    const int w = doc.PageWidth();
    // One millimetre in device pixels, as a hundredth of an inch of 2540: at the test printer's
    // 600 dpi that is 600 × 100 / 2540 ≈ 23.6.
    const int mm = MulDiv(100, doc.PixelsPerInchX(), 2540);

    c.Font = TFont{};
    c.Font.Size = 11;
    c.Font.Bold = true;
    // Top and Bottom start equal, 10 mm above the printable area, so the title lands in the top
    // margin; TextOutEx moves Bottom down to where the wrapped text ends.
    TRect title{0, -10 * mm, w * 2 / 3, -10 * mm};
    OVPrintout::TextOutEx(c, title, "Kitchen cabinets - Cutting report with a title long enough to wrap", -1,
                          OVPrintout::tmDraw, 0, 0, 0);
    c.Font.Size = 9;
    // Uses title.Bottom as left by the call above, so the date and the rule under it must be drawn
    // after the title.
    TRect date{w * 2 / 3, -10 * mm, w, title.Bottom};
    OVPrintout::TextOutEx(c, date, "12/05/2024 14:30:00", -1, OVPrintout::tmDraw, 2, 2, 2);
    c.Pen = {clBlack, 2, psSolid};
    c.MoveTo(0, title.Bottom + mm);
    c.LineTo(w, title.Bottom + mm);
    c.Font.Bold = false;

    // A panel with parts in the eight patterns and turned captions.
    const TBrushStyle styles[] = {bsSolid, bsClear, bsBDiagonal, bsFDiagonal,
                                  bsCross, bsDiagCross, bsHorizontal, bsVertical};
    const TColor colours[] = {0x00C0FFC0, clBlue, clRed, clGreen, clNavy, clPurple, clTeal, clMaroon};
    c.Pen = {clBlack, 1, psSolid};
    c.Brush = {clWhite, bsSolid};
    c.Rectangle(0, 5 * mm, w, 75 * mm);
    for (int i = 0; i < 8; ++i) {
        // Each part takes an eighth of the width, inset by a millimetre on both sides.
        const int x = i * w / 8;
        c.Brush = {colours[i], styles[i]};
        c.Rectangle(x + mm, 7 * mm, x + w / 8 - mm, 60 * mm);
        c.Brush = {0x00E0FFFF, bsSolid};
        c.Font.Size = 8;
        // A 900 orientation turns the caption to run upwards; it goes back to 0 at once so the row
        // label below stands upright.
        c.Font.Orientation = 900;
        c.TextOut(x + 2 * mm, 58 * mm, QString("%1 x 400").arg(600 + i * 50));
        c.Font.Orientation = 0;
        c.TextOut(x + 2 * mm, 62 * mm, QString("R%1").arg(i + 1));
    }
    // A clear brush, so the five pen-style lines at 68 to 72 mm fill nothing behind them.
    c.Brush = {clWhite, bsClear};
    const TPenStyle pens[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    for (int i = 0; i < 5; ++i) {
        c.Pen = {clBlack, 2, pens[i]};
        c.MoveTo(0, (68 + i) * mm);
        c.LineTo(w, (68 + i) * mm);
    }

    TOVDrawTable table;
    table.ColCount = 6;
    table.RowCount = 6;
    table.TitleRowCount = 1;
    table.ColWidths = {900, 4000, 1100, 1950, 1950, 2400};
    table.DefaultFont.Size = 9;
    const QStringList titles = {"No.", "Information", "Qty", "Length", "Width", "Surface"};
    // Row 2 gets a text long enough to wrap plus a tab; other cells show numbers, e.g. row 0,
    // column 3 gives 1 × 123.5 × 3 = 370.5.
    table.OnGetCellParams = [&](int col, int row, bool isTitle, TTableCell &cell) {
        if (isTitle) {
            cell.Text = titles[col];
            cell.Font.Bold = true;
        } else if (col == 1) {
            cell.Text = row == 2 ? "Shelf with a long comment that wraps onto a second line\t-A12-" : "Side panel";
        } else {
            cell.Text = col == 0 ? QString::number(row + 1) : QString::number((row + 1) * 123.5 * col, 'f', 1);
        }
        cell.HAlign = col == 1 ? 0 : 2;
    };
    // The table may use the page from 80 mm down to the bottom of the printable area.
    table.Draw(c, {0, 80 * mm, w, doc.PageHeight()});

    c.Font.Size = 8;
    // The footer starts a millimetre below the printable area, in the bottom margin.
    TRect footer{0, doc.PageHeight() + mm, w, doc.PageHeight() + mm};
    OVPrintout::TextOutEx(c, footer, "Brivanto - Cutting layout; Saw width: 4 mm", -1, OVPrintout::tmDraw, 0, 0, 0);
    TRect pageNo{w - 40 * mm, doc.PageHeight() + mm, w, doc.PageHeight() + 11 * mm};
    OVPrintout::TextOutEx(c, pageNo, "Page: 1 of 1", -1, OVPrintout::tmDraw, 2, 2, 0);
}

TEST(RenderedPage, SavedForLooking)
{
    auto doc = TestDocument();
    // Margins are set before BeginDoc so the page is laid out with them.
    doc->SetMargins({1400, 2800, 1400, 3200});
    doc->BeginDoc();
    doc->BeginPage();
    DrawSamplePage(*doc);
    doc->EndDoc();

    const QSize paper = doc->PaperSize();
    // A sixth of the paper in each direction keeps the picture small; the test printer's 4961 ×
    // 7016 sheet gives 826 × 1169.
    QImage image(paper.width() / 6, paper.height() / 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so it has finished with the image before the image is
        // checked and saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        doc->RenderPage(painter, 1, QRectF(0, 0, image.width(), image.height()));
    }
    EXPECT_FALSE(image.isNull());
    // Files are written only when this variable names a folder that exists or can be made.
    const QString folder = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        image.save(QDir(folder).filePath("printout-page.png"));
        doc->ExportPdf(QDir(folder).filePath("printout-page.pdf"));
    }
}

} // namespace
