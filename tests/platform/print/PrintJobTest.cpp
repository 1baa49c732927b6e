// Printing to the system's printers: the printer and defaults the printer
// object starts with, the set-up dialog, the job a printer gets (its paper,
// its orientation and the pages exactly as laid out), the print dialog's
// printer and file, refused jobs, and a print server that does not answer.
#include "FakePrintSystem.h"
#include "OVPrintout.h"
#include "PrintDialogs.h"
#include "PrintTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TPrinterDefaults QueueDefaults(QPageSize::PageSizeId paper, TMargins margins,
                               std::optional<TPrinterOrientation> orientation = std::nullopt, int dpi = 600)
{
    TPrinterDefaults d;
    d.PageSize = QPageSize(paper);
    d.MinMargins = margins;
    d.Orientation = orientation;
    d.Dpi = dpi;
    return d;
}

// A queue whose printable area is inset like a laser printer's (a quarter
// inch at the sides, half an inch at the top and bottom, a little less on
// A4), a queue printing into PDF files on A4, a queue whose own default is
// landscape, and one that reaches less of each side than of the others,
// differently on A4 and on Letter.
void AddQueues(TFakePrintSystem &system)
{
    TPrinterDefaults letter = QueueDefaults(QPageSize::Letter, {635, 1270, 635, 1270}, std::nullopt, 300);
    letter.Papers = {{QPageSize(QPageSize::A4), {500, 1000, 500, 1000}},
                     {QPageSize(QPageSize::Letter), {635, 1270, 635, 1270}}};
    TPrinterDefaults uneven = QueueDefaults(QPageSize::A4, {300, 1500, 600, 900});
    uneven.Papers = {{QPageSize(QPageSize::A4), {300, 1500, 600, 900}},
                     {QPageSize(QPageSize::Letter), {400, 1700, 800, 1100}}};
    system.QueueList = {
        {"CupsLetter", true, letter, {}},
        {"CupsPdf", false, QueueDefaults(QPageSize::A4, {0, 0, 0, 0}), {}},
        {"Sideways", false, QueueDefaults(QPageSize::A4, {420, 420, 420, 420}, poLandscape), {}},
        {"Uneven", false, uneven, {}},
    };
}

// Chooses printer, paper and orientation in the set-up dialog and confirms.
void SetUpPrinter(const QString &printer, QPageSize::PageSizeId paper, TPrinterOrientation orientation)
{
    TPrinterSetupForm form(Printer());
    form.PrinterBox->setCurrentIndex(form.PrinterBox->findText(printer));
    form.PaperBox->setCurrentIndex(form.PaperBox->findText(QPageSize::name(paper)));
    form.OrientationBox->setCurrentIndex(orientation == poLandscape ? 1 : 0);
    form.Apply();
}

// A page laid out for the printer as set up: one word at the top left of
// the printable area and one ending at its right edge.
std::shared_ptr<TOVPrintout> ProbeDocument(const TPrinterSetup &setup)
{
    auto doc = std::make_shared<TOVPrintout>(setup);
    doc->Title = QStringLiteral("Probe job");
    doc->BeginDoc();
    doc->BeginPage();
    TCanvas &canvas = doc->GetCanvas();
    canvas.Font.Name = QStringLiteral("Liberation Sans");
    canvas.Font.Size = 20;
    canvas.TextOut(0, 0, QStringLiteral("Topleft"));
    canvas.TextOut(doc->PageWidth() - canvas.TextWidth(QStringLiteral("Rightedge")), doc->PageHeight() / 2,
                   QStringLiteral("Rightedge"));
    doc->EndPage();
    doc->EndDoc();
    return doc;
}

double Points(double hundredthsOfMm) { return hundredthsOfMm / 2540.0 * 72.0; }

// Confirms the print dialog as it is offered, noting what it offered.
struct TOfferedDialog
{
    TPrinterSetup Printer;
    TPrintRequest Request;
    int Shown = 0;

    TOfferedDialog()
    {
        SetPrintDialog([this](const TPrinterSetup &printer, TPrintRequest &request, QWidget *) {
            ++Shown;
            Printer = printer;
            Request = request;
            return true;
        });
    }
    ~TOfferedDialog() { SetPrintDialog(nullptr); }
};

class PrintJobTest : public ::testing::Test
{
protected:
    TFakePrintSystemScope Scope;
    TFakePrintSystem &System = *Scope.System;
    QTemporaryDir Folder;

    void SetUp() override { AddQueues(System); }
};

