// The three grids of the cutting-plan tab: the stock panel, the parts and
// the usable offcuts of the current layout. Their comment column is the
// only one the user may edit; what is typed there goes straight into the
// layouts and marks the plan as changed.

#include "Unit1.h"

#include "Application.h"
#include "CellGrid.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "PlanGridCells.h"

#include <QHeaderView>
#include <QTabWidget>

#include <algorithm>
#include <unordered_map>

using namespace PlanCells;

namespace {

// Starts a plan grid again with one data row: number 1, zero sizes and
// quantity, empty texts.
void ResetToOneRow(TCellGrid &grid)
{
    grid.SetRowCount(1);
    grid.SetRowCount(2);
    SetNumber(grid, 0, 1, 1);
    for (int col = 1; col < grid.ColCount(); ++col) {
        const int kind = grid.ColumnKind(col);
        if (kind == ColumnKind::Quantity || kind == ColumnKind::Length || kind == ColumnKind::Width)
            SetNumber(grid, col, 1, 0);
        else if (kind == ColumnKind::Material || kind == ColumnKind::Comment)
            SetText(grid, col, 1, QString());
    }
}

// The rows of a plan grid being filled by number, one row per number.
class TNumberedRows
{
public:
    explicit TNumberedRows(TCellGrid &grid) : m_grid(grid) { m_grid.SetRowCount(1); }

    // The row of the number, or -1 when it has none yet.
    int Find(int64_t number) const
    {
        const auto known = m_rows.find(number);
        return known == m_rows.end() ? -1 : known->second;
    }
    // Appends the row of a number that has none.
    int Append(int64_t number)
    {
        const int row = m_grid.RowCount();
        m_grid.SetRowCount(row + 1);
        m_rows.emplace(number, row);
        return row;
    }

private:
    TCellGrid &m_grid;
    std::unordered_map<int64_t, int> m_rows;
};

// One row of a plan grid: quantity, sizes and comment.
void FillRow(TCellGrid &grid, int row, int64_t quantity, int32_t length, int32_t width, const QString &comment)
{
    SetNumber(grid, KindColumn(grid, ColumnKind::Quantity), row, quantity);
    SetLength(grid, KindColumn(grid, ColumnKind::Length), row, length);
    SetLength(grid, KindColumn(grid, ColumnKind::Width), row, width);
    SetText(grid, KindColumn(grid, ColumnKind::Comment), row, comment);
}

void SizeToContents(TCellGrid &grid) { grid.AutoSizeColsAndRows(); }

} // namespace

// ---------------------------------------------------------------------------
// Filling

void TForm1::FillPlanGrids()
{
    {
        // Each view hears of its new cells once, not cell by cell.
        const TGridUpdate partsUpdate(StringGrid6), panelUpdate(StringGrid5), offcutsUpdate(StringGrid3);
        for (TCellGrid *grid : {StringGrid6, StringGrid5, StringGrid3})
            ResetToOneRow(*grid);

        const bool shown = CurrentLayout >= 0 && size_t(CurrentLayout) < Layouts.size();
        const TCutPanel *layout = shown ? Layouts[size_t(CurrentLayout)].get() : nullptr;
        if (layout) {
            TCellGrid &panel = *StringGrid5;
            SetNumber(panel, 0, 1, CurrentLayout + 1);
            FillRow(panel, 1, layout->Count, layout->Length, layout->Width, QString::fromStdString(layout->Comment));
            panel.SetCurrentCell(1, std::max(panel.Row(), 1));

            // One row per part number, in the order the numbers first appear.
            TCellGrid &parts = *StringGrid6;
            TNumberedRows partRows(parts);
            const int qty = KindColumn(parts, ColumnKind::Quantity);
            for (const auto &part : layout->Parts) {
                if (const int row = partRows.Find(part->Number); row > 0) {
                    AddToNumber(parts, qty, row, layout->Count);
                    continue;
                }
                const int row = partRows.Append(part->Number);
                SetNumber(parts, 0, row, part->Number);
                FillRow(parts, row, layout->Count, part->Length, part->Width, QString::fromStdString(part->Comment));
            }
            ResetPlanPartsSort();
            if (parts.RowCount() < 2)
                parts.SetRowCount(2);

            // One row per offcut number.
            TCellGrid &offcuts = *StringGrid3;
            TNumberedRows offcutRows(offcuts);
            const int offcutQty = KindColumn(offcuts, ColumnKind::Quantity);
            for (const auto &rect : layout->FreeRects) {
                if (!IsUsableOffcut(*rect))
                    continue;
                if (const int row = offcutRows.Find(rect->OffcutNumber); row > 0) {
                    AddToNumber(offcuts, offcutQty, row, layout->Count);
                    continue;
                }
                const int row = offcutRows.Append(rect->OffcutNumber);
                offcuts.Set(0, row, QStringLiteral("R") + QString::number(rect->OffcutNumber), rect->OffcutNumber);
                const QString text = QString::fromStdString(rect->Text);
                FillRow(offcuts, row, layout->Count, rect->Length, rect->Width,
                        text.trimmed().isEmpty() ? OffcutWord() : text);
            }
            if (offcuts.RowCount() < 2)
                offcuts.SetRowCount(2);
        }
    }

    for (TCellGrid *grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid5, StringGrid6})
        SizeToContents(*grid);
}

