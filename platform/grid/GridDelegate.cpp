/*
 * Draws, sizes and edits the cells of a TCellGrid, asking the grid for each cell's text, font,
 * colours, check box and editor kind. createEditor builds a line edit, an editable drop-down or a
 * memo and records it with its cell in the grid's m_editor, m_editorKind, m_editCol and m_editRow.
 * It also turns off drops, context menus and middle-button paste, so text can only arrive as key
 * presses. eventFilter uses that recorded editor to send each key press of the editor, or of its
 * inner widgets, to EditorKey, which lets the grid see keys that leave the cell and feeds
 * printable text and clipboard paste through TypeText one character at a time.
 */
#include "GridDelegate.h"

#include "CellGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

constexpr int kMarginLeft = 4;
constexpr int kMarginTop = 2;

// Ctrl, Alt or Meta make a key a shortcut rather than text; Shift does not, so capitals still
// count. Text that holds any non-printing character is left to the editor.
bool IsPrintableText(const QKeyEvent *event)
{
    if (event->text().isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    for (const QChar ch : event->text())
        if (!ch.isPrint())
            return false;
    return true;
}

} // namespace

TGridDelegate::TGridDelegate(TCellGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// The box is centred only in a centred column whose cell shows no text; otherwise it sits at the
// left margin. It is always centred vertically. editorEvent calls this with the same arguments as
// paint, so clicks are tested against the box that was drawn.
QRect TGridDelegate::CheckRect(const QRect &cell, int col, bool hasText) const
{
    const QStyle *style = m_grid->style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_grid);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_grid);
    int x = cell.left() + kMarginLeft;
    if (!hasText && (m_grid->Column(col).Alignment & Qt::AlignHCenter))
        x = cell.left() + (cell.width() - w) / 2;
    return QRect(x, cell.top() + (cell.height() - h) / 2, w, h);
}

void TGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int col = m_grid->ColOf(index);
    const int row = m_grid->RowOf(index);
    const TDrawState state = m_grid->DrawState(col, row);
    // Selection comes from the view's option, while the rest of the look comes from the grid's
    // draw state for the cell.
    const bool selected = option.state & QStyle::State_Selected;
    const TCellGrid::TPaintColors colors = m_grid->PaintColors(state, selected);
    painter->save();
    painter->fillRect(option.rect, colors.Background);

    QRect textRect = option.rect.adjusted(kMarginLeft, kMarginTop, -kMarginLeft, -kMarginTop);
    if (m_grid->HasCheckBox(col, row)) {
        QStyleOptionViewItem box(option);
        box.rect = CheckRect(option.rect, col, !state.Text.isEmpty());
        box.state = QStyle::State_Enabled | (m_grid->Checked(col, row) ? QStyle::State_On : QStyle::State_Off);
        m_grid->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, m_grid);
        // The text starts one margin to the right of the box, so the two never overlap.
        textRect.setLeft(box.rect.right() + kMarginLeft);
    }
    const TGridColumn &column = m_grid->Column(col);
    int flags = int(column.Alignment & Qt::AlignHorizontal_Mask);
    // Wrapped text starts at the top of the cell, and single-line text is centred vertically.
    flags |= column.WordWrap ? (Qt::TextWordWrap | Qt::AlignTop) : Qt::AlignVCenter;
    painter->setFont(state.Font);
    painter->setPen(colors.Text);
    // Clipping to the cell keeps long text from painting over its neighbours.
    painter->setClipRect(option.rect);
    painter->drawText(textRect, flags, state.Text);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(colors.Text, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize TGridDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int col = m_grid->ColOf(index);
    const int row = m_grid->RowOf(index);
    // The view's size hints are whatever the grid measures for that cell.
    return {m_grid->MeasureWidth(col, row), m_grid->MeasureHeight(col, row)};
}

