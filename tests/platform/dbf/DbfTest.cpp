/*
 * Tests TDbaseTable, which reads and writes dBase files: stored field types and exact bytes,
 * number and text conversion, navigation, edit states, deletion and packing, the auto-increment,
 * filters, locking, damaged files and code pages. Each test works in its own temporary folder.
 * Files to read are built byte by byte with DbfBytes, and written files are read back with it. The
 * usual order is Table, then CreateTable for a new file, then Open, then Append or Edit, setting
 * fields, and Post.
 */
#include "Dbf.h"
#include "DbfBytes.h"
#include "DbfDateTime.h"
#include "TextLocaleScope.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

class DbfTest : public ::testing::Test
{
protected:
    // Each test has its own folder, removed with the fixture, so files never carry over between
    // tests.
    QTemporaryDir Dir;

    // One field of every type the program creates; how each is stored is checked in
    // FieldDefinitionsMapToStoredTypes.
    static QList<TFieldDef> ItemDefs()
    {
        return {{"ID", TFieldType::AutoInc},
                {"Name", TFieldType::String, 10},
                {"Qty", TFieldType::Integer},
                {"Area", TFieldType::Float},
                {"Ok", TFieldType::Boolean},
                {"Day", TFieldType::Date},
                {"Updated", TFieldType::DateTime}};
    }

    // With no definitions the layout is taken from the file, as the tests that build their own
    // files do; with definitions, Open checks the file against them. Tables open exclusively
    // unless a test turns that off.
    std::unique_ptr<TDbaseTable> Table(const QString &name, const QList<TFieldDef> &defs = {})
    {
        auto t = std::make_unique<TDbaseTable>();
        t->SetFilePath(Dir.path());
        t->SetTableName(name);
        t->FieldDefs = defs;
        t->SetExclusive(true);
        return t;
    }

    // The new file's table is left open and ready for Append.
    std::unique_ptr<TDbaseTable> Created(const QString &name = QStringLiteral("items.db"))
    {
        auto t = Table(name, ItemDefs());
        t->CreateTable();
        t->Open();
        return t;
    }

    // Appends one record per name, with Qty = its position.
    static void Fill(TDbaseTable &t, const QStringList &names)
    {
        for (const QString &name : names) {
            t.Append();
            t.FieldByName("NAME")->SetAsString(name);
            // The record being appended is not counted yet, so on an empty table the first name
            // gets 1, the second 2.
            t.FieldByName("QTY")->SetAsInteger(t.RecordCount() + 1);
            t.Post();
        }
    }

    static QStringList Names(TDbaseTable &t)
    {
        QStringList names;
        // Leaves the cursor at Eof, which stays on the last record.
        for (t.First(); !t.Eof(); t.Next())
            names << t.FieldByName("NAME")->AsString();
        return names;
    }

    QString PathOf(const QString &name) const { return Dir.filePath(name); }
};

TEST_F(DbfTest, CreateWritesTheDbaseFourLayoutByteForByte)
{
    auto t = Table("tiny.db", {{"Name", TFieldType::String, 5}, {"Qty", TFieldType::Integer},
                               {"Ok", TFieldType::Boolean}, {"Day", TFieldType::Date}});
    t->CreateTable();
    t->Open();
    t->Append();
    t->FieldByName("name")->SetAsString("Oak");
    t->FieldByName("qty")->SetAsInteger(-42);
    t->FieldByName("ok")->SetAsBoolean(true);
    t->Fields(3)->SetAsDateTime(DbfDateTime::FromDate(QDate(2024, 2, 29)));
    t->Post();

    // After the leading blank deletion flag come "Oak" padded to 5, -42 right-aligned in 11, T for
    // true and the date as YYYYMMDD.
    QByteArray expected = DbfBytes::Make({{"NAME", 'C', 5}, {"QTY", 'N', 11}, {"OK", 'L', 1}, {"DAY", 'D', 8}},
                                         {QByteArray(" Oak          -42T20240229")});
    const QByteArray actual = DbfBytes::Read(PathOf("tiny.db"));
    ASSERT_EQ(actual.size(), expected.size());
    // Bytes 1-3 hold the date of the last change.
    const QDate today = QDate::currentDate();
    // Byte 1 is years since 1900. One year less is also accepted, for a file written just before
    // the year turned and checked just after.
    EXPECT_TRUE(uchar(actual[1]) == today.year() - 1900 || uchar(actual[1]) == today.year() - 1901);
    // The date bytes are copied over so that every other byte must match exactly.
    expected.replace(1, 3, actual.mid(1, 3));
    // Comparing as spaced hex makes a failure show which byte differs.
    EXPECT_EQ(actual.toHex(' '), expected.toHex(' '));
}

