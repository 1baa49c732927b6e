#pragma once
// The grid widget of every list and table window: a QTableView over its own
// TCellTable. Cells are addressed (col, row) in table coordinates: with the
// usual one fixed row and one fixed column, row 0 is the header row (its
// custom data holds each column's kind) and column 0 the fixed column at the
// left (row numbers, record numbers in its custom data); both are drawn as
// headers and never scroll away.
//
// The program hooks into the grid through the On... events below. Each runs
// inside the application's guard: an exception it throws is shown to the
// user and the grid carries on as if the handler had refused (an edit then
// keeps the cell's old value).

#include "Application.h"
#include "CellTable.h"
#include "GridClipboard.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

class QMimeData;
class QStyleOptionHeader;
class TGridModel;
struct TMeasuring;
class TGridDelegate;

// Per-column set-up; column 0 included.
struct TGridColumn
{
    Qt::Alignment Alignment = Qt::AlignLeft;       // data cells
    Qt::Alignment HeaderAlignment = Qt::AlignLeft; // the fixed row's cell
    int MinWidth = 0; // pixels; 0 = no limit
    int MaxWidth = 0;
    bool ReadOnly = false;
    bool CheckBox = false; // every data cell of the column has a check box
    bool WordWrap = false;
};

// How one cell is drawn; OnGetDrawState may change any of it.
struct TDrawState
{
    QString Text;     // the text shown (starts as the cell's value)
    QFont Font;
    QColor FontColor;
    QColor Color;     // background
    QString Hint;     // shown when the mouse rests on the cell
};

enum class TEditorKind { Text, DropDown, Memo };

// A memo editor is at least this high, whatever its cell's height.
constexpr int kMemoEditorMinHeight = 70;

// The in-place editor of one cell; OnGetEditControl may change it.
struct TEditControl
{
    TEditorKind Kind = TEditorKind::Text;
    QStringList Items;  // the drop-down's list
    int MaxLength = 0;  // characters; 0 = no limit
};

struct TGridOptions
{
    bool Editing = true;          // cells can be edited in place
    bool TabEnterMoves = true;    // Enter and Tab move to the next cell
    bool DeleteClears = true;     // Delete clears the selected cells
    bool MultiSelect = true;      // ranges of cells can be selected
    bool UserRowSizing = true;    // the user may drag row heights
    bool AllowCopy = true;
    bool AllowPaste = true;
    bool AddRowsOnPaste = false;  // a paste past the last row adds rows
    bool SortOnHeaderClick = true;
    bool EditorTakesCellLook = false; // the editor takes the cell's font and colours
    bool RowMoving = false;       // the user may drag a data row to another place
};

class TCellGrid : public QTableView
{
public:
    // The colour of selections and of the highlighted row of some grids.
    static QColor SelectionColorDefault() { return QColor(182, 202, 234); }

    explicit TCellGrid(QWidget *parent = nullptr);
    ~TCellGrid() override;

