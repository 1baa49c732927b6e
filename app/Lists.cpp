// The panel and part lists of the current job: the tables are the truth,
// the grids are rebuilt from them after every change of records, and every
// committed cell is written straight back into its record.

#include "BusyCursor.h"
#include "CellGrid.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "Gauge.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "ListValues.h"
#include "Unit1.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

using namespace DbfFields;

namespace {

using TListKind = TForm1::TListKind;

// The column kind indexes the list's field names; a kind past the end of the list gives an empty
// name, which callers take as a column with no field.
const QStringList &FieldNames(TListKind list) { return list == TListKind::Panels ? PanelFieldNames : PartFieldNames; }

// Counts added to every position from one on, read per position: each
// in logarithmic time.
class TRangeCounts
{
public:
    // Slot 0 of the tree is never used, so positions 0 to size - 1 live in slots 1 to size.
    // At(position) is the number of AddFrom calls whose first was at or before that position. For
    // example, after AddFrom(2), At(1) is 0 and At(2) and At(5) are 1. AddFrom(size) adds nothing.
    explicit TRangeCounts(size_t size) : m_tree(size + 1, 0) {}
    void AddFrom(size_t first)
    {
        // `i & (~i + 1)` is the lowest set bit of i. With size 8, AddFrom(2) raises slots 3, 4 and
        // 8.
        for (size_t i = first + 1; i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    qint64 At(size_t position) const
    {
        qint64 sum = 0;
        // Walks down by the lowest set bit. With size 8, At(5) reads slots 6 and 4, so after
        // AddFrom(2) it sums to 1 through slot 4.
        for (size_t i = position + 1; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

private:
    std::vector<qint64> m_tree;
};

// The record number a data row keeps in its first cell.
int RecNoOfRow(const TCellGrid *grid, int row) { return grid->CustomData(0, row).toInt(); }

// Appends the blank record of a new or emptied list, row number 1.
void AppendBlankRecord(TDbaseTable *t)
{
    t->Append(); // the data module posts it at once
    // Moves to the appended record, so the sort number below is written into it and not into the
    // record that was current.
    t->Last();
    EditRecord(t, [t] { SetWhole(t, "SORTORDER", 1); });
}

// Row `row` of a list grid from the current record, or blank.
void ShowRecord(TCellGrid *g, TDbaseTable *t, TListKind list, int row, bool blank)
{
    // Column 0 holds the row number and is filled by the caller, so only columns from 1 on come
    // from fields.
    const QStringList &names = FieldNames(list);
    for (int col = 1; col < g->ColCount(); ++col) {
        g->SetCellColor(col, row, QColor());
        const int kind = g->ColumnKind(col);
        const QString field = names.value(kind);
        if (field.isEmpty()) {
            g->Set(col, row, QString(), QVariant());
            continue;
        }
        TField *f = blank ? nullptr : t->FieldByName(field);
        if (kind == ColumnKind::Quantity || kind == ColumnKind::Length || kind == ColumnKind::Width) {
            const int value = f ? int(f->AsInteger()) : 0;
            // A blank row shows "0" in every number column, lengths included. A record's lengths
            // go through FormatLength, in the units of the settings. The cell's custom data keeps
            // the raw integer in either case.
            const QString text = kind == ColumnKind::Quantity || blank ? QString::number(value) : FormatLength(float(value));
            g->Set(col, row, text, value);
        } else if (list == TListKind::Parts && kind == ColumnKind::Comment) {
            // In the part list this column is a check box. Its text stays empty, and its custom
            // data and checked state carry the field's "Y" or "N". Any value other than "Y" shows
            // as unchecked.
            const bool turn = f && f->AsString() == u"Y";
            g->Set(col, row, QString(), turn ? QStringLiteral("Y") : QStringLiteral("N"));
            g->SetChecked(col, row, turn);
        } else {
            const QString text = f ? f->AsString() : QString();
            g->Set(col, row, text, text);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The two lists

TCellGrid *TForm1::ListGrid(TListKind list) const { return list == TListKind::Panels ? PanelsGrid : PartsGrid; }

TDbaseTable *TForm1::ListTable(TListKind list) const
{
    // This is the only list accessor that checks for a data module. ListModified and
    // MarkListModified dereference it directly.
    if (!DataModule2)
        return nullptr;
    return list == TListKind::Panels ? DataModule2->Table1 : DataModule2->Table2;
}

bool &TForm1::ListModified(TListKind list) const
{
    // Returns a reference, so callers can clear the flag through it.
    return list == TListKind::Panels ? DataModule2->PanelsModified : DataModule2->PartsModified;
}

void TForm1::MarkListModified(TListKind list)
{
    // Runs the data module's handler for a posted record of that table, so a change made without a
    // post is reported the same way.
    if (list == TListKind::Panels)
        DataModule2->Table1AfterPost(*DataModule2->Table1);
    else
        DataModule2->Table2AfterPost(*DataModule2->Table2);
}

// ---------------------------------------------------------------------------
// Filling

void TForm1::FillPanelsGrid(int row) { FillList(TListKind::Panels, row, -1); }

void TForm1::FillPartsGrid(int row, int col) { FillList(TListKind::Parts, row, col); }

void TForm1::FillList(TListKind list, int row, int col)
{
    // Every grid row is rebuilt from the table. Column 0 keeps the record number as custom data
    // and shows the record's SORTORDER as text. After the sort, the grid row and the record number
    // no longer match, which is why RecNoOfRow is used everywhere.
    TCellGrid *g = ListGrid(list);
    TDbaseTable *t = ListTable(list);
    // An edit still open would land in a row whose record may have moved.
    g->HideEditor(false);
    const TBusyCursor busy;
    const TGridUpdate update(g); // the view hears of the new cells once
    const int top = g->TopRow();
    g->SetCol(1);
    // A closed table counts as empty. There is always at least one data row below header row 0, so
    // 3 records give 4 grid rows and 0 records give 2.
    const int count = t && t->Active() ? t->RecordCount() : 0;
    g->SetRowCount(std::max(count, 1) + 1);

    // Row 1 is first drawn blank and pointing to record 1. With records it is overwritten in the
    // loop, and for an empty list it stays the one blank row.
    g->Set(0, 1, QStringLiteral("1"), 1);
    g->SetCellColor(0, 1, QColor());
    ShowRecord(g, t, list, 1, true);
    for (int i = 1; i <= count; ++i) {
        // Each record's number is kept in the row's custom data, to be looked up again after the
        // sort.
        t->SetRecNo(i);
        g->Set(0, i, QString::number(Whole(t, "SORTORDER")), i);
        g->SetCellColor(0, i, QColor());
        ShowRecord(g, t, list, i, false);
    }

    // A row of -1 leaves the current row alone; any other value is clamped to the data rows.
    if (row != -1)
        g->SetRow(std::clamp(row, 1, g->RowCount() - 1));
    if (col != -1)
        g->SetCol(std::clamp(col, 1, g->ColCount() - 1));
    if (list == TListKind::Parts)
        UpdatePartsCounter();
    g->AutoSizeColsAndRows();
    // Sorting comes after all rows are filled and sized. The top row is restored only after the
    // sort, so the view stays where the user had it.
    g->Sort();
    g->SetTopRow(top);
    HighlightSelectedRow(g, -1);
    // The material list is rebuilt only when the panel list changes, since it comes from the
    // panels.
    if (list == TListKind::Panels)
        FillMaterialsList();
}

void TForm1::UpdatePartsCounter()
{
    // If several columns are of the quantity kind, the last one is summed.
    int col = -1;
    for (int c = 1; c < PartsGrid->ColCount(); ++c)
        if (PartsGrid->ColumnKind(c) == ColumnKind::Quantity)
            col = c;
    // The total is kept in 64 bits, so many 32-bit quantities cannot overflow it. Cells with no
    // custom data add nothing.
    qint64 total = 0;
    if (col > 0)
        for (int row = 1; row < PartsGrid->RowCount(); ++row)
            if (PartsGrid->At(col, row).HasCustom())
                total += PartsGrid->CustomData(col, row).toLongLong();
    PartsCGauge->SetProgress(0);
    PartsCGauge->SetForeColor(QColor(0, 128, 0));
    Label1->setText(QString::number(total) + u' ' + (LangForm ? LangForm->Parts : QStringLiteral("Parts")));
}

QString TForm1::MaterialKey(const QString &name)
{
    // Folds case code point by code point over UCS-4, so characters outside the basic plane are
    // folded too. "Oak" and "OAK" give one key.
    QList<uint> folded = name.toUcs4();
    for (uint &c : folded)
        c = QChar::toCaseFolded(char32_t(c));
    // uint and char32_t have the same size, so the folded list can be read as char32_t.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(folded.constData()), folded.size());
}

bool TForm1::KnownMaterial(const QString &name) const { return MaterialKeys.contains(MaterialKey(name)); }

void TForm1::FillMaterialsList()
{
    // Both sets are cleared first. A closed table therefore leaves the material list empty rather
    // than stale.
    MaterialNames.clear();
    MaterialKeys.clear();
    TDbaseTable *t = ListTable(TListKind::Panels);
    if (!t || !t->Active())
        return;
    // This loop moves the panel table's current record. Callers must not rely on the cursor
    // afterwards.
    for (int i = 1; i <= t->RecordCount(); ++i) {
        t->SetRecNo(i);
        if (t->RecNo() == 0 || t->IsDeleted())
            continue;
        const QString material = t->FieldByName(QStringLiteral("MATERIAL"))->AsString();
        const QString key = MaterialKey(material);
        // The first spelling met in table order stands for every name with the same folded key.
        if (!MaterialKeys.contains(key)) {
            MaterialKeys.insert(key);
            MaterialNames << material;
        }
    }
}

// ---------------------------------------------------------------------------
// Adding and deleting rows

int TForm1::AddPanelRow(int count) { return AddListRows(TListKind::Panels, count); }

int TForm1::AddPartRow(int count) { return AddListRows(TListKind::Parts, count); }

QString TForm1::ListFullMessage(TListKind list, qint64 rows, bool replacing) const
{
    const TDbaseTable *t = ListTable(list);
    // Replacing the list is checked against the table's whole capacity; adding rows is checked
    // against its remaining room. For example, 5 rows with room for 3 gives the second message
    // with 5 and 3. A negative room is shown as 0.
    const qint64 room = replacing ? t->MaxRecordCount() : t->RoomForRecords();
    if (rows <= room)
        return {};
    return (replacing ? QStringLiteral("The list has %1 rows; the table can hold at most %2.\nNothing was changed.")
                      : QStringLiteral("The list would grow by %1 rows; the table has room for %2 more.\n"
                                       "Nothing was changed."))
        .arg(rows)
        .arg(std::max<qint64>(room, 0));
}

int TForm1::AddListRows(TListKind list, int count)
{
    TCellGrid *g = ListGrid(list);
    TDbaseTable *t = ListTable(list);
    g->HideEditor(true);
    // The count is taken before anything is appended. The value returned is one past it, also when
    // count is below 1 and nothing is added.
    const int before = t->RecordCount();
    if (count < 1)
        return before + 1;
    // Refused before any row is renumbered; the caller, which would fill
    // the new rows, stops as well.
    const QString full = ListFullMessage(list, count, false);
    if (!full.isEmpty())
        throw std::runtime_error(full.toStdString());
    const TBusyCursor busy;
    // The blank row of an empty list points to no record: row number 0.
    t->SetRecNo(RecNoOfRow(g, g->Row()));
    // The new rows go right after the current row's number. With rows 1 to 5, current row 3 and
    // count 2, rows 4 and 5 become 6 and 7, and the new records take 4 and 5.
    const qint64 after = t->RecNo() > 0 ? Whole(t, "SORTORDER") : 0;

    for (t->First(); !t->Eof(); t->Next()) {
        const qint64 number = Whole(t, "SORTORDER");
        // Only numbers above `after` shift, which opens a gap of exactly `count` for the appended
        // records.
        if (number > after)
            EditRecord(t, [&] { SetWhole(t, "SORTORDER", number + count); });
    }
    for (int i = 1; i <= count; ++i) {
        t->Append(); // posted at once with its ID and the material before it
        t->Last();
        EditRecord(t, [&] { SetWhole(t, "SORTORDER", after + i); });
    }

    // Selects the last of the new rows by its number, 5 in the example above, after the refill has
    // sorted the grid.
    FillList(list, -1, list == TListKind::Parts ? 1 : -1);
    SelectRowByNumber(g, int(after + count));
    g->viewport()->update();
    return before + 1;
}

void TForm1::DeletePanelRows() { DeleteListRows(TListKind::Panels); }

void TForm1::DeletePartRows() { DeleteListRows(TListKind::Parts); }

void TForm1::DeleteListRows(TListKind list)
{
    TCellGrid *g = ListGrid(list);
    TDbaseTable *t = ListTable(list);
    g->HideEditor(true);
    // An empty selection, or one that starts on the header row, deletes nothing.
    const QRect selection = g->SelectionRect();
    if (selection.isNull() || selection.top() < 1 || !t->Active())
        return;
    const int current = g->Row();
    const TBusyCursor busy;

    // Each deleted row takes one off the numbers of the rows behind it, as
    // they stand when it goes. The live rows are kept in number order with
    // what has been taken off them so far, so that every deletion costs a
    // search, not a walk over the table; the changed numbers are written
    // once at the end.
    struct TLive
    {
        qint64 Number;
        int RecNo;
    };
    std::vector<TLive> live;
    // Records deleted before this call are left out, so they neither count in the renumbering nor
    // get renumbered.
    for (t->First(); !t->Eof(); t->Next())
        if (!t->IsDeleted())
            live.push_back({Whole(t, "SORTORDER"), t->RecNo()});
    // Ties in number are ordered by record number. This keeps the order fixed, and the binary
    // search below needs it.
    std::sort(live.begin(), live.end(), [](const TLive &a, const TLive &b) {
        return a.Number != b.Number ? a.Number < b.Number : a.RecNo < b.RecNo;
    });
    std::unordered_map<int, size_t> place; // record number -> index in live
    place.reserve(live.size());
    for (size_t i = 0; i < live.size(); ++i)
        place.emplace(live[i].RecNo, i);
    TRangeCounts taken(live.size());
    // A row's current number is its number as read minus the deletions counted at or before its
    // place.
    const auto numberAt = [&](size_t i) { return live[i].Number - taken.At(i); };

    bool deleted = false;
    // A row appears once per selected cell. Its second visit finds the record already deleted and
    // skips it.
    for (const QPoint &cell : g->SelectedCells()) {
        t->SetRecNo(RecNoOfRow(g, cell.y()));
        if (t->RecNo() == 0 || t->IsDeleted())
            continue; // the blank row of an empty list, or a row met before
        const auto known = place.find(t->RecNo());
        if (known == place.end())
            continue;
        // The deleted entry stays in `live`. It keeps the order intact and is passed over when
        // numbers are written.
        const qint64 gone = numberAt(known->second);
        t->Delete();
        deleted = true;
        // The numbers stay in order: those above `gone` are a tail.
        size_t low = 0;
        size_t high = live.size();
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            // For numbers 1 to 5, deleting row 2 gives low 2 and the numbers become 1,2,2,3,4.
            // Deleting the row that was 4, now 3, gives low 4 and the numbers become 1,2,2,3,3.
            // The survivors are then 1, 2 and 3.
            if (numberAt(mid) > gone)
                high = mid;
            else
                low = mid + 1;
        }
        // When the deleted row had the highest number, low equals the size and nothing is added.
        taken.AddFrom(low);
    }
    for (size_t i = 0; i < live.size(); ++i) {
        const qint64 number = numberAt(i);
        // Only records whose number changed are edited.
        if (number == live[i].Number)
            continue;
        t->SetRecNo(live[i].RecNo);
        // Deleted entries still sit in `live` with adjusted numbers. They are skipped here.
        if (!t->IsDeleted())
            EditRecord(t, [&] { SetWhole(t, "SORTORDER", number); });
    }
    if (!deleted)
        return;
    // Packing removes the deleted records, so record numbers shift. The grid must be refilled
    // before any RecNoOfRow lookup.
    t->Pack();
    // An emptied list gets back its one blank record numbered 1.
    if (t->RecordCount() == 0)
        AppendBlankRecord(t);
    // Also when no row stood behind the deleted ones, the list changed.
    MarkListModified(list);

    FillList(list, -1, list == TListKind::Parts ? 1 : -1);
    // Restores the grid row index the cursor had, not the record, since the rows have been
    // refilled and sorted again.
    g->SetRow(current);
}

// ---------------------------------------------------------------------------
// Write-back of committed cells

void TForm1::PanelsGridCellChangedEx(int col, int row, const QString &value)
{
    ListCellChangedEx(TListKind::Panels, col, row, value);
}

namespace {

// A typed quantity, length or width that makes a part bigger must leave
// totals the job's record can hold; else it is refused, the record as it was.
// Only a growth walks the list, so clearing cells stays cheap.
void CheckTypedPartTotals(const TCellGrid *g, TDbaseTable *t, const QString &field, int col, int row,
                          const QString &value)
{
    const int kind = g->ColumnKind(col);
    // Only the three size columns of a live table can make the totals grow; every other cell
    // passes unchecked.
    if (!t || !t->Active() || field.isEmpty()
        || (kind != ColumnKind::Quantity && kind != ColumnKind::Length && kind != ColumnKind::Width))
        return;
    // Value throws the reason for an unreadable text, so a bad quantity or length is refused here
    // before anything is written. Quantities are read by the part list's rule, which has no
    // "unlim".
    const qint64 typed = kind == ColumnKind::Quantity ? QuantityRule(ListQuantityKeys(false)).Value(value)
                                                      : LengthValue(value);
    const int recNo = RecNoOfRow(g, row);
    t->SetRecNo(recNo);
    // A row with no record, or a value no larger than the stored one, cannot make the totals grow,
    // so the list is not walked.
    if (t->RecNo() == 0 || typed <= t->FieldByName(field)->AsInteger())
        return;
    // Maps the column kind to its slot in TPartSizes: 0 for quantity, 1 for length, 2 for width.
    const size_t changed = kind == ColumnKind::Quantity ? 0 : kind == ColumnKind::Length ? 1 : 2;
    const TJobTotals totals = PartTableTotals(*t, [&](int i, TPartSizes &sizes) {
        // The totals are summed as if the typed value were already in this one record.
        if (i == recNo)
            sizes[changed] = typed;
    });
    if (const std::optional<QString> problem = totals.Problem())
        throw std::runtime_error(problem->toStdString());
}

} // namespace

void TForm1::PartsGridCellChangedEx(int col, int row, const QString &value)
{
    // The totals check throws before ListCellChangedEx runs, so a refused value leaves the record
    // untouched.
    CheckTypedPartTotals(PartsGrid, ListTable(TListKind::Parts), FieldNames(TListKind::Parts).value(PartsGrid->ColumnKind(col)),
                         col, row, value);
    ListCellChangedEx(TListKind::Parts, col, row, value);
}

void TForm1::ListCellChangedEx(TListKind list, int col, int row, const QString &value, bool upkeep)
{
    TCellGrid *g = ListGrid(list);
    TDbaseTable *t = ListTable(list);
    if (!t || !t->Active())
        return;
    // Cells of a column kind with no field name are not stored.
    const int kind = g->ColumnKind(col);
    const QString name = FieldNames(list).value(kind);
    if (name.isEmpty())
        return;
    t->SetRecNo(RecNoOfRow(g, row));
    // A row that points to no record cannot be written, so the table's state is shown again in the
    // grid.
    if (t->RecNo() == 0) {
        // No record behind the row: the grid shows the table again.
        FillList(list, -1, -1);
        return;
    }
    TField *field = t->FieldByName(name);
    QVariant stored;
    QString shown;
    EditRecord(t, [&] {
        if (kind == ColumnKind::Length || kind == ColumnKind::Width) {
            // LengthValue throws the reason inside the edit for a text it cannot read.
            const int32_t length = LengthValue(value);
            field->SetAsInteger(length);
            stored = length;
            shown = FormatLength(float(length));
        } else if (kind == ColumnKind::Quantity) {
            // The rule of pasted and imported quantities too; in the panel
            // list any text with "unlim" in it is an unlimited stock panel.
            const int32_t quantity = QuantityRule(ListQuantityKeys(list == TListKind::Panels)).Value(value);
            field->SetAsInteger(quantity);
            stored = quantity;
            shown = QString::number(quantity);
        } else if (list == TListKind::Parts && kind == ColumnKind::Comment) {
            // The committed text is ignored here; the grid's checked state decides between "Y" and
            // "N". `shown` stays empty, as ShowRecord shows this column.
            stored = g->Checked(col, row) ? QStringLiteral("Y") : QStringLiteral("N");
            field->SetAsString(stored.toString());
        } else {
            field->SetAsString(ListFieldText(value));
            stored = field->AsString(); // as the field keeps it: within its size
            shown = stored.toString();
        }
    });
    g->Set(col, row, shown, stored);

    // A caller that commits many cells can pass upkeep as false and then call ListUpkeep once, so
    // the rebuilds run once and not for every cell.
    if (!upkeep)
        return;
    if (list == TListKind::Panels && kind == ColumnKind::Material)
        FillMaterialsList();
    if (list == TListKind::Parts && kind == ColumnKind::Quantity)
        UpdatePartsCounter();
}

void TForm1::ListUpkeep(TListKind list)
{
    if (list == TListKind::Panels)
        FillMaterialsList();
    else
        UpdatePartsCounter();
}

void TForm1::PartsGridCheckBoxChanged(int col, int row)
{
    // The text is never read for the check-box column. No cell is written while the form is
    // closing.
    if (!Closing)
        PartsGridCellChangedEx(col, row, QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// Sorting, editors, selection and focus

namespace {

int CompareListCells(const TCellGrid *g, bool parts, int col, const TCell &a, const TCell &b)
{
    const int kind = g->ColumnKind(col);
    // Lengths and widths compare by their stored integers rather than their formatted text, which
    // compared as text could put 10 before 9.5.
    if ((kind == ColumnKind::Length || kind == ColumnKind::Width) && a.HasCustom() && b.HasCustom()) {
        const int x = a.Custom.toInt();
        const int y = b.Custom.toInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A checked box sorts after an unchecked one. When neither is checked, the cells fall to the
    // default comparison.
    if (parts && kind == ColumnKind::Comment && (a.Checked || b.Checked))
        return a.Checked == b.Checked ? 0 : (a.Checked ? 1 : -1);
    return TCellGrid::DefaultCompare(a, b);
}

} // namespace

int TForm1::PanelsGridCompareCells(int col, const TCell &a, const TCell &b)
{
    return CompareListCells(PanelsGrid, false, col, a, b);
}

int TForm1::PartsGridCompareCells(int col, const TCell &a, const TCell &b)
{
    return CompareListCells(PartsGrid, true, col, a, b);
}

void TForm1::PanelsGridGetEditControl(int col, int, TEditControl &control)
{
    const int kind = PanelsGrid->ColumnKind(col);
    if (kind == ColumnKind::Material) {
        // The drop-down offers whatever the materials combo box holds at the moment the editor
        // opens.
        control.Kind = TEditorKind::DropDown;
        for (int i = 0; i < MaterialsComboBox->count(); ++i)
            control.Items << MaterialsComboBox->itemText(i);
    }
    // A text never outgrows its field.
    TDbaseTable *t = ListTable(TListKind::Panels);
    if ((kind == ColumnKind::Material || kind == ColumnKind::Comment) && t && t->Active())
        control.MaxLength = t->FieldByName(PanelFieldNames.value(kind))->Size();
}

void TForm1::PartsGridGetEditControl(int col, int, TEditControl &control)
{
    const int kind = PartsGrid->ColumnKind(col);
    if (kind == ColumnKind::Material) {
        control.Kind = TEditorKind::DropDown;
        for (int i = 0; i < MaterialsComboBox->count(); ++i)
            control.Items << MaterialsComboBox->itemText(i);
    }
    TDbaseTable *t = ListTable(TListKind::Parts);
    // In the part list the Comment column is a check box, so it takes no length limit. The part
    // comment and code columns do.
    if ((kind == ColumnKind::Material || kind == ColumnKind::PartComment || kind == ColumnKind::Partcode) && t && t->Active())
        control.MaxLength = t->FieldByName(PartFieldNames.value(kind))->Size();
}

void TForm1::PanelsGridSelectCell(int, int row, bool &) { HighlightSelectedRow(PanelsGrid, row); }

void TForm1::PartsGridSelectCell(int, int row, bool &) { HighlightSelectedRow(PartsGrid, row); }

void TForm1::PanelsGridEnter()
{
    // Marks this grid as the active one and gives the other two grids the palette's base colour.
    ActiveGrid = PanelsGrid;
    const QColor window = palette().color(QPalette::Base);
    PartsGrid->SetColor(window);
    JobsGrid->SetColor(window);
}

void TForm1::PartsGridEnter()
{
    ActiveGrid = PartsGrid;
    const QColor window = palette().color(QPalette::Base);
    PanelsGrid->SetColor(window);
    JobsGrid->SetColor(window);

    // The blank part of a new list takes the material of the selected panel.
    TDbaseTable *parts = ListTable(TListKind::Parts);
    TDbaseTable *panels = ListTable(TListKind::Panels);
    // Acts only on a part list whose single record has neither length nor width, that is, the
    // blank one.
    if (!parts || !parts->Active() || parts->RecordCount() != 1 || !panels->Active())
        return;
    parts->SetRecNo(1);
    if (Whole(parts, "LENGTH_") != 0 || Whole(parts, "WIDTH_") != 0)
        return;
    panels->SetRecNo(RecNoOfRow(PanelsGrid, PanelsGrid->Row()));
    // A panel row with no record has no material to offer.
    if (panels->RecNo() == 0)
        return;
    const QString material = panels->FieldByName(QStringLiteral("MATERIAL"))->AsString();
    TField *field = parts->FieldByName(QStringLiteral("MATERIAL"));
    if (field->AsString() == material)
        return;
    EditRecord(parts, [&] { field->SetAsString(material); });
    for (int col = 1; col < PartsGrid->ColCount(); ++col)
        if (PartsGrid->ColumnKind(col) == ColumnKind::Material && RecNoOfRow(PartsGrid, 1) == 1)
            PartsGrid->Set(col, 1, material, material);
}

// ---------------------------------------------------------------------------
// Check all, new, close and save

void TForm1::Selecteazatoate1Click() { SetAllTurns(true); }

void TForm1::Deselecteazatoate1Click() { SetAllTurns(false); }

void TForm1::SetAllTurns(bool allowed)
{
    TDbaseTable *t = ListTable(TListKind::Parts);
    if (!t || !t->Active())
        return;
    PartsGrid->HideEditor(true);
    const TBusyCursor busy;
    const QString value = allowed ? QStringLiteral("Y") : QStringLiteral("N");
    // Every record number from 1 to RecordCount is written, whatever its current value.
    for (int i = 1; i <= t->RecordCount(); ++i) {
        t->SetRecNo(i);
        EditRecord(t, [&] { t->FieldByName(QStringLiteral("ALLOWTURN"))->SetAsString(value); });
    }
    FillPartsGrid(-1, 1);
}

bool TForm1::OfferToSaveList(TListKind list)
{
    // A true result lets the caller go on. It comes when there is nothing to ask, when the user
    // declines and the changes are dropped, or when the save succeeds.
    if (!DataModule2 || !ListModified(list) || DeletingJob)
        return true;
    const QString &question = list == TListKind::Panels ? LangForm->ConfirmPanelsChanges : LangForm->ConfirmPartsChanges;
    if (MessageDlg(question, mtConfirmation, mbOK | mbCancel) != mrOK)
        return true; // the changes are dropped
    return list == TListKind::Panels ? SavePanelList() : SavePartList();
}

void TForm1::StartNewList(TListKind list)
{
    TCellGrid *g = ListGrid(list);
    TDbaseTable *t = ListTable(list);
    g->HideEditor(false);
    g->setEnabled(true);
    if (!t->Active())
        t->Open();
    // The table is emptied and packed, then given its single blank record numbered 1.
    t->EmptyTable();
    t->Pack();
    AppendBlankRecord(t);
    if (list == TListKind::Panels) {
        FillPanelsGrid(-1);
        g->setEnabled(true);
        // For panels the flag is cleared after the grid is filled. For parts it is cleared before
        // PartsGridEnter runs.
        ListModified(list) = false;
        SpeedButton18->setEnabled(false);
        PanelsGridEnter();
        UpdateToolbarState();
    } else {
        ListModified(list) = false;
        SpeedButton10->setEnabled(false);
        FillPartsGrid(-1, 1);
        g->setEnabled(true);
        PartsGridEnter(); // may give the blank part a material, which counts as a change
        UpdateToolbarState();
        UpdatePartsCounter();
    }
}

bool TForm1::NewPanelList()
{
    PanelsGrid->setEnabled(true);
    // A false result, from a failed save, keeps the current list as it is.
    if (!OfferToSaveList(TListKind::Panels))
        return false;
    StartNewList(TListKind::Panels);
    return true;
}

bool TForm1::NewPartList()
{
    PartsGrid->setEnabled(true);
    if (!OfferToSaveList(TListKind::Parts))
        return false;
    StartNewList(TListKind::Parts);
    return true;
}

void TForm1::Listanoua1Click() { NewPanelList(); }

void TForm1::MenuItem1Click() { NewPartList(); }

bool TForm1::OfferToSaveClosingList(TListKind list)
{
    if (!DataModule2)
        return true;
    ListGrid(list)->HideEditor(true);
    if (!ListModified(list))
        return true;
    // Shows the lists' tab, so the user sees the list the question is about.
    PageControl1->setCurrentWidget(TabSheet1);
    const QString &question = list == TListKind::Panels ? LangForm->ConfirmPanelsChanges : LangForm->ConfirmPartsChanges;
    // Declining the save answers true. False comes only from a save that fails.
    return MessageDlg(question, mtConfirmation, mbOK | mbCancel) != mrOK
           || (list == TListKind::Panels ? SavePanelList() : SavePartList());
}

void TForm1::CloseList(TListKind list)
{
    // A list that was to be saved and could not be stays as it is.
    if (DataModule2 && OfferToSaveClosingList(list))
        CloseListUnasked(list);
}

void TForm1::CloseListUnasked(TListKind list)
{
    if (!DataModule2)
        return;
    TCellGrid *g = ListGrid(list);
    TDbaseTable *t = ListTable(list);
    g->HideEditor(true);
    if (!t->Active())
        t->Open();
    // The table is emptied and packed, and the grid is refilled, before the table is closed. The
    // grid is left with a single blank row that points to no record.
    t->EmptyTable();
    t->Pack();
    FillList(list, -1, list == TListKind::Parts ? 1 : -1);
    t->Close();
    ListModified(list) = false;
    g->setEnabled(false);
    g->SetColor(palette().color(QPalette::Base));
    UpdateToolbarState();
    if (list == TListKind::Parts)
        UpdatePartsCounter();
}

void TForm1::Sterge1Click() { CloseList(TListKind::Panels); }

void TForm1::MenuItem4Click() { CloseList(TListKind::Parts); }

void TForm1::SaveListCommand(TListKind list)
{
    TCellGrid *g = ListGrid(list);
    g->HideEditor(true);
    // The current cell is remembered before the save, so focus and selection can return to it
    // afterwards.
    const int row = g->Row();
    const int col = g->Col();
    if (!(list == TListKind::Panels ? SavePanelList() : SavePartList()))
        return; // reported; the list stays changed and its button on
    g->setFocus();
    g->SetCurrentCell(col, row);
    (list == TListKind::Panels ? SpeedButton18 : SpeedButton10)->setEnabled(false);
}

void TForm1::Salveaza1Click() { SaveListCommand(TListKind::Panels); }

void TForm1::Salveaza2Click() { SaveListCommand(TListKind::Parts); }
