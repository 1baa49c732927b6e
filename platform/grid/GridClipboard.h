#pragma once
// Copy and paste of grid cells, without any widget. A copied block travels
// in two forms: the grid's own cell form (value, custom data, literal flag and
// check box of every cell, with the name and column kinds of the grid it came
// from) and plain text, cells separated by tabs and rows by line ends, quoted
// where a cell holds a tab or a line break (DelimitedText). A paste lays a
// block onto a cell table from one cell on: a check of the whole block first,
// then cell by cell, asking a handler per cell whether the cell is refused.

#include "CellTable.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QMimeData;

// A rectangular block of cells, row by row.
struct TCellBlock
{
    int Cols = 0;
    int Rows = 0;
    std::vector<TCell> Cells;
    // Cell form only: the object name of the grid copied from and the column
    // kind (its header cell's custom data) of each copied column.
    QString Source;
    std::vector<int> Kinds;

    const TCell &At(int col, int row) const { return Cells[size_t(row) * Cols + col]; }
};

// What a clipboard holds for a grid: cells, or text cells, or a picture only.
struct TClipContent
{
    enum Kind { Empty, Cells, Text, Picture };
    Kind Form = Empty;
    TCellBlock Block; // for Cells and Text (text cells have only a value)
    // With Form == Cells: the same block as text, for a target that cannot
    // take the cell form.
    TCellBlock TextBlock;
};

struct TPasteHandlers
{
    // Runs once before anything is stored, with the content in the form the
    // paste uses (`content.Block` clipped at the table's last column by the
    // paste, not here); refusing stores nothing and ends the paste.
    std::function<void(int col, int row, const TClipContent &content, bool &refuse)> CheckPaste;
    std::function<void(int col, int row, const TCell &cell, bool &refuse)> Paste;
    std::function<void(int col, int row, const QString &text, bool &refuse)> PastePlainText;
    std::function<void(int col, int row, bool &refuse)> PasteGraphics;
    std::function<void()> EndPaste;
};

namespace GridClipboard {

// The media type of the grid's own cell form.
QString CellMimeType();

QByteArray EncodeCells(const TCellBlock &block);
std::optional<TCellBlock> DecodeCells(const QByteArray &data);
// Tab-separated, quoted where a value needs it; a check-box cell without a
// value is "Y" or "N" by its box; every row ends with a line feed.
QString EncodeText(const TCellBlock &block);
// Read as DelimitedText with tabs; trailing rows without any text are
// dropped; short rows are filled with empty cells.
TCellBlock DecodeText(const QString &text);

// The form a paste at column `col` of a grid named `target` uses: the cell
// form only when the cells came from a grid of that name and every pasted
// column lands on a column of the same kind (row 0's custom data of
// `table`); otherwise the text form.
TClipContent FitForm(const TClipContent &content, const TCellTable &table, int col, const QString &target);

// Both forms of a block, for the clipboard.
QMimeData *MakeMimeData(const TCellBlock &block);
// The richest form that `mime` holds: cells, then text, then a picture.
TClipContent ReadMimeData(const QMimeData *mime);

// Lays `content` onto `table` with its first cell at (col, row). With
// `addRows` the table grows by the rows the block needs; columns never grow.
// CheckPaste runs first; when it refuses, nothing changes and nothing more
// runs. Per cell the handler runs first and may refuse the cell; a cell not refused
// is stored (cell form: the whole cell but its looks; text: as typed, see
// TCellTable::SetTyped). EndPaste runs once at the end. A handler that throws
// ends the paste: the rows the paste added are removed again, EndPaste still
// runs and the exception goes on to the caller. Returns the cells stored.
// `setRowCount`, when given, changes the row count in place of the table's
// own SetRowCount (a widget that must hear of new rows).
int Paste(TCellTable &table, int col, int row, const TClipContent &content, bool addRows,
          const TPasteHandlers &handlers, const std::function<void(int)> &setRowCount = {});

} // namespace GridClipboard
