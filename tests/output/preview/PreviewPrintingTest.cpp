// The print preview and the system's printers: the set-up reaches the job,
// the print dialog opens on the set-up's printer with a PDF file in the
// job's folder, a printer's own default orientation lays the reports out,
// and a refused job is said once.
#include "../OutputTestSupport.h"
#include "FakePrintSystem.h"
#include "OVPreview.h"
#include "PrintDialogs.h"
#include "PrintPreviewUnit.h"
#include "StatusBar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TPrinterDefaults QueueDefaults(QPageSize::PageSizeId paper, std::optional<TPrinterOrientation> orientation)
{
    TPrinterDefaults d;
    d.PageSize = QPageSize(paper);
    d.MinMargins = {635, 1270, 635, 1270};
    d.Orientation = orientation;
    return d;
}

// A queue on Letter by default that reaches less of the sheet on Letter
// than on A4 (the margins of the upright sheet).
TPrinterDefaults InsetQueue(TMargins letter, TMargins a4)
{
    TPrinterDefaults d;
    d.PageSize = QPageSize(QPageSize::Letter);
    d.MinMargins = letter;
    d.Papers = {{QPageSize(QPageSize::Letter), letter}, {QPageSize(QPageSize::A4), a4}};
    return d;
}

double Points(double hundredthsOfMm) { return hundredthsOfMm / 2540.0 * 72.0; }

class PreviewPrintingTest : public ::testing::Test
{
protected:
    TOutputEnvironment Env;
    TFakePrintSystemScope Scope; // after Env: the printer comes from the fake queues
    TFakePrintSystem &System = *Scope.System;
    QString JobFolder;
    std::unique_ptr<TPrintPreviewForm> Form;

    void SetUp() override
    {
        System.QueueList = {{"CupsLetter", true, QueueDefaults(QPageSize::Letter, std::nullopt), {}},
                            {"Sideways", false, QueueDefaults(QPageSize::A4, poLandscape), {}},
                            {"Even", false, InsetQueue({635, 1270, 635, 1270}, {500, 1000, 500, 1000}), {}},
                            {"Uneven", false, InsetQueue({400, 1700, 800, 1100}, {300, 1500, 600, 900}), {}}};
        JobFolder = Env.Home() + "7";
        QDir().mkpath(JobFolder);
    }
    void TearDown() override { SetPrintDialog(nullptr); }

    void MakeForm()
    {
        TPrintPreviewHost host;
        host.ActiveTab = [] { return int(tabLists); };
        host.MaterialsEditorVisible = [] { return false; };
        host.Busy = [] { return false; };
        host.HelpContext = [] { return 1001; };
        host.ShowHelpTopic = [](int) {};
        host.ShowSettingsDialog = [](int) {};
        host.JobFolder = [this] { return JobFolder; };
        Form = std::make_unique<TPrintPreviewForm>(nullptr, host);
        Form->OVPreview->resize(800, 600);
    }

    // A framed report of two pages in the window, as the report routines
    // make one.
    void ShowReport()
    {
        Form->CreatePrintout();
        TOVPrintout &doc = *Form->Printout;
        doc.BeginDoc();
        Form->Title = QStringLiteral("Kitchen - Lists");
        doc.BeginPage();
        doc.GetCanvas().TextOut(0, 0, QStringLiteral("Content"));
        doc.BeginPage();
        doc.EndPage();
        Form->NumberPages();
        doc.EndDoc();
        Form->AttachPrintout();
        Form->UpdatePageStatus();
    }

    // The set-up dialog answered as a user answers it.
    static void ChooseInSetUp(const QString &printer, QPageSize::PageSizeId paper, TPrinterOrientation orientation)
    {
        SetPrinterSetupDialog([=](TPrinter &p, QWidget *) {
            TPrinterSetupForm form(p);
            form.PrinterBox->setCurrentIndex(form.PrinterBox->findText(printer));
            form.PaperBox->setCurrentIndex(form.PaperBox->findText(QPageSize::name(paper)));
            form.OrientationBox->setCurrentIndex(orientation == poLandscape ? 1 : 0);
            form.Apply();
            return true;
        });
    }
};