void TForm1::ResetPlanPartsSort() { StringGrid6->SortBy(0, true); }

void TForm1::RefreshPlanGridHeaders()
{
    // The columns of the parts grid bound all three: they have the same.
    const int last = StringGrid6->ColCount() - 1;
    std::erase_if(UnsavedCommentHeaders, [last](const auto &header) { return header.second >= 1 && header.second <= last; });
    for (TCellGrid *grid : {StringGrid6, StringGrid5, StringGrid3})
        grid->viewport()->update();
}

// ---------------------------------------------------------------------------
// Comment edits

namespace {

// What the edit of a plan grid's cell may change: the current layout and
// the number in column 0 of the row; nullptr when the cell may not be
// edited, and then the new value becomes empty. The comment cell keeps the
// text as its custom data too.
TCutPanel *EditedLayout(TForm1 &form, TCellGrid &grid, int row, QString &newValue, int64_t &number)
{
    number = grid.CustomData(0, row).toLongLong();
    const bool shown = form.CurrentLayout >= 0 && size_t(form.CurrentLayout) < form.Layouts.size();
    TCutPanel *layout = shown && number > 0 ? form.Layouts[size_t(form.CurrentLayout)].get() : nullptr;
    if (!layout)
        newValue.clear();
    grid.SetCustomData(KindColumn(grid, ColumnKind::Comment), row, newValue);
    return layout;
}

// After an accepted comment: the plan is changed, and the column's header
// says that it is not saved yet.
void MarkCommentEdited(TForm1 &form, TCellGrid &grid, int col, QString &newValue)
{
    form.PlanCommentsChanged = true;
    form.PlanModified = true;
    const std::pair<const TCellGrid *, int> header{&grid, col};
    if (std::find(form.UnsavedCommentHeaders.begin(), form.UnsavedCommentHeaders.end(), header) ==
        form.UnsavedCommentHeaders.end())
        form.UnsavedCommentHeaders.push_back(header);
    grid.horizontalHeader()->viewport()->update();
    newValue.prepend(QLatin1Char('\''));
}

bool IsCommentColumn(const TCellGrid &grid, int col) { return col > 0 && grid.ColumnKind(col) == ColumnKind::Comment; }

} // namespace

void TForm1::StringGrid5CellChangedEx(int col, int row, QString &newValue, const QString &oldValue)
{
    if (!IsCommentColumn(*StringGrid5, col)) {
        newValue = oldValue;
        return;
    }
    int64_t number = 0;
    TCutPanel *layout = EditedLayout(*this, *StringGrid5, row, newValue, number);
    if (!layout)
        return;
    layout->Comment = newValue.toStdString();
    MarkCommentEdited(*this, *StringGrid5, col, newValue);
}

void TForm1::StringGrid6CellChangedEx(int col, int row, QString &newValue, const QString &oldValue)
{
    if (!IsCommentColumn(*StringGrid6, col)) {
        newValue = oldValue;
        return;
    }
    int64_t number = 0;
    TCutPanel *layout = EditedLayout(*this, *StringGrid6, row, newValue, number);
    if (!layout)
        return;
    const std::string comment = newValue.toStdString();
    for (const auto &part : layout->Parts)
        if (part->Number == number)
            part->Comment = comment;
    MarkCommentEdited(*this, *StringGrid6, col, newValue);
    PaintBox1->update(); // the captions show part comments
}

void TForm1::StringGrid3CellChangedEx(int col, int row, QString &newValue, const QString &oldValue)
{
    if (!IsCommentColumn(*StringGrid3, col)) {
        newValue = oldValue;
        return;
    }
    int64_t number = 0;
    TCutPanel *layout = EditedLayout(*this, *StringGrid3, row, newValue, number);
    if (!layout)
        return;
    const std::string comment = newValue.toStdString();
    for (const auto &rect : layout->FreeRects)
        if (!rect->Excluded && rect->OffcutNumber == number)
            rect->Text = comment;
    MarkCommentEdited(*this, *StringGrid3, col, newValue);
    PaintBox1->update();
}

