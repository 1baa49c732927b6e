/*
 * Shared grid behaviour for the forms. Row 0 of every grid is taken as the heading row, so the
 * current row, the scrolled top and any selection are kept at row 1 or below. HighlightRow reads
 * the grid's current row as the row being left, so it must run before that row changes. The screen
 * font follows the settings window's values, with the application font as the base.
 */
#include "FormGrids.h"

#include "CellGrid.h"
#include "Dbf.h"
#include "MadeFont.h"
#include "setari.h"

#include <QApplication>

// The top row stops at 1 going up. Going down it stops once the last row is visible: with 50 rows
// and 10 visible, the top stays at 40 or less.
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

// The old row is recoloured only when it is a data row. An out-of-range new row therefore clears
// the old highlight and sets none.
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

void FormGrids::MoveRow(TCellGrid *grid, TRowMove move)
{
    if (!grid || grid->RowCount() < 2)
        return;
    const int row = grid->Row();
    // Row 0 is the heading, so the data rows are 1 to RowCount() - 1.
    const int last = grid->RowCount() - 1;
    switch (move) {
    case TRowMove::First:
        grid->SetRow(1);
        break;
    case TRowMove::Previous:
        if (row > 1)
            grid->SetRow(row - 1);
        break;
    case TRowMove::Next:
        if (row < last)
            grid->SetRow(row + 1);
        break;
    case TRowMove::Last:
        grid->SetRow(last);
        break;
    }
}

std::set<int> FormGrids::SelectedRows(TCellGrid *grid)
{
    // The editor is hidden first so its text is committed before the selection is read.
    grid->HideEditor(true);
    std::set<int> rows;
    for (const QPoint &cell : grid->SelectedCells())
        rows.insert(cell.y());
    // The set is ordered, so its first element is the smallest row. A selection that reaches the
    // heading drops every row, not only row 0.
    if (!rows.empty() && *rows.begin() < 1)
        rows.clear();
    return rows;
}

void FormGrids::DeleteRecords(TDbaseTable &table, const std::set<int> &recNos)
{
    // Records stay in place, flagged by IsDeleted, until Pack. Packing once, after the loop, keeps
    // each number in recNos naming the record it named.
    for (const int recNo : recNos) {
        table.SetRecNo(recNo);
        if (table.RecNo() == 0 || table.IsDeleted())
            continue;
        table.Delete();
    }
    table.Pack();
}

QFont FormGrids::ScreenFont()
{
    // Without the settings window the name is empty and the size is 0, so the lambda returns the
    // application font unchanged. The size is applied only together with a name.
    thread_local TMadeFont made;
    const QString name = SettingsForm ? SettingsForm->ScreenFontName : QString();
    const int size = SettingsForm ? SettingsForm->ScreenFontSize : 0;
    return made.Get(QApplication::font(), name, size, [](QFont font, const QString &name, int size) {
        if (!name.isEmpty()) {
            font.setFamily(name);
            if (size > 0)
                font.setPointSize(size);
        }
        return font;
    });
}
