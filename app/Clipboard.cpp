// Copy and paste of grid cells: the commands, and the paste handlers of the
// jobs, panel and part grids.

#include "CellGrid.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "GridEditing.h"
#include "Lengths.h"
#include "ListValues.h"
#include "TablePaste.h"
#include "Unit1.h"

#include <algorithm>
#include <array>
#include <unordered_map>

using namespace DbfFields;

// The active grid's selection, in the grid's own form and as plain text.
void TForm1::Copy1Click()
{
    if (ActiveGrid)
        ActiveGrid->CopyToClipboard();
}

// Pastes at the active grid's current cell. A grid without paste handlers
// would keep pasted values that never reach its table: it is left alone
// until it has them; so is a closed list.
void TForm1::Paste1Click()
{
    if (!ActiveGrid || !ActiveGrid->OnPastePlainText || !ActiveGrid->isEnabled())
        return;
    for (const auto &piece : TablePastes) {
        if (piece->Grid != ActiveGrid)
            continue;
        // A piece whose table is not active stops the whole paste, so the grid never takes cells
        // that could not be stored.
        if (!piece->Open())
            return;
        // Prepare runs before the grid pastes: for the stock it removes the filter and refills the
        // grid, so the pasted rows land on the full record list.
        if (piece->Prepare)
            piece->Prepare();
    }
    ActiveGrid->PasteFromClipboard();
}

// ---------------------------------------------------------------------------
// The table-backed piece

namespace {

bool IsLength(int kind) { return kind == ColumnKind::Length || kind == ColumnKind::Width; }

// A pasted quantity, length or width of a grid without a table: the reason
// when it is none.
std::optional<QString> NumberProblem(int kind, const QString &text)
{
    // Only length, width and quantity columns are read; any other kind gives no reason.
    QString reason;
    if (IsLength(kind) && !ReadLength(text, reason))
        return reason;
    // Quantities of a grid without a table follow the digits-only rule, whatever rule the table
    // pieces use.
    if (kind == ColumnKind::Quantity && !QuantityRule(TQuantityKeys::Digits).Read(text, reason))
        return reason;
    return std::nullopt;
}

// Which of a part's three sizes a column holds, or -1.
int SizeIndex(int kind)
{
    // The index matches the part sizes' order used in CheckPaste: a Width column gives 2, a
    // Comment column gives -1.
    return kind == ColumnKind::Quantity ? 0 : kind == ColumnKind::Length ? 1 : kind == ColumnKind::Width ? 2 : -1;
}

} // namespace

bool TTablePaste::TurnText(const QString &text)
{
    // Only these four spellings tick a turn box; any other text, "N" or an empty cell, leaves it
    // unticked.
    return text == u"Y" || text == u"TRUE" || text == u"1" || text == u"true";
}

TDbaseTable *TTablePaste::OpenTable() const
{
    // The table is looked up at each call through the callable, so a missing callable, a null
    // table and a closed table all give null.
    TDbaseTable *t = Table ? Table() : nullptr;
    return t && t->Active() ? t : nullptr;
}

bool TTablePaste::Open() const { return OpenTable() != nullptr; }

bool TTablePaste::Skipped(int col) const
{
    const int kind = Grid->ColumnKind(col);
    // Column 0 holds the record number that the handlers read with CustomData(0, row), so it is
    // never written; kinds without a field name and kinds in UnwrittenKinds are skipped as well.
    return col == 0 || FieldNames->value(kind).isEmpty()
           || std::find(UnwrittenKinds.begin(), UnwrittenKinds.end(), kind) != UnwrittenKinds.end();
}

std::optional<TTablePaste::TValue> TTablePaste::Convert(int kind, const QString &text, const TCell *cell,
                                                        QString &reason) const
{
    TValue value;
    // A turn cell of the cell form brings its own tick; plain text is read by TurnText. Either way
    // the record stores "Y" or "N".
    if (TurnColumn && kind == ColumnKind::Comment) {
        value.Checked = cell ? cell->Checked : TurnText(text);
        value.Stored = value.Checked ? QStringLiteral("Y") : QStringLiteral("N");
        return value;
    }
    if (IsLength(kind)) {
        // A copied length cell keeps the integer in its custom data, so that is taken as it is
        // rather than parsing the shown text again.
        if (cell && cell->HasCustom()) {
            value.Stored = cell->Custom.toInt();
            return value;
        }
        // On unreadable text ReadLength fills the reason and the value is refused.
        const std::optional<int32_t> length = ReadLength(text, reason);
        if (!length)
            return std::nullopt;
        value.Stored = *length;
        return value;
    }
    if (kind == ColumnKind::Quantity) {
        // The rule of typed and imported quantities.
        const QString source = cell && cell->HasCustom() ? cell->Custom.toString() : text;
        // The piece's own rule applies: the stock's accepts a minus sign as well as digits.
        const std::optional<int32_t> quantity = QuantityRule(Quantities).Read(source, reason);
        if (!quantity)
            return std::nullopt;
        value.Stored = *quantity;
        return value;
    }
    // For other columns a cell's custom data wins over its shown value; list texts are converted
    // only where ListTexts is set.
    const QString stored = cell ? (cell->HasCustom() ? cell->Custom.toString() : cell->Value) : text;
    value.Stored = ListTexts ? ListFieldText(stored) : stored;
    return value;
}

