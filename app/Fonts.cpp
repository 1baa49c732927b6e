// Screen and printer fonts and the settings commands.

#include "BusyCursor.h"
#include "CellGrid.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "Printer.h"
#include "PrintPreviewUnit.h"
#include "StatusBar.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "setari.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>

namespace {

// Only the name and the size of a chosen font are kept.
void TakeFont(const QFont &font, QString &name, int32_t &size)
{
    name = font.family();
    if (font.pointSize() > 0)
        size = font.pointSize();
}

} // namespace

std::vector<TCellGrid *> TForm1::ScreenFontGrids() const
{
    // The materials editor's grid is found by its name: that window builds
    // it with its own work and may not have it yet.
    TCellGrid *materials = Form3 ? Form3->findChild<TCellGrid *>(QStringLiteral("MaterialsGrid")) : nullptr;
    std::vector<TCellGrid *> grids;
    for (TCellGrid *grid : {JobsGrid, PanelsGrid, PartsGrid, StocGrid, materials, Form4 ? Form4->StocGrid : nullptr,
                            StringGrid1, StringGrid2, StringGrid3, StringGrid4, StringGrid5, StringGrid6,
                            StringGrid7, StringGrid8})
        if (grid)
            grids.push_back(grid);
    return grids;
}

void TForm1::FitScreenFontGrids()
{
    for (TCellGrid *grid : ScreenFontGrids()) {
        if (grid == JobsGrid) {
            // Its rows keep the default height, which follows the font.
            grid->AutoSizeCols();
            grid->AutoSizeRow(0);
            continue;
        }
        grid->AutoSizeColsAndRows();
    }
}

void TForm1::ApplyGridFont()
{
    if (!SettingsForm)
        return;
    const QFont font = GridLook::ScreenFont();
    // The rows follow the font as the columns do, headers included, as
    // when the grids were first filled.
    for (TCellGrid *grid : ScreenFontGrids())
        grid->SetGridFont(font);
    FitScreenFontGrids();
    MaterialsComboBox->setFont(font);
    FillMaterialsCombo();
}

void TForm1::Font1Click() { ChooseFont(false); }

void TForm1::Fontatprinter1Click() { ChooseFont(true); }

void TForm1::ChooseFont(bool printer)
{
    FontDialog1.Initial = printer ? QFont(SettingsForm->PrinterFontName, SettingsForm->PrinterFontSize)
                                  : QFont(SettingsForm->ScreenFontName, SettingsForm->ScreenFontSize);
    FontDialogForPrinter = printer;
    // The caption says which of the two fonts the dialog changes: the
    // command's own words, without the access key and the dots.
    const QAction *command = findChild<QAction *>(printer ? QStringLiteral("Fontatprinter1") : QStringLiteral("Font1"));
    FontDialog1.Title = command ? command->iconText() : QString();
    FontDialog1.OnApply = [this](const QFont &font) { FontDialog1Apply(font); };
    if (const std::optional<QFont> font = Dialogs().FontDialog(FontDialog1)) {
        // OK takes the font as Apply does; for the printer the grids are refreshed too.
        FontDialog1Apply(*font);
        if (printer)
            ApplyGridFont();
    }
}

void TForm1::FontDialog1Apply(const QFont &font)
{
    if (FontDialogForPrinter) {
        TakeFont(font, SettingsForm->PrinterFontName, SettingsForm->PrinterFontSize);
        SettingsForm->SaveSettings(false);
        if (PrintPreviewForm)
            PrintPreviewForm->RebuildPrintout();
        PaintBox1->update();
        SettingsForm->UpdateColorPreview();
    } else {
        TakeFont(font, SettingsForm->ScreenFontName, SettingsForm->ScreenFontSize);
        SettingsForm->SaveSettings(false);
        ApplyGridFont();
    }
}

void TForm1::ShowSettingsDialog(int page)
{
    if (!SettingsForm)
        return;
    if (page >= 0)
        SettingsForm->PageControl1->setCurrentIndex(page);
    SettingsForm->exec();
    // A label sheet is there once a printer has been needed (the labels
    // tab); the dialog is no reason to ask the system for its printers.
    if (PrinterKnown()) {
        if (PrintPreviewForm)
            PrintPreviewForm->BuildLabelsPrintout(false);
        LabelPreviewFirst();
    }
    PaintBox1->update();
    UpdateToolbarState();
}

void TForm1::Setari1Click() { ShowSettingsDialog(-1); }

void TForm1::SpeedButton21Click() { ShowSettingsDialog(1); }

void TForm1::SpeedButton23Click() { ShowSettingsDialog(0); }

void TForm1::SettingsSaved()
{
    MaterialsComboBox->hide();
    FillStockGrid(-1);
    FillJobsGrid(-1);
    // The job of the current row is opened again, in the new units and
    // column order; without a current data row there is nothing to reopen.
    const int row = JobsGrid->Row();
    if (row >= JobsGrid->FixedRows() && row < JobsGrid->RowCount()) {
        const int recNo = JobsGrid->CustomData(0, row).toInt();
        if (recNo > 0) {
            const TBusyCursor busy;
            OpenJob(recNo, true);
        }
    }
    PaintBox1->update();
    ShowPartsCounter();
}

void TForm1::ShowUnitsStatus()
{
    if (!LangForm || !SettingsForm)
        return;
    const QString text = LangForm->Units + QStringLiteral(": ") + SettingsForm->DisplayUnits;
    for (TStatusBar *bar : {StatusBar1, StatusBar3, StatusBar4, StatusBar6})
        bar->SetPanelText(0, text);
}
