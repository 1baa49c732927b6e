/*
 * Tests for TDataModule2, which on construction locks a data folder, creates six dBase tables with
 * seed rows or converts older tables into them, and reports or survives damaged and foreign
 * layouts. The fixture builds a TDataModuleLinks whose lambdas read and record fixture fields, so
 * each test steers the module by setting Dir, Busy, Visible or SelectedPanel, and reads back
 * Calls. Start-up results are checked through the module's tables, through the raw file bytes via
 * DbfBytes, and through shapelib as a second reader. DataModuleHandlers starts one module per test
 * and drives record appends to check the defaults and flags the module sets.
 */
#include "Unit2.h"

#include "DataDirLock.h"
#include "DbfBytes.h"
#include "ProgramPaths.h"
#include "TextLocaleScope.h"
#include "setari.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

using DbfBytes::Field;

class DataModuleTest : public ::testing::Test
{
protected:
    QTemporaryDir Root;
    // Root is declared before Dir, so the temporary folder exists when Dir is computed. The
    // trailing slash lets PathOf join names by plain concatenation. Several tests reassign Dir to
    // get a separate data folder per case, and the DataDir link follows that.
    QString Dir = Root.filePath("data") + "/";
    // Gates the DataDir link: until the module calls LoadSettings the folder reads as empty. A
    // module that asked for the folder first would get no path.
    bool SettingsLoaded = false;
    bool Busy = false;
    bool Visible = false;
    int SelectedPanel = 0;
    // Grid calls as "column <grid> <column>" and "save <grid>", with the grid's int value. The
    // tests show panels as 0, parts as 1, stock as 2 and jobs as 3.
    QStringList Calls;

    TDataModuleLinks Links()
    {
        TDataModuleLinks l;
        l.LoadSettings = [this] { SettingsLoaded = true; };
        l.DataDir = [this] { return SettingsLoaded ? Dir : QString(); };
        l.Busy = [this] { return Busy; };
        l.MainWindowVisible = [this] { return Visible; };
        l.SelectedPanelRecNo = [this] { return SelectedPanel; };
        l.SetGridColumn = [this](TDataGrid g, int c) { Calls << QStringLiteral("column %1 %2").arg(int(g)).arg(c); };
        l.EnableSaveButton = [this](TDataGrid g) { Calls << QStringLiteral("save %1").arg(int(g)); };
        return l;
    }

    // The constructor does the whole start-up, so failures surface as exceptions thrown from here.
    std::unique_ptr<TDataModule2> Start() { return std::make_unique<TDataModule2>(Links()); }

    QString PathOf(const QString &name) const { return Dir + name; }
    void Put(const QString &name, const QByteArray &bytes)
    {
        // The folder is made first so a test can plant old or damaged tables before any start.
        QDir().mkpath(Dir);
        DbfBytes::Write(PathOf(name), bytes);
    }

    // Pads to an exact dBase field width and truncates longer text, e.g. C("ab", 4) gives "ab  "
    // and N("7", 3) gives "  7".
    static QByteArray C(const QByteArray &text, int size) { return text.leftJustified(size, ' ', true); }
    static QByteArray N(const QByteArray &text, int size) { return text.rightJustified(size, ' ', true); }

    // Reads a closed table in the data folder: one text per record, its
    // fields joined by "|".
    QStringList Rows(const QString &name, const QStringList &fields)
    {
        TDbaseTable t;
        t.SetFilePath(Dir);
        t.SetTableName(name);
        // Deleted records are listed too, prefixed with "*", so a test can tell a packed table (no
        // "*" rows) from one that only marks deletions.
        t.SetShowDeleted(true);
        t.Open();
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList values;
            for (const QString &f : fields)
                values << t.FieldByName(f)->AsString();
            rows << (t.IsDeleted() ? "*" : "") + values.join('|');
        }
        return rows;
    }
};

// A field as shapelib reports it: its name of up to ten characters, native type letter, width and
// decimals.
struct SchemaField
{
    const char *Name;
    char Type;
    int Width;
    int Decimals;
};

struct Schema
{
    const char *File;
    std::vector<SchemaField> Fields;
};

