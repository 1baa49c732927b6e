// The totals tab: the offcut totals of the whole plan, which also number
// the offcuts, and the sorting, focus and drawing of the three totals grids
// (the panel and part totals are filled by the run and the plan reader).

#include "Unit1.h"

#include "CellGrid.h"
#include "GridEditing.h"
#include "Lengths.h"
#include "PlanGridCells.h"

#include <QPalette>

#include <map>
#include <tuple>
#include <vector>

using namespace PlanCells;

namespace {

// An unlimited stock quantity, and what is left of one after a run.
constexpr int64_t kUnlimitedQuantity = 9999999;
constexpr int64_t kUnlimitedRemaining = 999999;

const QColor kMissingColor(255, 0, 0);

QString UnlimitedText() { return QStringLiteral("unlimited"); }

} // namespace

void TForm1::FillOffcutTotals()
{
    TCellGrid &grid = *StringGrid4;
    const int qty = KindColumn(grid, ColumnKind::Quantity);
    const int lengthCol = KindColumn(grid, ColumnKind::Length);
    const int widthCol = KindColumn(grid, ColumnKind::Width);
    const int materialCol = KindColumn(grid, ColumnKind::Material);
    const int commentCol = KindColumn(grid, ColumnKind::Comment);

    // One row per size and material, numbered in the order first met; the
    // rows are looked up by what their cells hold (nothing where the grid
    // has no such column), not by a walk of the grid.
    struct TOffcutRow
    {
        QString Material;
        int32_t Length = 0;
        int32_t Width = 0;
        int64_t Count = 0;
    };
    std::vector<TOffcutRow> rows;
    std::map<std::tuple<int64_t, int64_t, QString>, int> numbers; // number - 1 of each row
    for (const auto &layout : Layouts) {
        const QString material = QString::fromStdString(layout->Material);
        for (const auto &rect : layout->FreeRects) {
            // A rectangle that is no offcut under the settings in force
            // loses any number it had, so that no caption or comment points
            // at another offcut's row.
            if (!IsUsableOffcut(*rect)) {
                rect->OffcutNumber = 0;
                continue;
            }
            const auto key = std::make_tuple(lengthCol > 0 ? int64_t(rect->Length) : 0,
                                             widthCol > 0 ? int64_t(rect->Width) : 0,
                                             materialCol > 0 ? material : QString());
            const auto [known, added] = numbers.try_emplace(key, int(rows.size()));
            if (added)
                rows.push_back({material, rect->Length, rect->Width, 0});
            rows[size_t(known->second)].Count += layout->Count;
            rect->OffcutNumber = known->second + 1;
        }
    }

    const TGridUpdate update(&grid);
    grid.SetRowCount(1);
    grid.SetRowCount(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i) + 1;
        const TOffcutRow &offcut = rows[i];
        grid.Set(0, row, QStringLiteral("R") + QString::number(row), row);
        SetNumber(grid, qty, row, offcut.Count);
        SetText(grid, materialCol, row, offcut.Material);
        SetLength(grid, lengthCol, row, offcut.Length);
        SetLength(grid, widthCol, row, offcut.Width);
        SetText(grid, commentCol, row, OffcutWord());
    }
    grid.AutoSizeColsAndRows();
}

// ---------------------------------------------------------------------------
// Sorting

int TForm1::StringGrid1CompareCells(int col, const TCell &a, const TCell &b) const
{
    return Compare(*StringGrid1, col, a, b, {ColumnKind::Length, ColumnKind::Width, ColumnKind::Quantity, ColumnKind::Used, ColumnKind::Remaining, kNumber});
}

int TForm1::StringGrid2CompareCells(int col, const TCell &a, const TCell &b) const
{
    return Compare(*StringGrid2, col, a, b, {ColumnKind::Length, ColumnKind::Width, ColumnKind::Quantity, ColumnKind::Used, ColumnKind::Remaining, kNumber});
}

int TForm1::StringGrid4CompareCells(int col, const TCell &a, const TCell &b) const
{
    return Compare(*StringGrid4, col, a, b, {ColumnKind::Length, ColumnKind::Width, kNumber});
}

// ---------------------------------------------------------------------------
// Focus: the grid entered becomes the active one and the other two lose any
// colour they were given.

namespace {

void EnterTotalsGrid(TForm1 &form, TCellGrid *entered)
{
    form.ActiveGrid = entered;
    for (TCellGrid *grid : {form.StringGrid1, form.StringGrid2, form.StringGrid4})
        if (grid != entered)
            grid->SetColor(grid->palette().color(QPalette::Base));
}

} // namespace

