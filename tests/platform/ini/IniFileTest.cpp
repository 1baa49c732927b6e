/*
 * Tests for TIniFile, a reader and writer of sectioned key=value files. Each test writes raw bytes
 * into the fixture's temporary folder, builds a TIniFile on that path and checks lookups, typed
 * reads, the saved bytes or the error text. Building from a path reads the file at once, because
 * reads follow without any call to Load. Load reads the file again and drops pending writes. Save
 * rewrites the whole file in UTF-8 with CRLF line ends and keeps lines it does not interpret where
 * they were.
 */
#include "IniFile.h"
#include "SystemErrorText.h"

#include "TextLocaleScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own QTemporaryDir, which is deleted with the fixture, so tests can reuse
// names such as test.ini without clashing.
class IniFileTest : public ::testing::Test
{
protected:
    QString PathOf(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // Truncates any earlier file of that name, so a loop using the default name tests each case on
    // a file holding only that case's bytes. EXPECT rather than ASSERT means a failed open is
    // recorded but the path is still returned.
    QString WriteRaw(const QByteArray &bytes, const char *name = "test.ini") const
    {
        const QString path = PathOf(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Returns the bytes as they are on disk, so line ends and encoding can be compared exactly.
    static QByteArray ReadRaw(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir m_dir;
};

} // namespace

// A missing file makes Load return false and every read return its default. Neither the
// constructor nor Load creates the file.
TEST_F(IniFileTest, MissingFileReadsDefaults)
{
    TIniFile ini(PathOf("none.ini"));
    EXPECT_FALSE(ini.Load());
    EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("S", "K", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "K", true));
    EXPECT_TRUE(ini.Sections().isEmpty());
    EXPECT_FALSE(QFile::exists(PathOf("none.ini")));
}

TEST_F(IniFileTest, NamesAreCaseInsensitiveAndFirstMatchWins)
{
    // The duplicate key LANGUAGE in the first section and the whole second [settings] section are
    // ignored, because lookups stop at the first case-insensitive match.
    TIniFile ini(WriteRaw("[Settings]\r\nLanguage=first\r\nLANGUAGE=second\r\n"
                          "[settings]\r\nLanguage=third\r\nOther=x\r\n"));
    EXPECT_EQ(ini.ReadString("SETTINGS", "language", ""), "first");
    // A repeated section is never looked at.
    EXPECT_FALSE(ini.ValueExists("Settings", "Other"));
    // The section is listed once, spelled as it first appears.
    EXPECT_EQ(ini.Sections(), QStringList{"Settings"});
    // Only one key is listed, so the case-variant duplicate is not reported as a separate key.
    EXPECT_EQ(ini.Keys("settings"), QStringList{"Language"});
}

TEST_F(IniFileTest, ValuesAreTrimmedAndOneQuotePairRemoved)
{
    struct Case { const char *line; const char *value; };
    // Both sides of the first '=' are trimmed. Only one matching outer pair of quotes is then
    // removed, so "" around twice leaves one pair. Mismatched quotes, a lone quote and a
    // trailing-only quote are kept as written. Blanks inside the quotes survive.
    const Case cases[] = {
        {"k=  padded  ", "padded"},
        {"  k  =  x = y  ", "x = y"},
        {"k=\"quoted\"", "quoted"},
        {"k='single'", "single"},
        {"k=\"\"twice\"\"", "\"twice\""},
        {"k=\"mixed'", "\"mixed'"},
        {"k=\"", "\""},
        {"k=12\"", "12\""},
        {"k=\" kept blanks \"", " kept blanks "},
        {"k=", ""},
        {"k=a|b", "a|b"},
    };
    for (const Case &c : cases) {
        // Each case is written to a fresh file under [s] with LF line ends, which shows that LF is
        // accepted as well as CRLF.
        TIniFile ini(WriteRaw(QByteArray("[s]\n") + c.line + "\n"));
        EXPECT_EQ(ini.ReadString("s", "k", "def"), QString::fromUtf8(c.value)) << c.line;
    }
}

TEST_F(IniFileTest, LinesThatAreNotKeys)
{
    // A key before any section, a ';' comment, a line without '=' and a line with an empty name
    // are all skipped. Blanks around the section name inside the brackets are trimmed.
    TIniFile ini(WriteRaw("top=before any section\n; comment=no\n[ spaced name ]\n"
                          "no equals sign\n=no name\n;k=commented\nk=v\n"));
    EXPECT_EQ(ini.Sections(), QStringList{"spaced name"});
    EXPECT_EQ(ini.Keys("spaced name"), QStringList{"k"});
    EXPECT_EQ(ini.ReadString("spaced name", "k", ""), "v");
}

TEST_F(IniFileTest, IntegersAndBooleans)
{
    // Only plain decimal text with an optional sign, after trimming, is accepted as a number.
    // Trailing letters, hex, a fraction, group separators, an empty value and 4294967296 (2^32,
    // past the 32-bit range) all fall back to the default.
    TIniFile ini(WriteRaw("[s]\na=42\nb=-7\nc= 12 \nd=12abc\ne=\nf=4294967296\ng=0x10\n"
                          "h=1.5\ni=+3\nt=1\nz=0\nn=2\nw=yes\nj=1,000\nk=1 000\n"));
    EXPECT_EQ(ini.ReadInteger("s", "a", 0), 42);
    EXPECT_EQ(ini.ReadInteger("s", "b", 0), -7);
    EXPECT_EQ(ini.ReadInteger("s", "c", 0), 12);
    for (const char *bad : {"d", "e", "f", "g", "h", "j", "k", "missing"})
        EXPECT_EQ(ini.ReadInteger("s", bad, 99), 99) << bad;
    EXPECT_EQ(ini.ReadInteger("s", "i", 0), 3);
    EXPECT_TRUE(ini.ReadBool("s", "t", false));
    EXPECT_FALSE(ini.ReadBool("s", "z", true));
    // The value 2 reads as true.
    EXPECT_TRUE(ini.ReadBool("s", "n", false));
    // A word such as yes is not parsed, so the default is returned whichever way it is set.
    EXPECT_TRUE(ini.ReadBool("s", "w", true));
    EXPECT_FALSE(ini.ReadBool("s", "w", false));
}

TEST_F(IniFileTest, RewriteKeepsUnknownLinesAndOrder)
{
    const QString path = WriteRaw("; header comment\n[First]\nB=1\nunknown=keep me\nA=2\n\n"
                                  "[Second]\nX=old\n");
    TIniFile ini(path);
    // The lowercase names match the existing [First] and A, and the stored spellings are kept.
    ini.WriteString("first", "a", "20");
    ini.WriteInteger("First", "New", 5);
    ini.WriteBool("Second", "x", true);
    ini.WriteString("Third", "Key", "value");
    ASSERT_TRUE(ini.Save());
    // The new key is placed after the last key of its section, before the blank line that ended
    // it. The new section goes at the end of the file. The comment line and the other lines keep
    // their places, and every line end becomes CRLF.
    EXPECT_EQ(ReadRaw(path), QByteArray("; header comment\r\n[First]\r\nB=1\r\nunknown=keep me\r\nA=20\r\n"
                                        "New=5\r\n\r\n[Second]\r\nX=1\r\n[Third]\r\nKey=value\r\n"));
    TIniFile again(path);
    EXPECT_EQ(again.Keys("First"), (QStringList{"B", "unknown", "A", "New"}));
    EXPECT_EQ(again.ReadString("third", "KEY", ""), "value");
}

// Values just written are read back the way a reload would read them.
TEST_F(IniFileTest, WrittenValuesReadBackAsTheyWillAfterReload)
{
    TIniFile ini(PathOf("new.ini"));
    ini.WriteString("S", "Quoted", "\"x\"");
    ini.WriteString("S", "Broken", "one\r\ntwo\nthree");
    ini.WriteBool("S", "No", false);
    EXPECT_EQ(ini.ReadString("S", "Quoted", ""), "x");
    // Each CRLF and each LF in the value becomes a single space, so the value stays on one line
    // and adds no keys. This is why there are three keys, not five.
    EXPECT_EQ(ini.ReadString("S", "Broken", ""), "one two three");
    ASSERT_TRUE(ini.Save());
    TIniFile again(PathOf("new.ini"));
    EXPECT_EQ(again.ReadString("S", "Quoted", ""), "x");
    EXPECT_EQ(again.ReadString("S", "Broken", ""), "one two three");
    // WriteBool stores false as 0.
    EXPECT_EQ(again.ReadString("S", "No", ""), "0");
    EXPECT_EQ(again.Keys("S").size(), 3);
}

TEST_F(IniFileTest, ReadsTheCodePageOfTheLocaleAndWritesUtf8)
{
    // 0xE8 is e-grave in Windows-1252, c-caron in Windows-1250 and the
    // Cyrillic i in Windows-1251.
    const std::pair<const char *, const char *> cases[] = {
        {"C", "Fi\xC3\xA8r"}, {"ro_RO.UTF-8", "Fi\xC4\x8Dr"}, {"ru_RU.UTF-8", "Fi\xD0\xB8r"}};
    // TTextLocaleScope sets the text locale only for the loop body. A non-UTF-8 byte is decoded
    // with the legacy code page of the locale's language, even when the locale names UTF-8 as its
    // charset.
    for (const auto &[locale, utf8] : cases) {
        const TTextLocaleScope scope(locale);
        const QString path = WriteRaw("[Menu]\nFile=Fi\xE8r\n");
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("Menu", "File", ""), QString::fromUtf8(utf8)) << locale;
        ASSERT_TRUE(ini.Save());
        // Save writes UTF-8 whatever the locale was, so the file's bytes change even though no
        // value was written.
        EXPECT_EQ(ReadRaw(path), QByteArray("[Menu]\r\nFile=") + utf8 + "\r\n") << locale;
    }
}

TEST_F(IniFileTest, ATextGivenDecodedIsReadAsTheFileWouldBe)
{
    // FromText takes text that is already decoded and reads no file. The name is kept only for
    // FileName and a later Save. Mixed CRLF and LF line ends are both split.
    const TIniFile ini = TIniFile::FromText("/nowhere/x.ini", QString::fromUtf8("[Menu]\r\nFile=\xC5\x9E\n"));
    EXPECT_EQ(ini.FileName(), "/nowhere/x.ini");
    EXPECT_EQ(ini.ReadString("menu", "file", ""), QString::fromUtf8("\xC5\x9E"));
    EXPECT_EQ(ini.Sections(), QStringList{"Menu"});
}

TEST_F(IniFileTest, LoadDropsUnsavedWrites)
{
    const QString path = WriteRaw("[s]\nk=v\n");
    TIniFile ini(path);
    ini.WriteString("s", "k", "changed");
    // Load reads the file again, and the pending in-memory change is lost.
    EXPECT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
}

TEST_F(IniFileTest, FailedSaveIsReportedAndLeavesTheOldFile)
{
    const QString path = WriteRaw("[s]\nk=old\n");
    TIniFile ini(path);
    ini.WriteString("s", "k", "new");
    // The owner can still list and enter the folder but cannot create or rename entries in it. The
    // file itself stays writable, so the expected EACCES shows that Save needs to change entries
    // in the folder and does not write the file in place.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    const bool saved = ini.Save(&error);
    // Write permission is restored before any check, so the fixture can delete the folder even
    // when an expectation fails.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (saved)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(error, "Unable to write to " + path + ": " + SystemErrorText(EACCES));
    // The file still has its LF line ends, so nothing of the failed save reached it.
    EXPECT_EQ(ReadRaw(path), QByteArray("[s]\nk=old\n"));
}

TEST_F(IniFileTest, SaveIntoMissingFolderFails)
{
    // Save creates no missing parent folders and fails with ENOENT.
    TIniFile ini(PathOf("no/such/folder/x.ini"));
    ini.WriteString("s", "k", "v");
    QString error;
    EXPECT_FALSE(ini.Save(&error));
    EXPECT_EQ(error, "Unable to write to " + PathOf("no/such/folder/x.ini") + ": " + SystemErrorText(ENOENT));
}

TEST_F(IniFileTest, SaveOverAFolderFailsAndLeavesItAlone)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("taken/inner"));
    TIniFile ini(PathOf("taken"));
    ini.WriteString("s", "k", "v");
    // The target path is a folder that is not empty. Save fails, the folder and its contents stay,
    // and no regular, non-hidden file is left beside them.
    EXPECT_FALSE(ini.Save());
    EXPECT_TRUE(QFileInfo(PathOf("taken/inner")).isDir());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(IniFileTest, SaveLeavesNoTemporaryFiles)
{
    TIniFile ini(PathOf("a.ini"));
    ini.WriteString("s", "k", "v");
    // The second save replaces an existing file, and neither save leaves another file behind.
    ASSERT_TRUE(ini.Save());
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"a.ini"});
}
