/*
 * Exposes the grid's cells to Qt views as a table model, shifted so that model row 0 and column 0
 * are the first grid row and column after the fixed ones; the fixed rows and columns are served
 * only as header data. Every read goes straight back to the grid (DrawState, Cell, Column), so the
 * model holds no cell data of its own. Changes to the grid's table are made through the Set,
 * Insert, Delete and Reset methods, which wrap each change of m_grid->m_table in the matching
 * begin/end notifications, while Changed tells views about edited cell ranges.
 */
#include "GridModel.h"

#include "CellGrid.h"

#include <QBrush>

TGridModel::TGridModel(TCellGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

int TGridModel::rowCount(const QModelIndex &parent) const
{
    // Clamped at 0 so a grid with no more rows than fixed rows shows an empty table, not a
    // negative count.
    return parent.isValid() ? 0 : std::max(0, m_grid->RowCount() - m_grid->FixedRows());
}

int TGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_grid->ColCount() - m_grid->FixedCols());
}

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = m_grid->ColOf(index);
    const int row = m_grid->RowOf(index);
    switch (role) {
    case Qt::DisplayRole:
        // DisplayRole shows the drawn text from DrawState, while EditRole below hands the editor
        // the cell's own text, so the two may differ.
        return m_grid->DrawState(col, row).Text;
    case Qt::EditRole:
        return m_grid->Cell(col, row);
    case Qt::ToolTipRole:
        return m_grid->DrawState(col, row).Hint;
    case Qt::FontRole:
        return m_grid->DrawState(col, row).Font;
    case Qt::ForegroundRole:
        return QBrush(m_grid->DrawState(col, row).FontColor);
    case Qt::BackgroundRole:
        return QBrush(m_grid->DrawState(col, row).Color);
    case Qt::TextAlignmentRole:
        return int(m_grid->Column(col).Alignment | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (m_grid->HasCheckBox(col, row))
            return m_grid->Checked(col, row) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    // Horizontal sections read their text from grid row 0, vertical ones from grid column 0;
    // section 0 of a horizontal header is grid column FixedCols.
    const int col = horizontal ? section + m_grid->FixedCols() : 0;
    const int row = horizontal ? 0 : section + m_grid->FixedRows();
    switch (role) {
    case Qt::DisplayRole:
        return m_grid->DrawState(col, row).Text;
    case Qt::FontRole:
        return m_grid->DrawState(col, row).Font;
    // No colours here: the headers paint their sections in the cells'
    // colours themselves, through palettes they keep (a colour answered here
    // would give every section painted a palette of its own).
    case Qt::ToolTipRole:
        return m_grid->DrawState(col, row).Hint;
    case Qt::TextAlignmentRole: {
        const TGridColumn &column = m_grid->Column(col);
        return int((horizontal ? column.HeaderAlignment : column.Alignment) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int col = m_grid->ColOf(index);
    const int row = m_grid->RowOf(index);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_grid->CellEditable(col, row))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Every edit goes through the grid's CommitText, and true is returned whatever CommitText
    // does.
    m_grid->CommitText(m_grid->ColOf(index), m_grid->RowOf(index), value.toString());
    return true;
}

void TGridModel::SetTableRows(int count)
{
    count = std::max(0, count);
    const int before = rowCount();
    // With FixedRows 1, count 5 gives 4 model rows; if there were 2 before, rows 2 to 3 are
    // announced as inserted.
    const int after = std::max(0, count - m_grid->FixedRows());
    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        m_grid->m_table.SetRowCount(count);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        m_grid->m_table.SetRowCount(count);
        endRemoveRows();
    } else {
        // The model's row count stays the same, but rows inside the fixed part may have come or
        // gone, and the horizontal header reads its texts from row 0.
        m_grid->m_table.SetRowCount(count);
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    }
}

void TGridModel::SetTableCols(int count)
{
    count = std::max(0, count);
    const int before = columnCount();
    const int after = std::max(0, count - m_grid->FixedCols());
    if (after > before) {
        beginInsertColumns(QModelIndex(), before, after - 1);
        m_grid->m_table.SetColCount(count);
        endInsertColumns();
    } else if (after < before) {
        beginRemoveColumns(QModelIndex(), after, before - 1);
        m_grid->m_table.SetColCount(count);
        endRemoveColumns();
    } else {
        m_grid->m_table.SetColCount(count);
        emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
    }
}

void TGridModel::InsertTableRow(int row)
{
    row = std::clamp(row, 0, m_grid->RowCount());
    // A row inserted among the fixed rows shifts which grid row every model row and header shows,
    // so only a full reset keeps views consistent.
    if (row < m_grid->FixedRows()) {
        Reset([&] { m_grid->m_table.InsertRow(row); });
        return;
    }
    const int at = row - m_grid->FixedRows();
    beginInsertRows(QModelIndex(), at, at);
    m_grid->m_table.InsertRow(row);
    endInsertRows();
}

void TGridModel::DeleteTableRow(int row)
{
    // Rows outside the grid are ignored rather than clamped.
    if (row < 0 || row >= m_grid->RowCount())
        return;
    if (row < m_grid->FixedRows()) {
        Reset([&] { m_grid->m_table.DeleteRow(row); });
        return;
    }
    const int at = row - m_grid->FixedRows();
    beginRemoveRows(QModelIndex(), at, at);
    m_grid->m_table.DeleteRow(row);
    endRemoveRows();
}

void TGridModel::Reset(const std::function<void()> &change)
{
    beginResetModel();
    change();
    endResetModel();
}

void TGridModel::Changed(int col1, int row1, int col2, int row2)
{
    const int fc = m_grid->FixedCols();
    const int fr = m_grid->FixedRows();
    // With fc 1, fr 1 and cells (0,0) to (3,2) changed, horizontal sections 0 to 2 and vertical
    // sections 0 to 1 are refreshed, and the data range is model cells (0,0) to (1,2), each end
    // clipped to the model's size.
    if (row1 < fr && columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, std::max(0, col1 - fc), std::max(0, std::min(col2 - fc, columnCount() - 1)));
    if (col1 < fc && rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, std::max(0, row1 - fr), std::max(0, std::min(row2 - fr, rowCount() - 1)));
    const int top = std::max(row1, fr) - fr;
    const int left = std::max(col1, fc) - fc;
    const int bottom = std::min(row2 - fr, rowCount() - 1);
    const int right = std::min(col2 - fc, columnCount() - 1);
    // Nothing is emitted when the range lies wholly inside the fixed part or beyond the table.
    if (top <= bottom && left <= right)
        emit dataChanged(index(top, left), index(bottom, right));
}
