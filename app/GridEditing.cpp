// The editing and drawing families shared by every grid of the main window,
// and the wiring of the jobs, panel and part grids to them.

#include "GridEditing.h"

#include "CellGrid.h"
#include "Dialogs.h"
#include "FormGrids.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "ListValues.h"
#include "Unit1.h"
#include "setari.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

// Linear search in the kind list. It is called on every key press and cell change of the grids
// that use it, so the lists are kept to a few entries.
bool Has(const std::vector<int> &kinds, int kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

// Length and width cells share the same stored format (hundredths), key filter and redisplay.
// Other kinds are never treated as lengths.
bool IsLength(int kind) { return kind == ColumnKind::Length || kind == ColumnKind::Width; }

// Reads one text of the language form through a pointer to member. While LangForm is null it
// returns a static empty string, so the returned reference stays valid after the call.
const QString &Text(QString TLangForm::*field)
{
    static const QString none;
    return LangForm ? LangForm->*field : none;
}

// The column of the first header cell of that kind, or -1.
int ColumnOfKind(const TCellGrid &grid, int kind)
{
    // Starts at column 1, so the fixed column 0 is never matched. The first column of that kind
    // wins.
    for (int col = 1; col < grid.ColCount(); ++col)
        if (grid.ColumnKind(col) == kind)
            return col;
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// Shared pieces

QColor GridLook::RowHighlight() { return QGuiApplication::palette().color(QPalette::ToolTipBase); }

QFont GridLook::ScreenFont() { return FormGrids::ScreenFont(); }

void GridLook::MarkNotPositive(TDrawState &state, int row, qint64 value, const QString &hint)
{
    // Row 0 is the header and is never marked. Example: a value of 0 in row 3 turns red with the
    // hint, while 5 leaves the state as it was.
    if (row >= 1 && value <= 0) {
        state.FontColor = Missing();
        state.Hint = hint;
    }
}

void GridLook::ShowUnlimited(TDrawState &state, qint64 value, qint64 from)
{
    // Called after MarkNotPositive for panel quantities. The two ranges (0 or less, 9999999 or
    // more) cannot overlap, so at most one of them changes the cell.
    if (value >= from)
        state.Text = QStringLiteral("unlimited");
}

void FilterGridKey(int kind, const TGridEditing &editing, QChar &key, QString &text)
{
    // A character a number cell does not take is refused with a beep: the
    // user must notice, since the number typed so far would read otherwise
    // without it (23-1/2 losing its hyphen reads as 231/2).
    const auto refuse = [&key] {
        key = QChar();
        Beep();
    };
    // The quantity rule applies only when the grid was given QuantityKeys. Grids without it skip
    // this branch, and their quantity cells take any key.
    if (kind == ColumnKind::Quantity && editing.QuantityKeys) {
        // The characters the rule of typed, pasted and imported quantities takes.
        const TQuantityRule rule = QuantityRule(*editing.QuantityKeys);
        if (rule.Unlimited) {
            // 'u' is swallowed and the whole editor text becomes "unlimited", whatever was typed
            // before.
            if (key == u'u') {
                key = QChar();
                text = QStringLiteral("unlimited");
            } else if (!rule.Takes(key)) {
                refuse();
                // A refused key keeps an "unlimited" text as it is, but resets any other text to
                // "0". So "12x" becomes "0", while "unlimited" followed by "x" stays "unlimited".
                if (!text.contains(QLatin1String("unlim")))
                    text = QStringLiteral("0");
            }
            return;
        }
        if (rule.Takes(key))
            return;
        refuse();
        // In the digit-only rules, a refused key replaces only an empty text with "0". A number
        // typed so far keeps its digits.
        if (text.isEmpty())
            text = QStringLiteral("0");
        return;
    }
    // Lengths use the same QuantityKeys switch as quantities. A grid without quantity keys
    // therefore has no length filter either.
    if (IsLength(kind) && editing.QuantityKeys) {
        if (!IsLengthChar(key))
            refuse();
        return;
    }
    // The list files split at '#'; line breaks never reach an editor.
    if (Has(editing.ListTextKinds, kind) && key == u'#')
        key = QChar();
}

// Works character by character, so the length never changes. Example: "a#b\nc" becomes "a b c".
QString ListFieldText(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean)
        if (c == u'#' || c == u'\r' || c == u'\n')
            c = u' ';
    return clean;
}

// ---------------------------------------------------------------------------
// Row highlight and row lookup

void TForm1::HighlightSelectedRow(TCellGrid *grid, int row)
{
    // -1 means the grid's current row.
    if (row == -1)
        row = grid->Row();
    // Clears the colour of the row that is current now. During a select-cell event this is the row
    // being left, before the grid moves.
    const int left = grid->Row();
    if (left >= 0 && left < grid->RowCount())
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->SetCellColor(col, left, QColor()); // the grid's colour, the fixed colour in column 0
    // Header rows and rows out of range get no highlight. For them only the clearing above
    // happens.
    if (row < grid->FixedRows() || row >= grid->RowCount())
        return;
    // The jobs grid uses its own fixed colour. Every other grid takes the palette's tooltip base
    // colour.
    const QColor highlight = grid == JobsGrid ? GridLook::JobsHighlight() : GridLook::RowHighlight();
    for (int col = 0; col < grid->ColCount(); ++col)
        grid->SetCellColor(col, row, highlight);
}

void TForm1::SelectRowByNumber(TCellGrid *grid, int number)
{
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        bool ok = false;
        // The ok flag is checked because toInt returns 0 on failure. Without it, a number of 0
        // would match any non-numeric first cell. If no row matches, the selection stays where it
        // is.
        if (grid->Cell(0, row).trimmed().toInt(&ok) == number && ok) {
            grid->SetRow(row);
            return;
        }
    }
}