TEST_F(DbfTest, FieldDefinitionsMapToStoredTypes)
{
    auto t = Created();
    // Integer and AutoInc are stored as N with 11 digits, Float as N 18 with 9 decimals, and
    // DateTime as N 18 with 10 decimals; names are stored in upper case.
    struct Case { int Field; char Type; int Size; int Decimals; const char *Name; } cases[] = {
        {0, 'N', 11, 0, "ID"},  {1, 'C', 10, 0, "NAME"}, {2, 'N', 11, 0, "QTY"},
        {3, 'N', 18, 9, "AREA"}, {4, 'L', 1, 0, "OK"},   {5, 'D', 8, 0, "DAY"},
        {6, 'N', 18, 10, "UPDATED"}};
    ASSERT_EQ(t->FieldCount(), 7);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(t->Fields(c.Field)->NativeType(), c.Type);
        EXPECT_EQ(t->Fields(c.Field)->Size(), c.Size);
        EXPECT_EQ(t->Fields(c.Field)->Decimals(), c.Decimals);
        EXPECT_EQ(t->Fields(c.Field)->FieldName(), c.Name);
    }
    // Stored names are cut to 10 characters, so the 11-letter name loses its last letter; a string
    // with no size gets 20.
    EXPECT_EQ(TFieldDef({"ColumnSpace", TFieldType::Integer}).StoredName(), "COLUMNSPAC");
    EXPECT_EQ(TFieldDef({"X", TFieldType::String}).NativeSize(), 20);
    // Lookup ignores case and returns the same field object for both spellings.
    EXPECT_EQ(t->FieldByName("Updated"), t->FieldByName("UPDATED"));
    EXPECT_THROW(t->FieldByName("missing"), EDbfError);
}

TEST_F(DbfTest, NumbersAreStoredWithExactlyTheirDecimals)
{
    auto t = Created();
    t->Append();
    struct Case { const char *Field; const char *Text; const char *Stored; } cases[] = {
        {"AREA", "4.718140602", "       4.718140602"},
        {"AREA", "-0.0000000001", "       0.000000000"},
        {"AREA", "2", "       2.000000000"},
        {"QTY", "9999999", "    9999999"},
        {"QTY", " 12 ", "         12"},
        {"QTY", "1e3", "       1000"},
        {"QTY", "+7", "          7"},
        {"QTY", "-2E+2", "       -200"},
        {"AREA", ".5", "       0.500000000"},
        {"AREA", "3.", "       3.000000000"},
        {"AREA", "-1.25e-1", "      -0.125000000"},
        {"QTY", "", "           "},
    };
    // The value is posted and then looked for in the file's bytes; Edit follows each Post because
    // Post ends the edit. Floats are rounded to 9 decimals, so -0.0000000001 becomes 0 and loses
    // its sign; "1e3" is accepted for QTY because it is whole, and an empty value stays 11 blanks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        t->FieldByName(c.Field)->SetAsString(c.Text);
        t->Post();
        const QByteArray file = DbfBytes::Read(PathOf("items.db"));
        EXPECT_NE(file.indexOf(c.Stored), -1);
        t->Edit();
    }
    t->Cancel();
}

TEST_F(DbfTest, ValuesThatDoNotFitOrAreNotNumbersAreRefusedAndChangeNothing)
{
    auto t = Created();
    Fill(*t, {"Oak"});
    t->Edit();
    // Refused for being no number, not whole ("12.5"), too wide (12 digits in 11; 1e12 with 9
    // decimals needs 23 of 18 places), a comma, a non-ASCII digit, an impossible date or a broken
    // exponent. Every error names the file's path.
    struct Case { const char *Field; const char *Text; } cases[] = {
        {"QTY", "abc"}, {"QTY", "12.5"}, {"QTY", "123456789012"}, {"AREA", "1e12"},
        {"QTY", "1,5"}, {"OK", "maybe"}, {"DAY", "2024-13-01"}, {"AREA", "."}, {"AREA", "1e"},
        {"AREA", "+-1"}, {"AREA", "1.2.3"}, {"AREA", "e5"}, {"QTY", "1 2"}, {"QTY", "\u0661"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            t->FieldByName(c.Field)->SetAsString(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const EDbfError &e) {
            EXPECT_TRUE(e.Message().contains(PathOf("items.db"))) << e.what();
        }
    }
    // 1e300 cannot become a whole number of 11 digits.
    EXPECT_THROW(t->FieldByName("QTY")->SetAsFloat(1e300), EDbfError);
    t->Post();
    // The refused values left the record as Fill posted it: QTY 1 and AREA null.
    EXPECT_EQ(t->FieldByName("QTY")->AsInteger(), 1);
    EXPECT_TRUE(t->FieldByName("AREA")->IsNull());
}

TEST_F(DbfTest, BlankNumbersReadAsZeroButStayBlank)
{
    auto t = Created();
    t->Append();
    // A float set to 0 is stored as "0.000000000", so AREA is not null, while the never-set QTY
    // stays blank: it reads as 0 as a number but as "" as text, and the unset logical reads false.
    t->FieldByName("AREA")->SetAsFloat(0);
    t->Post();
    EXPECT_EQ(t->FieldByName("QTY")->AsInteger(), 0);
    EXPECT_EQ(t->FieldByName("QTY")->AsString(), "");
    EXPECT_TRUE(t->FieldByName("QTY")->IsNull());
    EXPECT_FALSE(t->FieldByName("AREA")->IsNull());
    EXPECT_EQ(t->FieldByName("AREA")->AsString(), "0.000000000");
    EXPECT_FALSE(t->FieldByName("OK")->AsBoolean());
}

TEST_F(DbfTest, TextIsTrimmedOnReadAndCutAtWholeCharacters)
{
    auto t = Created();
    t->Append();
    // Only trailing blanks are trimmed on read; leading ones are kept.
    t->FieldByName("NAME")->SetAsString("  Oak  ");
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), "  Oak");
    // NAME holds 10 bytes, and "Ahornbäum" is exactly 10 bytes in UTF-8, since ä takes two.
    t->FieldByName("NAME")->SetAsString(QString::fromUtf8("Ahornbäume!")); // 12 bytes
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), QString::fromUtf8("Ahornbäum"));
    t->FieldByName("NAME")->SetAsString(QString::fromUtf8("ääääää")); // 12 bytes, cut to 5 letters
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), QString::fromUtf8("äääää"));
    t->Post();
}

