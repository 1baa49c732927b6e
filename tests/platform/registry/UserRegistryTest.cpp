/*
 * Tests TUserRegistry, which keeps named values under a key in an INI file, each test using a file
 * in a fresh temporary folder. Reads answer false and leave the caller's variable alone when a
 * value is missing or cannot be read as the asked type. Values written through one instance and
 * saved are read back by a new instance on the same file, whose text starts with the key as a
 * bracketed section and CRLF line ends. The default file path follows XDG_CONFIG_HOME only when it
 * is absolute.
 */
#include "UserRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class UserRegistryTest : public ::testing::Test
{
protected:
    // The file lies in folders that do not exist yet, so the Save below succeeds only if it
    // creates them.
    QString Path() const { return m_tmp.filePath("config/Quillmont/BrivantoPro.ini"); }
    QTemporaryDir m_tmp;
};

} // namespace

TEST_F(UserRegistryTest, DefaultPathFollowsXdgConfigHome)
{
    // The variable is put back at the end; EXPECT failures do not leave the test early, so the
    // reset still runs.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_tmp.path().toUtf8());
    EXPECT_EQ(TUserRegistry::DefaultPath(), m_tmp.path() + "/Quillmont/BrivantoPro.ini");
    // A relative XDG_CONFIG_HOME is not used; the path falls back to the absolute .config folder.
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_TRUE(TUserRegistry::DefaultPath().endsWith("/.config/Quillmont/BrivantoPro.ini"));
    EXPECT_TRUE(TUserRegistry::DefaultPath().startsWith("/"));
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(UserRegistryTest, MissingValuesLeaveTheCallersValue)
{
    TUserRegistry reg(kProgramRegistryKey, Path());
    EXPECT_FALSE(reg.KeyExists());
    int width = 640;
    bool maximised = true;
    QString path = "keep";
    EXPECT_FALSE(reg.ReadInteger(RegistryValue::Width, width));
    EXPECT_FALSE(reg.ReadBool(RegistryValue::Maximized, maximised));
    EXPECT_FALSE(reg.ReadString(RegistryValue::SavePath, path));
    EXPECT_EQ(width, 640);
    EXPECT_TRUE(maximised);
    EXPECT_EQ(path, "keep");
}

TEST_F(UserRegistryTest, WrittenValuesSurviveASave)
{
    {
        TUserRegistry reg(kProgramRegistryKey, Path());
        reg.WriteBool(RegistryValue::Maximized, true);
        reg.WriteInteger(RegistryValue::Left, -20);
        reg.WriteString(RegistryValue::ZoomState, "fitPage");
        // An empty string is still a stored value: it reads back as present and empty, replacing
        // "x".
        reg.WriteString(RegistryValue::SavePath, "");
        ASSERT_TRUE(reg.Save());
    }
    TUserRegistry reg(kProgramRegistryKey, Path());
    EXPECT_TRUE(reg.KeyExists());
    bool maximised = false;
    int left = 0;
    QString zoom, savePath = "x";
    EXPECT_TRUE(reg.ReadBool(RegistryValue::Maximized, maximised));
    EXPECT_TRUE(reg.ReadInteger(RegistryValue::Left, left));
    EXPECT_TRUE(reg.ReadString(RegistryValue::ZoomState, zoom));
    EXPECT_TRUE(reg.ReadString(RegistryValue::SavePath, savePath));
    EXPECT_TRUE(maximised);
    EXPECT_EQ(left, -20);
    EXPECT_EQ(zoom, "fitPage");
    EXPECT_EQ(savePath, "");

    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A bool is written as 1, with CRLF line ends, right after the bracketed key.
    EXPECT_TRUE(f.readAll().startsWith("[Software\\Quillmont\\BrivantoPro]\r\nMaximized=1\r\n"));
}

TEST_F(UserRegistryTest, UnreadableNumbersAreMissingAndNonZeroIsTrue)
{
    TUserRegistry reg(kProgramRegistryKey, Path());
    reg.WriteString(RegistryValue::Top, "abc");
    // Read as a bool, "5" counts as true because it is non-zero, while "abc" is no integer at all.
    reg.WriteString(RegistryValue::CuttingLayoutOrder, "5");
    int top = 15;
    bool order = false;
    EXPECT_FALSE(reg.ReadInteger(RegistryValue::Top, top));
    EXPECT_EQ(top, 15);
    EXPECT_TRUE(reg.ReadBool(RegistryValue::CuttingLayoutOrder, order));
    EXPECT_TRUE(order);
}

TEST_F(UserRegistryTest, OtherKeysAreSeparate)
{
    TUserRegistry reg(kProgramRegistryKey, Path());
    reg.WriteInteger("Width", 1);
    ASSERT_TRUE(reg.Save());
    // The same file under another key: values written under the first key are not found here.
    TUserRegistry other("Software\\Quillmont\\Other", Path());
    int w = 9;
    EXPECT_FALSE(other.KeyExists());
    EXPECT_FALSE(other.ReadInteger("width", w));
    EXPECT_EQ(w, 9);
}
