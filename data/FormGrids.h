#pragma once
// What the grids of the stock picker and the materials editor share with
// each other (and the main window its row moves): one-row wheel scrolling, the highlighted current row, the
// moves of the current row, the rows a delete takes and the screen font of the settings.
#include <QColor>
#include <QFont>

#include <set>

class TCellGrid;
class TDbaseTable;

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
// The rows under the selection, after the editor is closed (its text kept);
// none when nothing is selected or the selection takes in the heading row.
std::set<int> SelectedRows(TCellGrid *grid);
// Deletes the records of those numbers, passing over 0 (a row with no
// record behind it) and a record already gone, and packs the table.
void DeleteRecords(TDbaseTable &table, const std::set<int> &recNos);
// The screen grid font of the settings.
QFont ScreenFont();

} // namespace FormGrids