TEST_F(DbfTest, LogicalValuesAreReadInEveryCommonSpelling)
{
    std::vector<QByteArray> records;
    // The loop stops at the literal's terminating null, giving 10 one-letter records.
    const char letters[] = "TFYNtfyn ?";
    for (const char *c = letters; *c; ++c)
        records.push_back(QByteArray(" ") + *c);
    DbfBytes::Write(PathOf("flags.db"), DbfBytes::Make({{"FLAG", 'L', 1}}, records));
    auto t = Table("flags.db");
    t->Open();
    QString read;
    for (t->First(); !t->Eof(); t->Next())
        read += t->Fields(0)->AsBoolean() ? 'T' : 'F';
    // T, Y, t and y read as true; F, N, f, n, a blank and "?" read as false.
    EXPECT_EQ(read, "TFTFTFTFFF");
    t->First();
    EXPECT_EQ(t->Fields(0)->AsString(), "True");
}

TEST_F(DbfTest, NoCurrentRecordReadsEmptyAndEditOnAnEmptyTableAppends)
{
    auto t = Created();
    // With no records there is no current record: reads give empty or zero and setting a field
    // throws, as the table is not being edited.
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecNo(), 0);
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), "");
    EXPECT_EQ(t->FieldByName("QTY")->AsInteger(), 0);
    EXPECT_EQ(t->FieldByName("UPDATED")->AsDateTime(), 0);
    EXPECT_THROW(t->FieldByName("QTY")->SetAsInteger(1), EDbfError);
    t->SetRecNo(1); // the blank row of an empty list points here
    EXPECT_EQ(t->FieldByName("QTY")->AsInteger(), 0);

    // Edit with no record to edit starts an insert instead.
    t->Edit();
    EXPECT_EQ(t->State(), TDbaseTable::dsInsert);
    t->FieldByName("NAME")->SetAsString("first");
    t->Post();
    EXPECT_EQ(t->RecordCount(), 1);
    // The first auto-increment value is 1.
    EXPECT_EQ(t->FieldByName("ID")->AsInteger(), 1);

    Fill(*t, {"second"});
    // A record number past the end puts the cursor at Eof with empty reads, and Edit there throws.
    t->SetRecNo(7);
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), "");
    EXPECT_THROW(t->Edit(), EDbfError);
}

TEST_F(DbfTest, MovingWhileEditingPostsAndCancelRestores)
{
    auto t = Created();
    Fill(*t, {"a", "b", "c"});
    t->SetRecNo(2);
    t->Edit();
    t->FieldByName("NAME")->SetAsString("B");
    // Moving away while editing posts the change and returns to browse.
    t->Next();
    EXPECT_EQ(t->State(), TDbaseTable::dsBrowse);
    EXPECT_EQ(t->RecNo(), 3);
    t->Edit();
    t->FieldByName("NAME")->SetAsString("lost");
    // Cancel drops "lost"; cancelling an Append returns the cursor to the record it left, 3.
    t->Cancel();
    t->Append();
    t->Cancel();
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(Names(*t), QStringList({"a", "B", "c"}));

    // The file holds every post while the table is still open.
    auto reader = Table("items.db");
    reader->SetExclusive(false);
    t->SetExclusive(false);
    t->Close();
    t->Open();
    reader->Open();
    EXPECT_EQ(Names(*reader), QStringList({"a", "B", "c"}));
}

TEST_F(DbfTest, NavigationFlags)
{
    auto t = Created();
    Fill(*t, {"a", "b"});
    t->First();
    EXPECT_FALSE(t->Eof());
    // Prior on the first record sets Bof and stays on record 1; Next on the last sets Eof but
    // keeps record 2 current.
    t->Prior();
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(t->RecNo(), 1);
    t->Last();
    EXPECT_FALSE(t->Bof());
    EXPECT_EQ(t->RecNo(), 2);
    t->Next();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), "b");
}

