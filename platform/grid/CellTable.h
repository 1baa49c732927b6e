#pragma once
// The cells of a grid without any widget: every cell has a display value and
// a separate custom value. The custom value is the truth (a record number, a
// column kind, a length in hundredths of a millimetre); the display value is
// derived from it. The grid widget keeps its cells in one of these, and the
// report code uses bare ones as scratch tables.
//
// Cells are addressed (column, row), row 0 and column 0 being the header
// cells of a grid that has them.

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

struct TCell
{
    QString Value;
    QVariant Custom;
    // Stored from a typed or pasted text that began with an apostrophe: the
    // value is text even when it reads as a number.
    bool Literal = false;
    bool CheckBox = false; // a check box of the cell's own (columns may add one)
    bool Checked = false;
    QColor Color; // background; invalid means the grid's colour

    // A cell "has custom data" unless it holds none or an empty text.
    bool HasCustom() const
    {
        return Custom.isValid() && !(Custom.typeId() == QMetaType::QString && Custom.toString().isEmpty());
    }
};

class TCellTable
{
public:
    TCellTable() = default;
    TCellTable(int colCount, int rowCount);

    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    void SetColCount(int count);
    void SetRowCount(int count);
    // Removes every row and column.
    void Clear();

    // Out-of-range reads give an empty cell; out-of-range writes are ignored.
    const TCell &At(int col, int row) const;
    QString Cell(int col, int row) const { return At(col, row).Value; }
    QVariant CustomData(int col, int row) const { return At(col, row).Custom; }
    void SetCell(int col, int row, const QString &value);
    void SetCustomData(int col, int row, const QVariant &custom);
    // Sets value and custom data; check box and colour stay.
    void Set(int col, int row, const QString &value, const QVariant &custom);
    // Replaces the whole cell.
    void Put(int col, int row, const TCell &cell);
    // Stores a text as typed or pasted: a leading apostrophe is dropped and
    // marks the rest as literal text.
    void SetTyped(int col, int row, const QString &text);
    void SetChecked(int col, int row, bool checked);
    void SetCheckBox(int col, int row, bool checkBox);
    void SetColor(int col, int row, const QColor &color);
    // The cell itself, or nullptr outside the table.
    TCell *Find(int col, int row);

    // Inserts an empty row before `row` (row == RowCount() appends).
    void InsertRow(int row);
    void DeleteRow(int row);
    void InsertCol(int col);
    void DeleteCol(int col);
    void MoveCol(int from, int to);
    // Takes row `from` out and puts it back so that it ends at index `to`.
    void MoveRow(int from, int to);

    // Compares two cells of the sort column: < 0, 0 or > 0.
    using CompareFn = std::function<int(int col, const TCell &a, const TCell &b)>;
    // Two values that both read as numbers (and are not literal) compare as
    // numbers, anything else as text without regard to case.
    static int DefaultCompare(const TCell &a, const TCell &b);
    // Stably sorts rows firstRow..lastRow (inclusive) by the cells of `col`;
    // rows that compare equal keep their order.
    void SortRows(int col, int firstRow, int lastRow, bool ascending, const CompareFn &compare);

private:
    bool Valid(int col, int row) const;

    int m_colCount = 0;
    int m_rowCount = 0;
    std::vector<std::vector<TCell>> m_rows; // m_rows[row][col]
};