void TForm1::StringGrid1Enter() { EnterTotalsGrid(*this, StringGrid1); }
void TForm1::StringGrid2Enter() { EnterTotalsGrid(*this, StringGrid2); }
void TForm1::StringGrid4Enter() { EnterTotalsGrid(*this, StringGrid4); }

void TForm1::StringGrid1SelectCell(int, int row, bool &) { HighlightSelectedRow(StringGrid1, row); }

// ---------------------------------------------------------------------------
// Drawing

namespace {

void PanelTotalsDrawState(TCellGrid &grid, int col, int row, TDrawState &state)
{
    state.Font = ScreenFont(state.Font);
    if (row < 1)
        return;
    switch (grid.ColumnKind(col)) {
    case ColumnKind::Quantity:
        if (Number(grid, col, row) >= kUnlimitedQuantity) {
            state.Text = UnlimitedText();
            grid.AutoSizeCol(col);
        }
        break;
    case ColumnKind::Used:
        if (Number(grid, col, row) <= 0)
            state.FontColor = kMissingColor;
        break;
    case ColumnKind::Remaining:
        if (Number(grid, col, row) >= kUnlimitedRemaining)
            state.Text = UnlimitedText();
        break;
    case ColumnKind::Comment:
        grid.AutoSizeRow(row);
        break;
    default:
        break;
    }
}

void PartTotalsDrawState(TCellGrid &grid, int col, int row, TDrawState &state)
{
    state.Font = ScreenFont(state.Font);
    if (row < 1 || col < 1)
        return;
    switch (grid.ColumnKind(col)) {
    case ColumnKind::Used:
        if (Number(grid, col, row) <= 0)
            state.FontColor = kMissingColor;
        break;
    case ColumnKind::Remaining:
        if (Number(grid, col, row) > 0)
            state.FontColor = kMissingColor; // parts left unplaced
        break;
    case ColumnKind::Comment:
        grid.AutoSizeRow(row);
        break;
    default:
        break;
    }
}

void OffcutTotalsDrawState(TCellGrid &grid, int col, int row, TDrawState &state)
{
    state.Font = ScreenFont(state.Font);
    const int kind = col > 0 ? grid.ColumnKind(col) : kNumber;
    if (row > 0 && (kind == ColumnKind::Length || kind == ColumnKind::Width) && grid.At(col, row).HasCustom())
        state.Text = FormatLength(float(grid.CustomData(col, row).toInt()));
    if (kind == ColumnKind::Comment)
        grid.AutoSizeRow(row);
    grid.AutoSizeCol(col);
    grid.AutoSizeRow(row);
}

} // namespace

void TForm1::ConnectTotalsGrids()
{
    StringGrid1->OnEnter = [this] { StringGrid1Enter(); };
    StringGrid2->OnEnter = [this] { StringGrid2Enter(); };
    StringGrid4->OnEnter = [this] { StringGrid4Enter(); };
    StringGrid1->OnSelectCell = [this](int col, int row, bool &canSelect) { StringGrid1SelectCell(col, row, canSelect); };
    StringGrid2->OnSelectCell = [this](int, int row, bool &) { HighlightSelectedRow(StringGrid2, row); };
    StringGrid4->OnSelectCell = [this](int, int row, bool &) { HighlightSelectedRow(StringGrid4, row); };
    StringGrid1->OnCompareCells = [this](int col, const TCell &a, const TCell &b) { return StringGrid1CompareCells(col, a, b); };
    StringGrid2->OnCompareCells = [this](int col, const TCell &a, const TCell &b) { return StringGrid2CompareCells(col, a, b); };
    StringGrid4->OnCompareCells = [this](int col, const TCell &a, const TCell &b) { return StringGrid4CompareCells(col, a, b); };
    StringGrid1->OnGetDrawState = [g = StringGrid1](int col, int row, TDrawState &state) { PanelTotalsDrawState(*g, col, row, state); };
    StringGrid2->OnGetDrawState = [g = StringGrid2](int col, int row, TDrawState &state) { PartTotalsDrawState(*g, col, row, state); };
    StringGrid4->OnGetDrawState = [g = StringGrid4](int col, int row, TDrawState &state) { OffcutTotalsDrawState(*g, col, row, state); };
    // Ctrl+C and the one-row wheel; the totals take no paste.
    TGridEditing editing;
    editing.Copy = true;
    for (TCellGrid *grid : {StringGrid1, StringGrid2, StringGrid4})
        ConnectGridEditing(grid, editing);
}
