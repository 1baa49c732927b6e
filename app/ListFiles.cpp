// List files (.plc, .pie): writing and reading panel and part lists, in the
// job folder and elsewhere. The text itself is ListFormat's; here it meets
// the tables.

#include "AtomicFile.h"
#include "BusyCursor.h"
#include "CellGrid.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "FieldsConvert.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "ListFormat.h"
#include "ListValues.h"
#include "TextCodec.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

using TListKind = TForm1::TListKind;

QString FileNameOf(TListKind list)
{
    return list == TListKind::Panels ? QStringLiteral("panels.plc") : QStringLiteral("parts.pie");
}

// How a list file's field is read, by the table field it goes into.
enum class TFileField { Text, Quantity, Length, Whole };

TFileField FileFieldOf(const QString &name)
{
    const auto is = [&](const char *field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; };
    if (is("QUANTITY"))
        return TFileField::Quantity;
    if (is("LENGTH_") || is("WIDTH_"))
        return TFileField::Length;
    if (is("HEIGHT") || is("USEDQUANTITY") || is("REMAINQUANTITY") || is("NUMBER") || is("SORTORDER"))
        return TFileField::Whole;
    return TFileField::Text;
}

// Which of a part's quantity, length and width a field is, or -1.
int SizeOf(const QString &name)
{
    const auto is = [&](const char *field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; };
    return is("QUANTITY") ? 0 : is("LENGTH_") ? 1 : is("WIDTH_") ? 2 : -1;
}