// The six schemas as another dBase reader sees them.
const std::vector<Schema> &Schemas()
{
    // Built once on first call and shared by every later call.
    static const std::vector<Schema> schemas = [] {
        const std::vector<SchemaField> list = {
            {"ID", 'N', 11, 0},       {"QUANTITY", 'N', 11, 0},   {"LENGTH_", 'N', 11, 0},
            {"WIDTH_", 'N', 11, 0},   {"HEIGHT", 'N', 11, 0},     {"COMMENT", 'C', 100, 0},
            {"MATERIAL", 'C', 50, 0}, {"USEDQUANTI", 'N', 11, 0}, {"REMAINQUAN", 'N', 11, 0},
            {"NUMBER", 'N', 11, 0}};
        // Panels get the ten common fields plus SORTORDER, 11 in all. Parts get three more, 13 in
        // all. These counts are the FieldCount values the damaged-list test expects.
        std::vector<SchemaField> panels = list;
        panels.push_back({"SORTORDER", 'N', 11, 0});
        std::vector<SchemaField> parts = list;
        parts.push_back({"ALLOWTURN", 'C', 1, 0});
        parts.push_back({"PARTCODE", 'C', 50, 0});
        parts.push_back({"SORTORDER", 'N', 11, 0});
        // The label schema has 29 fields. ID and LABELNAME are at 0 and 1, so BAND1START is at
        // index 13 and BARCODEFON at 26, the indexes read in the seed check.
        std::vector<SchemaField> labels = {{"ID", 'N', 11, 0}, {"LABELNAME", 'C', 50, 0}};
        for (const char *n : {"WIDTH", "HEIGHT", "COLUMNS", "ROWS", "COLUMNSPAC", "ROWSPACE", "STARTX", "STARTY"})
            labels.push_back({n, 'N', 11, 0});
        labels.push_back({"BORDER", 'L', 1, 0});
        labels.push_back({"FONTFACE", 'C', 20, 0});
        for (const char *n : {"FONTSIZE", "BAND1START", "BAND2START", "BAND3START", "BAND4START", "ALIGNMENT",
                              "BORDERSTYL", "PAGEORIENT", "BAND5START"})
            labels.push_back({n, 'N', 11, 0});
        for (const char *n : {"BAND1", "BAND2", "BAND3", "BAND4", "BAND5"})
            labels.push_back({n, 'L', 1, 0});
        labels.push_back({"BARCODEFON", 'C', 20, 0});
        labels.push_back({"BARCODESIZ", 'N', 11, 0});
        labels.push_back({"BARCODESTA", 'C', 20, 0});
        return std::vector<Schema>{
            {"panels.db", panels},
            {"parts.db", parts},
            {"material.db", {{"ID", 'N', 11, 0}, {"NAME", 'C', 50, 0}, {"DESCRIPTIO", 'C', 100, 0}}},
            {"labels.db", labels},
            {"stock.db",
             {{"ID", 'N', 11, 0}, {"PARTNO", 'C', 50, 0}, {"QUANTITY", 'N', 11, 0}, {"MATERIAL", 'C', 50, 0},
              {"LENGTH_", 'N', 11, 0}, {"WIDTH_", 'N', 11, 0}, {"COMMENT", 'C', 100, 0},
              {"SORTORDER", 'N', 11, 0}, {"UPDATED", 'N', 18, 10}}},
            {"jobs.db",
             {{"ID", 'N', 11, 0}, {"NAME", 'C', 50, 0}, {"TOTALAREA", 'N', 18, 9}, {"TOTALPARTS", 'N', 11, 0},
              {"DESCRIPTIO", 'C', 254, 0}, {"SORTORDER", 'N', 11, 0}, {"COMMENT", 'C', 100, 0}}},
        };
    }();
    return schemas;
}

