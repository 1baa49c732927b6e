// A table's header always counts what the file holds: a record left past
// the count by an interrupted append is cut off at the next open, a write
// that fails (the injected fault of the atomic-write seam) leaves the file
// as it was, and a file cut short or cleared by another program is reported
// rather than written into. Another reader (python3-dbfread) checks the
// files.
#include "AtomicFile.h"
#include "Dbf.h"
#include "DbfBytes.h"
#include "WriteFaultScope.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class DbfWriteSafetyTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;

    QString PathOf(const QString &name) const { return Dir.filePath(name); }

    std::unique_ptr<TDbaseTable> Table(bool readOnly = false)
    {
        auto t = std::make_unique<TDbaseTable>();
        t->SetFilePath(Dir.path());
        t->SetTableName("stock.db");
        t->FieldDefs = {{"ID", TFieldType::AutoInc}, {"Name", TFieldType::String, 10}};
        t->SetExclusive(true);
        t->SetReadOnly(readOnly);
        return t;
    }

    // A closed table holding these names.
    void Make(const QStringList &names)
    {
        auto t = Table();
        t->CreateTable();
        t->Open();
        for (const QString &name : names)
            Add(*t, name);
    }

    static void Add(TDbaseTable &t, const QString &name)
    {
        t.Append();
        t.FieldByName("NAME")->SetAsString(name);
        t.Post();
    }

    QByteArray Bytes() const { return DbfBytes::Read(PathOf("stock.db")); }

    // The header's count, then every record as another reader reads it.
    QStringList OtherReader() const
    {
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c",
                      "import sys, dbfread\n"
                      "t = dbfread.DBF(sys.argv[1])\n"
                      "print(t.header.numrecords)\n"
                      "for r in t:\n"
                      "    print(r['ID'], r['NAME'])\n",
                      PathOf("stock.db")});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            return {"failed: " + QString::fromUtf8(python.readAllStandardError())};
        return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    static QString Message(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EDbfError &e) {
            return e.Message();
        }
        return "no error";
    }
};

TEST_F(DbfWriteSafetyTest, ARecordPastTheCountIsCutOffAtTheNextOpen)
{
    Make({"Oak", "Ash"});
    const QByteArray counted = Bytes();
    const QByteArray record = counted.mid(counted.size() - 1 - 22, 22).replace("Ash", "Elm").replace("2", "3");
    const struct
    {
        const char *Name;
        QByteArray Past; // what an interrupted append left after the counted records
    } cases[] = {
        {"a whole record and the end mark", record + char(0x1A)},
        {"half a record", record.left(5)},
        {"a record without the end mark", record},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        DbfBytes::Write(PathOf("stock.db"), counted.left(counted.size() - 1) + c.Past);
        // Read alone, it is left as it is.
        Table(true)->Open();
        EXPECT_EQ(Bytes(), counted.left(counted.size() - 1) + c.Past);

        auto t = Table();
        t->Open();
        EXPECT_EQ(t->RecordCount(), 2);
        EXPECT_EQ(Bytes(), counted);
        EXPECT_EQ(OtherReader(), (QStringList{"2", "1 Oak", "2 Ash"}));
        Add(*t, "Elm");
        t->Close();
        EXPECT_EQ(OtherReader(), (QStringList{"3", "1 Oak", "2 Ash", "3 Elm"}));
        DbfBytes::Write(PathOf("stock.db"), counted);
    }
}

TEST_F(DbfWriteSafetyTest, AFailedWriteLeavesTheFileAsItWas)
{
    // A record marked deleted, so that a pack has one to remove and
    // writes a new file.
    Make({"Oak", "Ash", "Fir"});
    {
        auto t = Table();
        t->Open();
        t->SetRecNo(3);
        t->Delete();
    }
    const QByteArray before = Bytes();
    auto t = Table();
    t->Open();
    const struct
    {
        const char *Name;
        TWriteFault Fault;
        std::function<void(TDbaseTable &)> Write;
        QString Says;
    } cases[] = {
        {"append, nothing written", {ENOSPC, 0, false}, [](TDbaseTable &t) { Add(t, "Elm"); },
         "the record cannot be written: " + SystemErrorText(ENOSPC)},
        {"append, half the record", {ENOSPC, 5, false}, [](TDbaseTable &t) { Add(t, "Elm"); },
         "the record cannot be written: " + SystemErrorText(ENOSPC)},
        {"append, the count", {EIO, 23, false}, [](TDbaseTable &t) { Add(t, "Elm"); },
         "the header cannot be written: " + SystemErrorText(EIO)},
        {"edit", {ENOSPC, 0, false},
         [](TDbaseTable &t) {
             t.SetRecNo(1);
             t.Edit();
             t.FieldByName("NAME")->SetAsString("Beech");
             t.Post();
         },
         "the record cannot be written: " + SystemErrorText(ENOSPC)},
        {"delete", {ENOSPC, 0, false},
         [](TDbaseTable &t) {
             t.SetRecNo(2);
             t.Delete();
         },
         "the record cannot be written: " + SystemErrorText(ENOSPC)},
        {"pack", {ENOSPC, 100, false}, [](TDbaseTable &t) { t.Pack(); },
         "the table cannot be rewritten: " + SystemErrorText(ENOSPC)},
        {"empty", {ENOSPC, 0, true}, [](TDbaseTable &t) { t.EmptyTable(); },
         "the table cannot be rewritten: " + SystemErrorText(ENOSPC)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QString says;
        {
            const TWriteFaultScope fault(c.Fault);
            says = Message([&] { c.Write(*t); });
        }
        t->Cancel();
        EXPECT_TRUE(says.endsWith(c.Says)) << says.toStdString();
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"stock.db"});
        EXPECT_EQ(t->RecordCount(), 2);
    }
    // The disk has room again: the table goes on where it was.
    Add(*t, "Elm");
    t->Close();
    EXPECT_EQ(OtherReader(), (QStringList{"4", "1 Oak", "2 Ash", "4 Elm"}));
}

