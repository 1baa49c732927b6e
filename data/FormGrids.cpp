#include "FormGrids.h"

#include "CellGrid.h"
#include "setari.h"

#include <QApplication>

void FormGrids::ScrollOneRow(TCellGrid *grid, bool up, bool &handled)
{
    handled = true;
    const int top = grid->TopRow();
    if (up) {
        if (top > 1)
            grid->SetTopRow(top - 1);
    } else if (top < grid->RowCount() - grid->VisibleRowCount()) {
        grid->SetTopRow(top + 1);
    }
}

void FormGrids::HighlightRow(TCellGrid *grid, int row, bool fixedFirst)
{
    const int left = grid->Row();
    if (left >= 1 && left < grid->RowCount())
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->SetCellColor(col, left, col == 0 && fixedFirst ? grid->FixedColor() : QColor());
    if (row < 1 || row >= grid->RowCount())
        return;
    for (int col = 0; col < grid->ColCount(); ++col)
        grid->SetCellColor(col, row, SelectedRowColour());
}

QFont FormGrids::ScreenFont()
{
    QFont font = QApplication::font();
    if (SettingsForm && !SettingsForm->ScreenFontName.isEmpty()) {
        font.setFamily(SettingsForm->ScreenFontName);
        if (SettingsForm->ScreenFontSize > 0)
            font.setPointSize(SettingsForm->ScreenFontSize);
    }
    return font;
}