TEST_F(DataModuleTest, FirstStartCreatesTheSixTablesWithTheirSeeds)
{
    auto dm = Start();
    EXPECT_TRUE(SettingsLoaded);
    EXPECT_EQ(DataModule2, dm.get());
    EXPECT_FALSE(dm->PanelsModified);
    EXPECT_FALSE(dm->PartsModified);
    // A folder named "1" is made for the seed job, whose ID is 1.
    EXPECT_TRUE(QFileInfo(PathOf("1")).isDir());
    EXPECT_TRUE(dm->StartupMessages.isEmpty());
    // Only the jobs and labels tables are seeded, with one sample job and four label styles. The
    // rest start empty.
    for (TDbaseTable *t : {dm->Table1, dm->Table2, dm->Table4, dm->Table6})
        EXPECT_EQ(t->RecordCount(), 0) << t->TableName().toStdString();
    EXPECT_EQ(dm->Table7->RecordCount(), 1);
    EXPECT_EQ(dm->Table5->RecordCount(), 4);
    EXPECT_EQ(dm->DataSource5->DataSet(), dm->Table5);
    EXPECT_TRUE(dm->Table1->ShowDeleted());
    EXPECT_FALSE(dm->Table5->ShowDeleted());
    // Destroying the module clears the global DataModule2 pointer that construction set.
    dm.reset();
    EXPECT_EQ(DataModule2, nullptr);

    // Another reader sees the schemas as declared.
    for (const Schema &schema : Schemas()) {
        SCOPED_TRACE(schema.File);
        // Each table is copied to a .dbf name and opened read-only through shapelib from the copy,
        // leaving the module's own file untouched.
        QFile::copy(PathOf(schema.File), Root.filePath("check.dbf"));
        DBFHandle h = DBFOpen(QFile::encodeName(Root.filePath("check.dbf")).constData(), "rb");
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(DBFGetFieldCount(h), int(schema.Fields.size()));
        for (int i = 0; i < DBFGetFieldCount(h); ++i) {
            // Room for an eleven-byte dBase field name plus its terminator.
            char name[12] = {};
            int width = 0, decimals = 0;
            DBFGetFieldInfo(h, i, name, &width, &decimals);
            EXPECT_STREQ(name, schema.Fields[size_t(i)].Name);
            EXPECT_EQ(DBFGetNativeFieldType(h, i), schema.Fields[size_t(i)].Type) << name;
            EXPECT_EQ(width, schema.Fields[size_t(i)].Width) << name;
            EXPECT_EQ(decimals, schema.Fields[size_t(i)].Decimals) << name;
        }
        if (QByteArray(schema.File) == "labels.db") {
            const char *names[] = {"labels 95 x 50", "labels 45 x 45", "labels 45 x 25", "Barcodes"};
            ASSERT_EQ(DBFGetRecordCount(h), 4);
            for (int r = 0; r < 4; ++r) {
                EXPECT_EQ(DBFReadIntegerAttribute(h, r, 0), r + 1);
                EXPECT_STREQ(DBFReadStringAttribute(h, r, 1), names[r]);
                // A blank numeric field reads as NULL in shapelib, so the seeds leave BAND1START
                // unset rather than zero.
                EXPECT_TRUE(DBFIsAttributeNULL(h, r, 13)); // Band1Start left empty
                EXPECT_STREQ(DBFReadStringAttribute(h, r, 26), "Free 3 of 9 Extended");
            }
        }
        DBFClose(h);
        QFile::remove(Root.filePath("check.dbf"));
    }

    // The seed job, byte for byte.
    std::vector<Field> jobFields = {{"ID", 'N', 11},         {"NAME", 'C', 50},      {"TOTALAREA", 'N', 18, 9},
                                    {"TOTALPARTS", 'N', 11}, {"DESCRIPTIO", 'C', 254}, {"SORTORDER", 'N', 11},
                                    {"COMMENT", 'C', 100}};
    // The leading space is the record's deletion flag (not deleted), followed by each field padded
    // to its declared width.
    const QByteArray record = " " + N("1", 11) + C("Sample Job", 50) + N("4.718140602", 18) + N("29", 11)
                              + C("Demonstration job", 254) + N("1", 11) + C("", 100);
    QByteArray expected = DbfBytes::Make(jobFields, {record});
    const QByteArray actual = DbfBytes::Read(PathOf("jobs.db"));
    ASSERT_EQ(actual.size(), expected.size());
    // Header bytes 1 to 3 hold the dBase last-update date, so they are copied from the actual file
    // to keep the comparison independent of the day.
    expected.replace(1, 3, actual.mid(1, 3)); // the date of the last change
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

TEST_F(DataModuleTest, SeedLabelStylesHoldTheirValues)
{
    Start().reset();
    const QStringList fields = {"LABELNAME", "WIDTH",      "HEIGHT",     "COLUMNS",    "ROWS",  "COLUMNSPAC",
                                "ROWSPACE",  "STARTX",     "STARTY",     "BORDER",     "FONTFACE", "FONTSIZE",
                                "BORDERSTYL", "BAND1",     "BAND2",      "BAND3",      "BAND4", "BAND5",
                                "BARCODEFON", "BARCODESIZ", "BARCODESTA", "ALIGNMENT", "PAGEORIENT", "BAND5START"};
    // Within a row the "*" is the BARCODESTA value, not a deletion mark. The three empty fields
    // after it are ALIGNMENT, PAGEORIENT and BAND5START.
    EXPECT_EQ(Rows("labels.db", fields),
              QStringList({"labels 95 x 50|95|50|4|5|3|3|5|5|True|Arial|14|4|True|True|True|True|True|Free 3 of 9 Extended|36|*|||",
                           "labels 45 x 45|45|45|4|5|3|3|5|5|True|Arial|14|4|True|True|True|True|False|Free 3 of 9 Extended|36|*|||",
                           "labels 45 x 25|45|25|4|10|3|3|5|5|False|Arial|12|4|True|True|True|True|False|Free 3 of 9 Extended|36|*|||",
                           "Barcodes|60|30|3|10|3|3|5|5|False|Arial|12|4|True|True|False|False|True|Free 3 of 9 Extended|36|*|||"}));
    EXPECT_EQ(Rows("jobs.db", {"ID", "NAME", "TOTALAREA", "TOTALPARTS", "DESCRIPTIO", "SORTORDER", "COMMENT"}),
              QStringList({"1|Sample Job|4.718140602|29|Demonstration job|1|"}));
}

TEST_F(DataModuleTest, ASecondInstanceIsRefusedBeforeAnythingIsOpened)
{
    QDir().mkpath(Dir);
    // Holds the folder lock as a second instance would, before the module starts.
    TDataDirLock other;
    other.Acquire(Dir);
    try {
        Start();
        FAIL();
    } catch (const EDbfError &e) {
        EXPECT_TRUE(e.Message().contains("in use by another instance")) << e.what();
    }
    // The refusal comes before any table file is created.
    EXPECT_EQ(QDir(Dir).entryList({"*.db"}, QDir::Files), QStringList());
    other.Release();

    auto first = Start();
    // A live module keeps the folder locked, so a second start in the same folder throws.
    EXPECT_THROW(Start(), EDbfError);
    first.reset(); // the destructor lets go of the folder
    EXPECT_NO_THROW(Start());
}

// The older stock layout has no ID, narrower fields and a date-typed UPDATED. A record is 1 + 63
// bytes wide.
const std::vector<Field> OldStockFields = {{"PARTNO", 'C', 10}, {"QUANTITY", 'N', 5},  {"MATERIAL", 'C', 10},
                                           {"LENGTH_", 'N', 7},  {"WIDTH_", 'N', 7},   {"COMMENT", 'C', 10},
                                           {"SORTORDER", 'N', 5}, {"UPDATED", 'D', 8}};

// Only the part number, quantity, material and length vary. WIDTH_ is 1000, COMMENT is "note",
// SORTORDER is 9 and UPDATED is a date. partNo and material are padded but not cut, so callers
// keep them within ten characters.
QByteArray OldStockRecord(char flag, const QByteArray &partNo, int qty, const QByteArray &material, int length)
{
    return QByteArray(1, flag) + partNo.leftJustified(10) + QByteArray::number(qty).rightJustified(5)
           + material.leftJustified(10) + QByteArray::number(length).rightJustified(7) + QByteArray("   1000")
           + QByteArray("note").leftJustified(10) + QByteArray("    9") + QByteArray("20010101");
}

TEST_F(DataModuleTest, ConvertsTheOldStockTableAndPacksIt)
{
    // The upper-case STOC.DB name is picked up as well as the lower-case stoc.db used in later
    // tests.
    Put("STOC.DB", DbfBytes::Make(OldStockFields, {OldStockRecord(' ', "P1", 5, "Oak", 2800),
                                                   OldStockRecord('*', "gone", 1, "Ash", 1),
                                                   OldStockRecord(' ', "P3", -2, "Pine", 2070)}));
    // A stale temporary file from an earlier start must not block the conversion and is removed.
    Put("stock.db.tmp", "left over from an interrupted start");
    Start().reset();
    // The deleted record is dropped, ID is left blank, SORTORDER is renumbered 1 and 2 in place of
    // the old 9, and the old date becomes 0 in the new 18.10 numeric UPDATED.
    EXPECT_EQ(Rows("stock.db", {"ID", "PARTNO", "QUANTITY", "MATERIAL", "LENGTH_", "WIDTH_", "COMMENT", "SORTORDER",
                                "UPDATED"}),
              QStringList({"|P1|5|Oak|2800|1000|note|1|0.0000000000", "|P3|-2|Pine|2070|1000|note|2|0.0000000000"}));
    // The old table is kept but packed: its deleted record is gone.
    EXPECT_EQ(Rows("STOC.DB", {"PARTNO"}), QStringList({"P1", "P3"}));
    EXPECT_FALSE(QFileInfo::exists(PathOf("stock.db.tmp")));
}

TEST_F(DataModuleTest, OldTablesOfAnotherLayoutAreReportedAndLeftAlone)
{
    std::vector<Field> nine = OldStockFields;
    nine.push_back({"EXTRA", 'C', 1});
    // One field more than the old stock layout, so it is not treated as one.
    const QByteArray stoc = DbfBytes::Make(nine, {});
    Put("stoc.db", stoc);
    // A deletion flag followed by a single ten-byte LABELNAME, against the twenty fields of the
    // old label layout.
    const QByteArray etichete = DbfBytes::Make({{"LABELNAME", 'C', 10}}, {" x         "});
    Put("etichete.db", etichete);
    QStringList shown;
    TDataModuleLinks links = Links();
    // Each start-up message goes to ShowMessage, and the same texts are kept in StartupMessages.
    links.ShowMessage = [&](const QString &text) { shown << text; };
    TDataModule2 dm(links);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown, dm.StartupMessages);
    EXPECT_TRUE(shown[0].contains(PathOf("stoc.db")) && shown[0].contains("9 fields where 8")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(PathOf("etichete.db")) && shown[1].contains("1 fields where 20"));
    EXPECT_EQ(dm.Table6->RecordCount(), 0);
    EXPECT_EQ(dm.Table5->RecordCount(), 0);
    // Tables of an unknown old layout are neither converted nor changed, and the new tables stay
    // empty.
    EXPECT_EQ(DbfBytes::Read(PathOf("stoc.db")), stoc);
    EXPECT_EQ(DbfBytes::Read(PathOf("etichete.db")), etichete);
}

