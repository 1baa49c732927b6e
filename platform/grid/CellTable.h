#pragma once
// The cells of a grid without any widget: every cell has a display value and
// a separate custom value. The custom value is the truth (a record number, a
// column kind, a length in hundredths of a millimetre); the display value is
// derived from it. The grid widget keeps its cells in one of these, and the
// report code uses bare ones as scratch tables.
//
// Cells are addressed (column, row), row 0 and column 0 being the header
// cells of a grid that has them.

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

struct TCell
{
    QString Value;
    QVariant Custom;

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
    void Set(int col, int row, const QString &value, const QVariant &custom);

    // Inserts an empty row before `row` (row == RowCount() appends).
    void InsertRow(int row);
    void DeleteRow(int row);
    void InsertCol(int col);
    void DeleteCol(int col);
    void MoveCol(int from, int to);

    // Compares two cells of the sort column: < 0, 0 or > 0.
    using CompareFn = std::function<int(int col, const TCell &a, const TCell &b)>;
    // Stably sorts rows firstRow..lastRow (inclusive) by the cells of `col`;
    // rows that compare equal keep their order.
    void SortRows(int col, int firstRow, int lastRow, bool ascending, const CompareFn &compare);
    // The comparison a compare event falls back on: the display values,
    // without regard to case.
    static int DefaultCompare(const TCell &a, const TCell &b);

private:
    bool Valid(int col, int row) const;

    int m_colCount = 0;
    int m_rowCount = 0;
    std::vector<std::vector<TCell>> m_rows; // m_rows[row][col]
};