TEST_F(DbfTest, DeletedRecordsShownOrHiddenAndPackRenumbers)
{
    auto t = Created();
    t->SetShowDeleted(true);
    Fill(*t, {"a", "b", "c", "d"});
    t->SetRecNo(2);
    // With deleted records shown, a deleted record stays current, listed and counted.
    t->Delete();
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_TRUE(t->IsDeleted());
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(Names(*t), QStringList({"a", "b", "c", "d"}));

    t->SetShowDeleted(false);
    // Once hidden, the count drops to 3 but record numbers stay physical: record 2 now reads as
    // Eof and record 3 is still "c".
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_EQ(Names(*t), QStringList({"a", "c", "d"}));
    t->SetRecNo(2);
    EXPECT_TRUE(t->Eof());
    t->SetRecNo(3);
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), "c");
    // Deleting a hidden record moves on to the next one still shown.
    t->Delete(); // hidden: moves on to the next record
    EXPECT_EQ(t->RecNo(), 4);

    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(PathOf("items.db")).constData(), &before), 0);
    // Pack writes the live records into a new file, so the inode changes, and renumbers them: "a"
    // and "d" become records 1 and 2.
    t->Pack();
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(PathOf("items.db")).constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file renamed into place
    EXPECT_EQ(t->RecordCount(), 2);
    t->SetRecNo(2);
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), "d");

    // The auto-increment continues from the largest value in the file.
    Fill(*t, {"e"});
    EXPECT_EQ(t->FieldByName("ID")->AsInteger(), 5);

    // The packed file is still held exclusively.
    auto other = Table("items.db");
    EXPECT_THROW(other->Open(), EDbfError);

    t->EmptyTable();
    EXPECT_EQ(t->RecordCount(), 0);
    t->Close();
    // An empty file is the 32-byte header, seven 32-byte field descriptors, the descriptor
    // terminator and the end-of-file mark: 258 bytes.
    EXPECT_EQ(DbfBytes::Read(PathOf("items.db")).size(), 32 + 7 * 32 + 1 + 1);
}

// The auto-increment value and the record count that the table keeps
// against what its file holds, after every kind of write.
TEST_F(DbfTest, KeptAutoIncrementAndCountFollowTheFileThroughEveryWrite)
{
    // Every step is followed by the same checks: the kept count equals the live records in the
    // file, and a fresh Append offers the file's largest ID plus one. Traced: after the ID-5
    // record is deleted, only "c" (ID 3) is live yet the next ID is 6; once pack removes the
    // deleted records it falls to 4.
    auto t = Created();
    // What a walk over every record of the file finds: the largest ID
    // (deleted records count until they are packed away) and the live count.
    auto inFile = [&t](qint64 &largest, int &live) {
        // The walk must see deleted records, so they are shown for it and the caller's setting is
        // put back afterwards.
        const bool shown = t->ShowDeleted();
        t->SetShowDeleted(true);
        largest = 0;
        live = 0;
        for (t->First(); !t->Eof(); t->Next()) {
            largest = std::max(largest, t->FieldByName("ID")->AsInteger());
            live += !t->IsDeleted();
        }
        t->SetShowDeleted(shown);
    };
    auto setId = [&t](int recNo, qint64 id) {
        t->SetRecNo(recNo);
        t->Edit();
        t->FieldByName("ID")->SetAsInteger(id);
        t->Post();
    };
    struct TStep
    {
        const char *what;
        std::function<void()> run;
    };
    const std::vector<TStep> steps = {
        {"appends", [&] { Fill(*t, {"a", "b", "c", "d"}); }},
        {"deletes the last", [&] { t->Last(); t->Delete(); }},
        {"cancels an append", [&] { t->Append(); t->Cancel(); }},
        {"appends after a cancel", [&] { Fill(*t, {"e"}); }},
        {"deletes the first two", [&] { t->SetRecNo(1); t->Delete(); t->SetRecNo(2); t->Delete(); }},
        {"deletes a deleted record again", [&] { t->SetShowDeleted(true); t->SetRecNo(1); t->Delete(); t->SetShowDeleted(false); }},
        {"deletes the largest ID", [&] { t->Last(); t->Delete(); }},
        {"packs", [&] { t->Pack(); }},
        {"lowers the largest ID", [&] { t->Last(); setId(t->RecNo(), 2); }},
        {"raises an ID", [&] { setId(1, 40); }},
        {"appends with an ID of its own", [&] { t->Append(); t->FieldByName("ID")->SetAsInteger(70); t->Post(); }},
        {"reopens", [&] { t->Close(); t->Open(); }},
        {"appends after reopening", [&] { Fill(*t, {"f"}); }},
        {"empties", [&] { t->EmptyTable(); }},
        {"appends to an empty table", [&] { Fill(*t, {"g", "h"}); }},
    };
    for (const TStep &step : steps) {
        step.run();
        qint64 largest = 0;
        int live = 0;
        inFile(largest, live);
        EXPECT_EQ(t->RecordCount(), live) << "after it " << step.what;
        t->Append();
        // The ID is read right after Append, before any Post.
        EXPECT_EQ(t->FieldByName("ID")->AsInteger(), largest + 1) << "after it " << step.what;
        t->Cancel();
    }
    // After emptying, IDs start again at 1, and Names leaves the cursor on "h", whose ID is 2.
    EXPECT_EQ(Names(*t), QStringList({"g", "h"}));
    EXPECT_EQ(t->FieldByName("ID")->AsInteger(), 2);
}

TEST_F(DbfTest, HooksRunAfterInsertAndAfterPost)
{
    auto t = Created();
    QStringList log;
    t->AfterInsert = [&](TDbaseTable &d) {
        log << QStringLiteral("insert %1").arg(d.FieldByName("ID")->AsInteger());
        // A Post inside AfterInsert stores the new record at once and fires AfterPost, so the
        // later Edit changes a stored record and its Post fires AfterPost again.
        d.Post();
    };
    t->AfterPost = [&](TDbaseTable &d) { log << QStringLiteral("post %1").arg(d.RecNo()); };
    t->Append();
    t->Edit();
    t->FieldByName("NAME")->SetAsString("x");
    t->Post();
    // AfterInsert already sees the new ID, 1.
    EXPECT_EQ(log, QStringList({"insert 1", "post 1", "post 1"}));
}