TEST_F(PrintJobTest, TheDefaultQueueIsChosenWithItsPaperMarginsAndResolution)
{
    EXPECT_FALSE(PrinterKnown());
    TPrinter &printer = Printer();
    EXPECT_TRUE(PrinterKnown());
    EXPECT_EQ(System.QueueRequests, 1);
    EXPECT_EQ(printer.Printers(), QStringList({"CupsLetter", "CupsPdf", "Sideways", "Uneven", "PDF file"}));
    EXPECT_EQ(printer.PrinterName(), "CupsLetter");
    const TPrinterSetup &s = printer.Setup();
    EXPECT_FALSE(s.PdfFile);
    EXPECT_EQ(s.PageSize.id(), QPageSize::Letter);
    EXPECT_EQ(s.PaperMargins, (TMargins{635, 1270, 635, 1270}));
    EXPECT_EQ(s.DpiX, 300);
    EXPECT_EQ(s.Orientation, poPortrait);
    // Only the chosen printer was asked for its defaults.
    EXPECT_EQ(System.DefaultsRequests, 1);
}

TEST_F(PrintJobTest, AQueueWhoseDefaultIsLandscapeStartsLandscape)
{
    System.QueueList[0].Default = false;
    System.QueueList[2].Default = true;
    EXPECT_EQ(Printer().PrinterName(), "Sideways");
    EXPECT_EQ(Printer().Orientation(), poLandscape);

    // Choosing a printer that states no orientation keeps the one there is;
    // one that states one brings it.
    Printer().SetPrinterIndex(1);
    EXPECT_EQ(Printer().Orientation(), poLandscape);
    Printer().SetOrientation(poPortrait);
    Printer().SetPrinterIndex(2);
    EXPECT_EQ(Printer().Orientation(), poLandscape);
}

TEST_F(PrintJobTest, TheSetUpDialogShowsTheDefaultsOfTheChosenPrinter)
{
    TPrinterSetupForm form(Printer());
    EXPECT_EQ(form.PrinterBox->currentText(), "CupsLetter");
    EXPECT_EQ(form.PaperBox->currentText(), QPageSize::name(QPageSize::Letter));
    EXPECT_EQ(form.OrientationBox->currentIndex(), 0);

    form.PrinterBox->setCurrentIndex(form.PrinterBox->findText("Sideways"));
    EXPECT_EQ(form.PaperBox->currentText(), QPageSize::name(QPageSize::A4));
    EXPECT_EQ(form.OrientationBox->currentIndex(), 1);
    // Nothing changes before OK.
    EXPECT_EQ(Printer().PrinterName(), "CupsLetter");

    form.OrientationBox->setCurrentIndex(0); // the user's choice wins over the default
    form.CopiesBox->setValue(2);
    form.Apply();
    EXPECT_EQ(Printer().PrinterName(), "Sideways");
    EXPECT_EQ(Printer().PageSize().id(), QPageSize::A4);
    EXPECT_EQ(Printer().Orientation(), poPortrait);
    EXPECT_EQ(Printer().Copies(), 2);
    EXPECT_EQ(Printer().Setup().PaperMargins, (TMargins{420, 420, 420, 420}));
}

// The set-up takes what the printer cannot reach on the paper chosen, not
// on its default paper; a paper the printer does not list keeps the
// default paper's margins. The margins stay those of the upright sheet
// whatever the orientation.
TEST_F(PrintJobTest, TheSetUpTakesTheMarginsOfThePaperChosen)
{
    struct TCase
    {
        const char *Printer;
        QPageSize::PageSizeId Paper;
        TPrinterOrientation Orientation;
        TMargins Expected;
    };
    const TCase cases[] = {
        {"CupsLetter", QPageSize::Letter, poPortrait, {635, 1270, 635, 1270}},
        {"CupsLetter", QPageSize::A4, poPortrait, {500, 1000, 500, 1000}},
        {"CupsLetter", QPageSize::A4, poLandscape, {500, 1000, 500, 1000}},
        {"CupsLetter", QPageSize::Legal, poPortrait, {635, 1270, 635, 1270}},
        {"Uneven", QPageSize::A4, poPortrait, {300, 1500, 600, 900}},
        {"Uneven", QPageSize::Letter, poLandscape, {400, 1700, 800, 1100}},
        {"Uneven", QPageSize::A5, poPortrait, {300, 1500, 600, 900}},
        {"Sideways", QPageSize::Letter, poPortrait, {420, 420, 420, 420}},
        {"PDF file", QPageSize::A3, poLandscape, {0, 0, 0, 0}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Printer) + " " + QPageSize::name(c.Paper).toStdString());
        SetUpPrinter(c.Printer, c.Paper, c.Orientation);
        EXPECT_EQ(Printer().PageSize().id(), c.Paper);
        EXPECT_EQ(Printer().Setup().PaperMargins, c.Expected);
    }
    // Each printer was asked once, when first chosen.
    EXPECT_EQ(System.DefaultsRequests, 3);
}

struct TJobCase
{
    const char *Printer;
    QPageSize::PageSizeId Paper;
    TPrinterOrientation Orientation;
};

