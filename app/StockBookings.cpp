// The left side of the stock tab: what a plan takes from the stock
// (StringGrid7) and gives back to it (StringGrid8), filled from the totals,
// edited by hand and booked into the stock table. The grids are kept
// nowhere; the matching and posting live in data/StockBookings.

#include "CellGrid.h"
#include "Clock.h"
#include "DbfDateTime.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "FormGrids.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "StockBookings.h"
#include "StockFilter.h"
#include "TablePaste.h"
#include "Unit1.h"
#include "setari.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPalette>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

int ColumnOfKind(const TCellGrid *grid, int kind)
{
    for (int col = 1; col < grid->ColCount(); ++col)
        if (grid->ColumnKind(col) == kind)
            return col;
    return 0; // a kind that is missing counts as column 0
}

bool IsNumberKind(int kind)
{
    return kind == ColumnKind::Quantity || kind == ColumnKind::Length || kind == ColumnKind::Width;
}

// Row `row` as the blank row: numbers 0, texts empty.
void BlankRow(TCellGrid *g, int row)
{
    g->Set(0, row, QString::number(row), row);
    for (int col = 1; col < g->ColCount(); ++col) {
        g->SetCellColor(col, row, QColor());
        if (IsNumberKind(g->ColumnKind(col)))
            g->Set(col, row, QStringLiteral("0"), 0);
        else
            g->Set(col, row, QString(), QString());
    }
}

// Copies the totals grid's rows: custom data only, never the shown text.
void FillAdjustGrid(TCellGrid *g, const TCellGrid *totals, int quantityKind)
{
    g->HideEditor(false);
    g->SetRowCount(2);
    BlankRow(g, 1);
    const int kinds[] = {ColumnKind::Quantity, ColumnKind::Material, ColumnKind::Length, ColumnKind::Width,
                         ColumnKind::Comment};
    int from[5];
    int to[5];
    for (int i = 0; i < 5; ++i) {
        from[i] = ColumnOfKind(totals, i == 0 ? quantityKind : kinds[i]);
        to[i] = ColumnOfKind(g, kinds[i]);
    }
    if (totals->RowCount() > 1) {
        g->SetRowCount(totals->RowCount());
        for (int r = 1; r < totals->RowCount(); ++r) {
            const QVariant number = totals->CustomData(0, r);
            g->Set(0, r, number.toString(), number);
            for (int i = 0; i < 5; ++i) {
                if (to[i] == 0)
                    continue;
                g->SetCellColor(to[i], r, QColor());
                const QVariant value = totals->CustomData(from[i], r);
                if (kinds[i] == ColumnKind::Length || kinds[i] == ColumnKind::Width)
                    g->Set(to[i], r, FormatLength(float(value.toInt())), value.toInt());
                else
                    g->Set(to[i], r, value.toString(), value);
            }
        }
    }
    g->SetCol(1);
}

void AddAdjustRow(TCellGrid *g)
{
    g->HideEditor(true);
    const int row = g->RowCount();
    g->SetRowCount(row + 1);
    BlankRow(g, row);
    const int material = ColumnOfKind(g, ColumnKind::Material);
    if (material > 0 && row > 1)
        g->Set(material, row, g->Cell(material, row - 1), g->CustomData(material, row - 1));
    g->SetRow(row);
}

void RenumberAdjustRows(TCellGrid *g)
{
    if (g->RowCount() < 2) {
        g->SetRowCount(2);
        BlankRow(g, 1);
    }
    for (int r = 1; r < g->RowCount(); ++r)
        g->Set(0, r, QString::number(r), r);
}

void DeleteAdjustRows(TCellGrid *g)
{
    const std::set<int> rows = FormGrids::SelectedRows(g);
    if (rows.empty())
        return;
    std::set<QString> numbers;
    for (const int row : rows)
        numbers.insert(g->CustomData(0, row).toString());
    for (int r = g->RowCount() - 1; r >= 1; --r)
        if (numbers.count(g->CustomData(0, r).toString()))
            g->DeleteRow(r);
    RenumberAdjustRows(g);
}