TEST_F(DbfTest, NotificationsFollowTheCursorAndTheState)
{
    auto t = Created();
    TDataSource source;
    source.SetDataSet(t.get());
    int data = 0, state = 0;
    QObject::connect(&source, &TDataSource::DataChange, [&] { ++data; });
    QObject::connect(&source, &TDataSource::StateChange, [&] { ++state; });
    Fill(*t, {"a"});
    // Append enters the insert state and Post returns to browse: two state changes.
    EXPECT_EQ(state, 2); // insert, browse
    EXPECT_GT(data, 0);
    // Destroying the table clears the data source's pointer to it.
    t.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
}

TEST_F(DbfTest, TheChangeCountMovesWithEveryChangeAndNeverWithAMoveOrARead)
{
    auto t = Created();
    Fill(*t, {"a", "b", "c"});
    struct TStep
    {
        const char *Name;
        std::function<void(TDbaseTable &)> Do;
        bool Changes;
    };
    const std::vector<TStep> steps = {
        {"moves and reads", [](TDbaseTable &t) {
             for (t.First(); !t.Eof(); t.Next())
                 (void)t.FieldByName("NAME")->AsString();
             t.SetRecNo(2);
         }, false},
        {"a post without an edit", [](TDbaseTable &t) { t.Post(); }, false},
        {"an edit begun", [](TDbaseTable &t) { t.Edit(); }, true},
        {"its post", [](TDbaseTable &t) { t.Post(); }, true},
        {"an append", [](TDbaseTable &t) { t.Append(); }, true},
        {"its cancel", [](TDbaseTable &t) { t.Cancel(); }, true},
        {"a delete", [](TDbaseTable &t) { t.SetRecNo(1); t.Delete(); }, true},
        {"deleted records shown", [](TDbaseTable &t) { t.SetShowDeleted(true); }, true},
        {"a pack", [](TDbaseTable &t) { t.Pack(); }, true},
        {"a filter", [](TDbaseTable &t) { t.SetFilter(QStringLiteral("QTY > 2")); }, true},
        {"filtering on", [](TDbaseTable &t) { t.SetFiltered(true); }, true},
        {"emptied", [](TDbaseTable &t) { t.EmptyTable(); }, true},
        {"closed", [](TDbaseTable &t) { t.Close(); }, true},
        {"opened", [](TDbaseTable &t) { t.Open(); }, true},
    };
    for (const TStep &step : steps) {
        // Changes() is a counter: moving, reading and a Post with nothing being edited leave it
        // alone, while every edit, post, cancel, delete, pack, filter setting, empty, close and
        // open moves it.
        const quint64 before = t->Changes();
        step.Do(*t);
        EXPECT_EQ(t->Changes() != before, step.Changes) << step.Name;
    }
}

struct FilterCase
{
    const char *Filter;
    const char *Expected;
};

class DbfFilterTest : public DbfTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(DbfFilterTest, PassesTheMatchingRecords)
{
    auto t = Created();
    // The empty name comes last, so when it passes it shows as a trailing comma in the joined
    // list.
    Fill(*t, {"Oak", "Pine", "O'Brien", "Ash", ""}); // Qty 1..5
    t->SetFilter(GetParam().Filter);
    t->SetFiltered(true);
    EXPECT_EQ(Names(*t).join(','), GetParam().Expected);
}

// Field names ignore case, and text ignores trailing blanks ('Oak ' finds "Oak") but not letter
// case ('oak' finds nothing). A quote inside text is doubled or the text is put in double quotes.
// Numbers compare as numbers, so Qty>=3.5 passes Qty 4 and 5, and an empty filter passes every
// record.
INSTANTIATE_TEST_SUITE_P(
    Operators, DbfFilterTest,
    ::testing::Values(FilterCase{"Name='Oak'", "Oak"}, FilterCase{"NAME = 'Oak '", "Oak"},
                      FilterCase{"name<>'Oak'", "Pine,O'Brien,Ash,"}, FilterCase{"Name>'Oak'", "Pine"},
                      FilterCase{"Name>='Oak'", "Oak,Pine"}, FilterCase{"Name<'O'", "Ash,"},
                      FilterCase{"Name<='Ash'", "Ash,"}, FilterCase{"Name='O''Brien'", "O'Brien"},
                      FilterCase{"Name=\"O'Brien\"", "O'Brien"}, FilterCase{"Name=''", ""},
                      FilterCase{"Qty=3", "O'Brien"}, FilterCase{"Qty>3", "Ash,"},
                      FilterCase{"Qty>=3.5", "Ash,"}, FilterCase{"Qty<2", "Oak"},
                      FilterCase{"Qty<=-1", ""}, FilterCase{"Qty<>1", "Pine,O'Brien,Ash,"},
                      FilterCase{"", "Oak,Pine,O'Brien,Ash,"}, FilterCase{"Name='oak'", ""}));