TEST_F(PreviewPrintingTest, MadeAtStartUpTheWindowAsksForNoPrinter)
{
    MakeForm();
    EXPECT_FALSE(PrinterKnown());
    EXPECT_EQ(System.QueueRequests, 0);
    // The first document needs the printer: the reports take its orientation.
    ShowReport();
    EXPECT_EQ(System.QueueRequests, 1);
    EXPECT_EQ(Form->Printout->PrinterSetup().Name, "CupsLetter");
    EXPECT_EQ(Form->Orientation, poPortrait);
}

TEST_F(PreviewPrintingTest, APrintersOwnLandscapeLaysTheReportsOut)
{
    System.QueueList[0].Default = false;
    System.QueueList[1].Default = true;
    MakeForm();
    ShowReport();
    EXPECT_EQ(Form->Orientation, poLandscape);
    EXPECT_EQ(Form->Printout->Orientation(), poLandscape);
    EXPECT_GT(Form->Printout->PageWidth(), Form->Printout->PageHeight());
}

struct TSetUpCase
{
    const char *Printer;
    QPageSize::PageSizeId Paper;
    TPrinterOrientation Orientation;
};

class PreviewSetUpCases : public PreviewPrintingTest, public ::testing::WithParamInterface<TSetUpCase>
{
};