void TForm1::ScrollGridOneRow(TCellGrid *grid, bool up, bool &handled) { FormGrids::ScrollOneRow(grid, up, handled); }

// ---------------------------------------------------------------------------
// The families

void TForm1::ConnectGridEditing(TCellGrid *grid, const TGridEditing &editing)
{
    // The key filter is installed only when the grid has something to filter. It looks up the
    // column's kind on every key, so moved columns keep the right filter.
    if (editing.QuantityKeys || !editing.ListTextKinds.empty()) {
        // Captures editing by value. The handler keeps its own copy of the settings after the
        // caller's struct is gone.
        grid->OnKeyPressEx = [grid, editing](int col, int, QChar &key, QString &text) {
            FilterGridKey(grid->ColumnKind(col), editing, key, text);
        };
    }
    if (!editing.LiteralKinds.empty()) {
        // Prepends an apostrophe for the literal kinds, which is how the typed text is kept
        // exactly as typed. Example: 23-1/2 arrives at the grid as '23-1/2.
        grid->OnCellChanged = [grid, kinds = editing.LiteralKinds](int col, int, const QString &, QString &newValue) {
            if (Has(kinds, grid->ColumnKind(col)))
                newValue.prepend(QLatin1Char('\''));
        };
    }
    // Only grids with a write-back get the autosize, normalisation and clear handlers. The jobs
    // grid sets its own versions of these in ConnectListGrids.
    if (editing.WriteBack) {
        const auto writeBack = editing.WriteBack;
        grid->OnCellChangedEx = writeBack;
        // Grows the column and row on every edit of the text, so a long entry stays visible while
        // it is typed.
        grid->OnSetEditText = [grid](int col, int row, const QString &) {
            grid->AutoSizeCol(col);
            grid->AutoSizeRow(row);
        };
        // A length is shown as the stored hundredths in the display units.
        const auto showLength = [grid](int col, int row) {
            if (IsLength(grid->ColumnKind(col)))
                grid->SetCell(col, row, FormatLength(float(grid->CustomData(col, row).toInt())));
        };
        grid->OnCellExit = showLength;
        // After a clear, a quantity cell shows "0" and a length or width shows its stored value
        // formatted. Other kinds keep whatever text the clear left.
        grid->OnCellCleared = [grid, showLength](int col, int row) {
            if (grid->ColumnKind(col) == ColumnKind::Quantity)
                grid->SetCell(col, row, QStringLiteral("0"));
            else
                showLength(col, row);
        };
        // Delete goes through the same write-back as typing, with "0" for numbers and an empty
        // text for everything else. The store and the grid therefore stay in step.
        grid->OnClearCell = [grid, writeBack](int col, int row) {
            const int kind = grid->ColumnKind(col);
            writeBack(col, row, kind == ColumnKind::Quantity || IsLength(kind) ? QStringLiteral("0") : QString());
        };
    }
    // When no Ready test is given, adding and deleting are always allowed.
    const auto ready = [editing] { return !editing.Ready || editing.Ready(); };
    if (editing.AddRowAtEnd) {
        grid->OnKeyDown = [grid, editing, ready](int &key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab)
                return;
            const int row = grid->Row();
            const int last = editing.LastTypedColumn >= 0 ? editing.LastTypedColumn : grid->ColCount() - 1;
            // Acts only in the last row at the last typed column, and only while the table is
            // ready. Every other Enter or Tab is left to the grid.
            if (row != grid->RowCount() - 1 || grid->Col() != last || !ready())
                return;
            grid->HideEditor(true); // the cell's own edit goes in first
            // Length and width are read only after the editor is hidden, so a value typed just now
            // counts.
            const int length = grid->CustomData(ColumnOfKind(*grid, ColumnKind::Length), row).toInt();
            const int width = grid->CustomData(ColumnOfKind(*grid, ColumnKind::Width), row).toInt();
            // The key is consumed in both cases, so the grid itself does not move the cell.
            key = 0;
            // Example: a length of 1200 with width 0 sends the cursor back to column 1 of the same
            // row instead of adding a row.
            if (length > 0 && width > 0)
                editing.AddRowAtEnd();
            else
                grid->SetCol(1); // the row is finished first
        };
    }
    // OnKeyUp is set for every grid, the jobs grid included. WhileAlive makes it do nothing once
    // Form1 no longer points to this form.
    grid->OnKeyUp = WhileAlive(this, [this, editing, ready](int key, Qt::KeyboardModifiers shift) {
        const bool ctrl = shift & Qt::ControlModifier;
        if (ctrl && key == Qt::Key_C && editing.Copy) {
            Copy1Click();
        } else if (ctrl && key == Qt::Key_V && editing.Paste) {
            Paste1Click();
        } else if (ctrl && key == Qt::Key_Delete && editing.DeleteRows && ready()) {
            // Ctrl+Delete deletes only after the user answers OK to the localised confirmation.
            if (MessageDlg(Text(&TLangForm::ConfirmDelete), mtConfirmation, mbOK | mbCancel) == mrOK)
                editing.DeleteRows();
        } else if (key == Qt::Key_Insert && editing.Insert && ready()) {
            editing.Insert();
        }
    });
    if (editing.Wheel) {
        // The wheel moves the view by one row per notch, and handled tells the grid not to scroll
        // on its own.
        grid->OnMouseWheelUp = WhileAlive(this, [this, grid](bool &handled) { ScrollGridOneRow(grid, true, handled); });
        grid->OnMouseWheelDown = WhileAlive(this, [this, grid](bool &handled) { ScrollGridOneRow(grid, false, handled); });
    }
}

