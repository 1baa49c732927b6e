/*
 * Sets up the program's data folder and the six dBase tables it works on, and holds the handlers
 * that fill in new records. The constructor loads the settings, locks the folder and clears
 * leftover temporary files. It then runs a step for each table, which builds a missing file
 * (converting an older table where one fits), before opening that table. The destructor closes the
 * tables and releases the lock. Each table the module creates is written as a .tmp beside its
 * target and renamed into place, and callbacks missing from Links are skipped.
 */
#include "Unit2.h"

#include "AtomicFile.h"
#include "DbfDateTime.h"
#include "FieldAccess.h"
#include "ProgramPaths.h"
#include "setari.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>

// Set only at the end of a constructor that got through every open, so a start-up that throws
// leaves it null.
TDataModule2 *DataModule2 = nullptr;

using namespace DbfFields;

namespace {

using FT = TFieldType;

// The old names are looked up through FindFile, so an older table is found whatever the case of
// its letters.
const char *const StockFile = "stock.db";
const char *const PanelsFile = "panels.db";
const char *const PartsFile = "parts.db";
const char *const MaterialFile = "material.db";
const char *const JobsFile = "jobs.db";
const char *const LabelsFile = "labels.db";
const char *const OldStockFile = "stoc.db";
const char *const OldJobsFile = "jobs_old.db";
const char *const OldLabelsFile = "etichete.db";

const char *const BarcodeFont = "Free 3 of 9 Extended";

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

// The file of that name in the folder, whatever the case of its letters;
// empty when there is none.
QString FindFile(const QString &folder, const QString &name)
{
    // The probe is never opened. It only resolves the name in the folder for Exists and FullPath.
    TDbaseTable probe;
    probe.SetFilePath(folder);
    probe.SetTableName(name);
    return probe.Exists() ? probe.FullPath() : QString();
}

void Set(TDbaseTable &t, const char *field, const QString &value) { t.FieldByName(field)->SetAsString(value); }
void Set(TDbaseTable &t, const char *field, qint64 value) { t.FieldByName(field)->SetAsInteger(value); }
void SetBool(TDbaseTable &t, const char *field, bool value) { t.FieldByName(field)->SetAsBoolean(value); }

// Gives the sample job the demonstration lists shipped with the program
// (its record's totals are theirs), so that a first start has a job to
// optimise at once. A folder that already holds a job's files, left there
// by an earlier data folder, keeps them as they are, and a list that is
// not shipped or cannot be written leaves that list blank.
void CopySampleLists(const QString &folder)
{
    // The presence of any one of the three files, plan.pln included, stops the copy before
    // anything is written, although only the two lists are copied.
    static const char *const jobFiles[] = {"panels.plc", "parts.pie", "plan.pln"};
    for (const char *name : jobFiles) {
        if (QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(name))))
            return;
    }
    for (const char *name : {"panels.plc", "parts.pie"}) {
        const QString shipped = ProgramPaths::FindSharedFile(QStringLiteral("sample/") + QString::fromLatin1(name));
        QFile from(shipped);
        if (shipped.isEmpty() || !from.open(QIODevice::ReadOnly))
            continue;
        WriteFileAtomically(QDir(folder).filePath(QString::fromLatin1(name)), from.readAll());
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Schemas

QList<TFieldDef> TDataModule2::PanelsFieldDefs()
{
    return {{"ID", FT::AutoInc},          {"Quantity", FT::Integer},     {"Length_", FT::Integer},
            {"Width_", FT::Integer},      {"Height", FT::Integer},       {"Comment", FT::String, 100},
            {"Material", FT::String, 50}, {"UsedQuantity", FT::Integer}, {"RemainQuantity", FT::Integer},
            {"Number", FT::Integer},      {"Sortorder", FT::Integer}};
}

QList<TFieldDef> TDataModule2::PartsFieldDefs()
{
    // The first ten panel fields run from ID to Number, which drops the panel Sortorder. A part
    // record therefore has 13 fields, with its own Sortorder last.
    QList<TFieldDef> defs = PanelsFieldDefs().mid(0, 10);
    defs << TFieldDef{"AllowTurn", FT::String, 1} << TFieldDef{"Partcode", FT::String, 50}
         << TFieldDef{"Sortorder", FT::Integer};
    return defs;
}

QList<TFieldDef> TDataModule2::MaterialFieldDefs()
{
    return {{"ID", FT::AutoInc}, {"Name", FT::String, 50}, {"Description", FT::String, 100}};
}

QList<TFieldDef> TDataModule2::LabelsFieldDefs()
{
    // The labels schema comes to 29 fields. Names longer than ten characters are used by the steps
    // under their first ten (COLUMNSPAC, BORDERSTYL, PAGEORIENT, BARCODEFON), the dBase limit for
    // field names.
    QList<TFieldDef> defs{{"ID", FT::AutoInc}, {"LabelName", FT::String, 50}};
    for (const char *name : {"Width", "Height", "Columns", "Rows", "ColumnSpace", "RowSpace", "StartX", "StartY"})
        defs << TFieldDef{name, FT::Integer};
    defs << TFieldDef{"Border", FT::Boolean} << TFieldDef{"FontFace", FT::String, 20};
    for (const char *name : {"FontSize", "Band1Start", "Band2Start", "Band3Start", "Band4Start", "Alignment",
                             "BorderStyle", "PageOrientation", "Band5Start"})
        defs << TFieldDef{name, FT::Integer};
    for (const char *name : {"Band1", "Band2", "Band3", "Band4", "Band5"})
        defs << TFieldDef{name, FT::Boolean};
    defs << TFieldDef{"BarcodeFont", FT::String, 20} << TFieldDef{"BarcodeSize", FT::Integer}
         << TFieldDef{"BarcodeStart", FT::String, 20};
    return defs;
}

QList<TFieldDef> TDataModule2::StockFieldDefs()
{
    // ID is a plain integer here, not an auto-increment: Table6_AfterInsert gives a new record the
    // record count. Updated holds the change date.
    return {{"ID", FT::Integer},         {"PartNo", FT::String, 50}, {"Quantity", FT::Integer},
            {"Material", FT::String, 50}, {"Length_", FT::Integer},   {"Width_", FT::Integer},
            {"Comment", FT::String, 100}, {"Sortorder", FT::Integer}, {"Updated", FT::DateTime}};
}

QList<TFieldDef> TDataModule2::JobsFieldDefs()
{
    // The description is kept in one character field, whose dBase limit is
    // 254 bytes; its editor keeps the text within that.
    return {{"ID", FT::Integer},          {"Name", FT::String, 50},   {"Totalarea", FT::Float},
            {"Totalparts", FT::Integer},  {"Descriptio", FT::String, 254}, {"Sortorder", FT::Integer},
            {"Comment", FT::String, 100}};
}

// ---------------------------------------------------------------------------
// Life cycle

TDataModule2::TDataModule2(TDataModuleLinks links, QObject *owner)
    : QObject(owner), Links(std::move(links))
{
    Table1 = MakeTable(PanelsFile, PanelsFieldDefs(), true);
    Table2 = MakeTable(PartsFile, PartsFieldDefs(), true);
    Table4 = MakeTable(MaterialFile, MaterialFieldDefs(), true);
    Table5 = MakeTable(LabelsFile, LabelsFieldDefs(), false);
    DataSource5 = new TDataSource(this);
    DataSource5->SetDataSet(Table5);
    Table6 = MakeTable(StockFile, StockFieldDefs(), true);
    Table7 = MakeTable(JobsFile, JobsFieldDefs(), true);

    // The start-up steps build their tables through separate scratch objects, so these handlers
    // fire only for records inserted into the module's own tables.
    Table1->AfterInsert = [this](TDbaseTable &t) { Table1_AfterInsert(t); };
    Table2->AfterInsert = [this](TDbaseTable &t) { Table2_AfterInsert(t); };
    Table4->AfterInsert = [this](TDbaseTable &t) { Table4_AfterInsert(t); };
    Table6->AfterInsert = [this](TDbaseTable &t) { Table6_AfterInsert(t); };
    Table7->AfterInsert = [this](TDbaseTable &t) { Table7AfterInsert(t); };
    Table1->AfterPost = [this](TDbaseTable &t) { Table1AfterPost(t); };
    Table2->AfterPost = [this](TDbaseTable &t) { Table2AfterPost(t); };

    // The settings must be loaded before DataDir, which reads them through the link or the
    // settings form.
    if (Links.LoadSettings)
        Links.LoadSettings();
    else if (SettingsForm)
        SettingsForm->LoadSettings();
    const QString dir = DataDir();
    if (dir.isEmpty())
        throw std::runtime_error("No data directory is set.");
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        throw std::runtime_error(("Cannot create " + Native(dir)).toStdString());
    // One program at a time works on the data: a second one stops here,
    // before it has opened or changed anything.
    m_Lock.Acquire(dir);
    // The folder is this program's now: what a pack or a new table stopped
    // by a kill left beside the tables goes.
    RemoveLeftTemporaryFiles(dir, {QStringLiteral("*.db"), QStringLiteral("*.db.tmp")});

    // The paths are given only after the lock is held and the leftovers are gone, so no table
    // opens a file another program is using.
    for (TDbaseTable *table : {Table1, Table2, Table4, Table5, Table6, Table7})
        table->SetFilePath(dir);

    // Each step runs before its table is opened because the open needs the file the step may
    // build. Stock, jobs and labels get their converting steps. Panels and parts are created if
    // missing or rebuilt if damaged. Material is only created empty if missing.
    StockStep();
    OpenTable(Table6);
    OpenListTable(Table1);
    OpenListTable(Table2);
    EnsureTable(Table4);
    OpenTable(Table4);
    JobsStep();
    OpenTable(Table7);
    LabelsStep();
    OpenTable(Table5);

    // The modified flags are cleared after the opens, in case an open posted to a list table.
    PanelsModified = false;
    PartsModified = false;
    DataModule2 = this;
}

TDataModule2::~TDataModule2()
{
    DataModuleDestroy();
    if (DataModule2 == this)
        DataModule2 = nullptr;
}

void TDataModule2::DataModuleDestroy()
{
    // Each table closes inside its own try, so one refused close does not keep the tables after it
    // open or the lock held.
    for (TDbaseTable *table : {Table1, Table2, Table4, Table5, Table6, Table7}) {
        try {
            table->Close();
        } catch (const std::exception &) {
            // Every post has reached the file already; only an edit still
            // pending at shut-down can be refused here.
        }
    }
    m_Lock.Release();
}

TDbaseTable *TDataModule2::MakeTable(const QString &fileName, const QList<TFieldDef> &defs, bool showDeleted)
{
    auto *table = new TDbaseTable(this);
    table->SetTableName(fileName);
    table->FieldDefs = defs;
    table->SetExclusive(true);
    table->SetShowDeleted(showDeleted);
    return table;
}

void TDataModule2::OpenTable(TDbaseTable *table)
{
    // Refuses a file whose fields differ from the schema, naming it, so
    // that the mismatch shows now rather than in the middle of an edit.
    table->Open();
}

void TDataModule2::Report(const QString &text)
{
    StartupMessages << text;
    if (Links.ShowMessage)
        Links.ShowMessage(text);
}

QString TDataModule2::DataDir() const
{
    QString dir;
    // The host's link wins over the settings form. A trailing slash is added so that dir plus a
    // job ID names a folder inside it: "/data" becomes "/data/" and job 3's folder becomes
    // "/data/3".
    if (Links.DataDir)
        dir = Links.DataDir();
    else if (SettingsForm && SettingsForm->DataDirSet())
        dir = SettingsForm->DataDir();
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// Without a Busy link the module is never busy.
bool TDataModule2::IsBusy() const { return Links.Busy && Links.Busy(); }

void TDataModule2::MoveGrid(TDataGrid grid, int column)
{
    if (Links.SetGridColumn)
        Links.SetGridColumn(grid, column);
}

// ---------------------------------------------------------------------------
// Start-up steps

void TDataModule2::BuildTable(const QString &target, const QList<TFieldDef> &defs,
                              const std::function<void(TDbaseTable &)> &fill)
{
    // The table is created and filled as "<name>.tmp" beside the target, for example stock.db.tmp,
    // then renamed over it. The target therefore appears only when whole, and
    // std::filesystem::rename replaces a target that already exists. A kill leaves only the .tmp,
    // which the constructor removes at the next start.
    const QFileInfo info(target);
    TDbaseTable scratch;
    scratch.SetFilePath(info.absolutePath());
    scratch.SetTableName(info.fileName() + QStringLiteral(".tmp"));
    scratch.FieldDefs = defs;
    scratch.SetExclusive(true);
    try {
        scratch.CreateTable();
    } catch (const EDbfError &e) {
        throw EDbfError(QStringLiteral("Table %1 cannot be created (%2)").arg(Native(target), e.Message()));
    }
    if (fill) {
        scratch.Open();
        fill(scratch);
        scratch.Close();
    }
    std::error_code error;
    // The rename runs only after the scratch table is closed, so the file it moves is complete.
    std::filesystem::rename(QFile::encodeName(scratch.FullPath()).toStdString(),
                            QFile::encodeName(target).toStdString(), error);
    if (error)
        throw EDbfError(QStringLiteral("Table %1 cannot be created: %2")
                            .arg(Native(target), QString::fromLocal8Bit(error.message().c_str())));
}

std::unique_ptr<TDbaseTable> TDataModule2::OpenOldTable(const QString &fileName)
{
    auto old = std::make_unique<TDbaseTable>();
    const QFileInfo info(fileName);
    old->SetFilePath(info.absolutePath());
    old->SetTableName(info.fileName());
    // The old table is opened without the exclusive flag and released before PackOldTable opens it
    // exclusively.
    old->SetReadOnly(true); // read as it is; the new table is written apart
    old->Open();
    return old;
}

QString TDataModule2::LayoutProblem(TDbaseTable &old, int fieldCount, const QStringList &fieldNames)
{
    // The field count is checked before the names. An old stock table with 7 fields gives "it has
    // 7 fields where 8 were expected". An empty result means the layout fits.
    if (old.FieldCount() != fieldCount)
        return QStringLiteral("it has %1 fields where %2 were expected").arg(old.FieldCount()).arg(fieldCount);
    QStringList missing;
    for (const QString &name : fieldNames)
        if (!old.FindField(name))
            missing << name;
    if (!missing.isEmpty())
        return QStringLiteral("it lacks the fields %1").arg(missing.join(QStringLiteral(", ")));
    return {};
}

void TDataModule2::ReportNotConverted(const QString &oldPath, const QString &why, const QString &newFile)
{
    Report(QStringLiteral("The older table %1 was not converted: %2. %3 was created empty; %1 was left as it is.")
               .arg(Native(oldPath), why, Native(QDir(DataDir()).filePath(newFile))));
}

// Packing drops the deleted records from the old file, which stays where it is. It needs exclusive
// access, so each caller resets its read-only handle first.
void TDataModule2::PackOldTable(const QString &path)
{
    const QFileInfo info(path);
    TDbaseTable old;
    old.SetFilePath(info.absolutePath());
    old.SetTableName(info.fileName());
    old.SetExclusive(true);
    old.Open();
    old.Pack();
    old.Close();
}

void TDataModule2::EnsureTable(TDbaseTable *table)
{
    if (!table->Exists())
        BuildTable(QDir(DataDir()).filePath(table->TableName()), table->FieldDefs, nullptr);
}

void TDataModule2::OpenListTable(TDbaseTable *table)
{
    // Only a damaged file is treated here. Any other open error, and any error while creating the
    // missing table, goes up to the caller.
    EnsureTable(table);
    QString damage;
    try {
        OpenTable(table);
        return;
    } catch (const EDbfError &e) {
        if (!e.Damaged())
            throw;
        damage = e.Message();
    }
    // The panel and part tables hold only the open job's copy of its lists,
    // which opening the job reads again from the job's folder: a damaged
    // one must not keep the program from starting. It is kept for whoever
    // wants to look into it, under a name no earlier one has.
    const QString path = table->FullPath();
    QString aside = path + QStringLiteral(".damaged");
    // QFileInfo::exists follows links and reports a dangling link as absent, so isSymLink is
    // checked too. The names tried are panels.db.damaged, then panels.db.damaged.1, .2 and so on.
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".damaged.%1").arg(n);
    QFile file(path);
    if (!file.rename(aside))
        throw EDbfError(QStringLiteral("%1\nIt cannot be moved aside to %2: %3")
                            .arg(damage, Native(aside), file.errorString()));
    // The new empty table is built under the original name through the usual .tmp and rename.
    BuildTable(QDir(DataDir()).filePath(table->TableName()), table->FieldDefs, nullptr);
    OpenTable(table);
    Report(QStringLiteral("%1\nThe damaged file was kept as %2 and %3 was made anew; the lists of the job "
                          "are read again from its folder.")
               .arg(damage, Native(aside), Native(table->FullPath())));
}

void TDataModule2::StockStep()
{
    // Nothing is converted once stock.db exists, so the old stoc.db is read at most once, on the
    // start that creates the new table.
    if (Table6->Exists())
        return;
    const QString target = QDir(DataDir()).filePath(StockFile);
    const QString oldPath = FindFile(DataDir(), OldStockFile);
    std::unique_ptr<TDbaseTable> old;
    if (!oldPath.isEmpty()) {
        old = OpenOldTable(oldPath);
        // The old stock table must have 8 fields, and six are checked by name because only those
        // six are read. A table that fails gets an empty stock table and a report, and stays
        // untouched.
        const QString why = LayoutProblem(*old, 8, {"PARTNO", "QUANTITY", "MATERIAL", "LENGTH_", "WIDTH_", "COMMENT"});
        if (!why.isEmpty()) {
            old.reset();
            ReportNotConverted(oldPath, why, StockFile);
        }
    }
    if (!old) {
        BuildTable(target, StockFieldDefs(), nullptr);
        return;
    }
    BuildTable(target, StockFieldDefs(), [&](TDbaseTable &stock) {
        // Sortorder numbers the records in reading order: the third record read gets 3. ID is not
        // set, and Updated is the zero date.
        int recNo = 0; // the record's position in the old file once packed
        for (old->First(); !old->Eof(); old->Next()) {
            ++recNo;
            stock.Append();
            for (const char *field : {"PARTNO", "QUANTITY", "MATERIAL", "COMMENT"})
                Set(stock, field, Text(*old, field));
            Set(stock, "LENGTH_", Whole(*old, "LENGTH_"));
            Set(stock, "WIDTH_", Whole(*old, "WIDTH_"));
            Set(stock, "SORTORDER", recNo);
            stock.FieldByName("UPDATED")->SetAsDateTime(0);
            stock.Post();
        }
    });
    // The read-only handle must go before the exclusive pack of stoc.db.
    old.reset();
    PackOldTable(oldPath);
}

void TDataModule2::JobsStep()
{
    const QString dir = DataDir();
    // An existing jobs table is converted only when it has the older five-field layout. Any other
    // layout, including the current seven fields, returns here and is opened as it is.
    if (Table7->Exists()) {
        const QString current = Table7->FullPath();
        std::unique_ptr<TDbaseTable> old = OpenOldTable(current);
        // Another field count: the current table, opened with its records
        // as they are. Five fields of other names: opening it reports them.
        if (!LayoutProblem(*old, 5, {"ID", "NAME", "TOTALAREA", "TOTALPARTS", "DESCRIPTIO"}).isEmpty())
            return;

        // Keep the old records as "jobs_old.db", a copy written whole. An
        // earlier copy that holds other records is never overwritten.
        const QByteArray bytes = [&] {
            QFile file(current);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QString keep = FindFile(dir, OldJobsFile);
        if (keep.isEmpty())
            keep = QDir(dir).filePath(OldJobsFile);
        // Copy names are tried from jobs_old.db upward. Suppose jobs_old.db differs and
        // jobs_old2.db holds the same bytes: n=2 moves on to jobs_old2.db, and n=3 finds the equal
        // bytes and rewrites that copy. If jobs_old2.db were missing, it would be reported and
        // used.
        for (int n = 2; QFileInfo::exists(keep); ++n) {
            QFile existing(keep);
            if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
                break; // the copy of an interrupted conversion
            const QString next = QDir(dir).filePath(QStringLiteral("jobs_old%1.db").arg(n));
            if (!QFileInfo::exists(next) || n > 999) {
                Report(QStringLiteral("%1 already holds other jobs; the old jobs table was kept as %2.")
                           .arg(Native(keep), Native(next)));
                keep = next;
                break;
            }
            keep = next;
        }
        QString error;
        // The copy is written before jobs.db is rebuilt, so a failure here throws while the old
        // table is still intact.
        if (!WriteFileAtomically(keep, bytes, &error))
            throw EDbfError(QStringLiteral("Table %1 cannot be written: %2").arg(Native(keep), error));

        // The rebuilt table replaces jobs.db at its own path. IDs, names, totals and descriptions
        // are carried over, Sortorder follows reading order, and the new Comment field starts
        // empty.
        BuildTable(current, JobsFieldDefs(), [&](TDbaseTable &jobs) {
            int recNo = 0;
            for (old->First(); !old->Eof(); old->Next()) {
                ++recNo;
                jobs.Append();
                Set(jobs, "ID", Whole(*old, "ID"));
                Set(jobs, "TOTALPARTS", Whole(*old, "TOTALPARTS"));
                Set(jobs, "NAME", Text(*old, "NAME"));
                Set(jobs, "DESCRIPTIO", Text(*old, "DESCRIPTIO"));
                jobs.FieldByName("TOTALAREA")->SetAsFloat(old->FieldByName("TOTALAREA")->AsFloat());
                Set(jobs, "SORTORDER", recNo);
                Set(jobs, "COMMENT", QString());
                jobs.Post();
            }
        });
        old.reset();
        // The kept copy is packed. The rebuilt jobs.db was written fresh.
        PackOldTable(keep);
        return;
    }

    // With no jobs table at all, a single sample job is created. Its ID 1 matches the folder made
    // below, because job folders are named after their IDs as in Table7AfterInsert.
    BuildTable(QDir(dir).filePath(JobsFile), JobsFieldDefs(), [](TDbaseTable &jobs) {
        jobs.Append();
        Set(jobs, "ID", 1);
        Set(jobs, "NAME", QStringLiteral("Sample Job"));
        jobs.FieldByName("TOTALAREA")->SetAsFloat(4.718140602);
        Set(jobs, "TOTALPARTS", 29);
        Set(jobs, "DESCRIPTIO", QStringLiteral("Demonstration job"));
        Set(jobs, "SORTORDER", 1);
        Set(jobs, "COMMENT", QString());
        jobs.Post();
    });
    const QString folder = dir + QStringLiteral("1");
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw std::runtime_error(("Cannot create " + Native(folder)).toStdString());
    CopySampleLists(folder);
}

void TDataModule2::LabelsStep()
{
    if (Table5->Exists())
        return;
    const QString target = QDir(DataDir()).filePath(LabelsFile);
    const QString oldPath = FindFile(DataDir(), OldLabelsFile);
    // These 16 integer fields, with LABELNAME, FONTFACE and BORDER, make the 19 names an old
    // labels table must have among its 20 fields. The one field left unnamed is not read.
    static const char *const integers[] = {"WIDTH",      "HEIGHT",     "COLUMNS",    "ROWS",       "COLUMNSPAC",
                                           "ROWSPACE",   "STARTX",     "STARTY",     "FONTSIZE",   "BAND1START",
                                           "BAND2START", "BAND3START", "BAND4START", "ALIGNMENT",  "BORDERSTYL",
                                           "PAGEORIENT"};
    if (!oldPath.isEmpty()) {
        QStringList needed{"LABELNAME", "FONTFACE", "BORDER"};
        for (const char *name : integers)
            needed << name;
        std::unique_ptr<TDbaseTable> old = OpenOldTable(oldPath);
        const QString why = LayoutProblem(*old, 20, needed);
        if (why.isEmpty()) {
            BuildTable(target, LabelsFieldDefs(), [&](TDbaseTable &labels) {
                for (old->First(); !old->Eof(); old->Next()) {
                    labels.Append();
                    Set(labels, "LABELNAME", Text(*old, "LABELNAME"));
                    Set(labels, "FONTFACE", Text(*old, "FONTFACE"));
                    SetBool(labels, "BORDER", old->FieldByName("BORDER")->AsBoolean());
                    for (const char *name : integers)
                        Set(labels, name, Whole(*old, name));
                    // Fields the old layout lacks take fixed values: band 5 off at 0, bands 1 to 4
                    // on, and the barcode font with size 36 and start "*".
                    Set(labels, "BAND5START", 0);
                    for (const char *band : {"BAND1", "BAND2", "BAND3", "BAND4"})
                        SetBool(labels, band, true);
                    SetBool(labels, "BAND5", false);
                    Set(labels, "BARCODEFON", QString::fromLatin1(BarcodeFont));
                    Set(labels, "BARCODESIZ", 36);
                    Set(labels, "BARCODESTA", QStringLiteral("*"));
                    labels.Post();
                }
            });
            old.reset();
            PackOldTable(oldPath);
            return;
        }
        old.reset();
        // A labels table that does not fit is reported and left as it is, and the new table starts
        // empty, without the four layouts seeded below.
        ReportNotConverted(oldPath, why, LabelsFile);
        BuildTable(target, LabelsFieldDefs(), nullptr);
        return;
    }

    struct Seed
    {
        const char *Name;
        int Width, Height, Columns, Rows;
        bool Border;
        int FontSize;
        bool Bands[5];
    };
    // Four layouts are seeded when no older labels table exists. Each has spacing 3, start 5,
    // border style 4 and the Arial font. Alignment, page orientation and band starts keep whatever
    // the appended record holds.
    static const Seed seeds[] = {
        {"labels 95 x 50", 95, 50, 4, 5, true, 14, {true, true, true, true, true}},
        {"labels 45 x 45", 45, 45, 4, 5, true, 14, {true, true, true, true, false}},
        {"labels 45 x 25", 45, 25, 4, 10, false, 12, {true, true, true, true, false}},
        {"Barcodes", 60, 30, 3, 10, false, 12, {true, true, false, false, true}},
    };
    BuildTable(target, LabelsFieldDefs(), [](TDbaseTable &labels) {
        for (const Seed &s : seeds) {
            labels.Append();
            Set(labels, "LABELNAME", QString::fromLatin1(s.Name));
            Set(labels, "WIDTH", s.Width);
            Set(labels, "HEIGHT", s.Height);
            Set(labels, "COLUMNS", s.Columns);
            Set(labels, "ROWS", s.Rows);
            Set(labels, "COLUMNSPAC", 3);
            Set(labels, "ROWSPACE", 3);
            Set(labels, "STARTX", 5);
            Set(labels, "STARTY", 5);
            SetBool(labels, "BORDER", s.Border);
            Set(labels, "FONTFACE", QStringLiteral("Arial"));
            Set(labels, "FONTSIZE", s.FontSize);
            Set(labels, "BORDERSTYL", 4);
            const char *bands[] = {"BAND1", "BAND2", "BAND3", "BAND4", "BAND5"};
            for (int i = 0; i < 5; ++i)
                SetBool(labels, bands[i], s.Bands[i]);
            Set(labels, "BARCODEFON", QString::fromLatin1(BarcodeFont));
            Set(labels, "BARCODESIZ", 36);
            Set(labels, "BARCODESTA", QStringLiteral("*"));
            labels.Post();
        }
    });
}

// ---------------------------------------------------------------------------
// Table handlers

void TDataModule2::Table1_AfterInsert(TDbaseTable &DataSet)
{
    // The new record is posted at once and takes the material of the record before it. Its ID is
    // the record count: the third record gets ID 3. This works only because the new record sits
    // after the one Prior reaches.
    DataSet.Post();
    MoveGrid(TDataGrid::Panels, 1);
    if (DataSet.RecordCount() < 2)
        return;
    DataSet.Prior();
    const QString material = Text(DataSet, "MATERIAL");
    DataSet.Next();
    DataSet.Edit();
    Set(DataSet, "ID", DataSet.RecordCount());
    Set(DataSet, "MATERIAL", material);
    DataSet.Post();
}

void TDataModule2::Table2_AfterInsert(TDbaseTable &DataSet)
{
    DataSet.Post();
    MoveGrid(TDataGrid::Parts, 1);
    if (DataSet.RecordCount() < 2)
        return;
    DataSet.Prior();
    // AllowTurn is taken from the previous part. Only "Y" carries over as "Y", and any other value
    // becomes "N".
    const bool turn = Text(DataSet, "ALLOWTURN") == u"Y";
    // The material of the panel selected in the panel grid; with the panel
    // list closed or empty there is none, and the part keeps its own.
    bool havePanel = false;
    QString material;
    if (Table1->Active() && Table1->RecordCount() > 0) {
        // Without the selection link, record number 0 is asked for, and only a positive RecNo
        // counts as a selected panel.
        Table1->SetRecNo(Links.SelectedPanelRecNo ? Links.SelectedPanelRecNo() : 0);
        havePanel = Table1->RecNo() > 0;
        if (havePanel)
            material = Text(*Table1, "MATERIAL");
    }
    DataSet.Next();
    DataSet.Edit();
    Set(DataSet, "ID", DataSet.RecordCount());
    if (havePanel)
        Set(DataSet, "MATERIAL", material);
    Set(DataSet, "ALLOWTURN", turn ? QStringLiteral("Y") : QStringLiteral("N"));
    DataSet.Post();
}

void TDataModule2::Table4_AfterInsert(TDbaseTable &DataSet)
{
    DataSet.Post();
}

void TDataModule2::Table6_AfterInsert(TDbaseTable &DataSet)
{
    // During start-up the writer of the record gives it all its values.
    if (!Links.MainWindowVisible || !Links.MainWindowVisible())
        return;
    DataSet.Post();
    MoveGrid(TDataGrid::Stock, 1);
    if (DataSet.RecordCount() < 2)
        return;
    DataSet.Prior();
    const QString material = Text(DataSet, "MATERIAL");
    DataSet.Next();
    DataSet.Edit();
    Set(DataSet, "MATERIAL", material);
    Set(DataSet, "ID", DataSet.RecordCount());
    // Updated is reset to the zero date, so a record added by hand shows no change date.
    DataSet.FieldByName("UPDATED")->SetAsDateTime(0);
    DataSet.Post();
}

void TDataModule2::Table7AfterInsert(TDbaseTable &DataSet)
{
    DataSet.Post();
    MoveGrid(TDataGrid::Jobs, 1);
    if (DataSet.RecordCount() == 0)
        return;
    // The new ID is one above the largest ID, then raised past any existing name in the data
    // folder. With IDs 1, 2 and 5 and a folder "6" present, the job gets ID 7.
    qint64 largest = 0;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        largest = qMax(largest, Whole(DataSet, "ID"));
    // Never take over a leftover job folder (or anything else of that name,
    // which would keep the job's folder from being made).
    qint64 id = largest + 1;
    while (QFileInfo::exists(DataDir() + QString::number(id)))
        ++id;
    // Last must be the new record, because the scan above left the cursor at the end.
    DataSet.Last();
    DataSet.Edit();
    Set(DataSet, "ID", id);
    DataSet.Post();
}

void TDataModule2::Table1AfterPost(TDbaseTable &)
{
    // While the host reports busy, posts neither mark the list as changed nor enable its save
    // button.
    if (IsBusy())
        return;
    PanelsModified = true;
    if (Links.EnableSaveButton)
        Links.EnableSaveButton(TDataGrid::Panels);
}

void TDataModule2::Table2AfterPost(TDbaseTable &)
{
    if (IsBusy())
        return;
    PartsModified = true;
    if (Links.EnableSaveButton)
        Links.EnableSaveButton(TDataGrid::Parts);
}
