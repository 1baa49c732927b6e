// The labels tab and the system's printers: its printer set-up shows the
// chosen printer's own orientation in the orientation box, and the label
// sheet goes to the printer on the paper and turned as it is shown.
#include "FakePrintSystem.h"
#include "FormsFixture.h"

#include "Cutpanel.h"
#include "OVPreview.h"
#include "PrintDialogs.h"
#include "PrintPreviewUnit.h"

#include <QComboBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int Mm = 100;

class LabelsPrinterTest : public TFormsFixture
{
protected:
    TFakePrintSystemScope Scope; // after the sandbox: the printers are the fake queues
    TFakePrintSystem &System = *Scope.System;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        TPrinterDefaults letter;
        letter.PageSize = QPageSize(QPageSize::Letter);
        letter.MinMargins = {635, 1270, 635, 1270};
        TPrinterDefaults sideways;
        sideways.Orientation = poLandscape;
        // Reaches 3, 15, 6 and 9 mm from the left, top, right and bottom
        // edges of an upright A4 sheet, and less of Letter.
        TPrinterDefaults uneven;
        uneven.PageSize = QPageSize(QPageSize::A4);
        uneven.MinMargins = {300, 1500, 600, 900};
        uneven.Papers = {{QPageSize(QPageSize::Letter), {400, 1700, 800, 1100}}};
        System.QueueList = {{"CupsLetter", true, letter, {}},
                            {"Sideways", false, sideways, {}},
                            {"Uneven", false, uneven, {}}};
        StartForms({.Size = {1200, 800}});
        auto layout = std::make_unique<TCutPanel>(0, 0, 2800 * Mm, 2070 * Mm, 400, 0, 0, "MDF", "");
        layout->FreeRects.clear();
        layout->Count = 6;
        layout->Parts.push_back(std::make_unique<TCutPart>(0, 0, 300 * Mm, 200 * Mm, 1, 0, 0, "MDF", "door", ""));
        Form1->Layouts.push_back(std::move(layout));
        Form1->UpdateToolbarState();
        Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
        QApplication::processEvents();
        Form1->GenerateLabels();
        PrintPreviewForm->BuildLabelsPrintout(false);
    }
    void TearDown() override
    {
        SetPrinterSetupDialog(nullptr);
        SetPrintDialog(nullptr);
        TFormsFixture::TearDown();
    }

    // The labels tab's printer set-up, where the user picks the printer and
    // sets what `choose` sets, then confirms; the sheet it lays out, which
    // must be a landscape sheet for that printer, shown in the preview.
    std::shared_ptr<TOVPrintout> LandscapeSheetAfterSetUp(const QString &printerName,
                                                          std::function<void(TPrinterSetupForm &)> choose)
    {
        SetPrinterSetupDialog([printerName, choose](TPrinter &printer, QWidget *) {
            TPrinterSetupForm form(printer);
            form.PrinterBox->setCurrentIndex(form.PrinterBox->findText(printerName));
            choose(form);
            form.Apply();
            return true;
        });
        Form1->SpeedButton4Click();
        EXPECT_EQ(Form1->ComboBox5->currentText(), "Landscape");
        const std::shared_ptr<TOVPrintout> sheet = PrintPreviewForm->Printout;
        if (!sheet) {
            ADD_FAILURE() << "no sheet";
            return sheet;
        }
        EXPECT_EQ(sheet->PrinterSetup().Name, printerName);
        EXPECT_EQ(sheet->Orientation(), poLandscape);
        EXPECT_EQ(Form1->OVLabelPreview->OVPrintout(), sheet);
        return sheet;
    }
};

TEST_F(LabelsPrinterTest, TheSetUpShowsThePrintersOwnOrientationAndTheSheetPrintsSo)
{
    ASSERT_TRUE(PrintPreviewForm->Printout);
    EXPECT_EQ(Form1->ComboBox5->currentIndex(), 0);
    EXPECT_EQ(PrintPreviewForm->Printout->PrinterSetup().Name, "CupsLetter");

    // The user picks the printer and leaves what the dialog then shows.
    const std::shared_ptr<TOVPrintout> sheet = LandscapeSheetAfterSetUp("Sideways", [](TPrinterSetupForm &) {});
    ASSERT_TRUE(sheet);

    SetPrintDialog([](const TPrinterSetup &, TPrintRequest &, QWidget *) { return true; });
    QString error;
    ASSERT_EQ(sheet->Print(nullptr, &error), prPrinted) << error.toStdString();
    ASSERT_EQ(System.Jobs.size(), 1u);
    EXPECT_EQ(System.Jobs[0].Job.Printer, "Sideways");
    EXPECT_EQ(System.Jobs[0].Job.PageSize.id(), QPageSize::A4);
    EXPECT_EQ(System.Jobs[0].Job.Orientation, poLandscape);
    const TPdfReadBack pdf = ReadPdf(System.Jobs[0].Document);
    EXPECT_EQ(pdf.Pages, sheet->PageCount());
    EXPECT_GT(pdf.PageWidth, pdf.PageHeight);
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
}

// The sheet's printable area is all the printer reaches on the paper chosen,
// turned with the sheet: on Letter landscape the upright sheet's 4, 17, 8
// and 11 mm (left, top, right, bottom) are 11 mm at the page's left, 4 at
// its top, 17 at its right and 8 at its bottom.
TEST_F(LabelsPrinterTest, ALandscapeSheetReachesWhatThePrinterReachesOnThePaperTurned)
{
    const std::shared_ptr<TOVPrintout> sheet = LandscapeSheetAfterSetUp("Uneven", [](TPrinterSetupForm &form) {
        form.PaperBox->setCurrentIndex(form.PaperBox->findText(QPageSize::name(QPageSize::Letter)));
        form.OrientationBox->setCurrentIndex(1);
    });
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Margins(), (TMargins{1100, 400, 1700, 800}));

    SetPrintDialog([](const TPrinterSetup &, TPrintRequest &, QWidget *) { return true; });
    QString error;
    ASSERT_EQ(sheet->Print(nullptr, &error), prPrinted) << error.toStdString();
    ASSERT_EQ(System.Jobs.size(), 1u);
    EXPECT_EQ(System.Jobs[0].Job.PageSize.id(), QPageSize::Letter);
    EXPECT_EQ(System.Jobs[0].Job.Orientation, poLandscape);
    const TPdfReadBack pdf = ReadPdf(System.Jobs[0].Document);
    EXPECT_NEAR(pdf.PageWidth, 792, 0.5);
    EXPECT_NEAR(pdf.PageHeight, 612, 0.5);
}

} // namespace