// ---------------------------------------------------------------------------
// The jobs, panel and part grids

void TForm1::ConnectListGrids()
{
    // Builds one readiness test per table: 1 is Table1, 2 is Table2, anything else is Table7. It
    // answers false while DataModule2 is missing.
    const auto tableOpen = [](int table) {
        return [table] {
            if (!DataModule2)
                return false;
            const TDbaseTable *t = table == 1 ? DataModule2->Table1 : table == 2 ? DataModule2->Table2 : DataModule2->Table7;
            return t->Active();
        };
    };

    TGridEditing panels;
    panels.QuantityKeys = ListQuantityKeys(true);
    panels.ListTextKinds = {ColumnKind::Material, ColumnKind::Comment};
    panels.LiteralKinds = {ColumnKind::Length, ColumnKind::Width, ColumnKind::Comment};
    panels.WriteBack = WhileAlive(this, [this](int col, int row, const QString &value) { PanelsGridCellChangedEx(col, row, value); });
    panels.Ready = tableOpen(1);
    panels.AddRowAtEnd = WhileAlive(this, [this] { AddPanelRow(1); });
    // Insert reuses the same callable as Enter at the end, so both append a row the same way.
    panels.Insert = panels.AddRowAtEnd;
    panels.DeleteRows = WhileAlive(this, [this] { DeletePanelRows(); });
    panels.Copy = panels.Paste = true;
    // The shared families are connected first, then the panel grid's own handlers for selection,
    // drawing, sorting and editors.
    ConnectGridEditing(PanelsGrid, panels);
    PanelsGrid->OnEnter = WhileAlive(this, [this] { PanelsGridEnter(); });
    PanelsGrid->OnSelectCell = WhileAlive(this, [this](int col, int row, bool &canSelect) { PanelsGridSelectCell(col, row, canSelect); });
    PanelsGrid->OnGetDrawState = WhileAlive(this, [this](int col, int row, TDrawState &state) { PanelsGridGetDrawState(col, row, state); });
    PanelsGrid->OnCompareCells = WhileAlive(this, [this](int col, const TCell &a, const TCell &b) { return PanelsGridCompareCells(col, a, b); });
    PanelsGrid->OnGetEditControl = WhileAlive(this, [this](int col, int row, TEditControl &c) { PanelsGridGetEditControl(col, row, c); });

    // Starts as a copy of the panel settings, so Copy, Paste, Wheel and LastTypedColumn carry
    // over. Only the fields assigned below differ.
    TGridEditing parts = panels;
    parts.QuantityKeys = ListQuantityKeys(false);
    parts.ListTextKinds = {ColumnKind::Material, ColumnKind::PartComment, ColumnKind::Partcode};
    parts.LiteralKinds = {ColumnKind::Length, ColumnKind::Width, ColumnKind::PartComment, ColumnKind::Partcode};
    parts.WriteBack = WhileAlive(this, [this](int col, int row, const QString &value) { PartsGridCellChangedEx(col, row, value); });
    parts.Ready = tableOpen(2);
    parts.AddRowAtEnd = WhileAlive(this, [this] { AddPartRow(1); });
    parts.Insert = parts.AddRowAtEnd;
    parts.DeleteRows = WhileAlive(this, [this] { DeletePartRows(); });
    ConnectGridEditing(PartsGrid, parts);
    PartsGrid->OnEnter = WhileAlive(this, [this] { PartsGridEnter(); });
    PartsGrid->OnSelectCell = WhileAlive(this, [this](int col, int row, bool &canSelect) { PartsGridSelectCell(col, row, canSelect); });
    PartsGrid->OnGetDrawState = WhileAlive(this, [this](int col, int row, TDrawState &state) { PartsGridGetDrawState(col, row, state); });
    PartsGrid->OnCompareCells = WhileAlive(this, [this](int col, const TCell &a, const TCell &b) { return PartsGridCompareCells(col, a, b); });
    PartsGrid->OnGetEditControl = WhileAlive(this, [this](int col, int row, TEditControl &c) { PartsGridGetEditControl(col, row, c); });
    // Only the parts grid has a check box handler, for the column that PartsGridGetDrawState draws
    // as a check box alone.
    PartsGrid->OnCheckBoxChanged = WhileAlive(this, [this](int col, int row) { PartsGridCheckBoxChanged(col, row); });

    // The jobs settings have no key filter, write-back or add-at-end. The jobs grid therefore
    // installs its own key-down, change, exit and clear handlers below.
    TGridEditing jobs;
    jobs.Ready = tableOpen(7);
    jobs.Insert = WhileAlive(this, [this] { NewJob(); });
    jobs.DeleteRows = WhileAlive(this, [this] { DeleteJob(); });
    jobs.Copy = jobs.Paste = true;
    ConnectGridEditing(JobsGrid, jobs);
    JobsGrid->OnEnter = WhileAlive(this, [this] { JobsGridEnter(); });
    JobsGrid->OnSelectCell = WhileAlive(this, [this](int col, int row, bool &canSelect) { JobsGridSelectCell(col, row, canSelect); });
    JobsGrid->OnKeyDown = WhileAlive(this, [this](int &key, Qt::KeyboardModifiers shift) { JobsGridKeyDown(key, shift); });
    JobsGrid->OnCellChangedEx = WhileAlive(this, [this](int col, int row, const QString &value) { JobsGridCellChangedEx(col, row, value); });
    JobsGrid->OnCellExit = WhileAlive(this, [this](int col, int row) { JobsGridCellExit(col, row); });
    JobsGrid->OnClearCell = WhileAlive(this, [this](int col, int row) { JobsGridClearCell(col, row); });
    JobsGrid->OnGetDrawState = WhileAlive(this, [this](int col, int row, TDrawState &state) { JobsGridGetDrawState(col, row, state); });
    JobsGrid->OnCompareCells = WhileAlive(this, [this](int col, const TCell &a, const TCell &b) { return JobsGridCompareCells(col, a, b); });
    JobsGrid->OnGetEditControl = WhileAlive(this, [this](int col, int row, TEditControl &c) { JobsGridGetEditControl(col, row, c); });
    JobsGrid->OnGetEditControlResult = WhileAlive(this, [this](int col, int row) { JobsGridGetEditControlResult(col, row); });

    // Rows stand in row-number order until a header click sorts otherwise.
    for (TCellGrid *grid : {JobsGrid, PanelsGrid, PartsGrid})
        grid->SortBy(0, true);
}