QString RefusedPasteText(const TCellGrid *grid, int col, int row, const QString &reason)
{
    // The row counts the header as row 0: a block pasted at row 3 that fails in its second row
    // names row 4.
    return QStringLiteral("Nothing was pasted: row %1, column \"%2\": %3").arg(row).arg(grid->Cell(col, 0), reason);
}

void TTablePaste::CheckPaste(int col, int row, const TClipContent &content, bool &refuse)
{
    TDbaseTable *t = OpenTable();
    if (!t) {
        refuse = true;
        return;
    }
    m_records = t->RecordCount();
    // Cleared at each paste, so EndPaste runs Upkeep only when this paste wrote an existing
    // record.
    m_wroteExisting = false;
    const TCellBlock &block = content.Block;
    const bool cells = content.Form == TClipContent::Cells;
    // Columns past the grid's right edge are dropped: with 6 columns, a block 5 wide pasted at
    // column 4 checks columns 4 and 5 only.
    const int lastCol = std::min(Grid->ColCount(), col + block.Cols);
    // Any refusal also runs Finish; for the stock this brings back the filter that Prepare
    // removed.
    const auto refused = [&](const QString &message) {
        refuse = true;
        MessageDlg(message, mtError, mbOK);
        if (Finish)
            Finish(); // nothing stored: the grid as it was
    };
    // The quantity, length and width each row of the block brings.
    std::vector<std::array<std::optional<qint64>, 3>> sizes(JobTotals ? size_t(block.Rows) : 0);
    for (int r = 0; r < block.Rows; ++r) {
        for (int c = col; c < lastCol; ++c) {
            if (Skipped(c))
                continue;
            const TCell &source = block.At(c - col, r);
            const int kind = Grid->ColumnKind(c);
            // A turn cell of the cell form without a box is refused on its
            // own; the rest of the block goes on.
            if (cells && TurnColumn && kind == ColumnKind::Comment && !source.CheckBox)
                continue;
            QString reason;
            // A plain-text paste passes no cell, so Convert works from the text alone.
            const std::optional<TValue> value = Convert(kind, source.Value, cells ? &source : nullptr, reason);
            if (!value) {
                refused(RefusedPasteText(Grid, c, row + r, reason));
                return;
            }
            // Only the parts piece keeps sizes, and only for quantity, length and width columns.
            if (JobTotals && SizeIndex(kind) >= 0)
                sizes[size_t(r)][size_t(SizeIndex(kind))] = value->Stored.toLongLong();
        }
    }
    if (!JobTotals)
        return;

    // The job's totals of the list as it would be after the paste.
    std::unordered_map<int, size_t> blockRowOf; // record number to row of the block
    // Block rows that fall on existing records are mapped by their record number, so the table
    // totals can use the pasted sizes for those records instead of the stored ones.
    for (int r = 0; r < block.Rows; ++r)
        if (Existing(row + r))
            blockRowOf[Grid->CustomData(0, row + r).toInt()] = size_t(r);
    // Only sizes the block brought are overwritten: a block covering only quantities leaves each
    // part's stored length and width.
    const auto pasted = [&](size_t r, TPartSizes &part) {
        for (size_t k = 0; k < part.size(); ++k)
            if (sizes[r][k])
                part[k] = *sizes[r][k];
    };
    // The callback lets PartTableTotals count every record, with the block's values put in where a
    // record is pasted over.
    TJobTotals totals = PartTableTotals(*t, [&](int recNo, TPartSizes &part) {
        if (const auto it = blockRowOf.find(recNo); it != blockRowOf.end())
            pasted(it->second, part);
    });
    // Rows below the records become new parts; a size the block did not bring counts as 0.
    for (int r = 0; r < block.Rows; ++r) {
        if (Existing(row + r))
            continue;
        TPartSizes part = {0, 0, 0};
        pasted(size_t(r), part);
        totals.Add(part[0], part[1], part[2]);
    }
    // A problem in the totals refuses the whole paste before any cell is stored.
    if (const std::optional<QString> problem = totals.Problem())
        refused(QStringLiteral("Nothing was pasted: %1").arg(*problem));
}

