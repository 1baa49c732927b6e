#pragma once
// Pasting into a grid that shows a table, one record a row (the panel, part
// and stock lists). The whole block is checked before any cell is stored, so
// a block with one bad cell changes nothing and the message names that cell.
// Cells of existing rows go through the grid's write-back, as if typed; rows
// the paste adds stay in the grid until the paste ends and are then appended
// to the table in one go, numbered after the largest row number, and the grid
// is refilled once.

#include "GridClipboard.h"
#include "GridEditing.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TCellGrid;
class TDbaseTable;

struct TTablePaste
{
    TCellGrid *Grid = nullptr;
    std::function<TDbaseTable *()> Table;
    // Column kind to field name.
    const QStringList *FieldNames = nullptr;
    // The grid's write-back of a committed cell.
    std::function<void(int col, int row, const QString &value)> WriteBack;
    // Rebuilds the grid from the table, keeping the current row.
    std::function<void()> Refill;
    // Runs before the paste lays out its rows (the stock grid turns its
    // filter off, so that every record has its row).
    std::function<void()> Prepare;
    // Runs last, in place of Refill (the stock grid's filter comes back).
    std::function<void()> Finish;
    // Runs once at the end of a paste that wrote cells of existing rows and
    // added none, for what WriteBack leaves undone per cell (the part
    // list's counter, the panel list's materials), so that a paste costs
    // in proportion to its cells.
    std::function<void()> Upkeep;
    // The quantities the column takes, as typed.
    TQuantityKeys Quantities = TQuantityKeys::Digits;
    // The part list: the job's record must hold the totals after the paste.
    bool JobTotals = false;
    // Kind 5 is the part list's turn check box.
    bool TurnColumn = false;
    // Kinds whose cells a paste never writes (the stock date).
    std::vector<int> UnwrittenKinds;
    // Texts as list files can keep them ('#' and line breaks become blanks).
    bool ListTexts = true;

    // Hooks the grid's paste events to this piece.
    void Connect();

    // The whole block, before anything is stored.
    void CheckPaste(int col, int row, const TClipContent &content, bool &refuse);
    void Paste(int col, int row, const TCell &cell, bool &refuse);
    void PastePlainText(int col, int row, const QString &text, bool &refuse);
    void EndPaste();

    // Whether the table behind the grid is open.
    bool Open() const;

    // What a pasted value becomes in its field: nullopt with the reason
    // when it cannot be stored. `cell` is set for the cell form.
    struct TValue
    {
        QVariant Stored; // a length or quantity as a number, a text, "Y"/"N"
        bool Checked = false;
    };
    std::optional<TValue> Convert(int kind, const QString &text, const TCell *cell, QString &reason) const;

    // A text ticks a turn box when it is one of these, exactly.
    static bool TurnText(const QString &text);

private:
    // The table behind the grid when it is open, else none.
    TDbaseTable *OpenTable() const;
    bool Skipped(int col) const;
    bool Existing(int row) const { return row <= m_records; }
    int m_records = 0; // the table's records when the paste began
    bool m_wroteExisting = false; // cells of existing rows were written
};

// Pasting into a grid with no table behind it (the stock-adjustment grids):
// every cell but column 0 goes through the write-back, in any row; at the
// end the rows are numbered again and empty quantities and lengths become 0.
struct TGridOnlyPaste
{
    TCellGrid *Grid = nullptr;
    std::function<void(int col, int row, const QString &value)> WriteBack;

    void Connect();
    // Lengths and quantities of the whole block, before anything is stored.
    void CheckPaste(int col, int row, const TClipContent &content, bool &refuse);
    void EndPaste();
};

// The message of a refused block: the grid row, the column's header and why.
QString RefusedPasteText(const TCellGrid *grid, int col, int row, const QString &reason);
