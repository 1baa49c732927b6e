#include "Printer.h"

#include <gtest/gtest.h>

namespace {

TEST(Printer, TestPrinterIsFixed)
{
    auto printer = TPrinter::TestPrinter();
    EXPECT_EQ(printer->Printers(), QStringList({"Test printer", "PDF file"}));
    const TPrinterSetup &s = printer->Setup();
    EXPECT_EQ(s.Name, "Test printer");
    EXPECT_EQ(s.PageSize.id(), QPageSize::A4);
    EXPECT_EQ(s.DpiX, 600);
    EXPECT_EQ(s.DpiY, 600);
    EXPECT_EQ(s.PaperMargins, (TMargins{400, 500, 400, 700}));
    EXPECT_EQ(s.PaperPixels(), QSize(4961, 7016));
}

TEST(Printer, PdfPrinterIsAlwaysThereAndTheDefaultWithoutSystemPrinters)
{
    auto printer = TPrinter::FromSystem();
    const QStringList names = printer->Printers();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), TPrinter::PdfPrinterName);
    if (names.size() == 1) {
        EXPECT_EQ(printer->PrinterName(), TPrinter::PdfPrinterName);
        EXPECT_TRUE(printer->Setup().PdfFile);
    }
}

TEST(Printer, ChoosingAPrinterKeepsOrientationAndCopies)
{
    auto printer = TPrinter::TestPrinter();
    printer->SetOrientation(poLandscape);
    printer->SetCopies(3);
    printer->SetPrinterIndex(1);
    EXPECT_EQ(printer->PrinterName(), "PDF file");
    EXPECT_EQ(printer->Setup().PaperMargins, TMargins{});
    EXPECT_EQ(printer->Orientation(), poLandscape);
    EXPECT_EQ(printer->Copies(), 3);
    printer->SetPrinterIndex(7);
    EXPECT_EQ(printer->PrinterIndex(), 1);
}

TEST(Printer, LandscapeSwapsTheSheetButNotTheResolutions)
{
    TPrinterSetup s;
    s.DpiX = 600;
    s.DpiY = 300;
    s.Orientation = poLandscape;
    EXPECT_EQ(s.PaperPixels(), QSize(7016, 2480));
}

// The upright sheet cannot be printed 1, 2, 3 and 4 mm from its left, top,
// right and bottom edges. Read in landscape (the sheet turned a quarter turn
// clockwise, as the job's orientation asks), the paper's left edge is the
// page's top, its top edge the page's right, its right edge the page's
// bottom and its bottom edge the page's left.
TEST(Printer, LandscapeTurnsTheMinimumMarginsWithTheSheet)
{
    const TMargins upright{100, 200, 300, 400};
    EXPECT_EQ(MarginsAsLaidOut(upright, poPortrait), upright);
    const TMargins turned = MarginsAsLaidOut(upright, poLandscape);
    EXPECT_EQ(turned.Left, 400);
    EXPECT_EQ(turned.Top, 100);
    EXPECT_EQ(turned.Right, 200);
    EXPECT_EQ(turned.Bottom, 300);

    // The set-up gives its documents the margins as laid out.
    TPrinterSetup s;
    s.PaperMargins = upright;
    EXPECT_EQ(s.MinMargins(), upright);
    s.Orientation = poLandscape;
    EXPECT_EQ(s.MinMargins(), (TMargins{400, 100, 200, 300}));
}

TEST(Printer, SetupDialogGoesThroughTheSeam)
{
    auto printer = TPrinter::TestPrinter();
    bool answer = false;
    SetPrinterSetupDialog([&](TPrinter &p, QWidget *) {
        if (answer)
            p.SetOrientation(poLandscape);
        return answer;
    });
    EXPECT_FALSE(printer->ExecuteSetupDialog());
    EXPECT_EQ(printer->Orientation(), poPortrait);
    answer = true;
    EXPECT_TRUE(printer->ExecuteSetupDialog());
    EXPECT_EQ(printer->Orientation(), poLandscape);
    SetPrinterSetupDialog(nullptr);
}

TEST(Printer, GlobalPrinterCanBeReplaced)
{
    SetPrinter(TPrinter::TestPrinter());
    EXPECT_EQ(Printer().PrinterName(), "Test printer");
    SetPrinter(nullptr);
    EXPECT_TRUE(Printer().Printers().contains(TPrinter::PdfPrinterName));
    SetPrinter(TPrinter::TestPrinter());
}

} // namespace