// ---------------------------------------------------------------------------
// Sorting and focus

int TForm1::StringGrid6CompareCells(int col, const TCell &a, const TCell &b) const
{
    return Compare(*StringGrid6, col, a, b, {ColumnKind::Length, ColumnKind::Width, kNumber});
}

int TForm1::StringGrid3CompareCells(int col, const TCell &a, const TCell &b) const
{
    return Compare(*StringGrid3, col, a, b, {ColumnKind::Length, ColumnKind::Width, kNumber});
}

void TForm1::StringGrid6SelectCell(int, int row, bool &) { HighlightSelectedRow(StringGrid6, row); }

// ---------------------------------------------------------------------------
// Events

namespace {

using TCommentEdit = void (TForm1::*)(int col, int row, QString &newValue, const QString &oldValue);

// Passes a cleared or pasted comment through the grid's comment edit and
// stores what the edit leaves; every other cell refuses the paste.
void PasteComment(TForm1 &form, TCellGrid &grid, TCommentEdit edit, int col, int row, const QString &value,
                  bool &refuse)
{
    refuse = true;
    if (!IsCommentColumn(grid, col))
        return;
    QString newValue = value;
    (form.*edit)(col, row, newValue, grid.Cell(col, row));
    // The cell is written here, text and custom data alike.
    const QString stored = newValue.startsWith(QLatin1Char('\'')) ? newValue.mid(1) : newValue;
    grid.Set(col, row, stored, stored);
}

} // namespace

// The plan tab's events: its grids, and the tab's showing.
void TForm1::ConnectPlanGrids()
{
    const std::pair<TCellGrid *, TCommentEdit> grids[] = {
        {StringGrid5, &TForm1::StringGrid5CellChangedEx},
        {StringGrid6, &TForm1::StringGrid6CellChangedEx},
        {StringGrid3, &TForm1::StringGrid3CellChangedEx},
    };
    for (const auto &[grid, edit] : grids) {
        TCellGrid *g = grid;
        const TCommentEdit e = edit;
        g->OnEnter = [this, g] { ActiveGrid = g; };
        g->OnCellChanged = [this, e](int col, int row, const QString &oldValue, QString &newValue) {
            (this->*e)(col, row, newValue, oldValue);
        };
        g->OnClearCell = [this, g, e](int col, int row) {
            if (!IsCommentColumn(*g, col))
                return;
            QString newValue;
            (this->*e)(col, row, newValue, QStringLiteral("0"));
        };
        g->OnPaste = [this, g, e](int col, int row, const TCell &cell, bool &refuse) {
            PasteComment(*this, *g, e, col, row, cell.Value, refuse);
        };
        g->OnPastePlainText = [this, g, e](int col, int row, const QString &text, bool &refuse) {
            PasteComment(*this, *g, e, col, row, text, refuse);
        };
        g->OnPasteGraphics = [](int, int, bool &refuse) { refuse = true; };
        g->OnGetDrawState = [this, g](int col, int row, TDrawState &state) {
            if (g->ColumnKind(col) != ColumnKind::Comment || col == 0)
                return;
            g->AutoSizeRow(row);
            const bool unsaved = row == 0 && std::find(UnsavedCommentHeaders.begin(), UnsavedCommentHeaders.end(),
                                                       std::pair<const TCellGrid *, int>{g, col}) !=
                                                 UnsavedCommentHeaders.end();
            state.Hint = unsaved && PlanModified && LangForm ? LangForm->LayoutNotSaved : QString();
        };
        // Ctrl+C, Ctrl+V and the one-row wheel, as on every grid of the window.
        TGridEditing editing;
        editing.Copy = editing.Paste = true;
        ConnectGridEditing(g, editing);
    }
    StringGrid5->OnSelectCell = [this](int, int row, bool &) { HighlightSelectedRow(StringGrid5, row); };
    StringGrid3->OnSelectCell = [this](int, int row, bool &) { HighlightSelectedRow(StringGrid3, row); };
    StringGrid6->OnSelectCell = [this](int col, int row, bool &canSelect) { StringGrid6SelectCell(col, row, canSelect); };
    StringGrid6->OnCompareCells = [this](int col, const TCell &a, const TCell &b) { return StringGrid6CompareCells(col, a, b); };
    StringGrid3->OnCompareCells = [this](int col, const TCell &a, const TCell &b) { return StringGrid3CompareCells(col, a, b); };
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == TabSheet2)
            TApplication::Guard([this] { TabSheet2Show(); });
    });
    ConnectTotalsGrids();
}
