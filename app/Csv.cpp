// CSV files of panel and part lists: the export of the grid's rows and the
// import that replaces a list. The text itself is CsvFormat's; here it meets
// the tables, the units and the dialogs.

#include "AtomicFile.h"
#include "CellGrid.h"
#include "CsvFormat.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "FieldsConvert.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "ListValues.h"
#include "TablePaste.h"
#include "TextCodec.h"
#include "Unit1.h"

#include <QFile>
#include <QFileInfo>
#include <QToolButton>

#include <algorithm>
#include <array>

using namespace DbfFields;

namespace {

using TListKind = TForm1::TListKind;
using CsvFormat::TSlot;

// Any list kind other than Panels is treated as the part list's format.
CsvFormat::TList CsvList(TListKind list)
{
    return list == TListKind::Panels ? CsvFormat::TList::Panels : CsvFormat::TList::Parts;
}

QString CsvFilter()
{
    // The interface's own words for CSV files are used when the language form exists, with the
    // English words as fallback.
    return (LangForm ? LangForm->CSVFiles : QStringLiteral("CSV files")) + QStringLiteral(" (*.csv)|*.csv");
}

// The field of each slot in the list tables.
const char *FieldOf(TSlot slot)
{
    // A slot with no field, SlotCount included, gives the empty name.
    switch (slot) {
    case CsvFormat::Quantity: return "QUANTITY";
    case CsvFormat::Material: return "MATERIAL";
    case CsvFormat::Length: return "LENGTH_";
    case CsvFormat::Width: return "WIDTH_";
    case CsvFormat::Turn: return "ALLOWTURN";
    case CsvFormat::Comment: return "COMMENT";
    case CsvFormat::Partcode: return "PARTCODE";
    default: return "";
    }
}

// CsvFormat works on UTF-8 std::string, so every text passes through these two in each direction.
std::string Utf8(const QString &text) { return text.toUtf8().toStdString(); }
QString FromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Why a file's bytes are no CSV text of ours, or empty.
QString ByteProblem(const QByteArray &bytes)
{
    // A UTF-16 byte-order mark of either order is refused before any decoding. Otherwise the
    // NUL-byte check decides, and its empty result means the bytes pass.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("the file is UTF-16 text");
    return NulByteProblem(bytes);
}

// One box per refused file: its path and the first fault.
void ReportImportError(const QString &path, const QString &detail)
{
    // Every import failure returns right after this box, so a file shows at most one error.
    MessageDlg(FileRefusal(path, detail), mtError, mbOK);
}


// The column kind that shows a slot in the list's grid.
int KindOf(TSlot slot, bool panels)
{
    // In the part grid the Comment slot maps to PartComment because the turn box already has the
    // Comment kind.
    switch (slot) {
    case CsvFormat::Quantity: return ColumnKind::Quantity;
    case CsvFormat::Material: return ColumnKind::Material;
    case CsvFormat::Length: return ColumnKind::Length;
    case CsvFormat::Width: return ColumnKind::Width;
    case CsvFormat::Turn: return ColumnKind::Comment; // the part list's turn box
    case CsvFormat::Comment: return panels ? ColumnKind::Comment : ColumnKind::PartComment;
    case CsvFormat::Partcode: return ColumnKind::Partcode;
    default: return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Export

void TForm1::ExportPanelsCsv() { ExportCsv(TListKind::Panels); }

void TForm1::ExportPartsCsv() { ExportCsv(TListKind::Parts); }

void TForm1::ExportCsv(TListKind list)
{
    TCellGrid *g = ListGrid(list);
    TDbaseTable *t = ListTable(list);
    g->HideEditor(true);
    SaveDialog1.InitialDir = SavePath;
    SaveDialog1.Filter = CsvFilter();
    SaveDialog1.FilterIndex = 1;
    SaveDialog1.FileName.clear();
    if (const auto chosen = Dialogs().SaveFileDialog(SaveDialog1)) {
        QString path = chosen->FileName;
        // The folder is kept for the next export and import dialogs alike.
        SavePath = QFileInfo(path).absolutePath();
        // The check is case-sensitive: "list.CSV" becomes "list.CSV.csv".
        if (path.right(4) != u".csv")
            path += QStringLiteral(".csv");
        // The question is asked only when the final path exists. Cancel writes nothing, but the
        // toolbar and the focus are still updated below.
        const bool replace = !QFileInfo::exists(path)
                             || MessageDlg(LangForm->ConfirmOverwrite, mtConfirmation, mbOK | mbCancel) == mrOK;
        if (replace && t && t->Active()) {
            const bool panels = list == TListKind::Panels;
            std::vector<CsvFormat::TRecord> records;
            // RowCount includes the header row, so one slot is reserved more than needed.
            records.reserve(size_t(g->RowCount()));
            // Row 0 is the header. Column 0 of each data row carries the record number of its
            // table record.
            for (int row = 1; row < g->RowCount(); ++row) {
                t->SetRecNo(g->CustomData(0, row).toInt());
                // A row after which the table stands on record 0 is left out of the file.
                if (t->RecNo() == 0)
                    continue;
                CsvFormat::TRecord record;
                for (const TSlot slot : CsvFormat::Slots(CsvList(list))) {
                    TField *field = t->FieldByName(QLatin1String(FieldOf(slot)));
                    QString text;
                    // A panel quantity at or above kUnlimitedQuantity is written as the word; part
                    // quantities are always numbers.
                    if (slot == CsvFormat::Quantity)
                        text = panels && field->AsInteger() >= kUnlimitedQuantity ? QString::fromLatin1(CsvFormat::kUnlimitedWord)
                                                                                 : QString::number(field->AsInteger());
                    else if (slot == CsvFormat::Length || slot == CsvFormat::Width)
                        text = CommasToSemicolons(FormatLength(float(field->AsInteger())));
                    else if (slot == CsvFormat::Turn)
                        text = field->AsString() == u"Y" ? QStringLiteral("Y") : QStringLiteral("N");
                    else
                        text = field->AsString();
                    // Slots outside this list's line stay empty and are not written.
                    record.Text[slot] = Utf8(text);
                }
                records.push_back(std::move(record));
            }
            // The grid is entered again only when WriteListFile reports success.
            if (WriteListFile(path, QByteArray::fromStdString(CsvFormat::Write(CsvList(list), records))))
                panels ? PanelsGridEnter() : PartsGridEnter();
        }
    }
    UpdateToolbarState();
    g->setFocus();
}

// ---------------------------------------------------------------------------
// Import

void TForm1::ImportPanelsCsv() { ImportCsv(TListKind::Panels); }

void TForm1::ImportPartsCsv() { ImportCsv(TListKind::Parts); }

bool TForm1::ImportCsvFile(TListKind list, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportImportError(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReportImportError(path, file.errorString());
        return false;
    }
    if (const QString problem = ByteProblem(bytes); !problem.isEmpty()) {
        ReportImportError(path, problem);
        return false;
    }
    // The file is refused before it is parsed when it is not readable, a read fails, or its bytes
    // fail the check.
    const std::vector<CsvFormat::TRecord> read = CsvFormat::Read(CsvList(list), Utf8(DecodeText(bytes)));

    // Every record as the table's fields, each number checked by the rule
    // of typed and pasted values, field by field in the file's order.
    TDbaseTable *t = ListTable(list);
    // Field names match without regard to case; indexOf gives -1 for a name the table lacks.
    const QList<TFieldDef> defs = t ? t->FieldDefs : QList<TFieldDef>();
    const auto indexOf = [&](const QString &name) {
        for (int f = 0; f < defs.size(); ++f)
            if (defs[f].Name.compare(name, Qt::CaseInsensitive) == 0)
                return f; // field f of the table; 0 is the ID
        return -1;
    };
    // Each record gets its 1-based order in the file in this field.
    const int sortorder = indexOf(QStringLiteral("SORTORDER"));
    const bool panels = list == TListKind::Panels;
    const TCellGrid *g = ListGrid(list);
    std::array<int, CsvFormat::SlotCount> fieldOfSlot{};
    std::array<QString, CsvFormat::SlotCount> caption; // the list's column header of each slot
    for (int s = 0; s < CsvFormat::SlotCount; ++s) {
        fieldOfSlot[size_t(s)] = indexOf(QLatin1String(FieldOf(TSlot(s))));
        const int kind = KindOf(TSlot(s), panels);
        // There is no break, so the last column of the slot's kind gives the caption. For parts,
        // Turn finds the column whose kind is Comment.
        for (int col = 1; col < g->ColCount(); ++col)
            if (g->ColumnKind(col) == kind)
                caption[size_t(s)] = g->Cell(col, 0);
    }
    // Quantities follow the same rule as typed and pasted values for this list.
    const TQuantityRule quantities = QuantityRule(ListQuantityKeys(panels));
    TJobTotals totals;
    std::vector<QStringList> records;
    records.reserve(read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        const CsvFormat::TRecord &r = read[i];
        const auto refuse = [&](TSlot slot, const QString &reason) {
            ReportImportError(path, FaultAt(r.Line, r.Position[slot], caption[slot], reason));
            return false;
        };
        std::vector<TSlot> order = CsvFormat::Slots(CsvList(list));
        std::stable_sort(order.begin(), order.end(), [&](TSlot a, TSlot b) {
            // Position is unsigned, so 0 - 1 wraps to the largest value. Example: in "3,oak,600"
            // the slots at positions 1, 2 and 3 come first, and the missing ones follow in slot
            // order, so a fault is reported at its leftmost field.
            return r.Position[a] - 1 < r.Position[b] - 1; // a slot the line lacks (0) last
        });
        // The table's field 0 is the ID, which the file never fills; that is why every index here
        // is one less.
        QStringList fields(defs.size() - 1);
        // Slots that are not numbers stay 0 in this array.
        std::array<qint64, CsvFormat::SlotCount> number{};
        for (const TSlot slot : order) {
            const QString text = FromUtf8(r.Text[slot]);
            QString value;
            QString reason;
            if (slot == CsvFormat::Quantity) {
                const std::optional<int32_t> quantity = quantities.Read(text, reason);
                if (!quantity)
                    return refuse(slot, reason);
                number[slot] = *quantity;
                value = QString::number(*quantity);
            } else if (slot == CsvFormat::Length || slot == CsvFormat::Width) {
                // Semicolons turn back into commas before reading, undoing what export did to the
                // formatted length.
                const std::optional<int32_t> length = ReadLength(SemicolonsToCommas(text), reason);
                if (!length)
                    return refuse(slot, reason);
                number[slot] = *length;
                value = QString::number(*length);
            } else if (slot == CsvFormat::Turn) {
                value = TTablePaste::TurnText(text) ? QStringLiteral("Y") : QStringLiteral("N");
            } else {
                value = ListFieldText(text);
            }
            fields[fieldOfSlot[size_t(slot)] - 1] = value;
        }
        if (!panels) {
            // Only part lists add to the totals. A totals problem names the line but no field
            // position or column.
            totals.Add(number[CsvFormat::Quantity], number[CsvFormat::Length], number[CsvFormat::Width]);
            if (const std::optional<QString> problem = totals.Problem()) {
                ReportImportError(path, FaultAt(r.Line, 0, QString(), *problem));
                return false;
            }
        }
        // Example: the third record read gets "3".
        fields[sortorder - 1] = QString::number(i + 1);
        records.push_back(std::move(fields));
    }
    int shortened = 0;
    // Every record must fit a scratch table before the real list is touched. The failing table
    // field is mapped back to its slot for the position and caption. A field with no slot, such as
    // SORTORDER, gives position 0 and no column name.
    if (const std::optional<TFieldFailure> failure = FieldsConvert(defs, records, &shortened)) {
        size_t position = 0;
        QString name;
        size_t line = failure->Record < read.size() ? read[failure->Record].Line : 0;
        for (int s = 0; s < CsvFormat::SlotCount && failure->Record < read.size(); ++s)
            if (fieldOfSlot[size_t(s)] == failure->Field) {
                position = read[failure->Record].Position[size_t(s)];
                name = caption[size_t(s)];
            }
        ReportImportError(path, FaultAt(line, position, name, failure->Reason));
        return false;
    }

    // Only now the new list, which offers to save the old one.
    if (!(panels ? NewPanelList() : NewPartList()))
        return false;
    // The table is looked up again after the new list is made.
    t = ListTable(list);
    for (size_t i = 0; i < records.size(); ++i) {
        if (i == 0) {
            t->SetRecNo(1); // the new list's blank record
        } else {
            t->Append(); // posted at once by the data module
            t->Last();
        }
        // Field f takes records[i][f - 1], the same mapping the scratch check used, so these
        // stores were already proven.
        EditRecord(t, [&] {
            for (int f = 1; f <= records[i].size(); ++f)
                t->Fields(f)->SetAsString(records[i][f - 1]);
        });
    }
    ListGrid(list)->setEnabled(true);
    panels ? PanelsGridEnter() : PartsGridEnter();
    // The imported list counts as unsaved.
    ListModified(list) = true;
    (panels ? SpeedButton18 : SpeedButton10)->setEnabled(true);
    FillList(list, -1, panels ? -1 : 1);
    // Example: 1 gives "1 text longer than its field was shortened", and 3 gives "3 texts longer
    // than their field were shortened".
    if (shortened > 0)
        MessageDlg(QStringLiteral("The file was imported.\n%1 longer than %2 field %3 shortened.")
                       .arg(shortened == 1 ? QStringLiteral("1 text") : QStringLiteral("%1 texts").arg(shortened),
                            shortened == 1 ? QStringLiteral("its") : QStringLiteral("their"),
                            shortened == 1 ? QStringLiteral("was") : QStringLiteral("were")),
                   mtInformation, mbOK);
    return true;
}

void TForm1::ImportCsv(TListKind list)
{
    OpenDialog1.FileName.clear();
    OpenDialog1.InitialDir = SavePath;
    OpenDialog1.Filter = CsvFilter();
    OpenDialog1.FilterIndex = 1;
    // Unlike export, import does not change SavePath.
    if (const auto chosen = Dialogs().OpenFileDialog(OpenDialog1))
        ImportCsvFile(list, chosen->FileName);
    // Runs whether the import succeeded, failed or was cancelled.
    UpdateToolbarState();
    ListGrid(list)->setFocus();
}

// The menu handlers ending in 1 act on panels, those ending in 2 on parts.
void TForm1::Importa1Click() { ImportPanelsCsv(); }

void TForm1::Exporta1Click() { ExportPanelsCsv(); }

void TForm1::Importa2Click() { ImportPartsCsv(); }

void TForm1::Exporta2Click() { ExportPartsCsv(); }