void TTablePaste::Paste(int col, int row, const TCell &cell, bool &refuse)
{
    const int kind = Grid->ColumnKind(col);
    // This matches the check, which skipped such cells: the cell is refused alone.
    if (TurnColumn && kind == ColumnKind::Comment && !cell.CheckBox) {
        refuse = true;
        return;
    }
    // Rows past the records are appended to the table by EndPaste; until then they live in the
    // grid only.
    if (!Existing(row)) {
        // A new row takes the cells as copied, until the paste ends.
        if (TurnColumn && kind == ColumnKind::Comment)
            Grid->SetCellCheckBox(col, row, true);
        return;
    }
    // From here the grid's own copy of the cell is refused; the cell changes only through the
    // piece's writes below.
    refuse = true;
    if (Skipped(col))
        return;
    QString reason;
    const std::optional<TValue> value = Convert(kind, cell.Value, &cell, reason);
    if (!value)
        return; // the check has shown it
    m_wroteExisting = true;
    if (TurnColumn && kind == ColumnKind::Comment) {
        Grid->SetChecked(col, row, value->Checked);
        // The box was set just before, because the write-back stores the box state.
        WriteBack(col, row, QStringLiteral("0"));
    } else if (IsLength(kind)) {
        // The copied hundredths exactly, not the shown text read back.
        TDbaseTable *t = Table();
        // The record number sits in column 0; a RecNo of 0 after the move means there is no such
        // record, and nothing is written.
        t->SetRecNo(Grid->CustomData(0, row).toInt());
        if (t->RecNo() == 0)
            return;
        const int length = value->Stored.toInt();
        EditRecord(t, [&] { t->FieldByName(FieldNames->value(kind))->SetAsInteger(length); });
        // The shown text is formatted from the stored hundredths, and the custom data keeps the
        // integer.
        Grid->Set(col, row, FormatLength(float(length)), length);
    } else {
        WriteBack(col, row, value->Stored.toString());
    }
}

void TTablePaste::PastePlainText(int col, int row, const QString &text, bool &refuse)
{
    // Every path below sets the cell itself, so the grid's own copy is refused at once.
    refuse = true;
    if (Skipped(col))
        return;
    const int kind = Grid->ColumnKind(col);
    // On an existing row the raw text goes to the write-back, which reads it as a typed edit
    // would.
    if (Existing(row)) {
        m_wroteExisting = true;
        if (TurnColumn && kind == ColumnKind::Comment) {
            // The write-back stores the box, so the box comes first.
            Grid->SetChecked(col, row, TurnText(text));
            WriteBack(col, row, QStringLiteral("0"));
        } else {
            WriteBack(col, row, text);
        }
        return;
    }
    QString reason;
    // On a new row unreadable text leaves the cell empty; EndPaste later stores an empty cell's
    // value as 0.
    const std::optional<TValue> value = Convert(kind, text, nullptr, reason);
    if (!value)
        return;
    if (TurnColumn && kind == ColumnKind::Comment) {
        Grid->SetCellCheckBox(col, row, true);
        Grid->SetChecked(col, row, value->Checked);
        // The turn cell shows no text; its custom data carries "Y" or "N" for EndPaste.
        Grid->Set(col, row, QString(), value->Stored);
    } else if (IsLength(kind)) {
        // Until EndPaste, a length on a new row shows as the bare integer of hundredths.
        Grid->Set(col, row, QString::number(value->Stored.toInt()), value->Stored);
    } else {
        Grid->Set(col, row, text, text);
    }
}

