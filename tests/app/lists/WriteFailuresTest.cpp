// Nothing is lost when the disk is full, a folder cannot be written or the
// program was killed: every write path of the program, failed by the fault
// injected into the atomic-write seam (a full disk from the first byte on),
// keeps its old file byte for byte, leaves no temporary file and reports the
// system's reason; a failed save at exit keeps the program open; the open
// job's folder comes back at start; what a kill left behind goes at the next
// start.
#include "AtomicFile.h"
#include "Dialogs.h"
#include "ListsTestSupport.h"
#include "Startup.h"
#include "UserRegistry.h"
#include "WriteFaultScope.h"
#include "SystemErrorText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// The system's own text for a full disk; the tests only check that a message contains it, so words
// around it in the message may differ.
QString FullDiskText() { return SystemErrorText(ENOSPC); }

class WriteFailuresTest : public MainWindowFixture
{
protected:
    // Hidden files are listed too and the list is sorted by name, so any file a failed write
    // leaves beside the target, dot-named or not, makes the before and after lists differ.
    static QStringList Listing(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Edits field `field` of record 1 and posts it, so the post is the step that has to write the
    // table file while the fault is active.
    static void Change(TDbaseTable *t, const char *field, const QString &value)
    {
        t->SetRecNo(1);
        t->Edit();
        t->FieldByName(field)->SetAsString(value);
        t->Post();
    }
    QString SavedFile(const QString &name) const { return Home.filePath(name); }
};

// Each case first makes an old file with room on the disk. It takes that file's bytes and its
// folder's listing, runs the user's command with every write failing, then checks that the file
// and the folder are unchanged and that exactly one message gives the full-disk reason.
TEST_F(WriteFailuresTest, EveryWritePathKeepsTheOldFileOnAFullDisk)
{
    const QString job = JobFolder(1);
    const QString source = SavedFile("german.lng");
    const struct
    {
        const char *Name;
        // A function and not a string, because paths such as a table's FullPath are read only
        // after Prepare has run.
        std::function<QString()> File;
        std::function<void()> Prepare; // makes the old file, with room on the disk
        std::function<void()> Act;     // the user's command, on the full disk
    } cases[] = {
        {"panel list saved into the job", [&] { return job + "/panels.plc"; },
         [] {
             // The first save writes the old panel list into the job folder. The second SetPanels
             // and the modified flag give the failing save new content to write.
             SetPanels({{3, 280000, 207000, "Pal", "old"}});
             Form1->Salveaza1Click();
             SetPanels({{5, 280000, 207000, "Pal", "new"}});
             DataModule2->PanelsModified = true;
         },
         [] { Form1->Salveaza1Click(); }},
        {"part list saved as", [&] { return SavedFile("copy.pie"); },
         [&] {
             SetParts({{2, 60000, 40000, "Pal", "door"}});
             Write(SavedFile("copy.pie"), "old parts");
         },
         [&] {
             // Answers are used in queue order: first the file name for the Save dialog, then OK
             // to the question about replacing the existing file.
             Answers.Queue(TDialogAnswer::WithText(SavedFile("copy.pie")));
             Answers.Queue(TDialogAnswer::Press(mrOK)); // replace it
             Form1->MenuItem3Click();
         }},
        {"CSV export", [&] { return SavedFile("parts.csv"); }, [&] { Write(SavedFile("parts.csv"), "old;csv"); },
         [&] {
             Answers.Queue(TDialogAnswer::WithText(SavedFile("parts.csv")));
             Answers.Queue(TDialogAnswer::Press(mrOK));
             Form1->ExportPartsCsv();
         }},
        {"plan text", [&] { return SavedFile("plan.txt"); }, [&] { Write(SavedFile("plan.txt"), "old plan"); },
         [&] { Form1->ExportPlanText(SavedFile("plan.txt")); }},
        {"settings dialog", [&] { return SavedFile("brivanto.cfg"); }, [] { SettingsForm->show(); },
         [] {
             // A changed folder gives the dialog something to save. The dialog must stay visible
             // after the failed save.
             SettingsForm->DBDir = "/elsewhere/";
             SettingsForm->ToolButton2Click();
             EXPECT_TRUE(SettingsForm->isVisible()); // not closed as if saved
             SettingsForm->hide();
         }},
        {"language import", [] { return ProgramPaths::LanguageDir() + "german.lng"; },
         [&] {
             QDir().mkpath(ProgramPaths::LanguageDir());
             Write(ProgramPaths::LanguageDir() + "german.lng", "[old]\r\n");
             Write(source, "[Form1]\r\nCaption=Neu\r\n");
         },
         [&] {
             Answers.Queue(TDialogAnswer::WithText(source));
             SettingsForm->BitBtn3Click();
         }},
        {"part rows deleted (pack)", [] { return Parts()->FullPath(); },
         [] { SetParts({{2, 60000, 40000, "Pal", "door"}, {1, 50000, 30000, "Pal", "shelf"}}); },
         [] {
             // Selects a row and deletes it. The table is packed, so the whole parts file is
             // rewritten and that write fails.
             Form1->PartsGrid->SetCurrentCell(1, 1);
             Form1->DeleteListRows(TForm1::TListKind::Parts);
         }},
        {"stock record", [] { return DataModule2->Table6->FullPath(); }, [] {},
         [] {
             TDbaseTable *stock = DataModule2->Table6;
             stock->Append();
             stock->FieldByName("MATERIAL")->SetAsString("Pal");
             stock->Post();
         }},
        {"material record", [] { return DataModule2->Table4->FullPath(); }, [] {},
         [] { Change(DataModule2->Table4, "NAME", "Oak"); }},
        {"label style", [] { return DataModule2->Table5->FullPath(); }, [] {},
         [] { Change(DataModule2->Table5, "LABELNAME", "Mine"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Runs with no fault set, so the old file is really written before it is measured.
        TApplication::Guard(c.Prepare);
        // Only the messages from this case's Act may be counted below.
        Answers.Clear();
        const QString path = c.File();
        const std::string before = Read(path);
        const QStringList files = Listing(QFileInfo(path).absolutePath());
        {
            // Active only inside this block. The reads, listings and Cancel calls after it run
            // with the disk working again.
            const TWriteFaultScope full({ENOSPC, 0, false});
            TApplication::Guard(c.Act);
        }
        // A post that failed can leave a table in edit mode. Cancelling every table keeps that
        // state out of the next case.
        for (TDbaseTable *t : {Parts(), Panels(), DataModule2->Table4, DataModule2->Table5, DataModule2->Table6})
            t->Cancel();
        EXPECT_EQ(Read(path), before);
        EXPECT_EQ(Listing(QFileInfo(path).absolutePath()), files);
        // Exactly one: a failure that is reported twice, or never, fails the case. All messages
        // are printed to help with diagnosis.
        EXPECT_EQ(Answers.Messages().filter(FullDiskText()).size(), 1) << Answers.Messages().join("\n").toStdString();
    }
    // The failed panel save in the first case must not have cleared the flag; no later case
    // touches panels.
    EXPECT_TRUE(DataModule2->PanelsModified);
}

TEST_F(WriteFailuresTest, ASaveThatFailsAtExitKeepsTheProgramOpen)
{
    const struct
    {
        const char *Name;
        // Break makes the job's saves fail. Mend puts things back so the next way, and the final
        // exit, start from a working state.
        std::function<void()> Break, Mend;
    } ways[] = {
        {"full disk", [] { SetWriteFault(TWriteFault{ENOSPC, 0, false}); }, [] { SetWriteFault(std::nullopt); }},
        {"job folder taken by a file",
         [&] {
             // A plain file at the folder's path means no file can be created inside it, which is
             // a different failure from a full disk.
             ASSERT_TRUE(QDir(JobFolder(1)).removeRecursively());
             Write(JobFolder(1), "in the way");
         },
         [&] {
             QFile::remove(JobFolder(1));
             QDir().mkpath(JobFolder(1));
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Name);
        SetPanels({{4, 280000, 207000, "Pal", "typed"}});
        SetParts({{2, 60000, 40000, "Pal", "door"}});
        DataModule2->PanelsModified = true;
        DataModule2->PartsModified = true;
        way.Break();
        Answers.Clear();
        // One OK answers the question about the panels. Only two messages are expected, so the
        // question about the parts never comes after the panel save fails.
        Answers.Queue(TDialogAnswer::Press(mrOK)); // save the panels
        // close returns false and the window stays. processEvents runs any pending events before
        // the state is checked.
        EXPECT_FALSE(Form1->close());
        QApplication::processEvents();
        way.Mend();
        // The first message is the question and the second is the failure, which is why the second
        // one is checked for the failure text.
        EXPECT_EQ(Answers.Messages().size(), 2); // the question and the failure
        EXPECT_TRUE(Answers.Messages().value(1).startsWith("The list could not be saved"));
        EXPECT_TRUE(DataModule2->PanelsModified);
        EXPECT_TRUE(DataModule2->PartsModified);
        EXPECT_FALSE(Form1->Closing);
        ASSERT_TRUE(Panels()->Active() && Parts()->Active());
        // The rows typed before the exit are still in the open tables, not reloaded from disk.
        EXPECT_EQ(Field(Panels(), 1, "COMMENT"), "typed");
        EXPECT_EQ(Field(Parts(), 1, "COMMENT"), "door");
    }
    // With room again, the next exit saves both and closes.
    Answers.Clear();
    // Two OKs this time: one for the panels and one for the parts. Both files must then hold the
    // typed rows.
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Answers.Queue(TDialogAnswer::Press(mrOK));
    EXPECT_TRUE(Form1->close());
    EXPECT_TRUE(Read(JobFolder(1) + "/panels.plc").find("typed") != std::string::npos);
    EXPECT_TRUE(Read(JobFolder(1) + "/parts.pie").find("door") != std::string::npos);
}

TEST_F(WriteFailuresTest, AnExitOnAFullDiskReportsWhatItCouldNotWriteAndEnds)
{
    // The registry file is saved with room on the disk, so there is an old file whose bytes must
    // survive the exit.
    TUserRegistry reg;
    reg.WriteInteger(RegistryValue::Left, 10);
    ASSERT_TRUE(reg.Save());
    const std::string before = Read(TUserRegistry::DefaultPath());
    bool closed;
    {
        const TWriteFaultScope full({ENOSPC, 0, false});
        // With nothing modified there is no question to ask. The exit goes on even though the
        // registry write fails.
        closed = Form1->close(); // nothing changed: nothing to lose
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(Read(TUserRegistry::DefaultPath()), before);
    const QStringList messages = Answers.Messages();
    ASSERT_FALSE(messages.isEmpty());
    // The last message names the registry path and gives the system's reason after a colon.
    EXPECT_EQ(messages.back(), "Unable to write to " + TUserRegistry::DefaultPath() + ": " + FullDiskText());
}

TEST_F(WriteFailuresTest, AMissingJobFolderIsMadeAtTheNextStart)
{
    // A first start stopped after the jobs table was made and before the
    // job's folder was.
    DestroyForms();
    // Only the job's folder is removed. The job itself is still there, so the restart must open
    // job 1 and make the folder again.
    ASSERT_TRUE(QDir(Home.filePath("db/1")).removeRecursively());
    StartForms({.Size = {1000, 700}});
    EXPECT_EQ(Form1->OpenJobId, 1);
    EXPECT_TRUE(QFileInfo(JobFolder(1)).isDir());
    SetPanels({{3, 280000, 207000, "Pal", "kept"}});
    DataModule2->PanelsModified = true;
    Form1->Salveaza1Click();
    // No messages at all: the save into the remade folder succeeded.
    EXPECT_EQ(Answers.Messages(), QStringList{});
    EXPECT_TRUE(Read(JobFolder(1) + "/panels.plc").find("kept") != std::string::npos);
}

TEST_F(WriteFailuresTest, WhatAKillLeftBehindGoesAtTheNextStart)
{
    DestroyForms();
    const QString db = Home.filePath("db/");
    QDir().mkpath(db + "7");
    QDir().mkpath(Home.filePath("Lang"));
    // Files shaped like temporary files: a known file name followed by a dot and six mixed-case
    // letters and digits, in the job folders, the database folder, the settings, language and
    // registry locations.
    const QStringList left = {db + "1/plan.pln.Ab12Cd", db + "1/panels.plc.0a0B00", db + "7/parts.pie.zZ9zzz",
                              db + "parts.db.Qq11Ww",   db + "stock.db.tmp.a1B2c3", Home.filePath("brivanto.cfg.Xy12Zw"),
                              Home.filePath("Lang/german.lng.qW3rty"), TUserRegistry::DefaultPath() + ".R2d2C3"};
    // Lookalikes that the start must not remove: a plain file, and suffixes such as ones in a
    // single letter case.
    const QStringList kept = {db + "1/notes.txt", db + "1/plan.pln.backup", Home.filePath("brivanto.cfg.old"),
                              Home.filePath("brivanto.cfg.BACKUP")};
    // The registry's folder may not exist yet in a fresh home; Write needs it.
    QDir().mkpath(QFileInfo(TUserRegistry::DefaultPath()).absolutePath());
    for (const QString &file : left + kept)
        Write(file, "x");
    StartForms({.Size = {1000, 700}});
    for (const QString &file : left)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString &file : kept)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // The deleted job's folder held nothing else: it can go now.
    EXPECT_TRUE(QDir(db).rmdir("7"));
}

} // namespace