void PrintTo(const TJobCase &c, std::ostream *out)
{
    *out << c.Printer << " " << QPageSize::name(c.Paper).toStdString()
         << (c.Orientation == poLandscape ? " landscape" : " portrait");
}

class PrintJobCases : public PrintJobTest, public ::testing::WithParamInterface<TJobCase>
{
};

// The printed document is the preview's: its sheet is the set-up's paper,
// turned as set up, and every word is where and as large as it is laid out.
TEST_P(PrintJobCases, TheJobCarriesTheSetUpsPaperAndOrientationUnscaled)
{
    const TJobCase c = GetParam();
    SetUpPrinter(c.Printer, c.Paper, c.Orientation);
    auto doc = ProbeDocument(Printer().Setup());
    TOfferedDialog dialog;
    const QString pdfFile = Folder.filePath("probe.pdf");
    QString error;
    ASSERT_EQ(doc->Print(nullptr, &error, pdfFile), prPrinted) << error.toStdString();
    EXPECT_EQ(dialog.Printer.Name, c.Printer);

    QString printed;
    if (dialog.Printer.PdfFile) {
        EXPECT_TRUE(System.Jobs.empty());
        EXPECT_EQ(dialog.Request.OutputFile, pdfFile);
        printed = pdfFile;
    } else {
        ASSERT_EQ(System.Jobs.size(), 1u);
        const TPrintJob &job = System.Jobs[0].Job;
        EXPECT_EQ(job.Printer, c.Printer);
        EXPECT_EQ(job.PageSize.id(), c.Paper);
        EXPECT_EQ(job.Orientation, c.Orientation);
        EXPECT_EQ(job.Title, "Probe job");
        EXPECT_EQ(job.Copies, 1);
        printed = System.Jobs[0].Document;
    }

    // What the preview shows, on an upright A4 sheet of the same printer:
    // the words are as large whatever the paper and its turn.
    TPrinterSetup upright = Printer().Setup();
    upright.PageSize = QPageSize(QPageSize::A4);
    upright.Orientation = poPortrait;
    const QString reference = Folder.filePath("reference.pdf");
    ASSERT_TRUE(ProbeDocument(upright)->ExportPdf(reference));
    const TPdfReadBack want = ReadPdf(reference);
    const TPdfReadBack got = ReadPdf(printed);

    QSizeF sheet = QPageSize(c.Paper).size(QPageSize::Point);
    if (c.Orientation == poLandscape)
        sheet.transpose();
    EXPECT_EQ(got.Pages, 1);
    EXPECT_EQ(got.Rotation, 0);
    EXPECT_NEAR(got.PageWidth, sheet.width(), 0.5);
    EXPECT_NEAR(got.PageHeight, sheet.height(), 0.5);
    const TMargins margins = Printer().Setup().MinMargins();
    for (const char *word : {"Topleft", "Rightedge"}) {
        SCOPED_TRACE(word);
        ASSERT_TRUE(got.Words.count(word) && want.Words.count(word))
            << RunPoppler("pdftotext", {"-bbox", printed, "-"}).toStdString();
        EXPECT_NEAR(got.Words.at(word).Width(), want.Words.at(word).Width(), 0.3);
        EXPECT_NEAR(got.Words.at(word).Height(), want.Words.at(word).Height(), 0.3);
    }
    EXPECT_NEAR(got.Words.at("Topleft").XMin, Points(margins.Left), 1.5);
    EXPECT_NEAR(got.Words.at("Rightedge").XMax, sheet.width() - Points(margins.Right), 1.5);
}

INSTANTIATE_TEST_SUITE_P(SetUps, PrintJobCases,
                         ::testing::Values(TJobCase{"CupsLetter", QPageSize::A4, poPortrait},
                                           TJobCase{"CupsLetter", QPageSize::Letter, poLandscape},
                                           TJobCase{"CupsPdf", QPageSize::Letter, poPortrait},
                                           TJobCase{"Sideways", QPageSize::A4, poLandscape},
                                           TJobCase{"Uneven", QPageSize::A4, poLandscape},
                                           TJobCase{"Uneven", QPageSize::Letter, poPortrait},
                                           TJobCase{"PDF file", QPageSize::A4, poLandscape},
                                           TJobCase{"PDF file", QPageSize::Legal, poPortrait}));

