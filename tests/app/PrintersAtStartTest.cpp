// The system's printers and the start of the program: the start never asks
// for them, even with a plan whose labels it lays out; the labels tab asks
// the first time it is shown; and a print server that never answers neither
// holds the window back nor stops the labels tab, where "PDF file" is left.
#include "FakePrintSystem.h"
#include "FormsFixture.h"

#include "Cutpanel.h"
#include "PrintPreviewUnit.h"

#include <QElapsedTimer>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

constexpr int Mm = 100;

class PrintersAtStartTest : public TFormsFixture
{
protected:
    TFakePrintSystemScope Scope; // after the sandbox: no printer known yet
    TFakePrintSystem &System = *Scope.System;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        TPrinterDefaults sideways;
        sideways.Orientation = poLandscape;
        System.QueueList = {{"Sideways", true, sideways, {}}};
    }

    static void ShowLabelsTab()
    {
        Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
        QApplication::processEvents();
    }
};

TEST_F(PrintersAtStartTest, TheStartAsksForNoPrinterAndTheLabelsTabAsksOnce)
{
    // A first start, then one whose job has a plan with labels.
    StartForms();
    auto layout = std::make_unique<TCutPanel>(0, 0, 2800 * Mm, 2070 * Mm, 400, 0, 0, "MDF", "");
    layout->FreeRects.clear();
    layout->Parts.push_back(std::make_unique<TCutPart>(0, 0, 300 * Mm, 200 * Mm, 1, 0, 0, "MDF", "door", ""));
    Form1->Layouts.push_back(std::move(layout));
    ASSERT_TRUE(Form1->SavePlanFile(Form1->JobFolder() + "/plan.pln"));
    DestroyForms();
    SetPrinter(nullptr);

    StartForms();
    ASSERT_FALSE(Form1->Layouts.empty());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(PrinterKnown());
    EXPECT_EQ(System.QueueRequests, 0);

    ShowLabelsTab();
    EXPECT_EQ(System.QueueRequests, 1);
    ASSERT_TRUE(PrintPreviewForm->Printout);
    EXPECT_EQ(PrintPreviewForm->Printout->PrinterSetup().Name, "Sideways");
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();

    // The reports take the printer's own orientation.
    PrintPreviewForm->CreatePrintout();
    EXPECT_EQ(PrintPreviewForm->Orientation, poLandscape);
    EXPECT_EQ(System.QueueRequests, 1);
}

TEST_F(PrintersAtStartTest, APrintServerThatNeverAnswersHoldsNothingUp)
{
    THungPrintServer server;
    ASSERT_TRUE(server.Listening);
    SetPrintSystem(nullptr); // CUPS itself, pointed at the hung server
    SetPrinter(nullptr);

    QElapsedTimer clock;
    clock.start();
    StartForms();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(PrinterKnown());
    // Well below the half minute the window once took to never appear.
    EXPECT_LT(clock.elapsed(), 30000);

    // The labels tab asks, gets no answer within the time limit, and goes
    // on with "PDF file".
    clock.restart();
    ShowLabelsTab();
    EXPECT_LT(clock.elapsed(), 4 * PrintServiceTimeoutMs + 10000);
    EXPECT_EQ(Printer().Printers(), QStringList{TPrinter::PdfPrinterName});
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
}

} // namespace
