#pragma once
// The item model of TCellGrid (private to the grid): its cells without the
// fixed row and column, which it hands to the headers instead.

#include <QAbstractTableModel>

#include <functional>

class TCellGrid;

class TGridModel : public QAbstractTableModel
{
public:
    explicit TGridModel(TCellGrid *grid);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Changes of the grid's table, told to the views.
    void SetTableRows(int count);
    void SetTableCols(int count);
    void InsertTableRow(int row);
    void DeleteTableRow(int row);
    void Reset(const std::function<void()> &change);
    // Cells (col1, row1) to (col2, row2) of the table changed.
    void Changed(int col1, int row1, int col2, int row2);

private:
    TCellGrid *m_grid;
};