// The rows of a grid as plain values, top to bottom.
std::vector<TBookingCells> BookingCells(const TCellGrid *g)
{
    const int qty = ColumnOfKind(g, ColumnKind::Quantity);
    const int length = ColumnOfKind(g, ColumnKind::Length);
    const int width = ColumnOfKind(g, ColumnKind::Width);
    const int material = ColumnOfKind(g, ColumnKind::Material);
    const int comment = ColumnOfKind(g, ColumnKind::Comment);
    std::vector<TBookingCells> cells;
    for (int r = 1; r < g->RowCount(); ++r) {
        TBookingCells c;
        c.Row = r;
        c.Quantity = qty ? g->CustomData(qty, r) : QVariant();
        c.Length = length ? g->CustomData(length, r) : QVariant();
        c.Width = width ? g->CustomData(width, r) : QVariant();
        c.Material = material ? g->CustomData(material, r).toString() : QString();
        c.Comment = comment ? g->CustomData(comment, r).toString() : QString();
        cells.push_back(c);
    }
    return cells;
}

void AdjustCellChanged(TCellGrid *g, int col, int row, const QString &value)
{
    const int kind = g->ColumnKind(col);
    if (kind == ColumnKind::Length || kind == ColumnKind::Width) {
        const int32_t length = ParseLength(value);
        g->Set(col, row, FormatLength(float(length)), length);
    } else {
        g->SetCustomData(col, row, value);
    }
}

int AdjustCompare(const TCellGrid *g, int col, const TCell &a, const TCell &b)
{
    if (IsNumberKind(g->ColumnKind(col)) && a.HasCustom() && b.HasCustom()) {
        const qint64 x = a.Custom.toLongLong();
        const qint64 y = b.Custom.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return TCellGrid::DefaultCompare(a, b);
}

void AdjustDrawState(const TCellGrid *g, int col, int row, TDrawState &state)
{
    state.Font = GridLook::ScreenFont();
    if (col >= 1 && IsNumberKind(g->ColumnKind(col)))
        GridLook::MarkNotPositive(state, row, g->CustomData(col, row).toLongLong());
}

void AdjustEditControl(const TCellGrid *g, const QComboBox *materials, int col, TEditControl &control)
{
    if (g->ColumnKind(col) != ColumnKind::Material)
        return;
    control.Kind = TEditorKind::DropDown;
    for (int i = 0; i < materials->count(); ++i)
        control.Items << materials->itemText(i);
}

} // namespace

// ---------------------------------------------------------------------------
// Filling, rows

void TForm1::FillStockAdjustGrids()
{
    FillAdjustGrid(StringGrid7, StringGrid1, ColumnKind::Used);
    FillAdjustGrid(StringGrid8, StringGrid4, ColumnKind::Quantity);
    for (TCellGrid *g : {StringGrid7, StringGrid8}) {
        g->AutoSizeCols();
        g->AutoSizeRows();
    }
}

void TForm1::AddNeededPanelRow() { AddAdjustRow(StringGrid7); }

void TForm1::AddOffcutRow() { AddAdjustRow(StringGrid8); }

void TForm1::DeleteNeededPanelRows() { DeleteAdjustRows(StringGrid7); }

void TForm1::DeleteOffcutRows() { DeleteAdjustRows(StringGrid8); }

// ---------------------------------------------------------------------------
// The bookings