const std::vector<Field> OldJobFields = {{"ID", 'N', 5}, {"NAME", 'C', 12}, {"TOTALAREA", 'N', 10, 4},
                                         {"TOTALPARTS", 'N', 5}, {"DESCRIPTIO", 'C', 12}};

QByteArray OldJob(char flag, int id, const QByteArray &name, const QByteArray &area, int parts)
{
    // DESCRIPTIO is "about " plus the name cut to twelve bytes, so "Kitchen" gives "about Kitche".
    return QByteArray(1, flag) + QByteArray::number(id).rightJustified(5) + name.leftJustified(12)
           + area.rightJustified(10) + QByteArray::number(parts).rightJustified(5) + QByteArray("about ").append(name).leftJustified(12, ' ', true);
}

TEST_F(DataModuleTest, ConvertsTheOldJobsTableKeepingNumbersAndACopy)
{
    const QByteArray old = DbfBytes::Make(OldJobFields, {OldJob(' ', 1, "Kitchen", "1.5000", 12),
                                                         OldJob('*', 2, "Gone", "9.0000", 1),
                                                         OldJob(' ', 4, "Shelf", "0.2500", 3),
                                                         OldJob(' ', 7, "Door", "", 0)});
    Put("jobs.db", old);
    // This copy has the same contents as jobs.db. After start-up it holds the packed old rows, not
    // a second copy under another name.
    Put("jobs_old.db", old); // a copy left by a conversion that was interrupted
    auto dm = Start();
    EXPECT_EQ(dm->Table7->FieldCount(), 7);
    dm.reset();
    // IDs 1, 4 and 7 survive unchanged while the deleted job 2 is dropped. Areas gain nine
    // decimals, and the blank area of "Door" becomes 0.000000000. SORTORDER runs 1 to 3, and
    // COMMENT is new and empty.
    EXPECT_EQ(Rows("jobs.db", {"ID", "NAME", "TOTALAREA", "TOTALPARTS", "DESCRIPTIO", "SORTORDER", "COMMENT"}),
              QStringList({"1|Kitchen|1.500000000|12|about Kitche|1|", "4|Shelf|0.250000000|3|about Shelf|2|",
                           "7|Door|0.000000000|0|about Door|3|"}));
    EXPECT_EQ(Rows("jobs_old.db", {"ID"}), QStringList({"1", "4", "7"})); // packed
    // Only a start with no jobs table adds the sample job and its folder.
    EXPECT_FALSE(QFileInfo::exists(PathOf("1")));                      // no sample job, no seed folder
}

TEST_F(DataModuleTest, AnEarlierJobsCopyIsNeverOverwritten)
{
    Put("jobs.db", DbfBytes::Make(OldJobFields, {OldJob(' ', 3, "New", "1", 1)}));
    // Differs from jobs.db, so it counts as an earlier copy that must survive.
    const QByteArray earlier = DbfBytes::Make(OldJobFields, {OldJob(' ', 9, "Earlier", "1", 1)});
    Put("jobs_old.db", earlier);
    auto dm = Start();
    ASSERT_EQ(dm->StartupMessages.size(), 1);
    // The copy of this conversion goes to the next free name, and the message tells where.
    EXPECT_TRUE(dm->StartupMessages[0].contains(PathOf("jobs_old2.db")));
    dm.reset();
    EXPECT_EQ(DbfBytes::Read(PathOf("jobs_old.db")), earlier);
    EXPECT_EQ(Rows("jobs_old2.db", {"NAME"}), QStringList({"New"}));
    EXPECT_EQ(Rows("jobs.db", {"ID", "NAME"}), QStringList({"3|New"}));
}

