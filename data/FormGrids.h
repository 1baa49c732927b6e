#pragma once
// What the grids of the stock picker and the materials editor share with
// each other: one-row wheel scrolling, the highlighted current row and the
// screen font of the settings.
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
// The screen grid font of the settings.
QFont ScreenFont();

} // namespace FormGrids
