// The stock tab: the stock table in StocGrid, edited in place and written
// back cell by cell, the filter row above it and the date of the last stock
// change below it. Sort order numbers stay 1..n over the whole stock.

#include "CellGrid.h"
#include "Clock.h"
#include "DbfDateTime.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "FormGrids.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "ListValues.h"
#include "PlanGridCells.h"
#include "StockFilter.h"
#include "Unit1.h"
#include "PrintPreviewUnit.h"
#include "Unit3.h"
#include "Unit4.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace DbfFields;

namespace {

TDbaseTable *Stock() { return DataModule2 ? DataModule2->Table6 : nullptr; }

bool StockOpen() { return Stock() && Stock()->Active(); }

QString LastUpdateWord() { return LangForm ? LangForm->LastUpdate : QStringLiteral("Last updated"); }

// A change date as the user reads it: the system's short format; none for 0.
QString DateText(double updated)
{
    if (updated <= 0)
        return QString();
    return QLocale::system().toString(DbfDateTime::ToQDateTime(updated), QLocale::ShortFormat);
}

TStockFilterRow StockFilterRow(const TForm1 &form) { return {form.ComboBox1, form.ComboBox2, form.Edit1}; }

int RecNoOfRow(const TCellGrid *grid, int row) { return grid->CustomData(0, row).toInt(); }

// One stock record as a grid row; blank for the placeholder row.
void ShowStockRecord(TCellGrid *g, TDbaseTable *t, int row, bool blank)
{
    for (int col = 1; col < g->ColCount(); ++col) {
        g->SetCellColor(col, row, QColor());
        const int kind = g->ColumnKind(col);
        if (kind == ColumnKind::Updated) {
            const double updated = blank ? 0 : t->FieldByName(QStringLiteral("UPDATED"))->AsDateTime();
            g->Set(col, row, DateText(updated), updated);
            continue;
        }
        const QString field = StockFieldNames.value(kind);
        if (field.isEmpty()) {
            g->Set(col, row, QString(), QVariant());
            continue;
        }
        if (kind == ColumnKind::Quantity || kind == ColumnKind::Length || kind == ColumnKind::Width) {
            const int value = blank ? 0 : int(t->FieldByName(field)->AsInteger());
            const QString text = kind == ColumnKind::Quantity || blank ? QString::number(value) : FormatLength(float(value));
            g->Set(col, row, text, value);
        } else {
            const QString text = blank ? QString() : t->FieldByName(field)->AsString();
            g->Set(col, row, text, text);
        }
    }
}

// Gives every live record its place in the sort order, 1..n, keeping the
// order the numbers had (record order among equal numbers).
void RenumberStock(TDbaseTable *t)
{
    std::vector<std::pair<qint64, int>> order;
    order.reserve(size_t(t->RecordCount()));
    for (t->First(); !t->Eof(); t->Next())
        if (!t->IsDeleted())
            order.emplace_back(Whole(t, "SORTORDER"), t->RecNo());
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) {
        const qint64 number = qint64(i) + 1;
        if (order[i].first == number)
            continue;
        t->SetRecNo(order[i].second);
        EditRecord(t, [&] { SetWhole(t, "SORTORDER", number); });
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Filling

void TForm1::FillStockGrid(int row)
{
    TCellGrid *g = StocGrid;
    TDbaseTable *t = Stock();
    g->HideEditor(false);
    const int top = g->TopRow();
    g->SetCol(1);

    // The records that pass the filter, never one marked deleted and left
    // unpacked by a crash.
    std::vector<int> recNos;
    if (t && t->Active()) {
        const int count = t->RecordCount();
        recNos.reserve(size_t(count));
        for (t->First(); !t->Eof() && int(recNos.size()) < count; t->Next())
            if (!t->IsDeleted())
                recNos.push_back(t->RecNo());
    }
    g->SetRowCount(int(std::max<size_t>(recNos.size(), 1)) + 1);

    // The placeholder points to no record: typing into it writes nothing
    // into a record the filter hides.
    g->Set(0, 1, QStringLiteral("1"), 0);
    g->SetCellColor(0, 1, QColor());
    ShowStockRecord(g, t, 1, true);
    for (size_t i = 0; i < recNos.size(); ++i) {
        const int r = int(i) + 1;
        t->SetRecNo(recNos[i]);
        g->Set(0, r, QString::number(Whole(t, "SORTORDER")), recNos[i]);
        g->SetCellColor(0, r, QColor());
        ShowStockRecord(g, t, r, false);
    }

    if (row != -1)
        g->SetRow(std::clamp(row, 1, g->RowCount() - 1));
    g->AutoSizeCols();
    g->AutoSizeRows();
    g->Sort();
    g->SetTopRow(top);
    HighlightSelectedRow(g, -1);
}

void TForm1::ShowLatestStockUpdate()
{
    double latest = 0;
    if (StockOpen()) {
        TDbaseTable *t = Stock();
        TWholeStock whole(*t);
        for (t->First(); !t->Eof(); t->Next()) {
            if (t->IsDeleted())
                continue;
            const double updated = t->FieldByName(QStringLiteral("UPDATED"))->AsDateTime();
            if (updated > latest)
                latest = updated;
        }
    }
    LastUpdatedLabel->setText(LastUpdateWord() + QStringLiteral(": ") + DateText(latest));
}

// ---------------------------------------------------------------------------
// Adding and deleting rows

void TForm1::AddStockRow()
{
    TDbaseTable *t = Stock();
    if (!t || !t->Active())
        return;
    StocGrid->HideEditor(true);
    t->SetFilter(QString());
    t->SetFiltered(false);

    const bool wasEmpty = t->RecordCount() == 0;
    const qint64 number = InsertStockRecord(StockSortOrderOfRow(StocGrid->Row()));
    if (wasEmpty)
        UpdateToolbarState();

    RestoreStockFilter();
    FillStockGrid(-1);
    SelectRowByNumber(StocGrid, int(number));
    StocGrid->viewport()->update();
}

qint64 TForm1::StockSortOrderOfRow(int row)
{
    TDbaseTable *t = Stock();
    t->SetRecNo(RecNoOfRow(StocGrid, row));
    return t->RecNo() > 0 ? Whole(t, "SORTORDER") : 0;
}

qint64 TForm1::InsertStockRecord(qint64 after, bool last)
{
    TDbaseTable *t = Stock();
    for (t->First(); !last && !t->Eof(); t->Next()) {
        const qint64 number = Whole(t, "SORTORDER");
        if (number > after && !t->IsDeleted())
            EditRecord(t, [&] { SetWhole(t, "SORTORDER", number + 1); });
    }
    t->Append(); // posted at once with the material before it
    t->Last();
    EditRecord(t, [&] { SetWhole(t, "SORTORDER", after + 1); });
    return after + 1;
}

void TForm1::RestoreStockFilter()
{
    // The filter row comes back, unless a booking keeps the filter off; a
    // row that no longer makes a filter leaves it off.
    TDbaseTable *t = Stock();
    if (BookingStock || !t)
        return;
    try {
        ApplyStockFilter(*t, StockFilterRow(*this).Filter());
    } catch (const std::exception &) {
        t->SetFilter(QString());
        t->SetFiltered(false);
    }
}

void TForm1::DeleteStockRows()
{
    TCellGrid *g = StocGrid;
    TDbaseTable *t = Stock();
    const std::set<int> rows = FormGrids::SelectedRows(g);
    if (rows.empty() || !t || !t->Active())
        return;
    const int current = g->Row();

    std::set<int> recNos;
    for (const int row : rows)
        recNos.insert(RecNoOfRow(g, row));
    {
        // The numbers are closed up over the whole stock, not over what the
        // filter shows.
        TWholeStock whole(*t);
        FormGrids::DeleteRecords(*t, recNos);
        RenumberStock(t);
        // The stock always keeps one record, a blank one if need be.
        if (t->RecordCount() == 0) {
            t->Append();
            t->Last();
            EditRecord(t, [&] { SetWhole(t, "SORTORDER", 1); });
        }
    }
    FillStockGrid(-1);
    g->SetRow(std::clamp(current, 1, g->RowCount() - 1));
    ShowLatestStockUpdate();
}

// ---------------------------------------------------------------------------
// The filter row

void TForm1::SpeedButton47Click()
{
    TDbaseTable *t = Stock();
    // A refused filter row leaves the filter, its switch and the grid.
    if (t && t->Active() && StockFilterRow(*this).Apply(*t))
        FillStockGrid(-1);
}

void TForm1::ComboBox1Change()
{
    if (StockFilterRow(*this).FieldChosen())
        SpeedButton47Click();
}

void TForm1::Edit1KeyDown(int key)
{
    if (TStockFilterRow::AppliesOnKey(key))
        SpeedButton47Click();
}

// ---------------------------------------------------------------------------
// The grid's own handlers

void TForm1::StocGridEnter()
{
    ActiveGrid = StocGrid;
    const QColor window = palette().color(QPalette::Base);
    StringGrid7->SetColor(window);
    StringGrid8->SetColor(window);
}

void TForm1::StocGridSelectCell(int, int row, bool &) { HighlightSelectedRow(StocGrid, row); }

void TForm1::StocGridCellChangedEx(int col, int row, const QString &value)
{
    TCellGrid *g = StocGrid;
    TDbaseTable *t = Stock();
    if (!t || !t->Active())
        return;
    const int kind = g->ColumnKind(col);
    const QString name = StockFieldNames.value(kind);
    if (name.isEmpty())
        return; // the date is not edited by hand
    // Checked before any record is touched.
    int32_t number = 0;
    if (kind == ColumnKind::Length || kind == ColumnKind::Width)
        number = LengthValue(value);
    else if (kind == ColumnKind::Quantity)
        number = QuantityRule(TQuantityKeys::DigitsOrMinus).Value(value);

    t->SetRecNo(RecNoOfRow(g, row));
    if (t->RecNo() == 0) {
        if (t->RecordCount() > 0) {
            // A row with no record behind it that the filter shows: the
            // grid shows the table again.
            FillStockGrid(-1);
            return;
        }
        // The placeholder of an empty stock becomes its first record; the
        // stock commands that need a record come on.
        t->Append();
        t->Last();
        EditRecord(t, [&] { SetWhole(t, "SORTORDER", 1); });
        g->Set(0, row, QStringLiteral("1"), t->RecNo());
        UpdateToolbarState();
    }

    TField *field = t->FieldByName(name);
    const bool stamp = kind == ColumnKind::Quantity && !value.trimmed().isEmpty();
    const QDateTime now = Clock().CurrentDateTime();
    QVariant stored;
    QString shown;
    EditRecord(t, [&] {
        if (kind == ColumnKind::Length || kind == ColumnKind::Width) {
            field->SetAsInteger(number);
            stored = number;
            shown = FormatLength(float(number));
        } else if (kind == ColumnKind::Quantity) {
            field->SetAsInteger(number);
            stored = number;
            shown = QString::number(number);
            if (stamp)
                t->FieldByName(QStringLiteral("UPDATED"))->SetAsDateTime(DbfDateTime::FromQDateTime(now));
        } else {
            field->SetAsString(value);
            stored = field->AsString(); // as the field keeps it: within its size
            shown = stored.toString();
        }
    });
    g->Set(col, row, shown, stored);
    if (stamp)
        LastUpdatedLabel->setText(LastUpdateWord() + QStringLiteral(": ") + QLocale::system().toString(now, QLocale::ShortFormat));
    const int dateCol = PlanCells::KindColumn(*g, ColumnKind::Updated);
    if (dateCol > 0) {
        const double updated = t->FieldByName(QStringLiteral("UPDATED"))->AsDateTime();
        const QString text = DateText(updated);
        g->Set(dateCol, row, text, updated);
        // A first date in a column of none: the column grows to show it
        // (measured once, not on every edit of a paste).
        if (QFontMetrics(g->DrawState(dateCol, row).Font).horizontalAdvance(text) + 10 > g->ColWidth(dateCol))
            g->AutoSizeCol(dateCol);
    }
}

int TForm1::StocGridCompareCells(int col, const TCell &a, const TCell &b)
{
    const int kind = StocGrid->ColumnKind(col);
    if ((kind == ColumnKind::Length || kind == ColumnKind::Width || kind == ColumnKind::Updated) && a.HasCustom()
        && b.HasCustom()) {
        const double x = a.Custom.toDouble();
        const double y = b.Custom.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return TCellGrid::DefaultCompare(a, b);
}

void TForm1::StocGridGetEditControl(int col, int, TEditControl &control)
{
    const int kind = StocGrid->ColumnKind(col);
    if (kind == ColumnKind::Material) {
        control.Kind = TEditorKind::DropDown;
        for (int i = 0; i < MaterialsComboBox->count(); ++i)
            control.Items << MaterialsComboBox->itemText(i);
    }
    // A text never outgrows its field.
    if ((kind == ColumnKind::Material || kind == ColumnKind::Comment) && StockOpen())
        control.MaxLength = Stock()->FieldByName(StockFieldNames.value(kind))->Size();
}

void TForm1::StocGridGetDrawState(int col, int row, TDrawState &state)
{
    state.Font = GridLook::ScreenFont();
    if (col < 1 || row < 1)
        return;
    const TCell &cell = StocGrid->At(col, row);
    const qint64 value = cell.Custom.toLongLong();
    const auto text = [](QString TLangForm::*field) { return LangForm ? LangForm->*field : QString(); };
    switch (StocGrid->ColumnKind(col)) {
    case ColumnKind::Quantity:
        GridLook::MarkNotPositive(state, row, value);
        break;
    case ColumnKind::Material:
        if (!state.Text.isEmpty() && !InCatalogue(state.Text)) {
            state.FontColor = GridLook::NotListed();
            state.Hint = text(&TLangForm::MissingMaterialFromList);
        }
        break;
    case ColumnKind::Length:
        GridLook::MarkNotPositive(state, row, value, text(&TLangForm::MissingLength));
        break;
    case ColumnKind::Width:
        GridLook::MarkNotPositive(state, row, value, text(&TLangForm::MissingWidth));
        break;
    case ColumnKind::Updated:
        if (cell.Custom.toDouble() == 0)
            state.Text.clear();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Wiring

void TForm1::ConnectStockGrids()
{
    TGridEditing stock;
    stock.QuantityKeys = TQuantityKeys::DigitsOrMinus;
    stock.LiteralKinds = {ColumnKind::Length, ColumnKind::Width, ColumnKind::Comment};
    stock.WriteBack = WhileAlive(this, [this](int col, int row, const QString &value) { StocGridCellChangedEx(col, row, value); });
    stock.Ready = [] { return StockOpen(); };
    stock.AddRowAtEnd = WhileAlive(this, [this] { AddStockRow(); });
    stock.LastTypedColumn = 5; // column 6 is the read-only date
    stock.Insert = stock.AddRowAtEnd;
    stock.DeleteRows = WhileAlive(this, [this] { DeleteStockRows(); });
    stock.Copy = stock.Paste = true;
    ConnectGridEditing(StocGrid, stock);
    StocGrid->OnEnter = WhileAlive(this, [this] { StocGridEnter(); });
    StocGrid->OnSelectCell = WhileAlive(this, [this](int col, int row, bool &canSelect) { StocGridSelectCell(col, row, canSelect); });
    StocGrid->OnGetDrawState = WhileAlive(this, [this](int col, int row, TDrawState &state) { StocGridGetDrawState(col, row, state); });
    StocGrid->OnCompareCells = WhileAlive(this, [this](int col, const TCell &a, const TCell &b) { return StocGridCompareCells(col, a, b); });
    StocGrid->OnGetEditControl = WhileAlive(this, [this](int col, int row, TEditControl &c) { StocGridGetEditControl(col, row, c); });
    // Rows stand in sort order until a header click sorts otherwise.
    StocGrid->SortBy(0, true);

    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { TApplication::Guard([&] { (this->*handler)(); }); };
    };
    connect(SpeedButton47, &QToolButton::clicked, this, guarded(&TForm1::SpeedButton47Click));
    // A choice of the user's; the language's refill of the list keeps it.
    connect(ComboBox1, &QComboBox::activated, this, guarded(&TForm1::ComboBox1Change));
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { TApplication::Guard([&] { Edit1KeyDown(Qt::Key_Return); }); });
    ConnectStockAdjustGrids();
}

// ---------------------------------------------------------------------------
// The stock picker and the materials editor

TStockPickerHost TForm1::StockPickerHost()
{
    TStockPickerHost host;
    host.NewPanelList = [this] { Listanoua1Click(); };
    host.AddPanelRow = [this](int count) { return AddPanelRow(count); };
    host.FillPanelsGrid = [this] { FillPanelsGrid(-1); };
    host.HideMaterialsCombo = [this] { MaterialsComboBox->hide(); };
    host.ShowHelpTopic = [this](int context) { ShowHelpTopic(context); };
    return host;
}

void TForm1::Adaugaredinstoc1Click()
{
    if (!Form4)
        return;
    Form4->Host = StockPickerHost();
    Form4->exec();
}

void TForm1::Adaugadinstoc1Click()
{
    Adaugaredinstoc1Click();
    PanelsGrid->setFocus();
}

TMaterialsEditorHost TForm1::MaterialsEditorHost()
{
    TMaterialsEditorHost host;
    host.FillMaterialsCombo = [this] { FillMaterialsCombo(); };
    host.HideMaterialsCombo = [this] { MaterialsComboBox->hide(); };
    host.ShowHelpTopic = [this](int context) { ShowHelpTopic(context); };
    host.ShowPreview = [] {
        if (PrintPreviewForm)
            PrintPreviewForm->exec();
    };
    return host;
}

void TForm1::Materiale1Click()
{
    if (!Form3)
        return;
    Form3->Host = MaterialsEditorHost();
    Form3->exec();
}