TEST_F(DataModuleTest, AnEmptyCurrentJobsTableGetsNoSampleJob)
{
    // Already in the current seven-field layout, so no conversion is done.
    Put("jobs.db", DbfBytes::Make({{"ID", 'N', 11},         {"NAME", 'C', 50},        {"TOTALAREA", 'N', 18, 9},
                                   {"TOTALPARTS", 'N', 11}, {"DESCRIPTIO", 'C', 254}, {"SORTORDER", 'N', 11},
                                   {"COMMENT", 'C', 100}},
                                  {}));
    auto dm = Start();
    // An existing jobs table, even an empty one, is never seeded.
    EXPECT_EQ(dm->Table7->RecordCount(), 0);
}

TEST_F(DataModuleTest, ConvertsTheOldLabelTable)
{
    std::vector<Field> fields = {{"LABELNAME", 'C', 10}, {"BORDER", 'L', 1}, {"FONTFACE", 'C', 8}};
    const char *numbers[] = {"WIDTH",      "HEIGHT",     "COLUMNS",    "ROWS",      "COLUMNSPAC", "ROWSPACE",
                             "STARTX",     "STARTY",     "FONTSIZE",   "BAND1START", "BAND2START", "BAND3START",
                             "BAND4START", "ALIGNMENT",  "BORDERSTYL", "PAGEORIENT", "OLDEXTRA"};
    for (const char *n : numbers)
        fields.push_back({n, 'N', 4});
    // The BORDER flag "Y" should become True. The seventeen numeric fields hold 1 to 17, except
    // index 9 (BAND1START), which is left blank.
    QByteArray record = " " + C("Small", 10) + "Y" + C("Tahoma", 8);
    for (int i = 0; i < 17; ++i)
        record += N(i == 9 ? "" : QByteArray::number(i + 1), 4);
    // The second record is the same data marked deleted, so the conversion has to drop it.
    Put("etichete.db", DbfBytes::Make(fields, {record, "*" + record.mid(1)}));
    Start().reset();
    // WIDTH is the first numeric (1) and PAGEORIENT the sixteenth (16). The blank BAND1START
    // becomes 0, and OLDEXTRA has no place in the new table. Fields the old layout lacks take the
    // seed defaults: BAND1 to BAND4 True, BAND5 False, and the barcode font, size and start text.
    EXPECT_EQ(Rows("labels.db", {"ID", "LABELNAME", "BORDER", "FONTFACE", "WIDTH", "PAGEORIENT", "BAND1START",
                                 "BAND5START", "BAND1", "BAND4", "BAND5", "BARCODEFON", "BARCODESIZ", "BARCODESTA"}),
              QStringList({"1|Small|True|Tahoma|1|16|0|0|True|True|False|Free 3 of 9 Extended|36|*"}));
    EXPECT_EQ(Rows("etichete.db", {"LABELNAME"}), QStringList({"Small"}));
}

// Old tables without a code page mark, in the code page of a Central
// European desktop, converted at start-up: the new tables hold the text as
// the user's locale reads it, in UTF-8, for good.
TEST_F(DataModuleTest, OldTablesAreConvertedInTheCodePageOfTheLocale)
{
    // The same old bytes are read under each locale. The expected UTF-8 text differs by locale,
    // and cases that read the same share one expectation.
    const struct
    {
        const char *Locale;
        const char *Material, *PartNo, *Job, *Style; // UTF-8
    } cases[] = {
        {"C", "Pal U\u00BA\u00E3", "\u00AF\u00F3\u00B3w", "Buc\u00E3t\u00E3rie", "Etichet\u00E3"},
        {"de_DE.UTF-8", "Pal U\u00BA\u00E3", "\u00AF\u00F3\u00B3w", "Buc\u00E3t\u00E3rie", "Etichet\u00E3"},
        {"ro_RO.UTF-8", "Pal U\u015F\u0103", "\u017B\u00F3\u0142w", "Buc\u0103t\u0103rie", "Etichet\u0103"},
        {"pl_PL.UTF-8", "Pal U\u015F\u0103", "\u017B\u00F3\u0142w", "Buc\u0103t\u0103rie", "Etichet\u0103"},
        {"ru_RU.UTF-8", "Pal U\u0454\u0433", "\u0407\u0443\u0456w", "Buc\u0433t\u0433rie", "Etichet\u0433"},
    };
    std::vector<Field> labelFields = {{"LABELNAME", 'C', 10}, {"BORDER", 'L', 1}, {"FONTFACE", 'C', 8}};
    for (const char *n : {"WIDTH", "HEIGHT", "COLUMNS", "ROWS", "COLUMNSPAC", "ROWSPACE", "STARTX", "STARTY",
                          "FONTSIZE", "BAND1START", "BAND2START", "BAND3START", "BAND4START", "ALIGNMENT",
                          "BORDERSTYL", "PAGEORIENT", "OLDEXTRA"})
        labelFields.push_back({n, 'N', 4});
    QByteArray style = " " + C("Etichet\xE3", 10) + "Y" + C("Arial", 8);
    for (int i = 0; i < 17; ++i)
        style += N("1", 4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Locale);
        // The locale holds only for this iteration, so each case's conversion runs under its own
        // locale.
        const TTextLocaleScope locale(c.Locale);
        // A fresh folder per locale, so every case converts again instead of finding tables from
        // the previous one.
        QDir(Dir).removeRecursively();
        Put("stoc.db", DbfBytes::Make(OldStockFields, {OldStockRecord(' ', "\xAF\xF3\xB3w", 5, "Pal U\xBA\xE3", 2800)}));
        Put("jobs.db", DbfBytes::Make(OldJobFields, {OldJob(' ', 3, "Buc\xE3t\xE3rie", "1.5000", 12)}));
        Put("etichete.db", DbfBytes::Make(labelFields, {style}));
        Start().reset();
        const struct
        {
            const char *File, *Field;
            const char *Text;
        } written[] = {
            {"stock.db", "MATERIAL", c.Material},
            {"stock.db", "PARTNO", c.PartNo},
            {"jobs.db", "NAME", c.Job},
            {"labels.db", "LABELNAME", c.Style},
        };
        for (const auto &w : written) {
            const QByteArray bytes = DbfBytes::Read(PathOf(w.File));
            // Header byte 29 is the dBase language driver mark. The new tables leave it 0 and keep
            // their text as UTF-8.
            EXPECT_EQ(bytes.at(29), '\0') << w.File;
            EXPECT_EQ(DbfBytes::FieldText(bytes, 1, w.Field).trimmed(), QByteArray(w.Text)) << w.File;
        }
    }
}