QWidget *TGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int col = m_grid->ColOf(index);
    const int row = m_grid->RowOf(index);
    const TEditControl control = m_grid->EditControlFor(col, row);
    QWidget *editor = nullptr;
    QWidget *typing = nullptr; // the widget that receives the keys
    switch (control.Kind) {
    case TEditorKind::Text: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (control.MaxLength > 0)
            edit->setMaxLength(control.MaxLength);
        // Every change of the editor's text is reported through Fire to the grid's OnSetEditText,
        // with the cell being edited.
        connect(edit, &QLineEdit::textChanged, this,
                [this, col, row](const QString &text) { m_grid->Fire([&] { if (m_grid->OnSetEditText) m_grid->OnSetEditText(col, row, text); }); });
        editor = typing = edit;
        break;
    }
    case TEditorKind::DropDown: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(control.Items);
        if (control.MaxLength > 0)
            combo->lineEdit()->setMaxLength(control.MaxLength);
        connect(combo, &QComboBox::editTextChanged, this,
                [this, col, row](const QString &text) { m_grid->Fire([&] { if (m_grid->OnSetEditText) m_grid->OnSetEditText(col, row, text); }); });
        editor = combo;
        // A drop-down's keys go to its line edit, so that is the widget hooked below.
        typing = combo->lineEdit();
        break;
    }
    case TEditorKind::Memo: {
        auto *memo = new QPlainTextEdit(parent);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab is not inserted as text into the memo.
        memo->setTabChangesFocus(true);
        const int maxLength = control.MaxLength;
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, col, row, maxLength] {
            QString text = memo->toPlainText();
            if (maxLength > 0 && text.size() > maxLength) {
                // Cut back to the limit; this comes round once more with the cut text.
                text.truncate(maxLength);
                memo->setPlainText(text);
                memo->moveCursor(QTextCursor::End);
                return;
            }
            m_grid->Fire([&] { if (m_grid->OnSetEditText) m_grid->OnSetEditText(col, row, text); });
        });
        editor = memo;
        typing = memo;
        break;
    }
    }
    // Text may only arrive through the key filter: no drops, no context
    // menu paste, no middle-button paste (handled in eventFilter).
    for (QWidget *w : {editor, typing}) {
        w->setAcceptDrops(false);
        w->setContextMenuPolicy(Qt::NoContextMenu);
        // With OnKeyPressEx set, input-method text is turned off because it would arrive without a
        // key press and so bypass TypeText and the handler.
        if (m_grid->OnKeyPressEx)
            w->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    // A memo's mouse presses land on its viewport, so the viewport is hooked to catch the middle
    // button.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        memo->viewport()->installEventFilter(const_cast<TGridDelegate *>(this));
    // For a drop-down the inner line edit receives the keys; for a line edit or a memo, the typing
    // widget is the editor itself.
    if (typing != editor)
        typing->installEventFilter(const_cast<TGridDelegate *>(this));
    if (m_grid->Options().EditorTakesCellLook) {
        const TDrawState state = m_grid->DrawState(col, row);
        editor->setFont(state.Font);
        QPalette palette = editor->palette();
        const TCellGrid::TPaintColors colors = m_grid->PaintColors(state);
        palette.setColor(QPalette::Base, colors.Background);
        palette.setColor(QPalette::Text, colors.Text);
        editor->setPalette(palette);
        // The drop-down's line edit gets the same palette as the drop-down, so the whole editor
        // takes the cell's colours.
        typing->setPalette(palette);
    }
    // Recording the editor and its cell here is what lets eventFilter recognise the editor's
    // widgets and lets TypeText know which cell the keys belong to.
    m_grid->m_editor = editor;
    m_grid->m_editorKind = control.Kind;
    m_grid->m_editCol = col;
    m_grid->m_editRow = row;
    return editor;
}

// Any other widget gives empty text.
QString TGridDelegate::EditorText(QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        return memo->toPlainText();
    return {};
}

void TGridDelegate::SetEditorText(QWidget *editor, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The edit text is set rather than a current item, so text that is not in the list is
        // kept.
        combo->setEditText(text);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(text);
        // The cursor is put at the end, so further typing appends.
        memo->moveCursor(QTextCursor::End);
    }
}

void TGridDelegate::Insert(QWidget *editor, const QString &text)
{
    // Each editor kind inserts at its cursor and replaces any selected text.
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->insert(text);
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->lineEdit()->insert(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        memo->insertPlainText(text);
}

void TGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Only when the editor opens: later changes of the cell leave the text
    // the user is typing alone.
    if (editor->property("brivantoLoaded").toBool())
        return;
    // The flag is stored on the editor widget itself, so each new editor loads the cell text
    // exactly once.
    editor->setProperty("brivantoLoaded", true);
    SetEditorText(editor, m_grid->Cell(m_grid->ColOf(index), m_grid->RowOf(index)));
    if (m_grid->m_startingByKey) {
        // A key that opens the editor replaces the text, as in a spreadsheet.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->selectAll();
        else if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->lineEdit()->selectAll();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            memo->selectAll();
    }
}

void TGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The editor's text goes to the model unchanged under EditRole.
    model->setData(index, EditorText(editor), Qt::EditRole);
}

void TGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    QRect rect = option.rect;
    // A memo keeps at least kMemoEditorMinHeight, even over a short cell.
    if (qobject_cast<QPlainTextEdit *>(editor))
        rect.setHeight(std::max(rect.height(), kMemoEditorMinHeight));
    editor->setGeometry(rect);
}

