/*
 * Keeps a grid's cells as a vector of rows, each holding exactly m_colCount cells, so every change
 * of shape has to touch each row to keep the table rectangular. Reads go through At, which returns
 * a shared empty cell outside the table. Writes go through Find or Valid and are dropped outside
 * the table. Row and column edits insert, erase or move whole rows, or the same index in every
 * row. Sorting compares the cells of one column with a caller's function, and DefaultCompare tries
 * NumberOf first.
 */
#include "CellTable.h"

#include <algorithm>

TCellTable::TCellTable(int colCount, int rowCount)
{
    // Columns are set first, while there are no rows yet, so SetRowCount then builds every row at
    // the final width.
    SetColCount(colCount);
    SetRowCount(rowCount);
}

void TCellTable::SetColCount(int count)
{
    // Negative counts become 0, and existing rows are cut or padded with default cells to the new
    // width.
    m_colCount = std::max(0, count);
    for (auto &row : m_rows)
        row.resize(m_colCount);
}

void TCellTable::SetRowCount(int count)
{
    m_rowCount = std::max(0, count);
    // New rows get m_colCount default cells; shrinking drops the last rows together with their
    // cells.
    m_rows.resize(m_rowCount, std::vector<TCell>(m_colCount));
}

void TCellTable::Clear()
{
    m_rows.clear();
    m_colCount = 0;
    m_rowCount = 0;
}

bool TCellTable::Valid(int col, int row) const
{
    return col >= 0 && row >= 0 && col < m_colCount && row < m_rowCount;
}

const TCell &TCellTable::At(int col, int row) const
{
    // One shared default cell stands in for every out-of-range read, so the returned reference
    // stays valid after the call.
    static const TCell empty;
    return Valid(col, row) ? m_rows[row][col] : empty;
}

TCell *TCellTable::Find(int col, int row) { return Valid(col, row) ? &m_rows[row][col] : nullptr; }

void TCellTable::SetCell(int col, int row, const QString &value)
{
    if (TCell *cell = Find(col, row)) {
        cell->Value = value;
        // Text set here is never literal, so DefaultCompare may still read it as a number.
        cell->Literal = false;
    }
}

void TCellTable::SetCustomData(int col, int row, const QVariant &custom)
{
    if (Valid(col, row))
        m_rows[row][col].Custom = custom;
}

void TCellTable::Set(int col, int row, const QString &value, const QVariant &custom)
{
    if (TCell *cell = Find(col, row)) {
        cell->Value = value;
        cell->Custom = custom;
        cell->Literal = false;
    }
}

void TCellTable::Put(int col, int row, const TCell &cell)
{
    if (TCell *target = Find(col, row))
        *target = cell;
}

void TCellTable::SetTyped(int col, int row, const QString &text)
{
    if (TCell *cell = Find(col, row)) {
        // For example "'007" stores "007" marked literal, so it sorts as text, while "007" stays
        // unmarked and sorts as 7.
        cell->Literal = text.startsWith(QLatin1Char('\''));
        cell->Value = cell->Literal ? text.mid(1) : text;
    }
}

void TCellTable::SetChecked(int col, int row, bool checked)
{
    if (TCell *cell = Find(col, row))
        cell->Checked = checked;
}

void TCellTable::SetCheckBox(int col, int row, bool checkBox)
{
    if (TCell *cell = Find(col, row))
        cell->CheckBox = checkBox;
}

void TCellTable::SetColor(int col, int row, const QColor &color)
{
    if (TCell *cell = Find(col, row))
        cell->Color = color;
}

namespace {

// A cell's text as a number, as QString::toDouble reads it once trimmed;
// plain whole numbers, which lists sort by most, without its general parser.
double NumberOf(const QString &value, bool *ok)
{
    const QStringView text = QStringView(value).trimmed();
    const qsizetype sign = !text.isEmpty() && (text.front() == u'-' || text.front() == u'+') ? 1 : 0;
    if (text.size() > sign && text.size() - sign <= 15) {
        qint64 whole = 0;
        qsizetype i = sign;
        for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
            whole = whole * 10 + (text.at(i).unicode() - u'0');
        if (i == text.size()) {
            *ok = true;
            // The sign is taken from the first character, so "-42" gives -42.0 and "+42" gives
            // 42.0.
            return text.front() == u'-' ? -double(whole) : double(whole);
        }
    }
    return text.toDouble(ok);
}

} // namespace

int TCellTable::DefaultCompare(const TCell &a, const TCell &b)
{
    if (!a.Literal && !b.Literal) {
        bool aNumber = false;
        bool bNumber = false;
        const double x = NumberOf(a.Value, &aNumber);
        // b is parsed only when a is a number; otherwise the pair is compared as text in any case.
        const double y = aNumber ? NumberOf(b.Value, &bNumber) : 0;
        if (aNumber && bNumber)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Mixed pairs such as "10" and "abc", and any pair with a literal cell, compare as text
    // without regard to case, with the result clamped to -1, 0 or 1.
    const int c = QString::compare(a.Value, b.Value, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TCellTable::InsertRow(int row)
{
    // An index past the end appends, and a negative one inserts at the top.
    row = std::clamp(row, 0, m_rowCount);
    m_rows.insert(m_rows.begin() + row, std::vector<TCell>(m_colCount));
    ++m_rowCount;
}

void TCellTable::DeleteRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    m_rows.erase(m_rows.begin() + row);
    --m_rowCount;
}

void TCellTable::InsertCol(int col)
{
    col = std::clamp(col, 0, m_colCount);
    // Every row gets the new cell at the same index, so all rows stay equally wide.
    for (auto &r : m_rows)
        r.insert(r.begin() + col, TCell{});
    ++m_colCount;
}

void TCellTable::DeleteCol(int col)
{
    if (col < 0 || col >= m_colCount)
        return;
    for (auto &r : m_rows)
        r.erase(r.begin() + col);
    --m_colCount;
}

void TCellTable::MoveCol(int from, int to)
{
    if (from < 0 || from >= m_colCount || to < 0 || to >= m_colCount || from == to)
        return;
    for (auto &r : m_rows) {
        // Erasing first shifts the later cells left, so inserting at to leaves the moved cell at
        // index to: moving from 1 to 3 in A B C D E gives A C D B E.
        TCell moved = std::move(r[from]);
        r.erase(r.begin() + from);
        r.insert(r.begin() + to, std::move(moved));
    }
}

void TCellTable::MoveRow(int from, int to)
{
    if (from < 0 || from >= m_rowCount || to < 0 || to >= m_rowCount || from == to)
        return;
    std::vector<TCell> moved = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(moved));
}

void TCellTable::SortRows(int col, int firstRow, int lastRow, bool ascending, const CompareFn &compare)
{
    firstRow = std::max(0, firstRow);
    // An empty table makes lastRow -1, and a range of one row or none returns below without
    // sorting.
    lastRow = std::min(lastRow, m_rowCount - 1);
    if (col < 0 || col >= m_colCount || firstRow >= lastRow || !compare)
        return;
    const auto before = [&](const std::vector<TCell> &a, const std::vector<TCell> &b) {
        const int c = compare(col, a[col], b[col]);
        // Descending flips the test instead of negating compare's result, so cells that compare
        // equal still keep their order.
        return ascending ? c < 0 : c > 0;
    };
    const auto first = m_rows.begin() + firstRow;
    const auto last = m_rows.begin() + lastRow + 1;
    // Rows refilled in their order are sorted already: one pass tells.
    if (!std::is_sorted(first, last, before))
        std::stable_sort(first, last, before);
}