TEST_F(DataModuleTest, StartUpFailuresNameTheFileOrFolder)
{
    // A file named "1" keeps the seed job's folder from being made.
    Put("1", "not a folder");
    try {
        Start();
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot create " + PathOf("1"));
    }
}

TEST_F(DataModuleTest, ATableOfAnotherLayoutIsReportedAtStartUp)
{
    // QUANTITY is declared as text where the panel schema has a number. A layout mismatch throws
    // even for the panel table, unlike a damaged one.
    Put("panels.db", DbfBytes::Make({{"ID", 'N', 11}, {"QUANTITY", 'C', 11}}, {}));
    try {
        Start();
        FAIL();
    } catch (const EDbfError &e) {
        EXPECT_TRUE(e.Message().contains(PathOf("panels.db"))) << e.what();
        EXPECT_TRUE(e.Message().contains("expected fields"));
    }
}

TEST_F(DataModuleTest, ADamagedTableIsReportedAtStartUp)
{
    // Only the first 40 bytes of a valid table are kept, so its header is cut short.
    Put("material.db", DbfBytes::Make({{"ID", 'N', 11}}, {}).left(40));
    try {
        Start();
        FAIL();
    } catch (const EDbfError &e) {
        EXPECT_TRUE(e.Message().contains(PathOf("material.db"))) << e.what();
    }
}

// The panel and part tables hold only a copy of the open job's lists: a
// damaged one is kept aside under a name no earlier one has, made anew and
// reported, and start-up goes on.
TEST_F(DataModuleTest, ADamagedListTableIsKeptAsideAndMadeAnew)
{
    struct Case
    {
        const char *File;
        QByteArray Bytes;
        // Asides left by earlier starts. The new aside takes the first suffix none of them use: no
        // suffix, then .1, then .2.
        QStringList Earlier; // asides of earlier starts, already there
        const char *Aside;
        const char *Why;
    };
    // A whole table header cut to 40 bytes.
    const QByteArray cut = DbfBytes::Make({{"ID", 'N', 11}}, {}).left(40);
    const Case cases[] = {
        {"parts.db", "", {}, "parts.db.damaged", "the file is damaged: the header is truncated."},
        {"panels.db", cut, {"panels.db.damaged"}, "panels.db.damaged.1", "the file is damaged: the header is truncated."},
        {"parts.db", QByteArray(600, 'x'), {"parts.db.damaged", "parts.db.damaged.1"}, "parts.db.damaged.2",
         "the file is not a dBase table (version byte 0x78)."},
        {"panels.db", QByteArray(600, '\0'), {}, "panels.db.damaged", "the file is not a dBase table (version byte 0x00)."},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Aside);
        // Each case gets its own folder. The start before Put makes a full set of tables, so only
        // the one file is damaged.
        Dir = Root.filePath(QStringLiteral("case%1/").arg(++n));
        Start().reset();
        Put(c.File, c.Bytes);
        for (const QString &earlier : c.Earlier)
            Put(earlier, "earlier " + earlier.toUtf8());
        std::unique_ptr<TDataModule2> dm;
        ASSERT_NO_THROW(dm = Start());
        ASSERT_EQ(dm->StartupMessages.size(), 1);
        EXPECT_EQ(dm->StartupMessages[0],
                  QStringLiteral("Table %1: %2\nThe damaged file was kept as %3 and %1 was made anew; the lists of "
                                 "the job are read again from its folder.")
                      .arg(PathOf(c.File), c.Why, PathOf(c.Aside)));
        // The aside holds the damaged bytes exactly, and earlier asides are left as they were.
        EXPECT_EQ(DbfBytes::Read(PathOf(c.Aside)), c.Bytes);
        for (const QString &earlier : c.Earlier)
            EXPECT_EQ(DbfBytes::Read(PathOf(earlier)), "earlier " + earlier.toUtf8());
        TDbaseTable *table = QByteArray(c.File) == "parts.db" ? dm->Table2 : dm->Table1;
        EXPECT_TRUE(table->Active());
        EXPECT_EQ(table->RecordCount(), 0);
        // The table is rebuilt in the full current layout: 13 fields for parts and 11 for panels.
        EXPECT_EQ(table->FieldCount(), QByteArray(c.File) == "parts.db" ? 13 : 11);
        dm.reset();
        // The next start finds the new table whole and says nothing.
        EXPECT_TRUE(Start()->StartupMessages.isEmpty());
    }
}

