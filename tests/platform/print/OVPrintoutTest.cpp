/*
 * Checks TOVPrintout in several areas. It covers how margins, the printer's minimum margins,
 * orientation and resolution make the printable area, and the page cycle of BeginDoc, BeginPage,
 * EndPage and EndDoc with its OnBeginPage hook and GotoPage. It checks when a canvas may be used,
 * and PDF export read back with pdfinfo and pdftotext. It also checks Print through the hook set
 * by SetPrintDialog, whose copies, collation and page range reach both the file and the document.
 */
#include "PrintTestSupport.h"
#include "WriteFaultScope.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Margins are in hundredths of a millimetre and become sheet pixels rounded to nearest. For
// example, 1400 at 600 dpi is 14 / 25.4 * 600 = 330.7, so 331, and 3200 is 755.9, so 756. A4 is
// 4961 by 7016 pixels at 600 dpi.
struct GeometryCase
{
    TPrinterOrientation Orientation;
    int DpiY;
    TMargins Margins;
    TRect Expected; // printable area in sheet pixels
};

class PrintoutGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(PrintoutGeometry, MarginsUseTheResolutionOfTheirAxis)
{
    const GeometryCase c = GetParam();
    TPrinterSetup setup = TestSetup();
    // Only the vertical resolution changes. At 300 dpi the top 2800 becomes 331 and the sheet 3508
    // high, while the sides keep 600 dpi's 331. With zero margins the minimum 400, 500, 400, 700
    // gives 94, 118, 94 and 165.
    setup.DpiY = c.DpiY;
    TOVPrintout doc(setup);
    doc.SetOrientation(c.Orientation);
    doc.SetMargins(c.Margins);
    EXPECT_EQ(doc.PrintableRect(), c.Expected);
    EXPECT_EQ(doc.PageWidth(), c.Expected.Width());
    EXPECT_EQ(doc.PageHeight(), c.Expected.Height());
}

// Report margins: the minimum plus 10, 23, 10 and 25 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintoutGeometry,
    ::testing::Values(GeometryCase{poPortrait, 600, {1400, 2800, 1400, 3200}, {331, 661, 4961 - 331, 7016 - 756}},
                      GeometryCase{poLandscape, 600, {1400, 2800, 1400, 3200}, {331, 661, 7016 - 331, 4961 - 756}},
                      GeometryCase{poPortrait, 300, {1400, 2800, 1400, 3200}, {331, 331, 4961 - 331, 3508 - 378}},
                      // Below the printer's minimum the minimum holds.
                      GeometryCase{poPortrait, 600, {0, 0, 0, 0}, {94, 118, 4961 - 94, 7016 - 165}}));

// The test printer cannot reach 4, 5, 4 and 7 mm from the edges of the
// upright sheet. Margins a document adds to that stay on their side of the
// page as laid out, whether the document is turned before or after they are
// set, and the minimum beneath them turns with the sheet.
TEST(Printout, TurningTheSheetTurnsTheMinimumAndKeepsTheAddedMargins)
{
    const TMargins added{1000, 2300, 1100, 2500};
    for (const bool turnFirst : {true, false}) {
        SCOPED_TRACE(turnFirst ? "turned first" : "margins first");
        TOVPrintout doc(TestSetup());
        EXPECT_EQ(doc.MinMargins(), (TMargins{400, 500, 400, 700}));
        if (turnFirst)
            doc.SetOrientation(poLandscape);
        const TMargins min = doc.MinMargins();
        doc.SetMargins({min.Left + added.Left, min.Top + added.Top, min.Right + added.Right,
                        min.Bottom + added.Bottom});
        if (!turnFirst)
            doc.SetOrientation(poLandscape);
        EXPECT_EQ(doc.MinMargins(), (TMargins{700, 400, 500, 400}));
        // Set first, the left margin is 400 + 1000. Turned afterwards, the left minimum becomes
        // 700 but the added 1000 stays, giving 1700, the same as turning first. In pixels, 1700,
        // 2700, 1600 and 2900 give 402, 638, 378 and 685.
        EXPECT_EQ(doc.Margins(), (TMargins{1700, 2700, 1600, 2900}));
        // In sheet pixels at 600 dpi, on the A4 sheet turned (7016 x 4961).
        EXPECT_EQ(doc.PrintableRect(), (TRect{402, 638, 7016 - 378, 4961 - 685}));
    }
}