namespace {

// The highest sort order number of the live stock records.
qint64 HighestSortOrder(TDbaseTable &t)
{
    qint64 highest = 0;
    for (t.First(); !t.Eof(); t.Next())
        if (!t.IsDeleted())
            highest = std::max(highest, DbfFields::Whole(t, "SORTORDER"));
    return highest;
}

void Book(TForm1 &form, TCellGrid *g, TBookingKind kind)
{
    TDbaseTable *stock = DataModule2 ? DataModule2->Table6 : nullptr;
    g->HideEditor(true);
    g->SelectRange(1, 1, g->ColCount() - 1, g->RowCount() - 1);
    const bool panels = kind == TBookingKind::Panels;
    const QString question = LangForm ? (panels ? LangForm->ConfirmPanelsBooking : LangForm->ConfirmOffcutsBooking)
                                      : QString();
    if (MessageDlg(question, mtConfirmation, mbOK | mbCancel) != mrOK || !stock || !stock->Active()) {
        g->SetCurrentCell(1, 1);
        g->SelectRange(1, 1, 1, 1);
        return;
    }
    std::vector<TBookingRow> rows;
    try {
        rows = CheckBookingRows(BookingCells(g));
    } catch (const std::runtime_error &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        g->SetCurrentCell(1, 1);
        g->SelectRange(1, 1, 1, 1);
        return;
    }

    TBookingHost host;
    host.Now = DbfDateTime::FromQDateTime(Clock().CurrentDateTime());
    host.PartNo = LangForm ? (panels ? LangForm->Panel : LangForm->Offcut)
                           : (panels ? QStringLiteral("Panel") : QStringLiteral("Offcut"));
    // A record the booking adds goes after the record of the stock grid's
    // last row. While the grid stands in sort order, the grid refilled after
    // an add shows the record with the highest number last, so every later
    // record goes behind that one: the numbers are known without a refill,
    // and the grid is filled once, at the end. A grid a header click sorted
    // otherwise is refilled after every add, as its last row then depends on
    // the sort.
    TCellGrid *stockGrid = form.StocGrid;
    const bool inOrder = stockGrid->SortColumn() == 0 && stockGrid->SortAscending();
    qint64 highest = -1; // the highest number, once the first record is in
    qint64 added = 0;    // the number of the last record added
    host.AddStockRow = [&form, stockGrid, inOrder, &highest, &added, stock] {
        if (!inOrder) {
            stockGrid->SetRow(stockGrid->RowCount() - 1);
            form.AddStockRow();
            return;
        }
        if (highest < 0) {
            stockGrid->HideEditor(true);
            added = form.InsertStockRecord(form.StockSortOrderOfRow(stockGrid->RowCount() - 1));
            highest = HighestSortOrder(*stock);
        } else {
            added = highest = form.InsertStockRecord(highest, true);
        }
    };
    // Rows go top to bottom, so every row taken out moves the rest up one.
    int taken = 0;
    host.RowBooked = [g, &taken](const TBookingRow &row) { g->DeleteRow(row.Row - taken++); };

    {
        const TStockFilterOff filterOff(*stock, form.BookingStock);
        // Whatever happens, the stock grid shows what was posted.
        auto refresh = qScopeGuard([&] {
            form.FillStockGrid(-1);
            if (inOrder && added > 0)
                form.SelectRowByNumber(stockGrid, int(added));
            form.ShowLatestStockUpdate();
            RenumberAdjustRows(g);
        });
        BookRows(*stock, kind, rows, host);
    }
    form.UpdateToolbarState();
    form.ActiveGrid = form.StocGrid;
    g->SelectRange(1, 1, g->ColCount() - 1, g->RowCount() - 1);
    DeleteAdjustRows(g);
}

} // namespace

void TForm1::AdjustStockByNeededPanels() { Book(*this, StringGrid7, TBookingKind::Panels); }

void TForm1::AdjustStockByOffcuts() { Book(*this, StringGrid8, TBookingKind::Offcuts); }

// ---------------------------------------------------------------------------
// Buttons, check boxes and the grids' handlers

void TForm1::SpeedButton27Click() { FillStockAdjustGrids(); }

void TForm1::SpeedButton28Click() { AdjustStockByNeededPanels(); }

void TForm1::SpeedButton35Click() { AdjustStockByOffcuts(); }

void TForm1::CheckBox4Click()
{
    if (!SettingsForm)
        return;
    SettingsForm->AutoExecutePanelsBooking = CheckBox4->isChecked();
    SettingsForm->SaveSettings(false);
}