// The other tables hold the user's own data: a damaged one still stops the
// start, and nothing is moved.
TEST_F(DataModuleTest, AnyOtherDamagedTableStillStopsTheStart)
{
    int n = 0;
    for (const char *file : {"material.db", "jobs.db", "stock.db", "labels.db"}) {
        SCOPED_TRACE(file);
        Dir = Root.filePath(QStringLiteral("other%1/").arg(++n));
        Start().reset();
        // An empty file, which reads as a truncated header.
        Put(file, "");
        try {
            Start();
            ADD_FAILURE() << "started";
        } catch (const EDbfError &e) {
            // Such a failure is flagged as damage, and its message names the table.
            EXPECT_TRUE(e.Damaged());
            EXPECT_EQ(e.Message(), QStringLiteral("Table %1: the file is damaged: the header is truncated.").arg(PathOf(file)));
        }
        // Unlike the list tables, the damaged file stays in place and no .damaged copy is made.
        EXPECT_TRUE(QFileInfo::exists(PathOf(file)));
        EXPECT_FALSE(QFileInfo::exists(PathOf(QString(file) + ".damaged")));
    }
}

TEST_F(DataModuleTest, AMissingDataDirectoryIsCreatedAndAnUnusableOneReported)
{
    // Every missing level of the path is created.
    Dir = Root.filePath("deep/er/data/");
    EXPECT_NO_THROW(Start());
    EXPECT_TRUE(QFileInfo::exists(PathOf("jobs.db")));

    // DbfBytes::Write is used here only to write a plain file where a folder would have to go.
    DbfBytes::Write(Root.filePath("plain"), "a file");
    Dir = Root.filePath("plain/data/");
    try {
        Start();
        FAIL();
    } catch (const std::runtime_error &e) {
        // The message carries Dir as given, trailing slash included.
        EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot create " + Dir);
    }
}

// --- handlers -------------------------------------------------------------

class DataModuleHandlers : public DataModuleTest
{
protected:
    std::unique_ptr<TDataModule2> Dm;
    // Every handler test starts from freshly seeded tables.
    void SetUp() override { Dm = Start(); }

    // Takes alternating field names and values. A trailing unpaired name is ignored.
    static void AddRecord(TDbaseTable &t, const QStringList &fieldValues)
    {
        t.Append();
        // Some tables post a new record inside Append, so Edit reopens it before the values are
        // set.
        t.Edit();
        for (int i = 0; i + 1 < fieldValues.size(); i += 2)
            t.FieldByName(fieldValues[i])->SetAsString(fieldValues[i + 1]);
        t.Post();
    }
};

TEST_F(DataModuleHandlers, PanelsTakeTheMaterialOfThePreviousPanel)
{
    TDbaseTable &t = *Dm->Table1;
    t.Append();
    // Panel appends are filled in and posted inside Append, with IDs counting up from 1.
    EXPECT_EQ(t.State(), TDbaseTable::dsBrowse); // posted at once
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("MATERIAL")->AsString(), "");
    // The save button is enabled before the grid column is set.
    EXPECT_EQ(Calls, QStringList({"save 0", "column 0 1"}));
    t.Edit();
    t.FieldByName("MATERIAL")->SetAsString("Oak");
    t.Post();
    t.Append();
    EXPECT_EQ(t.RecNo(), 2);
    // The new panel copies MATERIAL from the panel before it.
    EXPECT_EQ(t.FieldByName("MATERIAL")->AsString(), "Oak");
    EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 2);
    EXPECT_TRUE(Dm->PanelsModified);
    EXPECT_FALSE(Dm->PartsModified);
}

TEST_F(DataModuleHandlers, PartsTakeTheSelectedPanelsMaterialAndThePreviousTurn)
{
    AddRecord(*Dm->Table1, {"MATERIAL", "Pine"});
    AddRecord(*Dm->Table1, {"MATERIAL", "Oak"});
    // Parts take their material from the panel at this record number: 2 is the "Oak" panel.
    SelectedPanel = 2;
    TDbaseTable &parts = *Dm->Table2;
    AddRecord(parts, {"MATERIAL", "Ash", "ALLOWTURN", "Y"});
    EXPECT_EQ(parts.FieldByName("MATERIAL")->AsString(), "Ash"); // the first part keeps what it was given
    // ALLOWTURN is copied from the previous part, and a blank previous value gives "N".
    const struct { const char *Previous; const char *Expected; } cases[] = {{"Y", "Y"}, {"N", "N"}, {"", "N"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Previous);
        parts.Last();
        parts.Edit();
        parts.FieldByName("ALLOWTURN")->SetAsString(c.Previous);
        parts.Post();
        parts.Append();
        EXPECT_EQ(parts.FieldByName("MATERIAL")->AsString(), "Oak");
        EXPECT_EQ(parts.FieldByName("ALLOWTURN")->AsString(), c.Expected);
        // Each part's ID equals the record count after its append: 2, 3, then 4.
        EXPECT_EQ(parts.FieldByName("ID")->AsInteger(), parts.RecordCount());
    }
}