    // ---- size and cells
    int ColCount() const { return m_table.ColCount(); }
    int RowCount() const { return m_table.RowCount(); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    int FixedRows() const { return m_fixedRows; }
    // 0 or 1 each.
    void SetFixed(int fixedCols, int fixedRows);
    void InsertRow(int row);
    void DeleteRow(int row);
    // Moves data row `from` so that it ends at data row `to`; the current
    // cell goes with it and OnRowMoved runs. Fixed rows never move.
    void MoveRow(int from, int to);
    // Removes every row and column.
    void Clear();

    const TCellTable &Table() const { return m_table; }
    const TCell &At(int col, int row) const { return m_table.At(col, row); }
    QString Cell(int col, int row) const { return m_table.Cell(col, row); }
    QVariant CustomData(int col, int row) const { return m_table.CustomData(col, row); }
    void SetCell(int col, int row, const QString &value);
    void SetCustomData(int col, int row, const QVariant &custom);
    void Set(int col, int row, const QString &value, const QVariant &custom);
    // The column's kind: the custom data of its cell in row 0 as an integer.
    int ColumnKind(int col) const { return m_table.CustomData(col, 0).toInt(); }

    bool HasCheckBox(int col, int row) const;
    bool Checked(int col, int row) const { return m_table.At(col, row).Checked; }
    void SetChecked(int col, int row, bool checked);
    void SetCellCheckBox(int col, int row, bool checkBox);
    QColor CellColor(int col, int row) const { return m_table.At(col, row).Color; }
    void SetCellColor(int col, int row, const QColor &color);

    // Spans the rectangle with the cell at (col1, row1); data cells only.
    void MergeCells(int col1, int row1, int col2, int row2);
    void ClearMerges();

    // ---- columns and rows
    const TGridColumn &Column(int col) const;
    void SetColumn(int col, const TGridColumn &column);
    void SetColAlignment(int col, Qt::Alignment cells, Qt::Alignment header);
    void SetColMinWidth(int col, int width);
    void SetColMaxWidth(int col, int width);
    void SetColReadOnly(int col, bool readOnly);
    void SetColCheckBox(int col, bool checkBox);
    void SetColWordWrap(int col, bool wordWrap);

    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    // The height asked for, or one line of the grid's font when that is
    // taller: a new font takes every row of the old default height, and
    // every row too low for one line, to the new one.
    int DefaultRowHeight() const { return std::max(m_defaultRowHeight, m_fontRowHeight); }
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const;
    // Kept within the column's minimum and maximum.
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    // Widths and heights that fit the shown texts (within the limits).
    void AutoSizeCol(int col);
    void AutoSizeCols();
    void AutoSizeRow(int row);
    void AutoSizeRows();
    // Both, with each cell drawn once for its width and its height (twice
    // in a column that wraps its texts).
    void AutoSizeColsAndRows();

    // ---- looks
    QColor Color() const { return m_color; }       // the cells' background
    void SetColor(const QColor &color);
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor &color);
    QColor SelectionColor() const { return m_selectionColor; }
    void SetSelectionColor(const QColor &color);
    QFont GridFont() const { return font(); }
    void SetGridFont(const QFont &font);
    int HintMaxWidth() const { return m_hintMaxWidth; }
    void SetHintMaxWidth(int width) { m_hintMaxWidth = width; }
    TGridOptions &Options() { return m_options; }
    const TGridOptions &Options() const { return m_options; }
    void SetOptions(const TGridOptions &options);
    // The drawing of one cell: its texts and looks after OnGetDrawState.
    TDrawState DrawState(int col, int row) const;
    // The colours a cell of that state is painted in: its background, or
    // the selection colour when it is selected, and its text colour made
    // readable on that background (a disabled grid keeps its faint text,
    // not the colours that mark something).
    struct TPaintColors
    {
        QColor Background;
        QColor Text;
    };
    TPaintColors PaintColors(const TDrawState &state, bool selected = false) const;

    // ---- current cell, selection, scrolling
    int Col() const;
    int Row() const;
    // Moves the current cell as a user would: OnSelectCell may refuse,
    // OnCellExit runs for the cell left. False when refused or outside.
    bool SetCurrentCell(int col, int row);
    bool SetRow(int row) { return SetCurrentCell(Col(), row); }
    bool SetCol(int col) { return SetCurrentCell(col, Row()); }
    // The selected cells row by row, or the current cell when none is.
    std::vector<QPoint> SelectedCells() const;
    // The smallest rectangle around the selection (x = col, y = row).
    QRect SelectionRect() const;
    void SelectRange(int col1, int row1, int col2, int row2);
    int TopRow() const;
    void SetTopRow(int row);
    // Data rows that fit in the view.
    int VisibleRowCount() const;

    // ---- editing
    bool Editing() const;
    // Opens the editor on the current cell; false when the cell is not editable.
    bool ShowEditor();
    // Closes the editor, taking its text when `commit`.
    void HideEditor(bool commit = true);
    QString EditorText() const;
    bool CellEditable(int col, int row) const;
    // Clears one cell as the Delete key does (OnClearCell, then the value,
    // then OnCellCleared).
    void ClearCell(int col, int row);