void TTablePaste::EndPaste()
{
    TDbaseTable *t = OpenTable();
    if (!t)
        return;
    const int records = t->RecordCount();
    const int rows = Grid->RowCount();
    // The grid has a header row plus one row per record, so 5 records and 6 rows mean no new rows:
    // only the existing-row upkeep is left.
    if (records + 1 >= rows) {
        if (m_wroteExisting && Upkeep)
            Upkeep();
        m_wroteExisting = false;
        if (Finish)
            Finish();
        return;
    }
    m_wroteExisting = false; // the refill below brings everything up to date

    // The new rows leave the grid for the table; the refill brings them back.
    struct TNewCell
    {
        int Kind;
        QString Field;
        QVariant Stored;
    };
    std::vector<std::vector<TNewCell>> fresh;
    // Rows from records + 1 on are new: 9 rows and 5 records give 3, rows 6 to 8.
    fresh.reserve(size_t(rows - records - 1));
    for (int row = records + 1; row < rows; ++row) {
        std::vector<TNewCell> cells;
        for (int col = 1; col < Grid->ColCount(); ++col) {
            if (Skipped(col))
                continue;
            const int kind = Grid->ColumnKind(col);
            const TCell &cell = Grid->At(col, row);
            QString reason;
            std::optional<TValue> value;
            // An empty quantity or size cell is stored as 0 and unticked instead of being refused.
            if (!cell.HasCustom() && (IsLength(kind) || kind == ColumnKind::Quantity))
                value = TValue{0, false}; // a column the block did not cover
            else
                value = Convert(kind, cell.Custom.toString(), &cell, reason); // a turn box by its tick
            // A cell that fails conversion gets an empty variant, which writes below as 0 or as an
            // empty string.
            cells.push_back({kind, FieldNames->value(kind), value ? value->Stored : QVariant()});
        }
        fresh.push_back(std::move(cells));
    }
    // The grid is cut back to the header plus the records, never below 2 rows, before the appends.
    Grid->SetRowCount(records + 1 < 2 ? 2 : records + 1);

    qint64 last = 0;
    // The appends continue after the highest SORTORDER: a highest value of 12 gives 13 and 14 to
    // two new rows.
    for (int i = 1; i <= records; ++i) {
        t->SetRecNo(i);
        last = std::max(last, Whole(t, "SORTORDER"));
    }
    for (const std::vector<TNewCell> &cells : fresh) {
        t->Append(); // posted at once by the data module
        t->Last();
        EditRecord(t, [&] {
            for (const TNewCell &cell : cells) {
                TField *field = t->FieldByName(cell.Field);
                if (IsLength(cell.Kind) || cell.Kind == ColumnKind::Quantity)
                    field->SetAsInteger(cell.Stored.toLongLong());
                else
                    field->SetAsString(cell.Stored.toString());
            }
            SetWhole(t, "SORTORDER", ++last);
        });
    }
    // Finish refills the grid itself for the stock; the other pieces refill through Refill.
    if (Finish)
        Finish();
    else
        Refill();
}

// ---------------------------------------------------------------------------
// The grid-only piece

void TGridOnlyPaste::CheckPaste(int col, int row, const TClipContent &content, bool &refuse)
{
    const TCellBlock &block = content.Block;
    const int lastCol = std::min(Grid->ColCount(), col + block.Cols);
    for (int r = 0; r < block.Rows; ++r) {
        // Column 0 is never checked, but the block's column index is still counted from the paste
        // column.
        for (int c = std::max(col, 1); c < lastCol; ++c) {
            const TCell &source = block.At(c - col, r);
            if (const std::optional<QString> problem = NumberProblem(Grid->ColumnKind(c), source.Value)) {
                refuse = true;
                MessageDlg(RefusedPasteText(Grid, c, row + r, *problem), mtError, mbOK);
                return;
            }
        }
    }
}

void TGridOnlyPaste::EndPaste()
{
    for (int row = 1; row < Grid->RowCount(); ++row) {
        // Column 0 is renumbered 1, 2, 3 after the paste, and empty quantity, length and width
        // cells are set to 0.
        Grid->Set(0, row, QString::number(row), row);
        for (int col = 1; col < Grid->ColCount(); ++col) {
            const int kind = Grid->ColumnKind(col);
            if ((kind == ColumnKind::Quantity || IsLength(kind)) && !Grid->At(col, row).HasCustom())
                Grid->Set(col, row, QStringLiteral("0"), 0);
        }
    }
}

void TGridOnlyPaste::Connect()
{
    Grid->OnCheckPaste = [this](int col, int row, const TClipContent &content, bool &refuse) {
        CheckPaste(col, row, content, refuse);
    };
    // Column 0 carries the row number that EndPaste rewrites, so pasted values there are dropped.
    Grid->OnPaste = [this](int col, int row, const TCell &cell, bool &) {
        if (col != 0)
            WriteBack(col, row, cell.Value);
    };
    Grid->OnPastePlainText = [this](int col, int row, const QString &text, bool &) {
        if (col != 0)
            WriteBack(col, row, text);
    };
    // Pictures are refused on every grid these pieces serve.
    Grid->OnPasteGraphics = [](int, int, bool &refuse) { refuse = true; };
    Grid->OnEndPaste = [this] { EndPaste(); };
}