TEST_F(DataModuleHandlers, APartAddedWithoutPanelsGetsTheDefaultsItCanHave)
{
    TDbaseTable &parts = *Dm->Table2;
    AddRecord(parts, {"ALLOWTURN", "Y", "MATERIAL", "Ash"});
    // An empty panel list offers no material, so only ALLOWTURN and ID are filled in.
    SelectedPanel = 1; // the blank row of an empty panel list
    parts.Append();
    EXPECT_EQ(parts.FieldByName("ALLOWTURN")->AsString(), "Y");
    EXPECT_EQ(parts.FieldByName("ID")->AsInteger(), 2);
    // Even with the panel table closed, the part append still fills in ALLOWTURN and ID and leaves
    // MATERIAL empty.
    Dm->Table1->Close();
    parts.Append();
    EXPECT_EQ(parts.FieldByName("ALLOWTURN")->AsString(), "Y");
    EXPECT_EQ(parts.FieldByName("ID")->AsInteger(), 3);
    EXPECT_EQ(parts.FieldByName("MATERIAL")->AsString(), "");
}

TEST_F(DataModuleHandlers, PostsWhileBusyMarkNothing)
{
    // While the Busy link is true, posts neither set the modified flags nor enable a save button.
    Busy = true;
    AddRecord(*Dm->Table1, {"QUANTITY", "3"});
    AddRecord(*Dm->Table2, {"QUANTITY", "3"});
    EXPECT_FALSE(Dm->PanelsModified);
    EXPECT_FALSE(Dm->PartsModified);
    EXPECT_FALSE(Calls.contains("save 0") || Calls.contains("save 1"));
    Busy = false;
    AddRecord(*Dm->Table2, {"QUANTITY", "4"});
    EXPECT_TRUE(Dm->PartsModified);
    EXPECT_TRUE(Calls.contains("save 1"));
}

TEST_F(DataModuleHandlers, StockRecordsGetDefaultsOnlyWhileTheMainWindowIsShown)
{
    TDbaseTable &stock = *Dm->Table6;
    stock.Append();
    // With the main window hidden, stock appends get no defaults and stay in insert until the
    // caller posts.
    EXPECT_EQ(stock.State(), TDbaseTable::dsInsert); // left to its writer
    stock.FieldByName("MATERIAL")->SetAsString("Oak");
    stock.FieldByName("UPDATED")->SetAsDateTime(45000.25);
    stock.Post();
    stock.Append();
    stock.FieldByName("ID")->SetAsInteger(77);
    stock.Post();
    // Without defaults the record kept only the ID the caller set, so its MATERIAL is empty.
    EXPECT_EQ(stock.FieldByName("MATERIAL")->AsString(), "");

    // With the window shown, the append is filled in and posted at once.
    Visible = true;
    stock.First();
    stock.Next();
    stock.Append();
    EXPECT_EQ(stock.State(), TDbaseTable::dsBrowse);
    // The material is copied from the current record, the second one, whose MATERIAL is empty.
    EXPECT_EQ(stock.FieldByName("MATERIAL")->AsString(), ""); // the previous record's
    // The ID is 3, the new record count, although 77 is already in use. UPDATED is reset to zero.
    EXPECT_EQ(stock.FieldByName("ID")->AsInteger(), 3);
    EXPECT_EQ(stock.FieldByName("UPDATED")->AsString(), "0.0000000000");
    EXPECT_TRUE(Calls.contains("column 2 1"));
}

TEST_F(DataModuleHandlers, NewJobsSkipNumbersOfExistingFolders)
{
    TDbaseTable &jobs = *Dm->Table7;
    jobs.First();
    jobs.Edit();
    // The seed job takes ID 2, and folders 3 and 4 exist, so 2, 3 and 4 are all taken.
    jobs.FieldByName("ID")->SetAsInteger(2);
    jobs.Post();
    QDir().mkpath(PathOf("3"));
    QDir().mkpath(PathOf("4"));
    jobs.Append();
    EXPECT_EQ(jobs.RecNo(), 2);
    // The new job gets 5: IDs already used by a job or by a folder in the data directory are
    // skipped.
    EXPECT_EQ(jobs.FieldByName("ID")->AsInteger(), 5);
    EXPECT_TRUE(Calls.contains("column 3 1"));
}

TEST_F(DataModuleHandlers, MaterialsArePostedAtOnce)
{
    // Material appends are posted at once, with IDs 1 and 2.
    Dm->Table4->Append();
    EXPECT_EQ(Dm->Table4->State(), TDbaseTable::dsBrowse);
    EXPECT_EQ(Dm->Table4->FieldByName("ID")->AsInteger(), 1);
    Dm->Table4->Append();
    EXPECT_EQ(Dm->Table4->FieldByName("ID")->AsInteger(), 2);
}

} // namespace

namespace {

// Without settings links the module loads the settings store and takes its
// data directory: the default one in the program folder on a first start.
TEST(DataModuleWithSettings, LoadsTheSettingsAndUsesTheirDataDirectory)
{
    // The program folder points at a temporary directory, so the default data folder is made
    // there.
    QTemporaryDir home;
    ProgramPaths::SetProgramDir(home.path());
    {
        TSettingsForm settings;
        // The module finds the settings store through this global.
        SettingsForm = &settings;
        {
            // Empty links make the module load the settings itself and take the data directory
            // from them.
            TDataModule2 dm{TDataModuleLinks{}};
            EXPECT_TRUE(settings.DataDirSet());
            // On a first start the data directory is "db" under the program folder, seeded with
            // the sample job.
            EXPECT_EQ(dm.Table7->FullPath(), home.filePath("db/jobs.db"));
            EXPECT_EQ(dm.Table7->RecordCount(), 1);
        }
        // The global is cleared before the form goes out of scope, and the program folder is reset
        // after, so no later test sees either.
        SettingsForm = nullptr;
    }
    ProgramPaths::SetProgramDir({});
}

} // namespace
