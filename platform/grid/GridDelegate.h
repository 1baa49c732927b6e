#pragma once
// Draws the cells of TCellGrid and runs its in-place editors (private to the
// grid). Typed characters pass the grid's key filter before they reach an
// editor; so do texts pasted into an editor, character by character.

#include <QStyledItemDelegate>

class TCellGrid;

class TGridDelegate : public QStyledItemDelegate
{
public:
    explicit TGridDelegate(TCellGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The text of an editor made here, and its replacement.
    static QString EditorText(QWidget *editor);
    static void SetEditorText(QWidget *editor, const QString &text);

    // Where the check box of a cell is drawn.
    QRect CheckRect(const QRect &cell, int col, bool hasText) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Types `text` into the open editor through the key filter; characters
    // that are not printable arrive as blanks.
    void TypeText(QWidget *editor, const QString &text) const;
    static void Insert(QWidget *editor, const QString &text);
    bool EditorKey(QWidget *editor, QKeyEvent *event);

    TCellGrid *m_grid;
};