TEST(Printout, PagesAndTheBeginPageEvent)
{
    auto doc = TestDocument();
    int begun = 0;
    // The hook runs for each BeginPage with the new page already current, so it can write that
    // page's number.
    doc->OnBeginPage = [&](TOVPrintout &d) {
        ++begun;
        d.GetCanvas().TextOut(0, -100, QString("Header %1").arg(d.CurrentPage()));
    };
    doc->BeginDoc();
    doc->BeginPage();
    // Three BeginPage calls make three pages without an EndPage between them. BeginDoc below
    // starts over with no pages.
    doc->BeginPage();
    doc->BeginPage();
    doc->EndPage();
    doc->EndDoc();
    EXPECT_EQ(doc->PageCount(), 3);
    EXPECT_EQ(begun, 3);
    EXPECT_EQ(PageTexts(*doc, 2), QStringList({"Header 2"}));

    doc->BeginDoc();
    EXPECT_EQ(doc->PageCount(), 0);
}

TEST(Printout, GotoPageReopensAnEarlierPage)
{
    auto doc = TestDocument();
    doc->BeginDoc();
    for (int i = 0; i < 3; ++i)
        doc->BeginPage();
    doc->EndPage();
    for (int n = 1; n <= doc->PageCount(); ++n) {
        // Going back once the count is known lets each page say of 3. Pages outside 1 to PageCount
        // throw std::out_of_range.
        doc->GotoPage(n);
        doc->GetCanvas().TextOut(0, 0, QString("Page: %1 of %2").arg(n).arg(doc->PageCount()));
    }
    doc->EndDoc();
    EXPECT_EQ(PageTexts(*doc, 1), QStringList({"Page: 1 of 3"}));
    EXPECT_EQ(PageTexts(*doc, 3), QStringList({"Page: 3 of 3"}));
    EXPECT_THROW(doc->GotoPage(4), std::out_of_range);
    EXPECT_THROW(doc->GotoPage(0), std::out_of_range);
}

TEST(Printout, DrawingWithoutAnOpenPageFails)
{
    auto doc = TestDocument();
    doc->BeginDoc();
    try {
        doc->GetCanvas();
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "No page available");
    }
    // Measuring needs no page.
    TRect r{0, 0, 1000, 0};
    // Measuring with tmMeasure works with no page open and gives a positive result.
    EXPECT_GT(doc->TextOutEx(r, "Measured", -1, OVPrintout::tmMeasure, 0, 0, 0), 0);
    doc->BeginPage();
    TCanvas &canvas = doc->GetCanvas();
    doc->EndPage();
    // The reference outlives its page, but drawing through it after EndPage throws.
    EXPECT_THROW(canvas.TextOut(0, 0, "late"), std::runtime_error);
}