TEST_F(DbfWriteSafetyTest, DeferredPostsReachTheFileTogether)
{
    auto rename = [](TDbaseTable &t, int recNo, const QString &name) {
        t.SetRecNo(recNo);
        t.Edit();
        t.FieldByName("NAME")->SetAsString(name);
        t.Post();
    };
    Make({"Oak", "Ash", "Elm"});
    const QByteArray before = Bytes();
    auto t = Table();
    t->Open();

    // Read at once, written at the last end of nested pairs.
    t->BeginDeferredWrites();
    t->BeginDeferredWrites();
    rename(*t, 3, "Fir");
    rename(*t, 1, "Beech");
    t->SetRecNo(3);
    EXPECT_EQ(t->FieldByName("NAME")->AsString(), "Fir");
    t->EndDeferredWrites();
    EXPECT_EQ(Bytes(), before);
    t->EndDeferredWrites();
    EXPECT_FALSE(t->HasPendingWrites());
    EXPECT_EQ(OtherReader(), (QStringList{"3", "1 Beech", "2 Ash", "3 Fir"}));

    // A write that fails leaves the file as it was and the records pending;
    // the next write of the file (here an append) writes them first.
    const QByteArray written = Bytes();
    t->BeginDeferredWrites();
    rename(*t, 2, "Yew");
    QString says;
    {
        const TWriteFaultScope fault({ENOSPC, 0, false});
        says = Message([&] { t->EndDeferredWrites(); });
    }
    EXPECT_TRUE(says.endsWith("the records cannot be written: " + SystemErrorText(ENOSPC))) << says.toStdString();
    EXPECT_EQ(Bytes(), written);
    EXPECT_TRUE(t->HasPendingWrites());
    Add(*t, "Lime");
    EXPECT_EQ(OtherReader(), (QStringList{"4", "1 Beech", "2 Yew", "3 Fir", "4 Lime"}));

    // A table closed within a pair writes what is pending, and the pair
    // ends with it.
    t->BeginDeferredWrites();
    rename(*t, 4, "Pine");
    t->Close();
    EXPECT_EQ(OtherReader(), (QStringList{"4", "1 Beech", "2 Yew", "3 Fir", "4 Pine"}));
    t->Open();
    rename(*t, 1, "Oak");
    EXPECT_EQ(OtherReader(), (QStringList{"4", "1 Oak", "2 Yew", "3 Fir", "4 Pine"}));
}

TEST_F(DbfWriteSafetyTest, APackWithNothingToRemoveLeavesTheFileInPlace)
{
    Make({"Oak", "Ash"});
    const QByteArray before = Bytes();
    const auto inode = [this] {
        struct stat info = {};
        return ::stat(QFile::encodeName(PathOf("stock.db")).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const auto first = inode();
    auto t = Table();
    t->Open();
    t->Last();
    t->Pack();
    EXPECT_EQ(t->RecNo(), 1); // on the first record, as after any pack
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(Bytes(), before);
    t->SetRecNo(2);
    t->Delete();
    t->Pack();
    EXPECT_NE(inode(), first);
    EXPECT_EQ(OtherReader(), (QStringList{"1", "1 Oak"}));
}

TEST_F(DbfWriteSafetyTest, ATableCutOrClearedByAnotherProgramIsReportedNotWritten)
{
    const struct
    {
        const char *Name;
        std::function<QByteArray(const QByteArray &)> Damage;
        const char *OpenSays;
    } cases[] = {
        {"zeroed", [](const QByteArray &b) { return QByteArray(b.size(), '\0'); }, "not a dBase table"},
        {"emptied", [](const QByteArray &) { return QByteArray(); }, "the header is truncated"},
        {"cut in the records", [](const QByteArray &b) { return b.left(b.size() - 8); }, "announces 2 records"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Make({"Oak", "Ash"});
        auto t = Table();
        t->Open();
        const QByteArray damaged = c.Damage(Bytes());
        // Written in place of the open file, as another program would.
        QFile file(PathOf("stock.db"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(file.write(damaged), damaged.size());
        file.close();
        for (const auto &write : std::vector<std::function<void()>>{
                 [&] { Add(*t, "Elm"); },
                 [&] {
                     t->SetRecNo(1);
                     t->Delete();
                 },
                 [&] { t->Pack(); }}) {
            EXPECT_TRUE(Message(write).contains("cut short or overwritten since it was opened"));
            t->Cancel();
            EXPECT_EQ(Bytes(), damaged);
        }
        t->Close();
        EXPECT_TRUE(Message([&] { Table()->Open(); }).contains(c.OpenSays));
        EXPECT_EQ(Bytes(), damaged);
    }
}

TEST_F(DbfWriteSafetyTest, ATableThatCannotBeCreatedLeavesNoFile)
{
    auto t = Table();
    QString says;
    {
        const TWriteFaultScope fault({ENOSPC, 10, false});
        says = Message([&] { t->CreateTable(); });
    }
    EXPECT_TRUE(says.endsWith("the table cannot be created: " + SystemErrorText(ENOSPC))) << says.toStdString();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{});
}

} // namespace
