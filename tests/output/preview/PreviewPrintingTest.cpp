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
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds the defaults one fake queue reports: a page size, fixed minimum margins and an optional
// orientation. nullopt means the queue gives no orientation of its own, and the tests then see
// portrait.
TPrinterDefaults QueueDefaults(QPageSize::PageSizeId paper, std::optional<TPrinterOrientation> orientation)
{
    TPrinterDefaults d;
    d.PageSize = QPageSize(paper);
    d.MinMargins = {635, 1270, 635, 1270};
    d.Orientation = orientation;
    return d;
}

class PreviewPrintingTest : public ::testing::Test
{
protected:
    TOutputEnvironment Env;
    TFakePrintSystemScope Scope; // after Env: the printer comes from the fake queues
    // Bound to the fake system Scope owns; members are built in declaration order, so Scope
    // already exists when this reference is bound.
    TFakePrintSystem &System = *Scope.System;
    QString JobFolder;
    std::unique_ptr<TPrintPreviewForm> Form;

    void SetUp() override
    {
        // CupsLetter is the default queue, with Letter paper and no orientation. Sideways is not
        // the default, with A4 paper and landscape. The second field is the default flag, which
        // tests switch through Default.
        System.QueueList = {{"CupsLetter", true, QueueDefaults(QPageSize::Letter, std::nullopt), {}},
                            {"Sideways", false, QueueDefaults(QPageSize::A4, poLandscape), {}}};
        JobFolder = Env.Home() + "7";
        // Created in advance so the print dialog test has a folder to write its PDF into.
        QDir().mkpath(JobFolder);
    }
    // Removes any scripted print dialog so it cannot answer for a later test.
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
        // Captures this, so the host reads JobFolder each time it is called rather than once at
        // construction.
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
        // Each BeginPage opens a page, so the document has two pages, text only on the first.
        // NumberPages comes before EndDoc, and attaching and updating the status then show the
        // finished document.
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
        // Replaces the set-up dialog with the real set-up form on the same printer. It picks the
        // printer and paper by their visible text and index 1 for landscape, then Apply writes the
        // choice into the printer and returning true accepts it.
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
    // Building the form asks the print system for nothing; the first report makes exactly one
    // queue request.
    MakeForm();
    EXPECT_FALSE(PrinterKnown());
    EXPECT_EQ(System.QueueRequests, 0);
    // The first document needs the printer: the reports take its orientation.
    ShowReport();
    EXPECT_EQ(System.QueueRequests, 1);
    EXPECT_EQ(Form->Printout->PrinterSetup().Name, "CupsLetter");
    // CupsLetter reports no orientation, so the reports are laid out portrait.
    EXPECT_EQ(Form->Orientation, poPortrait);
}

TEST_F(PreviewPrintingTest, APrintersOwnLandscapeLaysTheReportsOut)
{
    System.QueueList[0].Default = false;
    // With Sideways as the default queue, its landscape default carries through to the printout,
    // whose page is wider than tall.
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
    // ChooseInSetUp must run before this click, because SpeedButton1 opens the set-up dialog it
    // installs.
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

    // The PDF page is compared in points; for landscape the sheet is transposed, so Letter becomes
    // 792 x 612.
    QSizeF sheet = QPageSize(c.Paper).size(QPageSize::Point);
    if (c.Orientation == poLandscape)
        sheet.transpose();
    const TPdfReadBack pdf = ReadPdf(System.Jobs[0].Document);
    EXPECT_EQ(pdf.Pages, 2);
    EXPECT_NEAR(pdf.PageWidth, sheet.width(), 0.5);
    EXPECT_NEAR(pdf.PageHeight, sheet.height(), 0.5);
    // "Content" appears once because only the first of the two pages has text.
    EXPECT_EQ(pdf.Words.count("Content"), 1u);
    EXPECT_TRUE(Env.Dialogs.Messages().isEmpty());
}

// The first and third cases choose paper or orientation against the queue's own default, so these
// settings come from the set-up, not from the queue.
INSTANTIATE_TEST_SUITE_P(SetUps, PreviewSetUpCases,
                         ::testing::Values(TSetUpCase{"CupsLetter", QPageSize::A4, poPortrait},
                                           TSetUpCase{"CupsLetter", QPageSize::Letter, poLandscape},
                                           TSetUpCase{"Sideways", QPageSize::A4, poPortrait}));

TEST_F(PreviewPrintingTest, ThePrintDialogOpensOnTheSetUpsPrinterWithAFileInTheJobsFolder)
{
    MakeForm();
    ChooseInSetUp(TPrinter::PdfPrinterName, QPageSize::A4, poPortrait);
    Form->SpeedButton1->click();
    ShowReport();

    TPrinterSetup offeredPrinter;
    TPrintRequest offered;
    // Records what the dialog is offered, then builds the built-in print form and takes its
    // request unchanged, as a user who just confirms would.
    SetPrintDialog([&](const TPrinterSetup &printer, TPrintRequest &request, QWidget *) {
        offeredPrinter = printer;
        offered = request;
        TPrintForm form(printer, request); // the built-in dialog, confirmed as it comes
        request = form.Request();
        return true;
    });
    Form->SpeedButton60->click();
    EXPECT_EQ(offeredPrinter.Name, TPrinter::PdfPrinterName);
    // The output file is the document title plus ".pdf", placed in the job folder.
    const QString expected = QDir(JobFolder).filePath("Kitchen - Lists.pdf");
    EXPECT_EQ(offered.OutputFile, expected);
    EXPECT_TRUE(Env.Dialogs.Messages().isEmpty()) << Env.Dialogs.Messages().join("|").toStdString();
    ASSERT_TRUE(QFile::exists(expected));
    EXPECT_EQ(ReadPdf(expected).Pages, 2);
    // Printing to the PDF printer writes the file directly and hands no job to the print system.
    EXPECT_TRUE(System.Jobs.empty());
}

TEST_F(PreviewPrintingTest, ATitleNamesAFileInTheFolderAndNoOther)
{
    EXPECT_EQ(PdfFileNameOf("Kitchen - Lists"), "Kitchen - Lists.pdf");
    // "/" and "\" and the other reserved characters become "_". Here ".._.._etc_passwd" loses its
    // leading dots and becomes "_.._etc_passwd".
    EXPECT_EQ(PdfFileNameOf("../../etc/passwd"), "_.._etc_passwd.pdf");
    EXPECT_EQ(PdfFileNameOf("a/b\\c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j.pdf");
    // Blanks alone, or dots alone, leave nothing, so a fixed fallback name is used.
    EXPECT_EQ(PdfFileNameOf("  "), "Brivanto.pdf");
    EXPECT_EQ(PdfFileNameOf("..."), "Brivanto.pdf");
}

TEST_F(PreviewPrintingTest, ARefusedJobGivesOneErrorBoxNamingThePrinter)
{
    System.QueueList[0].Refusal = QStringLiteral("Destination \"CupsLetter\" is not accepting jobs.");
    MakeForm();
    ShowReport();
    // Moving to page 2 gives a page status that the failed print must leave as it was.
    Form->NextPage();
    const std::shared_ptr<TOVPrintout> shown = Form->Printout;
    const QString status = Form->StatusBar1->PanelText(0);

    SetPrintDialog([](const TPrinterSetup &, TPrintRequest &, QWidget *) { return true; });
    Form->SpeedButton60->click();
    // The refusal from the queue is reported once, as a single error box that quotes the printer
    // name and the queue's reason.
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