TEST(Printout, CanvasStateCarriesOverToTheNextPage)
{
    auto doc = TestDocument();
    doc->BeginDoc();
    doc->BeginPage();
    doc->GetCanvas().Font.Size = 14;
    const int height = doc->TextHeight();
    doc->BeginPage();
    EXPECT_EQ(doc->GetCanvas().Font.Size, 14);
    EXPECT_EQ(doc->TextHeight(), height);
    // 14 points at 600 dpi is 14 / 72 * 600 = 116.7 pixels, rounded to 117.
    EXPECT_EQ(MakeQFont(doc->GetCanvas().Font, 600, 600).pixelSize(), 117);
}

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // A tool that fails to start, fails, or runs over 60 seconds gives an empty string, so checks
    // fail on content instead of stopping the run.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString &file)
{
    const QString info = RunTool("pdfinfo", {file});
    for (const QString &line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    // -1 means no Pages: line came back, as when pdfinfo fails.
    return -1;
}

std::shared_ptr<TOVPrintout> TwoPageDocument()
{
    auto doc = TestDocument();
    doc->BeginDoc();
    doc->BeginPage();
    doc->GetCanvas().TextOut(0, 0, "First page of the plan");
    doc->BeginPage();
    doc->GetCanvas().TextOut(0, 0, "Second page of the plan");
    doc->EndPage();
    doc->EndDoc();
    return doc;
}

TEST(Printout, ExportsAPdfWithEveryPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plan.pdf");
    auto doc = TwoPageDocument();
    QString error;
    ASSERT_TRUE(doc->ExportPdf(file, &error)) << error.toStdString();
    EXPECT_EQ(PdfPages(file), 2);
    const QString text = RunTool("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(text.contains("First page of the plan")) << text.toStdString();
    EXPECT_TRUE(text.contains("Second page of the plan"));
    EXPECT_LT(text.indexOf("First"), text.indexOf("Second"));
    const QString size = RunTool("pdfinfo", {file});
    EXPECT_TRUE(size.contains("(A4)")) << size.toStdString();
}

TEST(Printout, ExportFailsClearlyAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    QString error;
    // A folder that does not exist makes export fail with a reason.
    EXPECT_FALSE(TwoPageDocument()->ExportPdf(dir.filePath("missing/plan.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());

    const QString file = dir.filePath("old.pdf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    auto empty = TestDocument();
    // A document that never began has nothing to export and fails too.
    EXPECT_FALSE(empty->ExportPdf(file, &error));
    // A full disk, halfway through the pages (the fault of the atomic-write
    // seam): the old file stays, nothing is left beside it, and the reason
    // is the system's.
    bool written;
    {
        const TWriteFaultScope full({ENOSPC, 2000, false});
        written = TwoPageDocument()->ExportPdf(file, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, SystemErrorText(ENOSPC));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.pdf"});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

struct PrintCase
{
    int Copies;
    bool Collate;
    int From, To;
    int ExpectedPages;
    QStringList Order; // the first word of each printed page
};

class PrintDialogChoices : public ::testing::TestWithParam<PrintCase>
{
};

TEST_P(PrintDialogChoices, PrintThroughTheDialog)
{
    const PrintCase c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath("printed.pdf");
    TPrintRequest offered;
    SetPrintDialog([&](const TPrinterSetup &, TPrintRequest &request, QWidget *) {
        // The hook notes what Print offered, then answers as the user would, with an OutputFile
        // that sends the job to a PDF. FromPage and ToPage of 0 print every page.
        offered = request;
        request.Copies = c.Copies;
        request.Collate = c.Collate;
        request.FromPage = c.From;
        request.ToPage = c.To;
        request.OutputFile = file;
        return true;
    });
    auto doc = TwoPageDocument();
    doc->Copies = 1;
    doc->Collate = false;
    QString error;
    ASSERT_EQ(doc->Print(nullptr, &error), prPrinted) << error.toStdString();
    SetPrintDialog(nullptr);
    // The dialog is offered the document's page range and its own copies and collation; the user's
    // choices then stay on the document.
    EXPECT_EQ(offered.MinPage, 1);
    EXPECT_EQ(offered.MaxPage, 2);
    EXPECT_EQ(offered.Copies, 1);
    EXPECT_FALSE(offered.Collate);
    EXPECT_EQ(doc->Copies, c.Copies);
    EXPECT_EQ(doc->Collate, c.Collate);
    EXPECT_EQ(PdfPages(file), c.ExpectedPages);
    QStringList order;
    // pdftotext separates pages with form feeds, so the first word of each page gives the printed
    // order: collated copies repeat the set, uncollated ones repeat each page.
    for (const QString &page : RunTool("pdftotext", {file, "-"}).split('\f', Qt::SkipEmptyParts))
        if (!page.trimmed().isEmpty())
            order << page.trimmed().section(' ', 0, 0);
    EXPECT_EQ(order, c.Order);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintDialogChoices,
                         ::testing::Values(PrintCase{1, true, 0, 0, 2, {"First", "Second"}},
                                           PrintCase{2, true, 0, 0, 4, {"First", "Second", "First", "Second"}},
                                           PrintCase{2, false, 0, 0, 4, {"First", "First", "Second", "Second"}},
                                           PrintCase{1, true, 2, 2, 1, {"Second"}}));

TEST(Printout, CancellingThePrintDialogPrintsNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("never.pdf");
    SetPrintDialog([&](const TPrinterSetup &, TPrintRequest &request, QWidget *) {
        request.OutputFile = file;
        request.Copies = 5;
        return false;
    });
    auto doc = TwoPageDocument();
    // A dialog returning false cancels: no file is written and the copies it set are not kept.
    EXPECT_EQ(doc->Print(), prCancelled);
    SetPrintDialog(nullptr);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(doc->Copies, 1);
}

} // namespace