void TForm1::CheckBox5Click()
{
    if (!SettingsForm)
        return;
    SettingsForm->AutoExecuteOffcutsBooking = CheckBox5->isChecked();
    SettingsForm->SaveSettings(false);
}

void TForm1::StringGrid7Enter()
{
    ActiveGrid = StringGrid7;
    const QColor window = palette().color(QPalette::Base);
    StringGrid8->SetColor(window);
    StocGrid->SetColor(window);
}

void TForm1::StringGrid8Enter()
{
    ActiveGrid = StringGrid8;
    const QColor window = palette().color(QPalette::Base);
    StringGrid7->SetColor(window);
    StocGrid->SetColor(window);
}

void TForm1::ConnectStockAdjustGrids()
{
    AdjustPastes.clear();
    struct TAdjust
    {
        TCellGrid *Grid;
        void (TForm1::*Add)();
        void (TForm1::*Delete)();
        void (TForm1::*Enter)();
    };
    for (const TAdjust &a : {TAdjust{StringGrid7, &TForm1::AddNeededPanelRow, &TForm1::DeleteNeededPanelRows, &TForm1::StringGrid7Enter},
                             TAdjust{StringGrid8, &TForm1::AddOffcutRow, &TForm1::DeleteOffcutRows, &TForm1::StringGrid8Enter}}) {
        TCellGrid *g = a.Grid;
        TGridEditing editing;
        editing.QuantityKeys = TQuantityKeys::Digits;
        editing.LiteralKinds = {ColumnKind::Length, ColumnKind::Width, ColumnKind::Comment};
        editing.WriteBack = WhileAlive(this, [g](int col, int row, const QString &value) { AdjustCellChanged(g, col, row, value); });
        editing.Ready = [g] { return g->Row() > 0; };
        editing.Insert = WhileAlive(this, [this, add = a.Add] { (this->*add)(); });
        editing.DeleteRows = WhileAlive(this, [this, del = a.Delete] { (this->*del)(); });
        editing.Copy = editing.Paste = true;
        ConnectGridEditing(g, editing);
        // A pasted block goes cell by cell through the same write-back as
        // typing; the rows are numbered again once it is in.
        auto paste = std::make_shared<TGridOnlyPaste>();
        paste->Grid = g;
        paste->WriteBack = [g](int col, int row, const QString &value) { AdjustCellChanged(g, col, row, value); };
        paste->Connect();
        AdjustPastes.push_back(paste);
        g->OnEnter = WhileAlive(this, [this, enter = a.Enter] { (this->*enter)(); });
        g->OnSelectCell = WhileAlive(this, [this, g](int, int row, bool &) { HighlightSelectedRow(g, row); });
        g->OnGetDrawState = WhileAlive(this, [g](int col, int row, TDrawState &state) { AdjustDrawState(g, col, row, state); });
        g->OnCompareCells = WhileAlive(this, [g](int col, const TCell &x, const TCell &y) { return AdjustCompare(g, col, x, y); });
        g->OnGetEditControl = WhileAlive(this, [this, g](int col, int, TEditControl &c) { AdjustEditControl(g, MaterialsComboBox, col, c); });
    }

    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { TApplication::Guard([&] { (this->*handler)(); }); };
    };
    connect(SpeedButton26, &QToolButton::clicked, this, guarded(&TForm1::SpeedButton27Click));
    connect(SpeedButton27, &QToolButton::clicked, this, guarded(&TForm1::SpeedButton27Click));
    connect(SpeedButton28, &QToolButton::clicked, this, guarded(&TForm1::SpeedButton28Click));
    connect(SpeedButton35, &QToolButton::clicked, this, guarded(&TForm1::SpeedButton35Click));
    // Clicks of the user's only: the tab change sets the boxes from the settings.
    connect(CheckBox4, &QCheckBox::clicked, this, guarded(&TForm1::CheckBox4Click));
    connect(CheckBox5, &QCheckBox::clicked, this, guarded(&TForm1::CheckBox5Click));
}