void TTablePaste::Connect()
{
    Grid->OnCheckPaste = [this](int col, int row, const TClipContent &content, bool &refuse) {
        CheckPaste(col, row, content, refuse);
    };
    Grid->OnPaste = [this](int col, int row, const TCell &cell, bool &refuse) { Paste(col, row, cell, refuse); };
    Grid->OnPastePlainText = [this](int col, int row, const QString &text, bool &refuse) {
        PastePlainText(col, row, text, refuse);
    };
    Grid->OnPasteGraphics = [](int, int, bool &refuse) { refuse = true; };
    Grid->OnEndPaste = [this] { EndPaste(); };
}

// ---------------------------------------------------------------------------
// The grids of the first tab

void TForm1::JobsGridPaste(int col, int row, const TCell &cell, bool &refuse)
{
    // Columns 0 and 2 of the jobs grid take no paste.
    if (col == 2 || col == 0) {
        refuse = true;
        return;
    }
    // A cell paste reaches only rows already in the grid, while a plain-text paste has no such
    // test.
    if (row >= 1 && row < JobsGrid->RowCount())
        JobsGridCellChangedEx(col, row, cell.Value);
}

void TForm1::JobsGridPastePlainText(int col, int row, const QString &text, bool &refuse)
{
    if (col == 2 || col == 0) {
        refuse = true;
        return;
    }
    JobsGridCellChangedEx(col, row, text);
}

void TForm1::ConnectPasteHandlers()
{
    // Cleared first, so calling this again does not leave two pieces on one grid.
    TablePastes.clear();
    const auto add = [this](TListKind list) {
        auto piece = std::make_shared<TTablePaste>();
        piece->Grid = ListGrid(list);
        // The list is captured by value, so each piece looks up its own table at each paste.
        piece->Table = [this, list] { return ListTable(list); };
        piece->FieldNames = list == TListKind::Panels ? &PanelFieldNames : &PartFieldNames;
        piece->WriteBack = [this, list](int col, int row, const QString &value) {
            ListCellChangedEx(list, col, row, value, false);
        };
        piece->Upkeep = [this, list] { ListUpkeep(list); };
        piece->Refill = [this, list] { FillList(list, -1, -1); };
        // Panels and parts each take their own quantity rule.
        piece->Quantities = ListQuantityKeys(list == TListKind::Panels);
        // Only the parts piece checks the job totals and handles a turn column.
        piece->JobTotals = list == TListKind::Parts;
        piece->TurnColumn = list == TListKind::Parts;
        piece->Connect();
        TablePastes.push_back(piece);
    };
    add(TListKind::Panels);
    add(TListKind::Parts);

    // The stock: every record gets its row while the paste runs, whatever
    // the filter shows; the filter comes back at the end.
    auto stock = std::make_shared<TTablePaste>();
    stock->Grid = StocGrid;
    // With no data module the stock piece has no table, and Open refuses the paste.
    stock->Table = [] { return DataModule2 ? DataModule2->Table6 : nullptr; };
    stock->FieldNames = &StockFieldNames;
    stock->WriteBack = [this](int col, int row, const QString &value) { StocGridCellChangedEx(col, row, value); };
    // The editor is hidden first. Only a filtered table is refilled unfiltered, and the current
    // cell is put back on the same record number in the same column.
    stock->Prepare = [this] {
        TDbaseTable *t = DataModule2->Table6;
        StocGrid->HideEditor(true);
        if (!t->Filtered())
            return;
        const int recNo = StocGrid->CustomData(0, StocGrid->Row()).toInt();
        const int col = StocGrid->Col();
        t->SetFilter(QString());
        t->SetFiltered(false);
        FillStockGrid(-1);
        for (int row = 1; row < StocGrid->RowCount(); ++row)
            if (StocGrid->CustomData(0, row).toInt() == recNo)
                StocGrid->SetCurrentCell(col, row);
    };
    // Runs after a refused check and at the end of each paste, so the filter comes back either
    // way.
    stock->Finish = [this] {
        RestoreStockFilter();
        FillStockGrid(-1);
    };
    stock->Quantities = TQuantityKeys::DigitsOrMinus;
    // The Updated column is never written by a paste.
    stock->UnwrittenKinds = {ColumnKind::Updated};
    stock->ListTexts = false;
    stock->Connect();
    TablePastes.push_back(stock);

    JobsGrid->OnPaste = [this](int col, int row, const TCell &cell, bool &refuse) {
        JobsGridPaste(col, row, cell, refuse);
    };
    JobsGrid->OnPastePlainText = [this](int col, int row, const QString &text, bool &refuse) {
        JobsGridPastePlainText(col, row, text, refuse);
    };
    // The jobs grid refuses pictures, as the piece grids do.
    JobsGrid->OnPasteGraphics = [](int, int, bool &refuse) { refuse = true; };
}
