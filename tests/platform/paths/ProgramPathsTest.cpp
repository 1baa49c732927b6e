/*
 * Tests for ProgramPaths, which chooses the folder for the user's settings and data and derives
 * other paths from it, plus two checks of WriteFileAtomically. ResolveProgramDir takes a TInputs
 * value (home override, executable folder, data home, shared folders). It returns the chosen
 * folder with a trailing slash, creates it, and copies missing shipped language files into its
 * Lang folder. SetProgramDir and SetSharedDirs set process-wide state, which the fixture clears
 * after each test so later tests start clean.
 */
#include "AtomicFile.h"
#include "ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

class ProgramPathsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Empty values clear the process-wide paths set by a test.
        ProgramPaths::SetProgramDir({});
        ProgramPaths::SetSharedDirs({});
    }

    // Creates the folder, including parents, and returns it without a trailing slash.
    QString Dir(const QString &relative) const
    {
        const QString path = m_tmp.filePath(relative);
        QDir().mkpath(path);
        return path;
    }

    // QFile creates no folders, so the parent must come from Dir first or the ASSERT fails.
    void Put(const QString &path, const QByteArray &bytes) const
    {
        QFile f(m_tmp.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray Get(const QString &path) const
    {
        QFile f(m_tmp.filePath(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_tmp;
};

} // namespace

TEST_F(ProgramPathsTest, HomeWinsAndIsCreated)
{
    ProgramPaths::TInputs in;
    in.Home = m_tmp.filePath("home/brivanto");
    in.ExecutableDir = Dir("bin");
    // A given home wins over the executable folder. It is created if missing and returned with a
    // slash.
    EXPECT_EQ(ProgramPaths::ResolveProgramDir(in), in.Home + "/");
    EXPECT_TRUE(QDir(in.Home).exists());
}

// The executable's folder is the program folder only when an earlier
// installation left one there; a folder as the build leaves it (the shipped
// language files and samples, nothing of the user's) is not one, and gets
// nothing written into it.
TEST_F(ProgramPathsTest, TheExecutableFolderServesOnlyWhenItHoldsAnEarlierProgramFolder)
{
    struct Case
    {
        const char *Name;
        const char *Home;     // BRIVANTO_HOME below the temporary folder, or ""
        const char *DataHome; // XDG_DATA_HOME below the temporary folder, "" for unset, "./..." as it is
        std::function<void(const QString &exe)> Prepare;
        const char *Expected; // below the temporary folder
    };
    // Writes a small settings-like file into the executable folder.
    const auto file = [](const char *name) {
        return [name](const QString &exe) {
            QFile f(exe + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Settings]\r\n");
        };
    };
    const auto folder = [](const char *name) { return [name](const QString &exe) { QDir().mkpath(exe + "/" + name); }; };
    const auto nothing = [](const QString &) {};
    // A Lang folder alone, as a build leaves it, does not mark an earlier installation. A db
    // folder or the settings file does. A file named db does not. An unset or relative data home
    // falls back to ~/.local/share, as the XDG rules require.
    const Case cases[] = {
        {"build folder", "", "xdg", folder("Lang"), "xdg/BrivantoPro/"},
        {"empty folder", "", "xdg", nothing, "xdg/BrivantoPro/"},
        {"earlier db folder", "", "xdg", folder("db"), "bin/"},
        {"earlier settings file", "", "xdg", file("brivanto.cfg"), "bin/"},
        {"a file named db", "", "xdg", file("db"), "xdg/BrivantoPro/"},
        {"home over an earlier folder", "home", "xdg", folder("db"), "home/"},
        {"data home unset", "", "", nothing, "user/.local/share/BrivantoPro/"},
        {"relative data home", "", "./xdg", nothing, "user/.local/share/BrivantoPro/"},
    };
    // ~ is a temporary folder too ("user/").
    const QByteArray savedHome = qgetenv("HOME");
    // HOME points at a temporary folder so the fallback cases write nothing into the real home.
    qputenv("HOME", Dir("user").toUtf8());
    for (const Case &c : cases) {
        QTemporaryDir tmp;
        ProgramPaths::TInputs in;
        const QString exe = tmp.filePath("bin");
        QDir().mkpath(exe);
        c.Prepare(exe);
        if (*c.Home)
            in.Home = tmp.filePath(c.Home);
        in.ExecutableDir = exe;
        const QString dataHome = c.DataHome;
        // An empty value stands for unset. A ./ value is passed unchanged to test a relative path.
        // Any other value is placed under the case's folder.
        in.DataHome = dataHome.startsWith("./") || dataHome.isEmpty() ? dataHome : tmp.filePath(dataHome);
        // This snapshot lets the test check that a rejected executable folder was left untouched.
        const QStringList before = QDir(exe).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QString dir = ProgramPaths::ResolveProgramDir(in);
        // Expectations under user/ belong to the fixture folder that HOME points at. All others
        // belong to the case's folder.
        const QString expected = QString(c.Expected).startsWith("user/") ? m_tmp.filePath(c.Expected) : tmp.filePath(c.Expected);
        EXPECT_EQ(dir, expected) << c.Name;
        EXPECT_TRUE(QDir(dir).exists()) << c.Name;
        if (dir != exe + "/") {
            EXPECT_EQ(QDir(exe).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before) << c.Name;
        }
        // The fallback folder is cleared so the next case starts from nothing.
        QDir(m_tmp.filePath("user")).removeRecursively();
    }
    qputenv("HOME", savedHome);
}

// Whichever folder is the program folder, made from nothing, its language
// folder gets the shipped language files (and nothing else).
TEST_F(ProgramPathsTest, EveryKindOfProgramFolderGetsTheShippedLanguages)
{
    // Here the shipped folder is spelled lang, while the next test uses Lang. Both end up in the
    // program folder's Lang.
    Dir("share/lang");
    Put("share/lang/english.lng", "[Menu]\r\n");
    Put("share/lang/notes.txt", "x");
    struct Case
    {
        const char *Name, *Home, *ExecutableDir, *Expected;
    };
    const Case cases[] = {
        {"home", "home", "bin1", "home/"},
        {"earlier installation", "", "bin2", "bin2/"}, // it holds a data folder
        {"data folder", "", "bin3", "data/BrivantoPro/"},
    };
    for (const Case &c : cases) {
        ProgramPaths::TInputs in;
        if (*c.Home)
            in.Home = m_tmp.filePath(c.Home);
        in.ExecutableDir = Dir(c.ExecutableDir);
        // Only for the earlier-installation case, a db folder is created so that the executable
        // folder qualifies.
        if (QString(c.Expected) == QString(c.ExecutableDir) + "/")
            Dir(QString(c.ExecutableDir) + "/db");
        in.DataHome = m_tmp.filePath("data");
        in.SharedDirs = {m_tmp.filePath("share/")};
        const QString dir = ProgramPaths::ResolveProgramDir(in);
        EXPECT_EQ(dir, m_tmp.filePath(c.Expected)) << c.Name;
        EXPECT_EQ(Get(QString(c.Expected) + "Lang/english.lng"), "[Menu]\r\n") << c.Name;
        // Only the .lng file is copied, and notes.txt is left out.
        EXPECT_EQ(QDir(dir + "Lang").entryList(QDir::Files), QStringList{"english.lng"}) << c.Name;
    }
}

TEST_F(ProgramPathsTest, ALaterStartAddsOnlyTheMissingLanguages)
{
    Dir("share/Lang");
    Put("share/Lang/english.lng", "[Menu]\r\n");
    ProgramPaths::TInputs in;
    in.Home = m_tmp.filePath("home");
    in.SharedDirs = {m_tmp.filePath("share/")};
    const QString dir = ProgramPaths::ResolveProgramDir(in);

    // The user's files stay; a language shipped since, or one the user
    // deleted, comes (back) in.
    Put("home/Lang/english.lng", "edited");
    Put("home/Lang/mine.lng", "[Menu]");
    Put("share/Lang/german.lng", "[Menu]");
    // A later start returns the same folder.
    EXPECT_EQ(ProgramPaths::ResolveProgramDir(in), dir);
    // The user's edited file is not overwritten.
    EXPECT_EQ(Get("home/Lang/english.lng"), "edited");
    // The file shipped since is added, and the user's own file stays.
    EXPECT_EQ(QDir(dir + "Lang").entryList(QDir::Files), QStringList({"english.lng", "german.lng", "mine.lng"}));
    QFile::remove(dir + "Lang/english.lng");
    ProgramPaths::ResolveProgramDir(in);
    // A shipped file the user deleted is copied again.
    EXPECT_EQ(Get("home/Lang/english.lng"), "[Menu]\r\n");
}

TEST_F(ProgramPathsTest, OverrideAndDerivedPaths)
{
    ProgramPaths::SetProgramDir(m_tmp.path());
    // A folder set without a slash gets one, and the derived paths are built on it.
    EXPECT_EQ(ProgramPaths::ProgramDir(), m_tmp.path() + "/");
    EXPECT_EQ(ProgramPaths::LanguageDir(), m_tmp.path() + "/Lang/");
    EXPECT_EQ(ProgramPaths::SettingsFile(), m_tmp.path() + "/brivanto.cfg");
}

TEST_F(ProgramPathsTest, SharedFilesFirstMatchWins)
{
    Dir("a");
    Dir("b");
    Put("b/pic.jpg", "b");
    ProgramPaths::SetSharedDirs({m_tmp.filePath("a"), m_tmp.filePath("b")});
    // Shared folders are searched in the order given, and a file is found in a later folder when
    // the earlier ones lack it.
    EXPECT_EQ(ProgramPaths::FindSharedFile("pic.jpg"), m_tmp.filePath("b/pic.jpg"));
    Put("a/pic.jpg", "a");
    // Nothing is cached: a file added to an earlier folder wins at the next lookup.
    EXPECT_EQ(ProgramPaths::FindSharedFile("pic.jpg"), m_tmp.filePath("a/pic.jpg"));
    // A name found nowhere gives a null QString.
    EXPECT_EQ(ProgramPaths::FindSharedFile("none.jpg"), QString());
}

TEST_F(ProgramPathsTest, TheHelpFileIsAShippedFileElseWhereItBelongsBesideTheProgram)
{
    Dir("bin");
    Dir("share");
    ProgramPaths::SetSharedDirs({m_tmp.filePath("bin"), m_tmp.filePath("share")});
    // When no shared folder holds the file, the path in the first shared folder is returned.
    EXPECT_EQ(ProgramPaths::HelpFile(), m_tmp.filePath("bin/brivanto-help.rcc"));
    Put("share/brivanto-help.rcc", "installed");
    // An existing file in a later folder wins over a missing one in the first folder.
    EXPECT_EQ(ProgramPaths::HelpFile(), m_tmp.filePath("share/brivanto-help.rcc"));
    Put("bin/brivanto-help.rcc", "built");
    // Once both folders hold the file, the first folder wins again.
    EXPECT_EQ(ProgramPaths::HelpFile(), m_tmp.filePath("bin/brivanto-help.rcc"));
    // Never looked for in the program folder, which holds the user's files.
    ProgramPaths::SetProgramDir(Dir("home"));
    Put("home/brivanto-help.rcc", "user");
    EXPECT_EQ(ProgramPaths::HelpFile(), m_tmp.filePath("bin/brivanto-help.rcc"));
}

TEST_F(ProgramPathsTest, TrailingSlash)
{
    EXPECT_EQ(ProgramPaths::WithSlash("/x"), "/x/");
    EXPECT_EQ(ProgramPaths::WithSlash("/x/"), "/x/");
    // An empty path stays empty and does not turn into the root /.
    EXPECT_EQ(ProgramPaths::WithSlash(""), "");
}

TEST_F(ProgramPathsTest, AtomicWriteReplacesWholeFile)
{
    const QString path = m_tmp.filePath("list.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "first, longer content"));
    // Replacing longer content with shorter leaves none of the old bytes and no file beside it.
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(Get("list.txt"), "second");
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::Files), QStringList{"list.txt"});
}

TEST_F(ProgramPathsTest, AtomicWriteFailureIsReported)
{
    QString error;
    // A missing parent folder is not created, and the reason is reported.
    EXPECT_FALSE(WriteFileAtomically(m_tmp.filePath("no/folder/x"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