TEST_F(DbfTest, MalformedFiltersAreRefusedAndTheOldFilterStays)
{
    auto t = Created();
    Fill(*t, {"Oak", "Pine"});
    t->SetFilter("Name='Oak'");
    t->SetFiltered(true);
    // Refused for an unbalanced quote, a missing or doubled operator, more than one comparison,
    // text against a number or a number against text, an unknown or missing field, trailing text,
    // a logical field, or an exponent.
    const char *bad[] = {"Name='O'Brien'", "Name='Oak", "Name", "Name=='Oak'", "Name='a' OR 1=1",
                         "Qty='3'",        "Name=3",    "Nope=1", "=3",        "Qty=3; DROP",
                         "Ok='T'",         "Qty=1e3"};
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(t->SetFilter(text), EDbfError);
    }
    // A refused filter throws before replacing the one in force, which keeps filtering.
    EXPECT_EQ(t->Filter(), "Name='Oak'");
    EXPECT_EQ(Names(*t), QStringList({"Oak"}));
    t->SetFiltered(false);
    EXPECT_EQ(Names(*t), QStringList({"Oak", "Pine"}));
}

TEST_F(DbfTest, ExclusiveOpeningKeepsOthersOut)
{
    auto t = Created();
    auto reader = Table("items.db");
    reader->SetExclusive(false);
    // While t is open exclusively, not even a shared opener gets in; once a shared reader holds
    // the file, an exclusive opener is refused too.
    EXPECT_THROW(reader->Open(), EDbfError);
    t->Close();
    reader->Open();
    auto writer = Table("items.db");
    EXPECT_THROW(writer->Open(), EDbfError);
}

TEST_F(DbfTest, OpenChecksTheExpectedLayoutAndNamesTheFile)
{
    Created()->Close();
    auto t = Table("items.db", {{"ID", TFieldType::Integer}, {"Title", TFieldType::String, 10}});
    try {
        t->Open();
        FAIL();
    } catch (const EDbfError &e) {
        EXPECT_TRUE(e.Message().contains(PathOf("items.db")));
        // The file's seven fields are set against the two expected, and the first mismatch, TITLE,
        // is named.
        EXPECT_TRUE(e.Message().contains("7 fields where 2"));
        EXPECT_TRUE(e.Message().contains("TITLE"));
    }
    EXPECT_FALSE(t->Active());
}

TEST_F(DbfTest, FilesAreFoundWithoutRegardToCase)
{
    DbfBytes::Write(PathOf("STOC.DB"), DbfBytes::Make({{"A", 'C', 1}}, {}));
    auto t = Table("stoc.db");
    EXPECT_TRUE(t->Exists());
    // The lookup ignores case, and FullPath gives the name as it is on disk.
    EXPECT_EQ(t->FullPath(), PathOf("STOC.DB"));
    t->Open();
    EXPECT_EQ(t->FieldCount(), 1);
}