bool TGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    const int col = m_grid->ColOf(index);
    const int row = m_grid->RowOf(index);
    // Cells without a check box keep the view's default handling.
    if (!m_grid->HasCheckBox(col, row))
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QRect box = CheckRect(option.rect, col, !m_grid->DrawState(col, row).Text.isEmpty());
        // Only a left-button release inside the drawn box toggles it; a click elsewhere in the
        // cell goes on to the view.
        if (mouse->button() == Qt::LeftButton && box.contains(mouse->position().toPoint())) {
            m_grid->ToggleCheckBox(col, row);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // a check-box cell has no text editor
    }
    return false;
}

void TGridDelegate::TypeText(QWidget *editor, const QString &text) const
{
    const int col = m_grid->m_editCol;
    const int row = m_grid->m_editRow;
    for (QChar ch : text) {
        // Control characters, such as a tab or line break in pasted text, become spaces, so a memo
        // never gets a line break this way.
        if (!ch.isPrint())
            ch = QLatin1Char(' ');
        QChar key = ch;
        const QString before = EditorText(editor);
        QString replaced = before;
        // OnKeyPressEx may change the character or the whole editor text; if Fire reports false,
        // the rest of the text is dropped.
        if (m_grid->OnKeyPressEx && !m_grid->Fire([&] { m_grid->OnKeyPressEx(col, row, key, replaced); }))
            return;
        if (replaced != before)
            SetEditorText(editor, replaced);
        // A null character left by the handler means nothing is inserted for that key.
        if (!key.isNull())
            Insert(editor, QString(key));
    }
}

bool TGridDelegate::EditorKey(QWidget *editor, QKeyEvent *event)
{
    const bool memo = qobject_cast<QPlainTextEdit *>(editor) != nullptr;
    const bool combo = qobject_cast<QComboBox *>(editor) != nullptr;
    int key = event->key();
    // Keys that leave the cell are the grid's too.
    static const int gridKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab,
                                   Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    // OnKeyDown sees these keys before the editor does; if Fire reports false, or key is 0
    // afterwards, the key is taken and nothing else happens.
    if (std::find(std::begin(gridKeys), std::end(gridKeys), key) != std::end(gridKeys) && m_grid->OnKeyDown) {
        if (!m_grid->Fire([&] { m_grid->OnKeyDown(key, event->modifiers()); }) || key == 0)
            return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The clipboard text is typed one character at a time, so each character passes
        // OnKeyPressEx just as a typed key does.
        TypeText(editor, QGuiApplication::clipboard()->text());
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a memo, Return goes on to the memo.
        if (memo)
            return false;
        // Return and Tab pass true to HideEditor while Escape passes false; Backtab moves to the
        // previous cell instead of the next.
        m_grid->HideEditor(true);
        if (m_grid->Options().TabEnterMoves)
            m_grid->MoveToNextCell(false);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        m_grid->HideEditor(true);
        if (m_grid->Options().TabEnterMoves)
            m_grid->MoveToNextCell(event->key() == Qt::Key_Backtab);
        return true;
    case Qt::Key_Escape:
        m_grid->HideEditor(false);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A memo or drop-down keeps Up and Down for its own cursor or items.
        if (memo || combo)
            return false;
        {
            const int col = m_grid->Col();
            const int row = m_grid->Row() + (event->key() == Qt::Key_Up ? -1 : 1);
            m_grid->HideEditor(true);
            // The move stays off fixed rows and inside the table, so Up from the first non-fixed
            // row only closes the editor.
            if (row >= m_grid->FixedRows() && row < m_grid->RowCount())
                m_grid->SetCurrentCell(col, row);
        }
        return true;
    default:
        break;
    }
    if (IsPrintableText(event)) {
        TypeText(editor, event->text());
        return true;
    }
    return false; // editing keys: Backspace, Delete, Left, Right, Home, End, Ctrl shortcuts
}

bool TGridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *editor = m_grid->m_editor;
    auto *widget = qobject_cast<QWidget *>(watched);
    // An event counts as the editor's when it hits the recorded editor or any widget inside it.
    const bool ours = editor && widget && (widget == editor || editor->isAncestorOf(widget));
    if (ours) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return EditorKey(editor, static_cast<QKeyEvent *>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
                return true; // no paste of the selection past the key filter
            break;
        default:
            break;
        }
        // Parts of an editor (the line of a drop-down, the page of a memo)
        // are not editors of the view: commit and close belong to the whole.
        if (watched != editor)
            return false;
    }
    // Other widgets, and the editor itself after the cases above, get the base filter, which
    // handles commit and close for the whole editor.
    return QStyledItemDelegate::eventFilter(watched, event);
}