// ---------------------------------------------------------------------------
// Drawing of the list grids

void TForm1::PanelsGridGetDrawState(int col, int row, TDrawState &state)
{
    // The font is set before the header check, so header and fixed cells also use the screen font.
    state.Font = GridLook::ScreenFont();
    if (col < 1 || row < 1)
        return;
    // Read for every data cell; only the number columns use the value.
    const qint64 value = PanelsGrid->CustomData(col, row).toLongLong();
    switch (PanelsGrid->ColumnKind(col)) {
    case ColumnKind::Quantity:
        GridLook::MarkNotPositive(state, row, value, Text(&TLangForm::MissingQty));
        // Uses the default threshold of kUnlimitedQuantity.
        GridLook::ShowUnlimited(state, value);
        break;
    case ColumnKind::Material:
        // An empty material is not flagged here. A named material missing from the catalogue is
        // drawn in the NotListed colour, not red.
        if (!state.Text.isEmpty() && !InCatalogue(state.Text)) {
            state.FontColor = GridLook::NotListed();
            state.Hint = Text(&TLangForm::MissingMaterialFromList);
        }
        break;
    case ColumnKind::Length:
        GridLook::MarkNotPositive(state, row, value, Text(&TLangForm::MissingLength));
        break;
    case ColumnKind::Width:
        GridLook::MarkNotPositive(state, row, value, Text(&TLangForm::MissingWidth));
        break;
    default:
        break;
    }
}