// Whether a number's text is as the table keeps it: digits, a '-' first.
bool PlainNumber(const QString &text)
{
    if (text.isEmpty())
        return true;
    for (qsizetype i = text.startsWith(u'-') ? 1 : 0; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

// The column header of the list grid that shows a table field, or empty.
QString CaptionOf(const TCellGrid &grid, const QStringList &fieldNames, const QString &name)
{
    for (int kind = 1; kind < fieldNames.size(); ++kind) {
        if (fieldNames[kind].compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (int col = 1; col < grid.ColCount(); ++col)
            if (grid.ColumnKind(col) == kind)
                return grid.Cell(col, 0);
    }
    return QString();
}

void SetFields(TDbaseTable *t, const QStringList &fields)
{
    t->Edit();
    try {
        for (int f = 1; f <= fields.size(); ++f)
            t->Fields(f)->SetAsString(fields[f - 1]);
        t->Post();
    } catch (...) {
        t->Cancel();
        throw;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Writing

QByteArray TForm1::ListFileText(TListKind list, const std::vector<int> &recNos)
{
    TDbaseTable *t = ListTable(list);
    const TBusyCursor busy;
    ListFormat::TRecords records;
    for (const int recNo : recNos) {
        t->SetRecNo(recNo);
        if (t->RecNo() == 0 || t->IsDeleted())
            continue;
        ListFormat::TFields fields;
        for (int f = 1; f < t->FieldCount(); ++f) {
            TField *field = t->Fields(f);
            QString text = field->AsString();
            if (field->NativeType() == 'C')
                text = ListFieldText(text);
            std::string bytes = text.toUtf8().toStdString();
            if (list == TListKind::Panels && f == 1 && bytes == ListFormat::kUnlimitedNumber)
                bytes = ListFormat::kUnlimitedWord;
            fields.push_back(std::move(bytes));
        }
        records.push_back(std::move(fields));
    }
    return QByteArray::fromStdString(ListFormat::Build(records));
}

bool TForm1::WriteListFile(const QString &path, const QByteArray &text)
{
    QString error;
    if (WriteFileAtomically(path, text, &error))
        return true;
    MessageDlg(QStringLiteral("The list could not be saved as %1:\n%2").arg(QDir::toNativeSeparators(path), error),
               mtError, mbOK);
    return false;
}

namespace {

// The job-folder file of a list, or empty (reported) when no job is open.
QString JobListPath(const TForm1 &form, TListKind list)
{
    const QString folder = form.JobFolder();
    if (folder.isEmpty()) {
        MessageDlg(QStringLiteral("No job is open: the list was not saved."), mtError, mbOK);
        return {};
    }
    return folder + u'/' + FileNameOf(list);
}

std::vector<int> AllRecords(TDbaseTable *t)
{
    std::vector<int> recNos;
    for (int i = 1; i <= t->RecordCount(); ++i)
        recNos.push_back(i);
    return recNos;
}

} // namespace

bool TForm1::SavePanelList()
{
    TDbaseTable *t = ListTable(TListKind::Panels);
    if (!t || !t->Active())
        return true; // a closed list has nothing to keep
    const QString path = JobListPath(*this, TListKind::Panels);
    if (path.isEmpty() || !WriteListFile(path, ListFileText(TListKind::Panels, AllRecords(t))))
        return false;
    DataModule2->PanelsModified = false;
    return true;
}

bool TForm1::SavePartList()
{
    TDbaseTable *t = ListTable(TListKind::Parts);
    if (!t || !t->Active())
        return true;
    const QString path = JobListPath(*this, TListKind::Parts);
    if (path.isEmpty() || !WriteListFile(path, ListFileText(TListKind::Parts, AllRecords(t))))
        return false;
    PartsGridEnter();
    DataModule2->PartsModified = false;
    UpdateJobTotals();
    UpdateToolbarState();
    return true;
}

// ---------------------------------------------------------------------------
// Reading

bool TForm1::LoadPanelList(const QString &path) { return LoadList(TListKind::Panels, path); }

bool TForm1::LoadPartList(const QString &path) { return LoadList(TListKind::Parts, path); }

bool TForm1::LoadList(TListKind list, const QString &path)
{
    const bool panels = list == TListKind::Panels;
    // Not over the message that refuses the file.
    std::optional<TBusyCursor> busy(std::in_place);
    const auto refuse = [&](const QString &fault) {
        busy.reset();
        MessageDlg(FileRefusal(path, fault), mtError, mbOK);
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    const bool utf8 = IsValidUtf8(bytes);
    // Each form of the file goes as soon as the next one is built, so that a
    // large list is never held as bytes, parsed fields and texts at once.
    ListFormat::TListFile content = ListFormat::Parse(std::exchange(bytes, {}).toStdString(), panels);
    const bool oldLengths = content.OldLengths;
    const size_t firstLine = content.FirstLine;

    TDbaseTable *t = ListTable(list);
    TCellGrid *g = ListGrid(list);
    g->HideEditor(true);
    if (!t->Active())
        t->Open();

    // The fields each record stores: all but the record's own ID; a merge
    // also keeps the row numbers the new rows get.
    const int stored = t->FieldCount() - (MergeMode ? 2 : 1);
    std::vector<QStringList> records;
    records.reserve(content.Records.size());
    for (ListFormat::TFields &fields : content.Records) {
        QStringList texts;
        texts.reserve(std::min(qsizetype(fields.size()), qsizetype(stored)));
        for (size_t f = 0; f < fields.size() && int(f) < stored; ++f) {
            const QByteArray field = QByteArray::fromStdString(fields[f]);
            texts << (utf8 ? QString::fromUtf8(field) : DecodeAnsi(field));
        }
        records.push_back(std::move(texts));
        ListFormat::TFields().swap(fields);
    }
    content = {};

    // A merge keeps a finished current row and puts the file's rows after
    // it; a blank or unfinished one takes the first of them.
    int current = 1;
    bool finished = false;
    if (MergeMode && t->RecordCount() > 0) {
        current = g->CustomData(0, g->Row()).toInt();
        t->SetRecNo(current);
        if (t->RecNo() == 0)
            current = 1;
        t->SetRecNo(current);
        finished = t->FieldByName(QStringLiteral("LENGTH_"))->AsInteger() > 0
                   && t->FieldByName(QStringLiteral("WIDTH_"))->AsInteger() > 0;
    }

    // Every number by the rules of typed, pasted and imported values, and a
    // part list whose totals the job's record can hold: the first value
    // that does not fit refuses the file whole, before anything is stored.
    {
        const QList<TFieldDef> &defs = t->FieldDefs;
        const QStringList &fieldNames = panels ? PanelFieldNames : PartFieldNames;
        const TQuantityRule quantities = QuantityRule(ListQuantityKeys(panels));
        const TQuantityRule whole{false, true};
        const bool overwrites = MergeMode && !finished && t->RecordCount() > 0;
        std::vector<TFileField> fieldKinds(size_t(defs.size()), TFileField::Text);
        std::vector<int> sizeOf(size_t(defs.size()), -1);
        for (int f = 1; f < defs.size(); ++f) {
            fieldKinds[size_t(f)] = FileFieldOf(defs[f].Name);
            sizeOf[size_t(f)] = SizeOf(defs[f].Name);
        }
        TJobTotals totals;
        if (!panels && MergeMode)
            totals = PartTableTotals(*t, [&](int recNo, TPartSizes &sizes) {
                if (recNo == current && overwrites)
                    sizes = {0, 0, 0}; // counted with the file's first record below
            });
        for (size_t r = 0; r < records.size(); ++r) {
            QStringList &texts = records[r];
            const size_t line = firstLine + r;
            std::array<qint64, 3> sizes = {0, 0, 0};
            if (r == 0 && overwrites && !panels) {
                t->SetRecNo(current);
                sizes = {DbfFields::Whole(*t, "QUANTITY"), DbfFields::Whole(*t, "LENGTH_"), DbfFields::Whole(*t, "WIDTH_")};
            }
            for (int f = 1; f <= texts.size(); ++f) {
                const TFileField kind = fieldKinds[size_t(f)];
                if (kind == TFileField::Text)
                    continue;
                QString reason;
                std::optional<int32_t> value;
                if (kind == TFileField::Quantity) {
                    value = quantities.Read(texts[f - 1], reason);
                } else if (kind == TFileField::Length) {
                    // An old file's millimetres, as the file has them.
                    QString text = texts[f - 1];
                    if (oldLengths && text.endsWith(QLatin1String("00")))
                        text.chop(2);
                    value = ReadStoredLength(text, reason, oldLengths ? 100 : 1);
                } else {
                    value = whole.Read(texts[f - 1], reason);
                }
                if (!value)
                    return refuse(FaultAt(line, size_t(f), CaptionOf(*g, fieldNames, defs[f].Name), reason));
                // The number as the table keeps it ("unlimited" and the like
                // as 9999999); an empty field stays empty.
                if (!PlainNumber(texts[f - 1]) && !texts[f - 1].trimmed().isEmpty())
                    texts[f - 1] = QString::number(*value);
                if (const int size = sizeOf[size_t(f)]; size >= 0)
                    sizes[size_t(size)] = *value;
            }
            if (!panels) {
                totals.Add(sizes[0], sizes[1], sizes[2]);
                if (const std::optional<QString> problem = totals.Problem())
                    return refuse(FaultAt(line, 0, QString(), *problem));
            }
        }
        if (const std::optional<TFieldFailure> failure = FieldsConvert(defs, records)) {
            const int f = failure->Field;
            const QString name = f > 0 && f < defs.size() ? CaptionOf(*g, fieldNames, defs[f].Name) : QString();
            return refuse(FaultAt(firstLine + failure->Record, size_t(std::max(f, 0)), name, failure->Reason));
        }
    }
    if (MergeMode && records.empty())
        return true; // nothing to add
    // Refused before anything is replaced; a merge into an empty table adds
    // a blank first row as well.
    const bool blankFirst = MergeMode && t->RecordCount() == 0;
    const QString full = ListFullMessage(list, qint64(records.size()) + (blankFirst ? 1 : 0), !MergeMode);
    if (!full.isEmpty()) {
        busy.reset();
        MessageDlg(full, mtError, mbOK);
        return false;
    }

    try {
        if (!MergeMode) {
            t->EmptyTable();
            t->Pack();
            if (records.empty())
                records.emplace_back(QStringList());
            for (const QStringList &fields : records) {
                t->Append();
                t->Last();
                SetFields(t, fields);
            }
        } else {
            if (t->RecordCount() == 0) {
                t->Append();
                t->Last();
                SetFields(t, {});
                FillList(list, -1, list == TListKind::Parts ? 1 : -1);
            }
            const int n = int(records.size());
            std::vector<int> targets;
            if (!finished)
                targets.push_back(current);
            const int added = n - int(targets.size());
            if (added > 0) {
                const int first = AddListRows(list, added);
                for (int i = 0; i < added; ++i)
                    targets.push_back(first + i);
            }
            for (int i = 0; i < n; ++i) {
                t->SetRecNo(targets[size_t(i)]);
                SetFields(t, records[size_t(i)]);
            }
        }
        // The table holds them now; the grid is filled without them.
        records = {};

        // Rows without a number take their record number.
        for (int i = 1; i <= t->RecordCount(); ++i) {
            t->SetRecNo(i);
            if (t->FieldByName(QStringLiteral("SORTORDER"))->AsInteger() == 0) {
                t->Edit();
                t->FieldByName(QStringLiteral("SORTORDER"))->SetAsInteger(i);
                t->Post();
            }
        }
    } catch (...) {
        // The table refused a write: the grid shows what it holds.
        FillList(list, -1, list == TListKind::Parts ? 1 : -1);
        throw;
    }

    g->setEnabled(true);
    FillList(list, -1, list == TListKind::Parts ? 1 : -1);
    if (panels)
        PanelsGridEnter();
    else
        PartsGridEnter();
    ListModified(list) = MergeMode;
    (panels ? SpeedButton18 : SpeedButton10)->setEnabled(MergeMode);
    return true;
}

// ---------------------------------------------------------------------------
// Save as, open and add through the file dialogs

namespace {

struct TListFileKind
{
    QString Extension; // with its dot, compared case-sensitively
    QString Filter;
};

TListFileKind FileKindOf(TListKind list)
{
    const bool panels = list == TListKind::Panels;
    const QString words = LangForm ? (panels ? LangForm->Panels : LangForm->Parts)
                                   : (panels ? QStringLiteral("Panels") : QStringLiteral("Parts"));
    const QString extension = panels ? QStringLiteral(".plc") : QStringLiteral(".pie");
    return {extension, words + QStringLiteral(" (*") + extension + QStringLiteral(")|*") + extension};
}

// The records of a list grid's data rows, in the grid's current order.
std::vector<int> RecordsInGridOrder(const TCellGrid *g)
{
    std::vector<int> recNos;
    for (int row = 1; row < g->RowCount(); ++row)
        recNos.push_back(g->CustomData(0, row).toInt());
    return recNos;
}

} // namespace

void TForm1::SaveListAs(TListKind list)
{
    const bool panels = list == TListKind::Panels;
    TCellGrid *g = ListGrid(list);
    const TListFileKind kind = FileKindOf(list);
    SaveDialog1.InitialDir = SavePath;
    SaveDialog1.Filter = kind.Filter;
    SaveDialog1.FilterIndex = 1;
    SaveDialog1.FileName.clear();
    g->HideEditor(true);
    if (const auto chosen = Dialogs().SaveFileDialog(SaveDialog1)) {
        QString path = chosen->FileName;
        SavePath = QFileInfo(path).absolutePath();
        if (path.right(4) != kind.Extension)
            path += kind.Extension;
        const bool replace = !QFileInfo::exists(path)
                             || MessageDlg(LangForm->ConfirmOverwrite, mtConfirmation, mbOK | mbCancel) == mrOK;
        TDbaseTable *t = ListTable(list);
        // A copy under another name does not save the job's own list:
        // the modified flag and the Save button stay, so the changes are
        // still offered for saving into the job folder.
        if (replace && t && t->Active() && WriteListFile(path, ListFileText(list, RecordsInGridOrder(g))))
            panels ? PanelsGridEnter() : PartsGridEnter();
    }
    UpdateToolbarState();
    g->setFocus();
}

void TForm1::OpenListFile(TListKind list)
{
    OpenDialog1.FileName.clear();
    OpenDialog1.InitialDir = SavePath;
    OpenDialog1.Filter = FileKindOf(list).Filter;
    OpenDialog1.FilterIndex = 1;
    if (const auto chosen = Dialogs().OpenFileDialog(OpenDialog1)) {
        SavePath = QFileInfo(chosen->FileName).absolutePath();
        list == TListKind::Panels ? LoadPanelList(chosen->FileName) : LoadPartList(chosen->FileName);
    }
    UpdateToolbarState();
}

void TForm1::AddListFile(TListKind list)
{
    {
        // Set for the reading alone, whatever becomes of it.
        MergeMode = true;
        const auto reset = qScopeGuard([this] { MergeMode = false; });
        OpenListFile(list);
    }
    ListGrid(list)->setFocus();
}

void TForm1::Deschide1Click() { OpenListFile(TListKind::Panels); }

void TForm1::Deschide2Click() { OpenListFile(TListKind::Parts); }

void TForm1::Adauga1Click() { AddListFile(TListKind::Panels); }

void TForm1::Adauga2Click() { AddListFile(TListKind::Parts); }

void TForm1::Salveazaca1Click() { SaveListAs(TListKind::Panels); }

void TForm1::MenuItem3Click() { SaveListAs(TListKind::Parts); }
