// Jobs: the jobs grid, opening, creating and deleting jobs, the job folder
// and the totals of a job's parts.

#include "AtomicFile.h"
#include "CellGrid.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "ListValues.h"
#include "Lengths.h"
#include "StatusBar.h"
#include "Unit1.h"
#include "setari.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

using namespace DbfFields;

namespace {

// The plan of a job that has none yet: both totals grids 8 columns by 1 row,
// no layout.
const char kEmptyPlan[] = "v.2.5#8#1#8#1#0#";

const char *const kJobFiles[] = {"panels.plc", "parts.pie", "plan.pln"};

QStringList JobFileNames()
{
    QStringList names;
    for (const char *file : kJobFiles)
        names << QLatin1String(file);
    return names;
}

bool IsJobFolderName(const QString &name)
{
    bool number = false;
    return name.toInt(&number) > 0 && number && name == QString::number(name.toInt());
}

TDbaseTable *Jobs() { return DataModule2 ? DataModule2->Table7 : nullptr; }

// The first data row of a grid whose first cell keeps that record number.
int RowOfRecord(const TCellGrid *grid, int recNo)
{
    for (int row = 1; row < grid->RowCount(); ++row)
        if (grid->CustomData(0, row).toInt() == recNo)
            return row;
    return -1;
}

void MakeFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw std::runtime_error(("Cannot create " + QDir::toNativeSeparators(folder)).toStdString());
}

// The area as the jobs grid shows it: square feet for inch units.
std::pair<float, QString> DisplayedArea(float squareMetres)
{
    const QString units = SettingsForm ? SettingsForm->DisplayUnits : QString();
    if (units == u"in" || units == u"din" || units == u"ft") {
        const float squareFeet = squareMetres * 10.7639104f;
        return {squareFeet, SettingsForm->SquareFeetText};
    }
    return {squareMetres, SettingsForm ? SettingsForm->SquareMetresText : QString()};
}

} // namespace

// ---------------------------------------------------------------------------
// The job folder and the jobs records

QString TForm1::JobFolder() const { return OpenJobId > 0 ? DataDir + QString::number(OpenJobId) : QString(); }

int TForm1::JobIdOfRecord(int recNo)
{
    TDbaseTable *t = Jobs();
    if (!t || !t->Active())
        return 0;
    t->SetRecNo(recNo);
    return t->RecNo() > 0 ? int(Whole(t, "ID")) : 0;
}

