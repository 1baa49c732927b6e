#pragma once
// What the grids of the stock picker and the materials editor share with
// each other (and the main window its row moves): one-row wheel scrolling, the highlighted current row, the
// moves of the current row and the screen font of the settings.
#include <QColor>
#include <QFont>

class TCellGrid;

namespace FormGrids {

// The light blue of a selected row (the grids' selection colour).
inline QColor SelectedRowColour() { return QColor(182, 202, 234); }
// Scrolls by one row and counts the wheel as handled.
void ScrollOneRow(TCellGrid *grid, bool up, bool &handled);
// Gives the row being left the grid's colours back (its first cell the
// fixed colour when `fixedFirst`) and the row being selected the light blue.
void HighlightRow(TCellGrid *grid, int row, bool fixedFirst);
// The current row moved as the First, Previous, Next and Last buttons do:
// row 1; one up while below row 1; one down while above the last; the last.
// Nothing without a grid or without data rows.
enum class TRowMove { First, Previous, Next, Last };
void MoveRow(TCellGrid *grid, TRowMove move);
// The screen grid font of the settings.
QFont ScreenFont();

} // namespace FormGrids