TEST_F(DbfTest, DamagedFilesAreReportedWithoutACrash)
{
    // Each case spoils a copy of this good file: byte 0 is the version, bytes 8 and 9 the header
    // length (0x7F in the high byte puts its end far past the file), byte 10 the low byte of the
    // record length (8 is right), 32 + 16 the first field's length, and 32 + 64 the terminator
    // after the two field descriptors. Dropping 6 bytes leaves the second record short.
    const QByteArray good = DbfBytes::Make({{"NAME", 'C', 4}, {"QTY", 'N', 3}}, {" Oak   1", " Ash   2"});
    QByteArray wrongLength = good;
    wrongLength[10] = 9;
    QByteArray noTerminator = good;
    noTerminator[32 + 64] = 'X';
    QByteArray shortRecords = good.left(good.size() - 6);
    QByteArray badVersion = good;
    badVersion[0] = 0x7F;
    QByteArray zeroLength = good;
    zeroLength[32 + 16] = 0;
    QByteArray memo = DbfBytes::Make({{"NOTE", 'M', 10}}, {});
    QByteArray hugeHeader = good;
    hugeHeader[9] = char(0x7F);
    const struct { const char *Name; QByteArray Bytes; const char *Says; } cases[] = {
        {"empty", QByteArray(), "header is truncated"},
        {"header", good.left(20), "header is truncated"},
        {"record length", wrongLength, "record length 9"},
        {"terminator", noTerminator, "no terminator"},
        {"records", shortRecords, "announces 2 records"},
        {"version", badVersion, "not a dBase table"},
        {"zero length", zeroLength, "length 0"},
        {"memo", memo, "type M"},
        {"huge header", hugeHeader, "header is truncated"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        DbfBytes::Write(PathOf("bad.db"), c.Bytes);
        auto t = Table("bad.db");
        try {
            t->Open();
            ADD_FAILURE() << "opened";
        } catch (const EDbfError &e) {
            EXPECT_TRUE(e.Message().contains(PathOf("bad.db"))) << e.what();
            EXPECT_TRUE(e.Message().contains(c.Says)) << e.what();
        }
        EXPECT_FALSE(t->Active());
    }
    // A file that does not exist fails to open as well.
    EXPECT_THROW(Table("missing.db")->Open(), EDbfError);
}

TEST_F(DbfTest, ReadsTextAsTheLanguageDriverSays)
{
    // 0x57 is Windows-1252, 0xC8 Windows-1250, 0x26 code page 866, whatever
    // the user's locale.
    const TTextLocaleScope locale("ro_RO.UTF-8");
    const struct { unsigned char Driver; QByteArray Stored; const char *Text; } cases[] = {
        {0x57, "Ch\xEAne\x80", "Ch\u00EAne\u20AC"},
        {0xC8, "U\xBA\xE3", "U\u015F\u0103"},
        {0x26, "\x84\xe3\xa1", "\u0414\u0443\u0431"},
        {0x03, "\x81", "\u0081"}, // undefined in Windows-1252: kept as its Latin-1 character
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        DbfBytes::Write(PathOf("cp.db"),
                        DbfBytes::Make({{"NAME", 'C', 8}}, {" " + c.Stored.leftJustified(8, ' ')}, 0x03, c.Driver));
        auto t = Table("cp.db");
        t->Open();
        EXPECT_EQ(t->Fields(0)->AsString(), QString::fromUtf8(c.Text));
    }
}

// A table without a code page (language driver 0) is the program's own, in
// UTF-8, or one the older program left in its desktop's code page: each
// value is read as UTF-8 when it is, else in the code page of the user's
// locale, so that one table may hold both.
TEST_F(DbfTest, AnUnmarkedTableIsReadValueByValueInTheUsersCodePage)
{
    const QByteArray stored[] = {
        "Pal U\xC5\x9F\xC4\x83", // UTF-8
        "Pal U\xBA\xE3",           // Windows-1250
        "Ch\xEAne \x80",           // Windows-1252
        "\xC4\xF3\xE1",            // Windows-1251
        "Plain",
    };
    const struct
    {
        const char *Locale;
        const char *Texts[5]; // UTF-8
    } locales[] = {
        {"C", {"Pal U\u015F\u0103", "Pal U\u00BA\u00E3", "Ch\u00EAne \u20AC", "\u00C4\u00F3\u00E1", "Plain"}},
        {"de_DE.UTF-8", {"Pal U\u015F\u0103", "Pal U\u00BA\u00E3", "Ch\u00EAne \u20AC", "\u00C4\u00F3\u00E1", "Plain"}},
        {"ro_RO.UTF-8", {"Pal U\u015F\u0103", "Pal U\u015F\u0103", "Ch\u0119ne \u20AC", "\u00C4\u00F3\u00E1", "Plain"}},
        {"pl_PL.UTF-8", {"Pal U\u015F\u0103", "Pal U\u015F\u0103", "Ch\u0119ne \u20AC", "\u00C4\u00F3\u00E1", "Plain"}},
        {"ru_RU.UTF-8", {"Pal U\u015F\u0103", "Pal U\u0454\u0433", "Ch\u043Ane \u0402", "\u0414\u0443\u0431", "Plain"}},
    };
    std::vector<QByteArray> records;
    for (const QByteArray &s : stored)
        records.push_back(" " + s.leftJustified(12, ' ') + "x");
    const QByteArray file = DbfBytes::Make({{"NAME", 'C', 12}, {"MARK", 'C', 1}}, records);
    for (const auto &l : locales) {
        SCOPED_TRACE(l.Locale);
        const TTextLocaleScope locale(l.Locale);
        // The same file is written again for each locale, so every locale reads the original
        // bytes.
        DbfBytes::Write(PathOf("old.db"), file);
        auto t = Table("old.db");
        t->Open();
        QStringList expected;
        for (const char *text : l.Texts)
            expected << QString::fromUtf8(text);
        EXPECT_EQ(Names(*t), expected);
        // A filter compares the text as read.
        t->SetFilter(QStringLiteral("NAME='%1'").arg(expected.at(1)));
        t->SetFiltered(true);
        t->First();
        EXPECT_EQ(t->RecNo(), expected.at(0) == expected.at(1) ? 1 : 2);
        t->SetFiltered(false);

        // What the program writes stays as it was: UTF-8, the table still
        // unmarked, the other fields of the record as they were stored.
        t->SetRecNo(4);
        t->Edit();
        t->FieldByName("MARK")->SetAsString("y");
        t->Post();
        t->SetRecNo(3);
        t->Edit();
        t->FieldByName("NAME")->SetAsString(QString::fromUtf8("Stejar \u0218"));
        t->Post();
        t->Close();
        const QByteArray after = DbfBytes::Read(PathOf("old.db"));
        // Byte 29, the language driver, stays 0: the table stays unmarked.
        EXPECT_EQ(after.at(29), '\0');
        EXPECT_EQ(DbfBytes::FieldText(after, 2, "NAME"), stored[1].leftJustified(12, ' '));
        EXPECT_EQ(DbfBytes::FieldText(after, 3, "NAME"), QByteArray("Stejar \xC8\x98").leftJustified(12, ' '));
        EXPECT_EQ(DbfBytes::FieldText(after, 4, "NAME"), stored[3].leftJustified(12, ' '));
        EXPECT_EQ(DbfBytes::FieldText(after, 4, "MARK"), "y");
    }
}

TEST_F(DbfTest, WritesTextInTheTablesOwnCodePage)
{
    DbfBytes::Write(PathOf("cp.db"), DbfBytes::Make({{"NAME", 'C', 8}}, {}, 0x03, 0x57));
    auto t = Table("cp.db");
    t->Open();
    t->Append();
    t->Fields(0)->SetAsString(QString::fromUtf8("Chêne"));
    // These letters have no code in the table's code page, so the value is refused and the earlier
    // one stays for the Post.
    EXPECT_THROW(t->Fields(0)->SetAsString(QString::fromUtf8("Дуб")), EDbfError);
    t->Post();
    EXPECT_NE(DbfBytes::Read(PathOf("cp.db")).indexOf("Ch\xEAne   "), -1);
    EXPECT_EQ(t->Fields(0)->AsString(), QString::fromUtf8("Chêne"));
}

TEST_F(DbfTest, ReadsFloatIntegerAndTimeStampFields)
{
    auto le32 = [](qint32 v) {
        QByteArray b(4, '\0');
        DbfBytes::PutLE32(b, 0, quint32(v));
        return b;
    };
    // Visual FoxPro style: F, I (little-endian) and T (Julian day, milliseconds).
    const QByteArray fox = DbfBytes::Make({{"F", 'F', 8, 2}, {"I", 'I', 4}, {"T", 'T', 8}},
                                          {" " + QByteArray("   -1.50") + le32(-7) + le32(2451773) + le32(62501000)},
                                          0x30);
    DbfBytes::Write(PathOf("fox.db"), fox);
    auto t = Table("fox.db");
    t->Open();
    EXPECT_DOUBLE_EQ(t->Fields(0)->AsFloat(), -1.5);
    EXPECT_EQ(t->Fields(1)->AsInteger(), -7);
    EXPECT_EQ(DbfDateTime::ToQDateTime(t->Fields(2)->AsDateTime()), QDateTime(QDate(2000, 8, 16), QTime(17, 21, 41)));
    EXPECT_EQ(t->Fields(2)->DataType(), TFieldType::DateTime);

    // dBase 7: + and I big-endian with the sign bit flipped, @ a big-endian
    // count of milliseconds.
    const QByteArray db7 = DbfBytes::MakeDb7({{"ID", '+', 4}, {"WHEN", '@', 8}},
                                             {" " + QByteArray::fromHex("80000005") + QByteArray::fromHex("42ccb20e0340df00")});
    DbfBytes::Write(PathOf("db7.db"), db7);
    auto d = Table("db7.db");
    d->Open();
    EXPECT_EQ(d->FieldByName("id")->AsInteger(), 5);
    EXPECT_EQ(d->FieldByName("id")->DataType(), TFieldType::AutoInc);
    EXPECT_EQ(DbfDateTime::ToQDateTime(d->FieldByName("when")->AsDateTime()),
              QDateTime(QDate(2000, 8, 16), QTime(17, 21, 41, 310)));
    // The next auto-increment follows the largest value in the file, 5, and the new record is
    // still there after reopening.
    d->Append(); // the auto-increment goes on from the file's largest value
    EXPECT_EQ(d->FieldByName("id")->AsInteger(), 6);
    d->Post();
    d->Close();
    d->Open();
    d->Last();
    EXPECT_EQ(d->FieldByName("id")->AsInteger(), 6);
}

TEST_F(DbfTest, StoredNumbersReadAsWholeNumbers)
{
    // As other programs leave them: padding on either side, signs, leading
    // zeros, decimals, overflow stars, numbers past 64 bits; names spelled
    // in the code and at run time find the same field.
    const struct { QByteArray Stored; qint64 Whole; } cases[] = {
        {"                  42", 42},
        {"42                  ", 42},
        {"                  -7", -7},
        {"                  +5", 5},
        {"                 007", 7},
        {"                  -0", 0},
        {"                    ", 0},
        {"                ****", 0},
        {"                 2.5", 3},
        {"               -2.50", -3},
        {"   123456789012345678", 123456789012345678},
        {" 1234567890123456789", 1234567890123456789},
        {"\t                 12", 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Stored.toStdString());
        DbfBytes::Write(PathOf("n.db"),
                        DbfBytes::Make({{"QTY", 'N', 20, 0}}, {" " + c.Stored.right(20).rightJustified(20, ' ')}));
        auto t = Table("n.db");
        t->Open();
        EXPECT_EQ(t->FieldByName(QLatin1String("QTY"))->AsInteger(), c.Whole);
        EXPECT_EQ(t->FieldByName(QStringLiteral("qty"))->AsInteger(), c.Whole);
        EXPECT_EQ(t->FieldByName(QLatin1String("qty")), t->FieldByName(QStringLiteral("QTY")));
        // FindField returns null for an unknown name where FieldByName throws.
        EXPECT_EQ(t->FindField(QLatin1String("COUNT")), nullptr);
        EXPECT_THROW(t->FieldByName(QLatin1String("COUNT")), EDbfError);
    }
}

TEST_F(DbfTest, DateTimesAreDaysSince1899)
{
    // Day 0 is 1899-12-30, so 2000-01-01 is day 36526, and a fraction of .75 is 18:00.
    EXPECT_EQ(DbfDateTime::FromDate(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(DbfDateTime::FromDate(QDate(2000, 1, 1)), 36526);
    EXPECT_EQ(DbfDateTime::ToQDateTime(36526.75), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
    auto t = Created();
    t->Append();
    t->FieldByName("UPDATED")->SetAsDateTime(36526.75);
    t->Post();
    // Stored in the N field with 10 decimals: "36526.7500000000" is 16 characters, padded with
    // blanks to 18.
    EXPECT_NE(DbfBytes::Read(PathOf("items.db")).indexOf(" 36526.7500000000"), -1);
    EXPECT_DOUBLE_EQ(t->FieldByName("UPDATED")->AsDateTime(), 36526.75);
}

} // namespace
