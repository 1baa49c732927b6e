/*
 * Builds a print preview form on test data and gives tests helpers to build cutting layouts and
 * read the drawn pages. SetUp connects every host callback to a fixture field through lambdas that
 * capture this. A test can therefore change Tab, Layouts, Grids or the job texts after SetUp, and
 * the form reads the new values the next time it builds. Doc and the page helpers dereference
 * Form->Printout, so a document must exist first, made by OpenPage or by the form's own rebuild.
 * Layout helpers take millimetres and scale them by kMm, and Pdf writes the current document out
 * and returns its extracted text.
 */
#pragma once
// A print preview window on fixture data: layouts built in code, grids
// filled by hand, the test printer, the fixed clock and scripted dialogs.
#include "../OutputTestSupport.h"
#include "CellTable.h"
#include "ColumnKind.h"
#include "Cutpanel.h"
#include "PrintPreviewUnit.h"

#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace printout_test {

// Length units per millimetre: sizes below are millimetres times 100, so 2800 mm becomes 280000.
constexpr int kMm = 100;

class PrintoutTest : public ::testing::Test
{
protected:
    TOutputEnvironment Env;
    // Read through the host's ActiveTab; a negative value also makes MaterialsEditorVisible report
    // true.
    int Tab = tabCuttingPlan;
    TLayoutList Layouts;
    QString JobName = QStringLiteral("Kitchen");
    QString JobDescription;
    // Looked up by the host's Grid callback; a report kind absent from the map yields nullptr,
    // which the form must treat as no grid.
    std::map<TReportGrid, TCellTable> Grids;
    int JobRow = 1;
    QString StockUpdated = QStringLiteral("Last update: 12.05.2024");
    std::unique_ptr<TPrintPreviewForm> Form;

    void SetUp() override
    {
        TPrintPreviewHost host;
        host.ActiveTab = [this] { return Tab; };
        host.MaterialsEditorVisible = [this] { return Tab < 0; };
        host.Busy = [] { return false; };
        host.HelpContext = [] { return 1001; };
        host.ShowHelpTopic = [](int) {};
        host.ShowSettingsDialog = [](int) {};
        host.Layouts = [this] { return &Layouts; };
        host.JobName = [this] { return JobName; };
        host.JobDescription = [this] { return JobDescription; };
        host.CurrentJobRow = [this] { return JobRow; };
        // Hands out a pointer into the map, which stays valid until that entry is erased or the
        // map is cleared.
        host.Grid = [this](TReportGrid g) -> const TCellTable * {
            auto it = Grids.find(g);
            return it == Grids.end() ? nullptr : &it->second;
        };
        host.StockUpdatedText = [this] { return StockUpdated; };
        // Built only after every callback is set, with no parent widget.
        Form = std::make_unique<TPrintPreviewForm>(nullptr, host);
    }

    // Valid only once the form has a printout, from OpenPage or from a rebuild of the form.
    TOVPrintout &Doc() { return *Form->Printout; }
    // A new report document with its first page open.
    TOVPrintout &OpenPage()
    {
        // CreatePrintout gives a new document, so BeginDoc and then BeginPage must follow in this
        // order before anything is drawn.
        Form->CreatePrintout();
        Doc().BeginDoc();
        Doc().BeginPage();
        return Doc();
    }
    int W() { return Doc().PageWidth(); }
    int H() { return Doc().PageHeight(); }

    // A panel of the given usable size in millimetres, trims 10 mm, kerf 4.
    TCutPanel &AddLayout(int lengthMm, int widthMm, int count = 1, const std::string &material = "MDF")
    {
        // The board's full size adds both 10 mm trims to each side: AddLayout(2800, 2070) makes a
        // 2820 by 2090 mm board with a 4 mm kerf.
        auto panel = std::make_unique<TCutPanel>(0, 0, (lengthMm + 20) * kMm, (widthMm + 20) * kMm, 4 * kMm,
                                                 10 * kMm, 10 * kMm, material, "");
        // Starts the free list empty so that only the rectangles added through AddFree appear.
        panel->FreeRects.clear();
        panel->Count = count;
        panel->MinOffcutLength = 200 * kMm;
        panel->MinOffcutWidth = 100 * kMm;
        Layouts.push_back(std::move(panel));
        // The reference stays valid while the panel remains in Layouts, since the list owns it
        // through a unique_ptr.
        return *Layouts.back();
    }

    static TCutPart &AddPart(TCutPanel &panel, int xMm, int yMm, int lengthMm, int widthMm, int number,
                             std::string comment = "", std::string code = "")
    {
        // Position and size are scaled to length units, and the part takes the panel's material.
        panel.Parts.push_back(std::make_unique<TCutPart>(xMm * kMm, yMm * kMm, lengthMm * kMm, widthMm * kMm, number,
                                                         0, 0, panel.Material, std::move(comment), std::move(code)));
        return *panel.Parts.back();
    }

    static TCutSubPanel &AddFree(TCutPanel &panel, int xMm, int yMm, int lengthMm, int widthMm, int offcut = 0)
    {
        panel.FreeRects.push_back(
            std::make_unique<TCutSubPanel>(xMm * kMm, yMm * kMm, lengthMm * kMm, widthMm * kMm, panel.Kerf));
        panel.FreeRects.back()->OffcutNumber = offcut;
        return *panel.FreeRects.back();
    }

    // Text ops of a page whose text starts with `prefix`.
    std::vector<const TDrawOp *> Starting(int page, const QString &prefix)
    {
        std::vector<const TDrawOp *> found;
        for (const TDrawOp *op : Doc().Page(page).Texts())
            if (op->Str.startsWith(prefix))
                found.push_back(op);
        return found;
    }

    bool PageHas(int page, const QString &text) { return FindText(Doc(), page, text) != nullptr; }

    // The document as a PDF, kept with a picture of its first page (and of
    // `secondPage`, when given) in the picture folder; its text.
    QString Pdf(const QString &name, int secondPage = 0)
    {
        // Falls back to the environment's home folder when no picture folder is set.
        const QString dir = PictureDir().isEmpty() ? Env.Home() : PictureDir();
        const QString file = dir + "/" + name + ".pdf";
        QString error;
        EXPECT_TRUE(Doc().ExportPdf(file, &error)) << error.toStdString();
        const QString info = RunTool("pdfinfo", {file});
        // pdfinfo must report the same page count as the document, and an A4 page.
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+" + QString::number(Doc().PageCount()) + "\\b")))
            << info.toStdString();
        EXPECT_TRUE(info.contains("A4")) << info.toStdString();
        // Renders only page 1, at 50 dpi, as a PNG named after the PDF.
        RunTool("pdftoppm", {"-r", "50", "-png", "-f", "1", "-l", "1", file, dir + "/" + name});
        if (secondPage > 0)
            RunTool("pdftoppm", {"-r", "50", "-png", "-f", QString::number(secondPage), "-l",
                                 QString::number(secondPage), file, dir + "/" + name + "-summary"});
        // simplified() folds line breaks and runs of blanks into single spaces, so callers match
        // words separated by one space.
        return RunTool("pdftotext", {"-layout", file, "-"}).simplified();
    }
};

} // namespace printout_test
