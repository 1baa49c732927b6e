// List files (.plc, .pie): writing and reading panel and part lists, in the
// job folder and elsewhere. The text itself is ListFormat's; here it meets
// the tables.

#include "AtomicFile.h"
#include "BusyCursor.h"
#include "CellGrid.h"
#include "Dialogs.h"
#include "FieldsConvert.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "ListFormat.h"
#include "TextCodec.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using TListKind = TForm1::TListKind;

QString FileNameOf(TListKind list)
{
    return list == TListKind::Panels ? QStringLiteral("panels.plc") : QStringLiteral("parts.pie");
}

void ReportFileOpenError()
{
    MessageDlg(LangForm ? LangForm->FileOpenError : QStringLiteral("Error opening file"), mtError, mbOK);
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
    const auto openError = [&] {
        busy.reset();
        ReportFileOpenError();
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return openError();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return openError();
    const bool utf8 = IsValidUtf8(bytes);
    // Each form of the file goes as soon as the next one is built, so that a
    // large list is never held as bytes, parsed fields and texts at once.
    ListFormat::TListFile content = ListFormat::Parse(std::exchange(bytes, {}).toStdString(), panels);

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
    if (FieldsConvert(t->FieldDefs, records))
        return openError();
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
            // A finished current row keeps its place and the file's rows go
            // after it; a blank or unfinished one takes the first of them.
            const int n = int(records.size());
            int current = g->CustomData(0, g->Row()).toInt();
            t->SetRecNo(current);
            if (t->RecNo() == 0)
                current = 1;
            t->SetRecNo(current);
            const bool finished = t->FieldByName(QStringLiteral("LENGTH_"))->AsInteger() > 0
                                  && t->FieldByName(QStringLiteral("WIDTH_"))->AsInteger() > 0;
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