void TForm1::PartsGridGetDrawState(int col, int row, TDrawState &state)
{
    state.Font = GridLook::ScreenFont();
    if (col < 1 || row < 1)
        return;
    // Read only for the columns of numbers: every cell drawn comes here.
    const auto value = [&] { return PartsGrid->CustomData(col, row).toLongLong(); };
    switch (PartsGrid->ColumnKind(col)) {
    case ColumnKind::Quantity:
        GridLook::MarkNotPositive(state, row, value(), Text(&TLangForm::MissingQty));
        break;
    case ColumnKind::Material:
        // While a job loads or the window closes the panel list may not
        // stand yet: no marks then.
        if (!OpeningJob && !Closing && !KnownMaterial(state.Text)) {
            state.FontColor = GridLook::Missing();
            state.Hint = Text(&TLangForm::MissingMaterial);
        }
        break;
    case ColumnKind::Length:
        GridLook::MarkNotPositive(state, row, value(), Text(&TLangForm::MissingLength));
        break;
    case ColumnKind::Width:
        GridLook::MarkNotPositive(state, row, value(), Text(&TLangForm::MissingWidth));
        break;
    case ColumnKind::Comment: // the turn permission: the check box alone
        // Clearing the text leaves only the check box in the cell.
        state.Text.clear();
        break;
    default:
        break;
    }
}