    // ---- sorting
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }
    // Sorts the data rows by `col` through OnCompareCells (or the default
    // comparison) and remembers the column and direction; -1 unsorts.
    void SortBy(int col, bool ascending);
    // Sorts again by the remembered column and direction.
    void Sort();

    // ---- clipboard
    // Many cells changed at once: between BeginUpdate and the matching
    // EndUpdate the view is told of the changed cells once, at the end,
    // instead of cell by cell. TGridUpdate holds one for a scope.
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();

    TCellBlock CopyBlock() const; // the selection as cells
    // Both forms of the selection onto the system clipboard.
    void CopyToClipboard();
    // Pastes the system clipboard at the current cell.
    void PasteFromClipboard();
    void Paste(const QMimeData *mime);

    // ---- events
    std::function<void()> OnEnter;
    std::function<void(int col, int row, bool &canSelect)> OnSelectCell;
    std::function<void(int &key, Qt::KeyboardModifiers shift)> OnKeyDown; // key = 0 swallows it
    std::function<void(int key, Qt::KeyboardModifiers shift)> OnKeyUp;
    // A printable character typed into the editor: set `key` to a null
    // QChar to drop it; assign `text` to replace the editor's whole text.
    std::function<void(int col, int row, QChar &key, QString &text)> OnKeyPressEx;
    std::function<void(int col, int row, TEditControl &control)> OnGetEditControl;
    std::function<void(int col, int row)> OnGetEditControlResult; // the editor closed
    std::function<void(int col, int row, const QString &text)> OnSetEditText;
    // A new text is about to be stored; `newValue` may be changed (a leading
    // apostrophe stores the rest as literal text).
    std::function<void(int col, int row, const QString &oldValue, QString &newValue)> OnCellChanged;
    // The new text was stored; the write-back of the program.
    std::function<void(int col, int row, const QString &newValue)> OnCellChangedEx;
    std::function<void(int col, int row)> OnCellExit;
    std::function<void(int col, int row)> OnClearCell;
    std::function<void(int col, int row)> OnCellCleared;
    std::function<void(int col, int row)> OnCheckBoxChanged;
    std::function<void(int col, int row, TDrawState &state)> OnGetDrawState;
    // -1, 0 or 1; call DefaultCompare for the grid's own comparison.
    std::function<int(int col, const TCell &a, const TCell &b)> OnCompareCells;
    std::function<void(bool &handled)> OnMouseWheelUp;
    std::function<void(bool &handled)> OnMouseWheelDown;
    // The whole pasted block, in the form the paste uses, before any cell is
    // stored; refusing stores nothing (the handler tells the user why).
    std::function<void(int col, int row, const TClipContent &content, bool &refuse)> OnCheckPaste;
    std::function<void(int col, int row, const TCell &cell, bool &refuse)> OnPaste;
    std::function<void(int col, int row, const QString &text, bool &refuse)> OnPastePlainText;
    std::function<void(int col, int row, bool &refuse)> OnPasteGraphics;
    std::function<void()> OnEndPaste;
    // A data row was moved, by MoveRow or by the user's drag.
    std::function<void(int from, int to)> OnRowMoved;

    static int DefaultCompare(const TCell &a, const TCell &b) { return TCellTable::DefaultCompare(a, b); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class TGridModel;
    friend class TGridDelegate;
    friend class TGridSelectionModel;
    friend class TFixedHeader;

    // Table and model coordinates.
    QModelIndex IndexOf(int col, int row) const;
    bool IsDataCell(int col, int row) const;
    int ColOf(const QModelIndex &index) const { return index.column() + m_fixedCols; }
    int RowOf(const QModelIndex &index) const { return index.row() + m_fixedRows; }

    // Called before the current cell moves; false refuses the move.
    bool BeforeCurrentChange(const QModelIndex &next);
    // Stores an edited text through OnCellChanged and OnCellChangedEx.
    void CommitText(int col, int row, const QString &text);
    void ToggleCheckBox(int col, int row);
    void MoveToNextCell(bool backwards);
    void ClearSelectedCells();
    bool StartEditingWithKey(QKeyEvent *event);
    TEditControl EditControlFor(int col, int row) const;
    void CellsChanged(int col1, int row1, int col2, int row2);
    void AllCellsChanged();
    void ApplyMerges();
    void ApplyColumnWidth(int col);
    int MeasureWidth(int col, int row) const;
    int MeasureHeight(int col, int row) const;
    int MeasureHeight(int col, int row, TMeasuring &measuring) const;
    int MeasureHeight(int col, int row, const TDrawState &state, TMeasuring &measuring) const;
    int FittingWidth(int col, TMeasuring &measuring, std::vector<int> *heights) const;
    int ExtraWidth(int col, int row) const;
    // The room the sort indicator takes from the header cell of `col`; 0
    // when the column shows none.
    int SortIndicatorWidth(int col) const;
    void FitSortedHeader();
    void FollowFontHeight();
    void AutoSizeRow(int row, TMeasuring &measuring);
    bool DeferSizing(bool isRow, int index);
    void RunDeferredSizing();
    void ShowHint(const QPoint &globalPos, const QString &hint);
    void PaintCorner(QWidget *corner);
    // A header section or the corner painted in the colours of `state`.
    void PaintHeader(QPainter &painter, QStyleOptionHeader &option, const TDrawState &state, const QWidget *widget) const;
    // A palette with the header colours of one colour set, made once and
    // kept, so that the style's cache of painted sections finds it again.
    const QPalette &HeaderPalette(const TPaintColors &colors) const;
    void EnsureCurrent();

    // Runs a handler inside the application's guard; false when it threw.
    template <class F> bool Fire(F &&call) const;

    TCellTable m_table;
    std::vector<TGridColumn> m_columns;
    std::vector<QRect> m_merges; // x = col, y = row, in table coordinates
    TGridModel *m_model;
    TGridDelegate *m_delegate;
    TGridOptions m_options;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 18;
    int m_fontRowHeight = 1; // one line of the grid's font with its margins
    int m_fixedColWidth = 64;  // column 0 when it is fixed
    int m_fixedRowHeight = 18; // row 0 when it is fixed
    QColor m_color;
    QColor m_fixedColor;
    QColor m_selectionColor;
    int m_hintMaxWidth = 300;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    // Changes of structure move the current cell without any event.
    int m_quiet = 0;
    bool m_hasFocus = false;
    // The key of a copy, cut, paste or Ctrl+Delete shortcut being held, and
    // the modifiers it was pressed with: its key-up reports them even when
    // Ctrl has gone up first.
    int m_shortcutKey = 0;
    Qt::KeyboardModifiers m_shortcutModifiers;
    // Sizing asked for while cells are being drawn waits for the next turn
    // of the event loop; asked for while measuring, it is dropped.
    mutable int m_drawing = 0;
    mutable int m_measuring = 0;
    std::set<int> m_pendingRows;
    std::set<int> m_pendingCols;
    bool m_sizingQueued = false;
    mutable bool m_drawStateFailed = false;
    int m_updating = 0;
    QRect m_updated; // the cells changed since BeginUpdate, in table coordinates
    QWidget *m_corner = nullptr;
    // The header palettes made so far, by background and text colour;
    // emptied when the grid's palette changes.
    struct THeaderPalette
    {
        QRgb Background;
        QRgb Text;
        QPalette Palette;
    };
    mutable std::vector<THeaderPalette> m_headerPalettes;
    // The open in-place editor and its cell.
    QWidget *m_editor = nullptr;
    TEditorKind m_editorKind = TEditorKind::Text;
    int m_editCol = -1;
    int m_editRow = -1;
    bool m_startingByKey = false;
    // The data row a row drag started on, or -1.
    int m_dragRow = -1;
};

class TGridUpdate
{
public:
    explicit TGridUpdate(TCellGrid *grid) : m_grid(grid) { m_grid->BeginUpdate(); }
    ~TGridUpdate() { m_grid->EndUpdate(); }
    TGridUpdate(const TGridUpdate &) = delete;
    TGridUpdate &operator=(const TGridUpdate &) = delete;

private:
    TCellGrid *m_grid;
};

template <class F> bool TCellGrid::Fire(F &&call) const { return TApplication::Guard(std::forward<F>(call)); }