TEST_F(PrintJobTest, CopiesAndChosenPagesGoToTheJob)
{
    auto doc = std::make_shared<TOVPrintout>(Printer().Setup());
    doc->BeginDoc();
    for (int n = 1; n <= 3; ++n) {
        doc->BeginPage();
        doc->GetCanvas().TextOut(0, 0, QString("Sheet%1").arg(n));
    }
    doc->EndDoc();
    SetPrintDialog([](const TPrinterSetup &, TPrintRequest &request, QWidget *) {
        request.Copies = 2;
        request.Collate = false;
        request.FromPage = 2;
        request.ToPage = 3;
        return true;
    });
    QString error;
    ASSERT_EQ(doc->Print(nullptr, &error), prPrinted) << error.toStdString();
    SetPrintDialog(nullptr);
    ASSERT_EQ(System.Jobs.size(), 1u);
    EXPECT_EQ(System.Jobs[0].Job.Copies, 2);
    EXPECT_FALSE(System.Jobs[0].Job.Collate);
    // The pages go once; the printer makes the copies.
    const TPdfReadBack pdf = ReadPdf(System.Jobs[0].Document);
    EXPECT_EQ(pdf.Pages, 2);
    EXPECT_EQ(pdf.Words.count("Sheet1"), 0u);
    EXPECT_EQ(pdf.Words.count("Sheet3"), 1u);
    EXPECT_EQ(doc->Copies, 2);
}

TEST_F(PrintJobTest, ARefusedJobIsAFailureNamingThePrinterAndTheReason)
{
    System.QueueList[0].Refusal = QStringLiteral("Destination \"CupsLetter\" is not accepting jobs.");
    auto doc = ProbeDocument(Printer().Setup());
    TOfferedDialog dialog;
    QString error;
    EXPECT_EQ(doc->Print(nullptr, &error), prFailed);
    EXPECT_TRUE(error.contains("\"CupsLetter\"")) << error.toStdString();
    EXPECT_TRUE(error.contains("is not accepting jobs")) << error.toStdString();
    EXPECT_TRUE(System.Jobs.empty());
    // The document is as it was.
    EXPECT_EQ(doc->PageCount(), 1);
}

TEST_F(PrintJobTest, ThePrintDialogNamesItsPrinterAndOffersTheFile)
{
    SetUpPrinter("PDF file", QPageSize::A4, poPortrait);
    TPrintRequest offered;
    offered.MaxPage = 4;
    offered.Copies = 1;
    offered.OutputFile = Folder.filePath("Kitchen.pdf");
    TPrintForm form(Printer().Setup(), offered);
    EXPECT_EQ(form.PrinterLabel->text(), "PDF file");
    ASSERT_NE(form.FileEdit, nullptr);
    EXPECT_EQ(form.FileEdit->text(), offered.OutputFile);
    EXPECT_TRUE(form.AllPages->isChecked());
    EXPECT_EQ(form.ToBox->maximum(), 4);

    // Confirmed as offered: every page into the offered file.
    TPrintRequest asOffered = form.Request();
    EXPECT_EQ(asOffered.OutputFile, offered.OutputFile);
    EXPECT_EQ(asOffered.FromPage, 0);
    EXPECT_EQ(asOffered.Copies, 1);

    form.FromBox->setValue(2);
    form.CopiesBox->setValue(3);
    form.CollateBox->setChecked(false);
    const TPrintRequest chosen = form.Request();
    EXPECT_EQ(chosen.FromPage, 2);
    EXPECT_EQ(chosen.ToPage, 4);
    EXPECT_EQ(chosen.Copies, 3);
    EXPECT_FALSE(chosen.Collate);

    // A system printer asks for no file.
    SetUpPrinter("CupsPdf", QPageSize::A4, poPortrait);
    TPrintForm device(Printer().Setup(), offered);
    EXPECT_EQ(device.PrinterLabel->text(), "CupsPdf");
    EXPECT_EQ(device.FileEdit, nullptr);
}

TEST_F(PrintJobTest, APdfFileConfirmedAsOfferedIsWritten)
{
    SetUpPrinter("PDF file", QPageSize::A4, poPortrait);
    auto doc = ProbeDocument(Printer().Setup());
    const QString file = Folder.filePath("offered.pdf");
    SetPrintDialog([](const TPrinterSetup &printer, TPrintRequest &request, QWidget *) {
        TPrintForm form(printer, request);
        request = form.Request();
        return true;
    });
    QString error;
    EXPECT_EQ(doc->Print(nullptr, &error, file), prPrinted) << error.toStdString();
    SetPrintDialog(nullptr);
    EXPECT_EQ(ReadPdf(file).Pages, 1);
}

TEST(PrintServer, OneThatDoesNotAnswerCountsAsNoPrintersWithinSeconds)
{
    THungPrintServer server;
    ASSERT_TRUE(server.Listening);
    SetPrintSystem(nullptr); // CUPS itself
    SetPrinter(nullptr);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<TPrinter> printer = TPrinter::FromSystem();
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(printer->Printers(), QStringList{TPrinter::PdfPrinterName});
    EXPECT_TRUE(printer->Setup().PdfFile);
    // The time limit, not a hang (a hang would never come back).
    EXPECT_LT(elapsed, 4 * PrintServiceTimeoutMs);
}

} // namespace
