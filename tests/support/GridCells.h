#pragma once
// Finding and typing into the cells of the main window's grids, as the
// list and stock tests do.
#include "CellGrid.h"

#include <QLineEdit>

// The column of a grid that shows that kind; -1 when none does.
inline int Col(const TCellGrid *g, int kind)
{
    for (int c = 1; c < g->ColCount(); ++c)
        if (g->ColumnKind(c) == kind)
            return c;
    return -1;
}

// The grid row that shows a record (its number in column 0's custom data).
inline int RowOf(const TCellGrid *g, int recNo)
{
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->CustomData(0, r).toInt() == recNo)
            return r;
    return -1;
}

// Commits a text into a cell as an editor does, past the key filter.
inline void Commit(TCellGrid *g, int col, int row, const QString &text)
{
    g->model()->setData(g->model()->index(row - g->FixedRows(), col - g->FixedCols()), text, Qt::EditRole);
}

// The grid's open in-place editor, or the grid itself when none is open,
// for typing into a cell with real keys.
inline QWidget *OpenEditor(TCellGrid *g)
{
    for (QWidget *w : g->viewport()->findChildren<QLineEdit *>())
        if (w->isVisible())
            return w;
    return g;
}