TEST_P(PreviewSetUpCases, TheJobIsTheDocumentTheSetUpLaidOut)
{
    const TSetUpCase c = GetParam();
    MakeForm();
    ChooseInSetUp(c.Printer, c.Paper, c.Orientation);
    Form->SpeedButton1->click();
    EXPECT_EQ(Form->Orientation, c.Orientation);
    ShowReport();
    const TOVPrintout &doc = *Form->Printout;
    EXPECT_EQ(doc.PrinterSetup().PageSize.id(), c.Paper);
    EXPECT_EQ(doc.Orientation(), c.Orientation);

    SetPrintDialog([](const TPrinterSetup &, TPrintRequest &, QWidget *) { return true; });
    Form->SpeedButton60->click();
    ASSERT_EQ(System.Jobs.size(), 1u);
    const TPrintJob &job = System.Jobs[0].Job;
    EXPECT_EQ(job.Printer, c.Printer);
    EXPECT_EQ(job.PageSize.id(), c.Paper);
    EXPECT_EQ(job.Orientation, c.Orientation);
    EXPECT_EQ(job.Title, "Kitchen - Lists");

    QSizeF sheet = QPageSize(c.Paper).size(QPageSize::Point);
    if (c.Orientation == poLandscape)
        sheet.transpose();
    const TPdfReadBack pdf = ReadPdf(System.Jobs[0].Document);
    EXPECT_EQ(pdf.Pages, 2);
    EXPECT_NEAR(pdf.PageWidth, sheet.width(), 0.5);
    EXPECT_NEAR(pdf.PageHeight, sheet.height(), 0.5);
    EXPECT_EQ(pdf.Words.count("Content"), 1u);
    EXPECT_TRUE(Env.Dialogs.Messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(SetUps, PreviewSetUpCases,
                         ::testing::Values(TSetUpCase{"CupsLetter", QPageSize::A4, poPortrait},
                                           TSetUpCase{"CupsLetter", QPageSize::Letter, poLandscape},
                                           TSetUpCase{"Sideways", QPageSize::A4, poPortrait}));

// Where the frame stands on the sheet: the printer's minimum margins on
// each side of the sheet as laid out, written out here by hand (the upright
// sheet read a quarter turn clockwise in landscape: its bottom edge is the
// page's left, its left edge the page's top, its top edge the page's right),
// plus the frame's own 10 mm at the sides and 23 mm at the top.
struct TFrameCase
{
    const char *Printer;
    QPageSize::PageSizeId Paper;
    TPrinterOrientation Orientation;
    TMargins Sheet; // the minimum margins on the sheet as laid out
};

void PrintTo(const TFrameCase &c, std::ostream *out)
{
    *out << c.Printer << " " << QPageSize::name(c.Paper).toStdString()
         << (c.Orientation == poLandscape ? " landscape" : " portrait");
}

class FrameOnTheSheetCases : public PreviewPrintingTest, public ::testing::WithParamInterface<TFrameCase>
{
};

// The first sheet the preview shows (its white area, down to the grey gap
// before the next sheet) and the box of the print on it.
struct TSheetOnScreen
{
    QRect Sheet;
    QRect Print;
};

TSheetOnScreen MeasurePreview(const QImage &image)
{
    TSheetOnScreen found;
    QRect sheet;
    for (int y = 0; y < image.height(); ++y) {
        QRect row;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                row |= QRect(x, y, 1, 1);
        if (row.isEmpty() && !sheet.isEmpty())
            break;
        sheet |= row;
    }
    found.Sheet = sheet;
    for (int y = sheet.top(); y <= sheet.bottom(); ++y)
        for (int x = sheet.left(); x <= sheet.right(); ++x)
            if (qGray(image.pixel(x, y)) < 240)
                found.Print |= QRect(x, y, 1, 1);
    return found;
}

TEST_P(FrameOnTheSheetCases, TheTitleAndTheFrameStandInsideWhatThePrinterReaches)
{
    const TFrameCase c = GetParam();
    MakeForm();
    ChooseInSetUp(c.Printer, c.Paper, c.Orientation);
    Form->SpeedButton1->click();
    SetPrinterSetupDialog(nullptr);
    ShowReport();
    TOVPrintout &doc = *Form->Printout;
    EXPECT_EQ(doc.MinMargins(), c.Sheet);
    const TMargins frame{c.Sheet.Left + 1000, c.Sheet.Top + 2300, c.Sheet.Right + 1000, c.Sheet.Bottom + 2500};
    EXPECT_EQ(doc.Margins(), frame);

    // Marks at the right and bottom edges of the frame's content area.
    doc.GotoPage(1);
    TCanvas &canvas = doc.GetCanvas();
    canvas.TextOut(doc.PageWidth() - canvas.TextWidth(QStringLiteral("Rightmost")), doc.PageHeight() / 2,
                   QStringLiteral("Rightmost"));
    canvas.TextOut(doc.PageWidth() / 2, doc.PageHeight() - canvas.TextHeight(QStringLiteral("Lowest")),
                   QStringLiteral("Lowest"));
    doc.EndPage();

    SetPrintDialog([](const TPrinterSetup &, TPrintRequest &, QWidget *) { return true; });
    Form->SpeedButton60->click();
    ASSERT_EQ(System.Jobs.size(), 1u);
    EXPECT_EQ(System.Jobs[0].Job.Printer, c.Printer);
    EXPECT_EQ(System.Jobs[0].Job.PageSize.id(), c.Paper);
    EXPECT_EQ(System.Jobs[0].Job.Orientation, c.Orientation);
    const TPdfReadBack pdf = ReadPdf(System.Jobs[0].Document);
    QSizeF sheet = QPageSize(c.Paper).size(QPageSize::Point);
    if (c.Orientation == poLandscape)
        sheet.transpose();
    ASSERT_NEAR(pdf.PageWidth, sheet.width(), 0.5);
    for (const char *word : {"Kitchen", "Content", "Rightmost", "Lowest"})
        ASSERT_TRUE(pdf.Words.count(word)) << word;

    // The title starts at the frame's left, 10 mm above the content, which
    // starts at the frame's top left corner; the content's right and
    // bottom edges are the frame's. (Within a point and a half: the box
    // that poppler gives a word is the font's, a little inside the line
    // the text is laid out on.)
    const double tolerance = 1.5;
    EXPECT_NEAR(pdf.Words.at("Kitchen").XMin, Points(frame.Left), tolerance);
    EXPECT_NEAR(pdf.Words.at("Kitchen").YMin, Points(frame.Top - 1000), tolerance);
    EXPECT_NEAR(pdf.Words.at("Content").XMin, Points(frame.Left), tolerance);
    EXPECT_NEAR(pdf.Words.at("Content").YMin, Points(frame.Top), tolerance);
    EXPECT_NEAR(pdf.Words.at("Rightmost").XMax, sheet.width() - Points(frame.Right), tolerance);
    EXPECT_NEAR(pdf.Words.at("Lowest").YMax, sheet.height() - Points(frame.Bottom), tolerance);

    // The preview shows the sheet as it prints: the rules of the frame
    // span the content's width, and the title is the highest mark.
    const QImage shot = Form->OVPreview->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TSheetOnScreen seen = MeasurePreview(shot);
    ASSERT_FALSE(seen.Print.isEmpty());
    const double perMm = seen.Sheet.width() / (sheet.width() / 72.0 * 25.4);
    EXPECT_NEAR(seen.Print.left() - seen.Sheet.left(), frame.Left / 100.0 * perMm, 2.0);
    EXPECT_NEAR(seen.Sheet.right() - seen.Print.right(), frame.Right / 100.0 * perMm, 2.0);
    EXPECT_NEAR(seen.Print.top() - seen.Sheet.top(), (frame.Top - 1000) / 100.0 * perMm, 1.0 * perMm + 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, FrameOnTheSheetCases,
    ::testing::Values(TFrameCase{"Even", QPageSize::Letter, poPortrait, {635, 1270, 635, 1270}},
                      TFrameCase{"Even", QPageSize::Letter, poLandscape, {1270, 635, 1270, 635}},
                      TFrameCase{"Even", QPageSize::A4, poPortrait, {500, 1000, 500, 1000}},
                      TFrameCase{"Even", QPageSize::A4, poLandscape, {1000, 500, 1000, 500}},
                      TFrameCase{"Uneven", QPageSize::Letter, poPortrait, {400, 1700, 800, 1100}},
                      TFrameCase{"Uneven", QPageSize::Letter, poLandscape, {1100, 400, 1700, 800}},
                      TFrameCase{"Uneven", QPageSize::A4, poPortrait, {300, 1500, 600, 900}},
                      TFrameCase{"Uneven", QPageSize::A4, poLandscape, {900, 300, 1500, 600}}));

TEST_F(PreviewPrintingTest, ThePrintDialogOpensOnTheSetUpsPrinterWithAFileInTheJobsFolder)
{
    MakeForm();
    ChooseInSetUp(TPrinter::PdfPrinterName, QPageSize::A4, poPortrait);
    Form->SpeedButton1->click();
    ShowReport();

    TPrinterSetup offeredPrinter;
    TPrintRequest offered;
    SetPrintDialog([&](const TPrinterSetup &printer, TPrintRequest &request, QWidget *) {
        offeredPrinter = printer;
        offered = request;
        TPrintForm form(printer, request); // the built-in dialog, confirmed as it comes
        request = form.Request();
        return true;
    });
    Form->SpeedButton60->click();
    EXPECT_EQ(offeredPrinter.Name, TPrinter::PdfPrinterName);
    const QString expected = QDir(JobFolder).filePath("Kitchen - Lists.pdf");
    EXPECT_EQ(offered.OutputFile, expected);
    EXPECT_TRUE(Env.Dialogs.Messages().isEmpty()) << Env.Dialogs.Messages().join("|").toStdString();
    ASSERT_TRUE(QFile::exists(expected));
    EXPECT_EQ(ReadPdf(expected).Pages, 2);
    EXPECT_TRUE(System.Jobs.empty());
}

TEST_F(PreviewPrintingTest, ATitleNamesAFileInTheFolderAndNoOther)
{
    EXPECT_EQ(PdfFileNameOf("Kitchen - Lists"), "Kitchen - Lists.pdf");
    EXPECT_EQ(PdfFileNameOf("../../etc/passwd"), "_.._etc_passwd.pdf");
    EXPECT_EQ(PdfFileNameOf("a/b\\c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j.pdf");
    EXPECT_EQ(PdfFileNameOf("  "), "Brivanto.pdf");
    EXPECT_EQ(PdfFileNameOf("..."), "Brivanto.pdf");
}

TEST_F(PreviewPrintingTest, ARefusedJobGivesOneErrorBoxNamingThePrinter)
{
    System.QueueList[0].Refusal = QStringLiteral("Destination \"CupsLetter\" is not accepting jobs.");
    MakeForm();
    ShowReport();
    Form->NextPage();
    const std::shared_ptr<TOVPrintout> shown = Form->Printout;
    const QString status = Form->StatusBar1->PanelText(0);

    SetPrintDialog([](const TPrinterSetup &, TPrintRequest &, QWidget *) { return true; });
    Form->SpeedButton60->click();
    ASSERT_EQ(Env.Dialogs.Messages().size(), 1);
    EXPECT_EQ(Env.Dialogs.Requests()[0].Type, mtError);
    const QString message = Env.Dialogs.Messages()[0];
    EXPECT_TRUE(message.contains("\"CupsLetter\"")) << message.toStdString();
    EXPECT_TRUE(message.contains("is not accepting jobs")) << message.toStdString();
    // Nothing else changes.
    EXPECT_EQ(Form->Printout, shown);
    EXPECT_EQ(Form->OVPreview->OVPrintout(), shown);
    EXPECT_EQ(Form->StatusBar1->PanelText(0), status);
    EXPECT_TRUE(System.Jobs.empty());
}

} // namespace