int TForm1::JobRecordOfId(int id)
{
    TDbaseTable *t = Jobs();
    if (!t || !t->Active() || id <= 0)
        return 0;
    for (int i = 1; i <= t->RecordCount(); ++i) {
        t->SetRecNo(i);
        if (t->RecNo() > 0 && !t->IsDeleted() && Whole(t, "ID") == id)
            return i;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The jobs grid

QString TForm1::JobTotalsText(float area, int32_t count, const QString &unit)
{
    if (count < 1 || !(area > 0))
        return {};
    QString number = QString::number(double(area), 'f', 4);
    number.replace(u'.', QChar::fromLatin1(LocaleDecimalSeparator()));
    const QString zeros = count < 10 ? QStringLiteral("000") : count < 100 ? QStringLiteral("00")
                                                            : count < 1000 ? QStringLiteral("0")
                                                                           : QString();
    return number + u' ' + unit + QStringLiteral(" / ") + zeros + QString::number(count) + QStringLiteral(" pc(s)");
}

void TForm1::FillJobsGrid(int row)
{
    TDbaseTable *t = Jobs();
    // Moving the current cell while the rows are rebuilt opens no job.
    const QScopedValueRollback filling(FillingJobsGrid, true);
    JobsGrid->HideEditor(false);
    const TGridUpdate update(JobsGrid); // the view hears of the new cells once
    const int top = JobsGrid->TopRow();
    JobsGrid->SetCol(1);
    const int count = t && t->Active() ? t->RecordCount() : 0;
    JobsGrid->SetRowCount(std::max(count, 1) + 1);

    JobsGrid->Set(0, 1, QStringLiteral("1"), 1);
    for (int col = 1; col <= 3; ++col)
        JobsGrid->Set(col, 1, QString(), QVariant());
    for (int i = 1; i <= count; ++i) {
        t->SetRecNo(i);
        const auto [area, unit] = DisplayedArea(float(t->FieldByName(QStringLiteral("TOTALAREA"))->AsFloat()));
        JobsGrid->Set(0, i, QString::number(Whole(t, "SORTORDER")), i);
        JobsGrid->Set(1, i, t->FieldByName(QStringLiteral("NAME"))->AsString(), QVariant());
        JobsGrid->Set(2, i, JobTotalsText(area, int32_t(Whole(t, "TOTALPARTS")), unit), double(area));
        JobsGrid->Set(3, i, t->FieldByName(QStringLiteral("DESCRIPTIO"))->AsString(), QVariant());
        JobsGrid->SetRowHeight(i, JobsGrid->DefaultRowHeight());
    }
    for (int r = 1; r < JobsGrid->RowCount(); ++r)
        for (int col = 0; col < JobsGrid->ColCount(); ++col)
            JobsGrid->SetCellColor(col, r, QColor());

    if (row != -1)
        JobsGrid->SetRow(std::clamp(row, 1, JobsGrid->RowCount() - 1));
    JobsGrid->AutoSizeCols();
    JobsGrid->Sort();
    JobsGrid->SetTopRow(top);
    HighlightSelectedRow(JobsGrid, -1);
}

QString TForm1::CurrentJobName() { return JobsGrid->Cell(1, JobsGrid->Row()); }

QString TForm1::CurrentJobDescription() { return JobsGrid->Cell(3, JobsGrid->Row()); }

// ---------------------------------------------------------------------------
// Opening a job

bool TForm1::OpenJob(int recNo, bool load)
{
    TDbaseTable *t = Jobs();
    if (!t || !t->Active())
        return false;
    if (t->State() == TDbaseTable::dsEdit || t->State() == TDbaseTable::dsInsert)
        t->Cancel();
    if (!load)
        return true;
    const int id = JobIdOfRecord(recNo);
    if (id <= 0)
        return false;
    const QString name = t->FieldByName(QStringLiteral("NAME"))->AsString();

    // Both lists are offered for saving before either is replaced, into
    // the folder of the job they belong to.
    if (!OfferToSaveList(TListKind::Panels) || !OfferToSaveList(TListKind::Parts))
        return false;

    {
        const QScopedValueRollback busy(Busy, true);
        OpenJobId = id;
        const QString folder = JobFolder();
        // A job whose folder is missing (a first start stopped before it
        // was made) gets it back, so that its lists can be saved.
        if (!QFileInfo(folder).exists())
            QDir().mkpath(folder);
        StartNewList(TListKind::Panels);
        if (QFileInfo::exists(folder + QStringLiteral("/panels.plc")))
            LoadPanelList(folder + QStringLiteral("/panels.plc"));
        StartNewList(TListKind::Parts);
        if (QFileInfo::exists(folder + QStringLiteral("/parts.pie")))
            LoadPartList(folder + QStringLiteral("/parts.pie"));

        const QString plan = folder + QStringLiteral("/plan.pln");
        // Without its folder the job gets no plan, and the plan tab keeps
        // what it showed.
        if (!QFileInfo::exists(plan))
            WriteFileAtomically(plan, QByteArray(kEmptyPlan));
        if (QFileInfo::exists(plan))
            LoadPlanFile(plan);

        ShowJobName(name);
    }
    JobsGridEnter();
    FillStockAdjustGrids();
    RefreshPlanGridHeaders();
    SpeedButton18->setEnabled(false);
    SpeedButton10->setEnabled(false);
    return true;
}

void TForm1::ShowJobName(const QString &name)
{
    setWindowTitle(QStringLiteral("Brivanto Pro - ") + name);
    StatusBar7->SetPanelText(2, name);
    StatusBar4->SetPanelText(1, name);
    StatusBar5->SetPanelText(1, name);
}

void TForm1::JobsGridSelectCell(int, int row, bool &canSelect)
{
    if (FillingJobsGrid)
        return;
    const int recNo = JobsGrid->CustomData(0, row).toInt();
    // Another cell of the open job is no reason to open it again.
    if (OpenJobId > 0 && JobIdOfRecord(recNo) == OpenJobId) {
        HighlightSelectedRow(JobsGrid, row);
        return;
    }
    const QScopedValueRollback opening(OpeningJob, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (!OpenJob(recNo, true)) {
        canSelect = false; // the open job stays, and its row
        return;
    }
    HighlightSelectedRow(JobsGrid, row);
}

// ---------------------------------------------------------------------------
// New, deleted and start-up jobs

void TForm1::NewJob()
{
    TDbaseTable *t = Jobs();
    if (!t || !t->Active())
        return;
    JobsGrid->HideEditor(true);
    t->SetRecNo(JobsGrid->CustomData(0, JobsGrid->Row()).toInt());
    const qint64 after = t->RecNo() > 0 ? Whole(t, "SORTORDER") : 0;

    t->Append(); // posted at once with its new ID
    for (t->First(); !t->Eof(); t->Next()) {
        const qint64 number = Whole(t, "SORTORDER");
        if (number > after)
            EditRecord(t, [&] { SetWhole(t, "SORTORDER", number + 1); });
    }
    t->Last();
    const int recNo = t->RecNo();
    const int id = int(Whole(t, "ID"));
    EditRecord(t, [&] {
        t->FieldByName(QStringLiteral("NAME"))->SetAsString(LangForm ? LangForm->UntitledJob : QString());
        SetWhole(t, "SORTORDER", after + 1);
    });

    FillJobsGrid(-1);
    MakeFolder(DataDir + QString::number(id));
    // The new job's own row, whatever order the grid is sorted in.
    const int row = RowOfRecord(JobsGrid, recNo);
    if (row < 0)
        return;
    if (JobsGrid->Row() != row)
        JobsGrid->SetRow(row); // the selection opens the job
    if (JobsGrid->Row() == row && OpenJobId != id)
        OpenJob(recNo, true);
}

void TForm1::DeleteJob()
{
    TDbaseTable *t = Jobs();
    if (!t || !t->Active())
        return;
    // The deleted job's changes go without a question.
    const QScopedValueRollback deleting(DeletingJob, true);
    JobsGrid->HideEditor(false);
    int row = JobsGrid->Row();
    t->SetRecNo(JobsGrid->CustomData(0, row).toInt());
    if (t->RecNo() == 0)
        return;
    const int id = int(Whole(t, "ID"));
    const qint64 gone = Whole(t, "SORTORDER");
    t->Delete();
    for (t->First(); !t->Eof(); t->Next()) {
        const qint64 number = Whole(t, "SORTORDER");
        if (!t->IsDeleted() && number > gone)
            EditRecord(t, [&] { SetWhole(t, "SORTORDER", number - 1); });
    }

    // Only the job's own files go, and its folder when nothing else is in
    // it; a relative data directory would depend on the current folder.
    if (id > 0 && QDir::isAbsolutePath(DataDir)) {
        const QString name = QString::number(id);
        const QDir folder(DataDir + name);
        for (const char *file : kJobFiles)
            if (QFileInfo(folder.filePath(QLatin1String(file))).isFile())
                QFile::remove(folder.filePath(QLatin1String(file)));
        RemoveLeftTemporaryFiles(folder.path(), JobFileNames());
        QDir(DataDir).rmdir(name); // refused while other files are in it
    }
    t->Pack();
    if (id == OpenJobId)
        OpenJobId = 0;

    if (t->RecordCount() == 0) {
        t->Append();
        t->Last();
        EditRecord(t, [&] { SetWhole(t, "SORTORDER", 1); });
        MakeFolder(DataDir + QString::number(Whole(t, "ID")));
    }

    FillJobsGrid(-1);
    row = std::min(row, JobsGrid->RowCount() - 1);
    if (JobsGrid->Row() != row)
        JobsGrid->SetRow(row); // the selection opens that job
    const int recNo = JobsGrid->CustomData(0, JobsGrid->Row()).toInt();
    if (OpenJobId != JobIdOfRecord(recNo))
        OpenJob(recNo, true);
}

void TForm1::RemoveInterruptedJobWrites()
{
    // The folders of the data folder are this program's while it holds the
    // data folder: a job's own files that a kill stopped half written go,
    // those of deleted jobs included, so that their folders can go too.
    if (DataDir.isEmpty() || !QDir::isAbsolutePath(DataDir))
        return;
    const QDir data(DataDir);
    const QStringList files = JobFileNames();
    for (const QString &name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (IsJobFolderName(name))
            RemoveLeftTemporaryFiles(data.filePath(name), files);
}

void TForm1::EnsureStartJob()
{
    const QString untitled = LangForm ? LangForm->UntitledJob : QString();
    for (int row = JobsGrid->RowCount() - 1; row >= 1; --row) {
        if (JobsGrid->Cell(1, row) != untitled)
            continue;
        const int recNo = JobsGrid->CustomData(0, row).toInt();
        const int id = JobIdOfRecord(recNo);
        if (id <= 0)
            continue;
        const QString folder = DataDir + QString::number(id);
        if (QFileInfo::exists(folder + QStringLiteral("/panels.plc"))
            || QFileInfo::exists(folder + QStringLiteral("/parts.pie")))
            continue;
        if (JobsGrid->Row() != row)
            JobsGrid->SetRow(row);
        if (JobsGrid->Row() == row && OpenJobId != id)
            OpenJob(recNo, true);
        return;
    }
    JobsGrid->SetRow(JobsGrid->RowCount() - 1);
    NewJob();
}

// ---------------------------------------------------------------------------
// Totals

void TForm1::UpdateJobTotals()
{
    TDbaseTable *parts = DataModule2 ? DataModule2->Table2 : nullptr;
    TDbaseTable *t = Jobs();
    const int recNo = JobRecordOfId(OpenJobId);
    if (!parts || !parts->Active() || recNo == 0)
        return;
    const TJobTotals totals = PartTableTotals(*parts);
    const float area = totals.Area;
    const qint64 count = totals.Count;
    t->SetRecNo(recNo);
    EditRecord(t, [&] {
        t->FieldByName(QStringLiteral("TOTALAREA"))->SetAsFloat(double(area));
        SetWhole(t, "TOTALPARTS", count);
    });
    const int row = RowOfRecord(JobsGrid, recNo);
    if (row > 0) {
        const auto [shown, unit] = DisplayedArea(area);
        JobsGrid->Set(2, row, JobTotalsText(shown, int32_t(count), unit), double(shown));
    }
}

// ---------------------------------------------------------------------------
// The jobs grid's handlers

void TForm1::JobsGridEnter()
{
    ActiveGrid = JobsGrid;
    const QColor window = palette().color(QPalette::Base);
    PartsGrid->SetColor(window);
    PanelsGrid->SetColor(window);
}

void TForm1::JobsGridKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab)
        return;
    if (JobsGrid->Col() != 3 || !Jobs() || !Jobs()->Active())
        return;
    JobsGrid->HideEditor(true);
    key = 0;
    JobsGrid->SetCol(1);
}

int TForm1::JobsGridCompareCells(int col, const TCell &a, const TCell &b)
{
    if (col == 2 && a.HasCustom() && b.HasCustom()) {
        const double x = a.Custom.toDouble();
        const double y = b.Custom.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return TCellGrid::DefaultCompare(a, b);
}

void TForm1::JobsGridCellChangedEx(int col, int row, const QString &value)
{
    TDbaseTable *t = Jobs();
    const QString name = JobFieldNames.value(col);
    if (!t || !t->Active() || name.isEmpty())
        return;
    t->SetRecNo(JobsGrid->CustomData(0, row).toInt());
    if (t->RecNo() == 0)
        return;
    TField *field = t->FieldByName(name);
    EditRecord(t, [&] { field->SetAsString(value); });
    const QString stored = field->AsString(); // within the field's size
    if (stored != value)
        JobsGrid->SetCell(col, row, stored);
    // The open job is not opened again for another cell of its row, so its
    // new name is shown here.
    if (name == QLatin1String("NAME") && OpenJobId > 0 && Whole(t, "ID") == OpenJobId)
        ShowJobName(stored);
    JobsGrid->SetColMaxWidth(3, JobsGrid->viewport()->width() - JobsGrid->ColWidth(0) - JobsGrid->ColWidth(1)
                                    - JobsGrid->ColWidth(2) - 40);
    JobsGrid->viewport()->update();
}

void TForm1::JobsGridGetEditControl(int col, int row, TEditControl &control)
{
    TDbaseTable *t = Jobs();
    const QString name = JobFieldNames.value(col);
    if (t && t->Active() && !name.isEmpty())
        control.MaxLength = t->FieldByName(name)->Size();
    if (col == 3) {
        control.Kind = TEditorKind::Memo;
        JobsGridEditing = true;
        JobsGrid->SetRowHeight(row, std::max(kMemoEditorMinHeight, JobsGrid->DefaultRowHeight()));
    }
}

void TForm1::JobsGridGetEditControlResult(int, int row)
{
    if (!JobsGridEditing)
        return;
    JobsGridEditing = false;
    JobsGrid->SetRowHeight(row, JobsGrid->DefaultRowHeight());
}

void TForm1::JobsGridCellExit(int col, int row)
{
    JobsGrid->AutoSizeCol(col);
    JobsGrid->SetRowHeight(row, JobsGrid->DefaultRowHeight());
}

void TForm1::JobsGridClearCell(int col, int row) { JobsGridCellChangedEx(col, row, QString()); }

void TForm1::JobsGridGetDrawState(int col, int, TDrawState &state)
{
    if (col == 3)
        state.Hint = state.Text; // the whole description, also when the cell cuts it
}
