#pragma once
// Cell helpers of the plan and totals grids. Every cell keeps its truth in
// its custom data (a number, a length in hundredths of a millimetre, a
// text) and shows a text derived from it; the header cell of each column
// keeps the column's kind.

#include "ColumnKind.h"
#include <QFont>
#include <QString>

#include <cstdint>
#include <initializer_list>

class TCellGrid;
class TCutSubPanel;
struct TCell;

namespace PlanCells {

// Column 0 of these grids: the row or part number.
inline constexpr int kNumber = 0;

// The first column from 1 on whose header holds the kind; -1 when none
// does (writes to -1 are ignored by the grid).
int KindColumn(const TCellGrid &grid, int kind);

void SetNumber(TCellGrid &grid, int col, int row, int64_t value);
// Adds to a number cell, value and custom data alike.
void AddToNumber(TCellGrid &grid, int col, int row, int64_t amount);
// Custom data the length, shown in the display units.
void SetLength(TCellGrid &grid, int col, int row, int32_t length);
void SetText(TCellGrid &grid, int col, int row, const QString &text);
// The cell's number: its custom data when it has some, else its shown text.
int64_t Number(const TCellGrid &grid, int col, int row);

// Compares two cells of one column: numbers in the custom data when the
// column's kind is one of numericKinds and both cells have custom data,
// otherwise the grid's own comparison.
int Compare(const TCellGrid &grid, int col, const TCell &a, const TCell &b, std::initializer_list<int> numericKinds);

// A free rectangle that the plan's grids and labels count as an offcut:
// not excluded, and at least the minimum offcut size of the settings in
// force (not the layout's own, which the drawing uses), and not empty.
bool IsUsableOffcut(const TCutSubPanel &rect);

// The interface text for an offcut.
QString OffcutWord();

// The screen font of the settings on the given font.
QFont ScreenFont(const QFont &base);

} // namespace PlanCells
