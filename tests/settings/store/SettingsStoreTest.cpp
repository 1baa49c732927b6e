/*
 * Tests the settings form TSettingsForm against a settings file in a temporary program directory.
 * The fixture points ProgramPaths at a fresh temporary folder, makes the global SettingsForm point
 * at its own form, and collects every OnError message. A test writes the file, calls LoadSettings,
 * checks the fields, and may call SaveSettings or a single-key writer and read the result back
 * through TIniFile. Further tests check that the length wrappers read the global form, and check
 * the colour and brush helpers of the plan styles.
 */
#include "IniFile.h"
#include "Lengths.h"
#include "ProgramPaths.h"
#include "setari.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every key of the settings file in the order SaveSettings writes them.
const QStringList kSaveOrder = {
    "XPanel", "YPanel", "XPart", "YPart", "SawWidth", "OffcutLength", "OffcutWidth",
    "OptimizationDirection", "OptimizationType", "DBDir",
    "DisplayUnits", "DataEntryUnits", "Precision", "Decimals", "UseTabKey", "PartsQtyStatus",
    "LowestDenominator", "CheckUpdates", "AskedUpdates", "UpdateInterval", "RemindInterval", "MinVersion",
    "ScreenFontName", "ScreenFontSize", "PrinterFontName", "PrinterFontSize", "PanelDetails", "CuttingLines",
    "TableBorders", "JobDescription", "LayoutsPerPage", "MaxLabels", "SurfaceInfo", "ScrapInfo",
    "ScreenPanelBrush", "ScreenPanelBrushColor", "ScreenPanelFontColor", "ScreenPanelFontBgColor",
    "PrinterPanelBrush", "PrinterPanelBrushColor", "PrinterPanelFontColor", "PrinterPanelFontBgColor",
    "ScreenPartBrush", "ScreenPartBrushColor", "ScreenPartFontColor", "ScreenPartFontBgColor",
    "PrinterPartBrush", "PrinterPartBrushColor", "PrinterPartFontColor", "PrinterPartFontBgColor",
    "ScreenOffcutBrush", "ScreenOffcutBrushColor", "ScreenOffcutFontColor", "ScreenOffcutFontBgColor",
    "PrinterOffcutBrush", "PrinterOffcutBrushColor", "PrinterOffcutFontColor", "PrinterOffcutFontBgColor",
    "ScreenCutLineColor", "PrinterCutLineColor",
    "DescColNumber", "LengthColNumber", "WidthColNumber", "QtyColNumber", "MaterialColNumber",
    "TurnColNumber", "PartcodeColNumber",
    "PrintTurnCol", "PrintMaterialCol", "PrintPartcodeCol", "AutoExecutePanelsBooking",
    "AutoExecuteOffcutsBooking", "Language", "UpdateServer", "UpdatePublisherKey",
};

// Each test gets its own QTemporaryDir, which is removed with the fixture, so no file carries over
// between tests.
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is set first, so the settings file and the default data folder ("db/") both resolve
        // inside the temporary folder.
        ProgramPaths::SetProgramDir(m_tmp.path());
        // Errors are collected, not shown, so tests can compare the exact messages and their
        // count.
        m_form.OnError = [this](const QString &m) { m_errors << m; };
        // The free functions, such as FormatLength, read their settings through this global, as
        // the length test shows.
        SettingsForm = &m_form;
    }
    void TearDown() override
    {
        // The global is cleared before the fixture's form is destroyed, so no later code sees a
        // dangling pointer.
        SettingsForm = nullptr;
        ProgramPaths::SetProgramDir({});
    }

    // The trailing slash matches the form the data directory takes, e.g. Home() + "db/".
    QString Home() const { return m_tmp.path() + "/"; }
    QString CfgPath() const { return Home() + "brivanto.cfg"; }

    // WriteOnly truncates the file, so each call replaces the whole file. An ASSERT failure in a
    // helper returns only from the helper, not from the test.
    void WriteCfg(const QByteArray &body) const
    {
        QFile f(CfgPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    QByteArray ReadCfg() const
    {
        QFile f(CfgPath());
        // A missing file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Creates any missing parent folders and an empty file. The tests use it to put a file where a
    // folder is needed.
    void Touch(const QString &relative) const
    {
        QDir().mkpath(QFileInfo(Home() + relative).absolutePath());
        QFile f(Home() + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // The values a key takes when it is absent or rejected. Lengths are in hundredths of a
    // millimetre, so 20000 is 200 mm. Styles list the brush, brush colour, font colour and font
    // background colour, the colours as BGR integers.
    void ExpectDefaults(const TSettingsForm &s) const
    {
        EXPECT_EQ(s.XPart, 0);
        EXPECT_EQ(s.YPart, 0);
        EXPECT_EQ(s.XPanel, 0);
        EXPECT_EQ(s.YPanel, 0);
        EXPECT_EQ(s.SawWidth, 0);
        EXPECT_EQ(s.OffcutLength, 20000);
        EXPECT_EQ(s.OffcutWidth, 20000);
        EXPECT_EQ(s.Precision, 64);
        EXPECT_EQ(s.Decimals, 2);
        EXPECT_EQ(s.OptimizationType, 1);
        EXPECT_EQ(s.OptimizationDirection, 2);
        EXPECT_FALSE(s.UseTabKey);
        EXPECT_TRUE(s.PartsQtyStatus);
        EXPECT_TRUE(s.LowestDenominator);
        EXPECT_TRUE(s.PanelDetails);
        EXPECT_TRUE(s.CuttingLines);
        EXPECT_TRUE(s.TableBorders);
        EXPECT_TRUE(s.JobDescription);
        EXPECT_TRUE(s.SurfaceInfo);
        EXPECT_TRUE(s.ScrapInfo);
        EXPECT_FALSE(s.CheckUpdates);
        EXPECT_FALSE(s.AskedUpdates);
        EXPECT_EQ(s.DisplayUnits, "mm");
        EXPECT_EQ(s.DataEntryUnits, "mm");
        EXPECT_EQ(s.DBDir, Home() + "db/");
        EXPECT_EQ(s.Language, "english");
        EXPECT_EQ(s.ScreenFontName, "Arial");
        EXPECT_EQ(s.ScreenFontSize, 9);
        EXPECT_EQ(s.PrinterFontName, "Arial");
        EXPECT_EQ(s.PrinterFontSize, 9);
        EXPECT_EQ(s.ScreenPanelStyle, (PlanStyle{2, 0x808080, 0, 0xFFFFFF}));
        EXPECT_EQ(s.PrinterPanelStyle, (PlanStyle{1, 0, 0, 0xFFFFFF}));
        EXPECT_EQ(s.ScreenPartStyle, (PlanStyle{0, 0xFFFFFF, 0, 0xFFFFFF}));
        EXPECT_EQ(s.PrinterPartStyle, (PlanStyle{0, 0xFFFFFF, 0, 0xFFFFFF}));
        EXPECT_EQ(s.ScreenOffcutStyle, (PlanStyle{1, 0xE5E5E5, 0x808000, 0x80FFFF}));
        EXPECT_EQ(s.PrinterOffcutStyle, (PlanStyle{0, 0xFFFFFF, 0, 0xFFFFFF}));
        EXPECT_EQ(s.ScreenCutLineColor, 0);
        EXPECT_EQ(s.PrinterCutLineColor, 0);
        EXPECT_EQ(s.DescColNumber, 1);
        EXPECT_EQ(s.LengthColNumber, 2);
        EXPECT_EQ(s.WidthColNumber, 3);
        EXPECT_EQ(s.QtyColNumber, 4);
        EXPECT_EQ(s.TurnColNumber, 5);
        EXPECT_EQ(s.MaterialColNumber, 6);
        EXPECT_EQ(s.PartcodeColNumber, 7);
        EXPECT_EQ(s.LayoutsPerPage, 1);
        EXPECT_EQ(s.MaxLabels, 5000);
        EXPECT_EQ(s.UpdateInterval, 604800);
        EXPECT_EQ(s.RemindInterval, 86400);
        EXPECT_EQ(s.MinVersion, 0);
        EXPECT_EQ(s.UpdateServer, "https://www.brivanto.example");
        EXPECT_EQ(s.UpdatePublisherKey, "");
        EXPECT_FALSE(s.PrintTurnCol);
        EXPECT_TRUE(s.PrintMaterialCol);
        EXPECT_FALSE(s.PrintPartcodeCol);
        EXPECT_FALSE(s.AutoExecutePanelsBooking);
        EXPECT_FALSE(s.AutoExecuteOffcutsBooking);
    }

    QTemporaryDir m_tmp;
    TSettingsForm m_form;
    QStringList m_errors;
};

} // namespace

// Before any load the fields hold zero or empty values, not the defaults. Only the area unit texts
// are set by construction.
TEST_F(SettingsStoreTest, FieldsAreEmptyUntilTheFirstLoad)
{
    EXPECT_EQ(m_form.Precision, 0);
    EXPECT_TRUE(m_form.DisplayUnits.isEmpty());
    EXPECT_FALSE(m_form.DataDirSet());
    EXPECT_EQ(m_form.SquareFeetText, QString::fromUtf8("ft\xC2\xB2"));
    EXPECT_EQ(m_form.SquareMetresText, QString::fromUtf8("m\xC2\xB2"));
}

// A missing file gives the defaults and creates the data folder, but loading does not create the
// file. The first save writes one section with all 75 keys in kSaveOrder's order, with CR LF line
// ends, booleans as 1 and colours in decimal.
TEST_F(SettingsStoreTest, MissingFileGivesDefaultsAndTheFirstSaveWritesEveryKey)
{
    m_form.LoadSettings();
    ExpectDefaults(m_form);
    EXPECT_TRUE(m_form.Languages.isEmpty());
    EXPECT_EQ(m_form.DataDir(), Home() + "db/");
    EXPECT_TRUE(QFileInfo(Home() + "db").isDir());
    EXPECT_FALSE(QFile::exists(CfgPath()));

    ASSERT_TRUE(m_form.SaveSettings(false));
    const TIniFile ini(CfgPath());
    EXPECT_EQ(ini.Sections(), QStringList{"Settings"});
    EXPECT_EQ(ini.Keys("Settings"), kSaveOrder);
    EXPECT_EQ(kSaveOrder.size(), 75);
    EXPECT_EQ(ini.ReadString("Settings", "OffcutLength", ""), "20000");
    EXPECT_EQ(ini.ReadString("Settings", "LowestDenominator", ""), "1");
    EXPECT_EQ(ini.ReadString("Settings", "ScreenOffcutBrushColor", ""), QString::number(0xE5E5E5));
    EXPECT_TRUE(ReadCfg().startsWith("[Settings]\r\nXPanel=0\r\n"));
    EXPECT_TRUE(m_errors.isEmpty());
}

// Every value here is out of range or not an integer: fractions, empty values, overflow, words for
// booleans, colours above 0xFFFFFF or negative, brush 8, and a repeated column number. Each must
// read as its default.
TEST_F(SettingsStoreTest, EveryKeyWrongReadsAsItsDefault)
{
    WriteCfg("[Settings]\n"
             "XPanel=-5\nYPanel=abc\nXPart=1.5\nYPart=\nSawWidth=99999999999\nOffcutLength=-1\nOffcutWidth=x\n"
             "Precision=0\nDecimals=5\nUseTabKey=maybe\nPartsQtyStatus=yes\nLowestDenominator=?\n"
             "PanelDetails=t\nCuttingLines=-\nTableBorders=on\nJobDescription=\nSurfaceInfo=y\nScrapInfo=n\n"
             "CheckUpdates=z\nAskedUpdates=z\nScreenFontSize=0\nPrinterFontSize=-9\n"
             "ScreenPanelBrush=8\nScreenPanelBrushColor=-2147483640\nScreenPanelFontColor=16777216\n"
             "ScreenPanelFontBgColor=red\nPrinterPanelBrush=-1\nScreenOffcutBrush=99\n"
             "ScreenOffcutFontColor=2147483647\nScreenCutLineColor=-16777201\nPrinterCutLineColor=0x10\n"
             "DescColNumber=1\nLengthColNumber=1\nWidthColNumber=3\nQtyColNumber=4\nMaterialColNumber=6\n"
             "TurnColNumber=5\nPartcodeColNumber=7\n"
             "LayoutsPerPage=0\nMaxLabels=-1\nUpdateInterval=0\nRemindInterval=-86400\nMinVersion=v2\n"
             "PrintTurnCol=?\nPrintMaterialCol=?\nPrintPartcodeCol=?\nAutoExecutePanelsBooking=?\n"
             "AutoExecuteOffcutsBooking=?\nOptimizationType=0\nOptimizationDirection=0\n");
    m_form.LoadSettings();
    ExpectDefaults(m_form);
}

TEST_F(SettingsStoreTest, ColumnNumbersMustBeAPermutation)
{
    struct Case { const char *cols; bool kept; };
    // Whether the seven numbers are kept as a set.
    const Case cases[] = {
        {"7,6,5,4,3,2,1", true},
        {"1,2,3,4,5,6,6", false},
        {"0,1,2,3,4,5,6", false},
        {"2,3,4,5,6,7,8", false},
    };
    // The keys in the order the values are given.
    const char *keys[] = {"DescColNumber", "LengthColNumber", "WidthColNumber", "QtyColNumber",
                          "MaterialColNumber", "TurnColNumber", "PartcodeColNumber"};
    for (const Case &c : cases) {
        const QStringList values = QString(c.cols).split(',');
        QByteArray body = "[Settings]\n";
        // For the reversed case this gives Desc 7, Turn 2 (the sixth key) and Partcode 1. For the
        // others every column reverts to 1 to 7. The same form is loaded each time, so a load must
        // not keep the previous case's values.
        for (int i = 0; i < 7; ++i)
            body += QByteArray(keys[i]) + "=" + values[i].toUtf8() + "\n";
        WriteCfg(body);
        m_form.LoadSettings();
        EXPECT_EQ(m_form.DescColNumber, c.kept ? 7 : 1) << c.cols;
        EXPECT_EQ(m_form.PartcodeColNumber, c.kept ? 1 : 7) << c.cols;
        EXPECT_EQ(m_form.TurnColNumber, c.kept ? 2 : 5) << c.cols;
    }
}

TEST_F(SettingsStoreTest, ValuesInRangeAreTakenAndSurviveASave)
{
    // In range: Decimals 0, LowestDenominator 0 and brush 7 are accepted, any nonzero integer such
    // as 7 counts as true, and a negative MinVersion is taken.
    WriteCfg("[Settings]\nXPanel=1000\nSawWidth=320\nPrecision=16\nDecimals=0\nLowestDenominator=0\n"
             "PartsQtyStatus=7\nDisplayUnits=ft\nDataEntryUnits=ft\nScreenFontName=\nPrinterFontSize=12\n"
             "ScreenOffcutBrush=7\nScreenOffcutFontColor=16777215\nMinVersion=-3\nLanguage=german\n"
             "OptimizationType=0\nOptimizationDirection=1\n");
    m_form.LoadSettings();
    EXPECT_EQ(m_form.XPanel, 1000);
    EXPECT_EQ(m_form.SawWidth, 320);
    EXPECT_EQ(m_form.Precision, 16);
    EXPECT_EQ(m_form.Decimals, 0);
    EXPECT_FALSE(m_form.LowestDenominator);
    EXPECT_TRUE(m_form.PartsQtyStatus);
    EXPECT_EQ(m_form.DisplayUnits, "ft");
    EXPECT_EQ(m_form.DataEntryUnits, "ft"); // kept; the parser reads it as "in"
    // A key present but empty gives empty text, while a missing font name gives "Arial".
    EXPECT_EQ(m_form.ScreenFontName, "");   // present but empty: the empty text
    EXPECT_EQ(m_form.PrinterFontSize, 12);
    EXPECT_EQ(m_form.ScreenOffcutStyle.Brush, 7);
    EXPECT_EQ(m_form.ScreenOffcutStyle.FontColor, 0xFFFFFF);
    EXPECT_EQ(m_form.MinVersion, -3);
    EXPECT_EQ(m_form.Language, "german");
    EXPECT_EQ(m_form.OptimizationType, 1);
    EXPECT_EQ(m_form.OptimizationDirection, 2);

    m_form.MaxLabels = 123;
    m_form.PrinterPartStyle = {5, 0x123456, 0x654321, 0};
    ASSERT_TRUE(m_form.SaveSettings(false));
    // A second form reads the same file through the same program folder, so the check is a true
    // round trip through disk.
    TSettingsForm again;
    again.LoadSettings();
    EXPECT_EQ(again.MaxLabels, 123);
    EXPECT_EQ(again.PrinterPartStyle, (PlanStyle{5, 0x123456, 0x654321, 0}));
    EXPECT_EQ(again.DataEntryUnits, "ft");
    EXPECT_EQ(again.ScreenFontName, "");
    EXPECT_EQ(again.Language, "german");
}

TEST_F(SettingsStoreTest, TheUpdateServerIsASchemeAndAHostOrTheDefault)
{
    // Only http or https with a host and an optional port is taken. It is trimmed, the scheme and
    // host are lowercased and a trailing slash is dropped. A path, query, user part, other scheme
    // or missing scheme gives the default. The publisher key is trimmed of spaces.
    const struct
    {
        const char *Stored;
        const char *Taken;
    } cases[] = {
        {"https://updates.example.org", "https://updates.example.org"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"HTTPS://Updates.Example.org", "https://updates.example.org"},
        {"  http://host.example  ", "http://host.example"},
        {"ftp://host.example", "https://www.brivanto.example"},
        {"https://host.example/downloads", "https://www.brivanto.example"},
        {"https://host.example/?a=1", "https://www.brivanto.example"},
        {"https://user@host.example", "https://www.brivanto.example"},
        {"file:///etc", "https://www.brivanto.example"},
        {"host.example", "https://www.brivanto.example"},
        {"", "https://www.brivanto.example"},
    };
    for (const auto &c : cases) {
        WriteCfg(QByteArray("[Settings]\nUpdateServer=") + c.Stored + "\nUpdatePublisherKey= MCowBQYDK2VwAyEA \n");
        m_form.LoadSettings();
        EXPECT_EQ(m_form.UpdateServer, c.Taken) << c.Stored;
        EXPECT_EQ(m_form.UpdatePublisherKey, "MCowBQYDK2VwAyEA");
    }
    // UpdateHost gives the host of the server in force, here the default from the last, empty
    // case.
    EXPECT_EQ(m_form.UpdateHost(), "www.brivanto.example");
}

TEST_F(SettingsStoreTest, AReminderSwitchedOffStaysOff)
{
    // Unlike UpdateInterval=0 and a negative reminder, which the wrong-values test rejects, a
    // reminder of 0 is kept.
    WriteCfg("[Settings]\nRemindInterval=0\n");
    m_form.LoadSettings();
    EXPECT_EQ(m_form.RemindInterval, 0);
}

TEST_F(SettingsStoreTest, UnknownKeysAndSectionsAreKept)
{
    // Section and key names match without regard to case, so [SETTINGS] and "precision" are read
    // as the settings.
    WriteCfg("; kept comment\r\n[Other]\r\nA=1\r\n[SETTINGS]\r\nextra=value\r\nprecision=32\r\n\r\n[Tail]\r\nB=2\r\n");
    m_form.LoadSettings();
    EXPECT_EQ(m_form.Precision, 32);
    ASSERT_TRUE(m_form.SaveSettings(false));
    const TIniFile ini(CfgPath());
    // The section keeps its stored spelling, and foreign sections and the comment stay in place.
    EXPECT_EQ(ini.Sections(), (QStringList{"Other", "SETTINGS", "Tail"}));
    EXPECT_EQ(ini.ReadString("Other", "A", ""), "1");
    EXPECT_EQ(ini.ReadString("Tail", "B", ""), "2");
    EXPECT_EQ(ini.ReadString("Settings", "extra", ""), "value");
    const QStringList keys = ini.Keys("Settings");
    // The two stored keys stay first, "precision" now holding Precision, and the other 74 keys are
    // appended: 76 in all.
    EXPECT_EQ(keys.size(), 76);
    EXPECT_EQ(keys.mid(0, 2), (QStringList{"extra", "precision"}));
    EXPECT_TRUE(ReadCfg().startsWith("; kept comment\r\n[Other]\r\nA=1\r\n[SETTINGS]\r\nextra=value\r\nprecision=32\r\n"));
}

TEST_F(SettingsStoreTest, FailedSaveIsReportedAndLeavesTheOldFile)
{
    // A folder where the settings file should be cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(CfgPath() + "/inner"));
    m_form.LoadSettings();
    QString error;
    EXPECT_FALSE(m_form.SaveSettings(false, &error));
    // The returned error and the message passed to OnError are the same text, naming the path and
    // the system reason.
    EXPECT_EQ(error, "Unable to write to " + CfgPath() + ": " + SystemErrorText(EISDIR));
    EXPECT_EQ(m_errors, QStringList{error});
    EXPECT_TRUE(QFileInfo(CfgPath() + "/inner").isDir());
    // A single-key writer fails on the same path and reports its own error, the second one.
    EXPECT_FALSE(m_form.WriteLanguageKey());
    EXPECT_EQ(m_errors.size(), 2);
}

TEST_F(SettingsStoreTest, SingleKeyWritersTouchOnlyTheirKeys)
{
    // CR LF is used here so the exact bytes can be compared after the writers run.
    WriteCfg("[Settings]\r\nPrecision=32\r\nLanguage=old\r\n");
    m_form.LoadSettings();
    // Precision changes in memory only: no writer below covers it, so the file keeps 32.
    m_form.Precision = 8;
    m_form.Language = "german";
    m_form.DBDir = "/data/elsewhere/";
    m_form.PanelDetails = false;
    m_form.LayoutsPerPage = 3;
    ASSERT_TRUE(m_form.WriteLanguageKey());
    ASSERT_TRUE(m_form.WriteDBDirKey());
    ASSERT_TRUE(m_form.WritePrintPreviewKeys());
    // A stored key is replaced in its line and missing keys are appended in the order the writers
    // ran. The print preview writer writes PanelDetails and LayoutsPerPage.
    EXPECT_EQ(ReadCfg(), "[Settings]\r\nPrecision=32\r\nLanguage=german\r\nDBDir=/data/elsewhere/\r\n"
                         "PanelDetails=0\r\nLayoutsPerPage=3\r\n");
}

TEST_F(SettingsStoreTest, LanguageIsWrittenWhenSetAndAppliedOnRequest)
{
    QStringList applied;
    m_form.OnApplyLanguage = [&](const QString &l) { applied << l; };
    WriteCfg("[Settings]\nLanguage=\n");
    m_form.LoadSettings();
    EXPECT_EQ(m_form.Language, "");
    // True asks for the language to be applied, but an empty language is neither written nor
    // applied.
    ASSERT_TRUE(m_form.SaveSettings(true));
    // An empty language is not written: the stored key stays as it was.
    EXPECT_EQ(TIniFile(CfgPath()).ReadString("Settings", "Language", "?"), "");
    EXPECT_TRUE(applied.isEmpty());

    m_form.Language = "german";
    ASSERT_TRUE(m_form.SaveSettings(false));
    // With false the language is saved but OnApplyLanguage is not called.
    EXPECT_TRUE(applied.isEmpty());
    ASSERT_TRUE(m_form.SaveSettings(true));
    EXPECT_EQ(applied, QStringList{"german"});
    // StoredLanguage is static and reads the file just saved.
    EXPECT_EQ(TSettingsForm::StoredLanguage(), "german");
}

TEST_F(SettingsStoreTest, StoredLanguageDefaultsToEnglish)
{
    // With no settings file the stored language is "english".
    EXPECT_EQ(TSettingsForm::StoredLanguage(), "english");
}

TEST_F(SettingsStoreTest, LanguageListComesFromTheLanguageFolder)
{
    for (const char *f : {"Lang/romana.lng", "Lang/English.lng", "Lang/deutsch.lng", "Lang/CAPS.LNG",
                          "Lang/notes.txt", "Lang/old.lng.bak", "Lang/.lng"})
        Touch(f);
    // A folder named like a language file must be skipped.
    QDir().mkpath(Home() + "Lang/folder.lng");
    WriteCfg("[Settings]\nLanguage=romana\n");
    m_form.LoadSettings();
    // Only regular files ending in lowercase ".lng" with a name before it count, so CAPS.LNG,
    // .lng, .bak and the folder are left out. Names are listed without the suffix, in an order
    // that ignores case.
    EXPECT_EQ(m_form.Languages, (QStringList{"deutsch", "English", "romana"}));
    // The index of Language in Languages, here "romana" at 2. A name not in the list, or differing
    // only in case, gives -1.
    EXPECT_EQ(m_form.SelectedLanguageIndex(), 2);
    m_form.Language = "english"; // case-sensitive match
    EXPECT_EQ(m_form.SelectedLanguageIndex(), -1);
}

TEST_F(SettingsStoreTest, DataDirectoryGetsASlashAndIsCreated)
{
    const QString stored = Home() + "data/tables";
    WriteCfg("[Settings]\nDBDir=" + stored.toUtf8() + "\n");
    m_form.LoadSettings();
    // A slash is added to the stored folder, and the folder is created.
    EXPECT_EQ(m_form.DBDir, stored + "/");
    EXPECT_EQ(m_form.DataDir(), stored + "/");
    EXPECT_TRUE(QFileInfo(stored).isDir());

    // A later load takes a new stored directory into DBDir only.
    WriteCfg("[Settings]\nDBDir=" + Home().toUtf8() + "other/\n");
    // DataDir is fixed by the first load in a form's life, and a later load changes only DBDir.
    m_form.LoadSettings();
    EXPECT_EQ(m_form.DBDir, Home() + "other/");
    EXPECT_EQ(m_form.DataDir(), stored + "/");
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(SettingsStoreTest, EmptyDataDirectoryMeansTheDefault)
{
    WriteCfg("[Settings]\nDBDir=\n");
    m_form.LoadSettings();
    // An empty value counts as absent and gives the default.
    EXPECT_EQ(m_form.DBDir, Home() + "db/");
    EXPECT_EQ(m_form.DataDir(), Home() + "db/");
}

TEST_F(SettingsStoreTest, UnusableDataDirectoryIsReportedAndTheDefaultUsed)
{
    Touch("afile");
    // A folder below a regular file cannot be created.
    const QString bad = Home() + "afile/db/";
    WriteCfg("[Settings]\nDBDir=" + bad.toUtf8() + "\n");
    m_form.LoadSettings();
    EXPECT_EQ(m_form.DBDir, bad); // kept, so the user can correct it
    // The form falls back to the default folder, creates it, and reports the stored path once.
    EXPECT_EQ(m_form.DataDir(), Home() + "db/");
    EXPECT_TRUE(QFileInfo(Home() + "db").isDir());
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors[0].contains(bad));
}

// Nothing else to offer when the default itself cannot be used: said once,
// without offering it in its own place.
TEST_F(SettingsStoreTest, AnUnusableDefaultDataDirectoryIsReportedPlainly)
{
    // A file named db blocks the default folder.
    Touch("db");
    m_form.LoadSettings();
    // DataDir still names the default, since there is no other to fall back to.
    EXPECT_EQ(m_form.DataDir(), Home() + "db/");
    EXPECT_EQ(m_errors, QStringList{"The data directory " + Home() + "db/ cannot be created or written to."});
}

TEST_F(SettingsStoreTest, LengthWrappersUseTheSettingsInForce)
{
    m_form.LoadSettings();
    SetLocaleDecimalSeparator(',');
    // Lengths are in hundredths of a millimetre: 123450 is 1234.5 mm. Two decimals still show one
    // digit here, and the separator follows SetLocaleDecimalSeparator.
    EXPECT_EQ(FormatLength(123450.0f), "1234,5 mm");
    // With millimetres for entry, 1.5 m is 1500 mm, that is 150000.
    EXPECT_EQ(ParseLength(QString("1.5 m")), 150000);
    SetLocaleDecimalSeparator('.');
    EXPECT_EQ(FormatLength(123450.0f), "1234.5 mm");
    // The same length again under every setting that shapes its text.
    m_form.Decimals = 0;
    // With no decimals 1234.5 rounds up to 1235.
    EXPECT_EQ(FormatLength(123450.0f), "1235 mm");
    m_form.DisplayUnits = "in";
    m_form.DataEntryUnits = "ft";
    // 3492 / 2540 = 1.3748 in, and 0.3748 × 64 is about 24, so the nearest sixty-fourth is 24/64,
    // reduced to 3/8.
    EXPECT_EQ(FormatLength(3492.0f), "1 3/8\"");
    m_form.Precision = 8;
    // 3334 / 2540 = 1.3126 in, and 0.3126 × 8 is about 2.5, which rounds to 3/8.
    EXPECT_EQ(FormatLength(3334.0f), "1 3/8\"");
    m_form.Precision = 64;
    // At 64ths, 0.3126 × 64 is about 20, giving 20/64, reduced to 5/16.
    EXPECT_EQ(FormatLength(3334.0f), "1 5/16\"");
    m_form.LowestDenominator = false;
    // With LowestDenominator off the fraction stays 20/64.
    EXPECT_EQ(FormatLength(3334.0f), "1 20/64\"");
    m_form.LowestDenominator = true;
    // 5 ft 3 3/8 in = 63.375 in × 2540 = 160972.5, which rounds to 160973.
    EXPECT_EQ(ParseLength(QString("5' 3 3/8\"")), 160973);
    // With feet for entry a bare number reads as inches: 12 × 2540 = 30480.
    EXPECT_EQ(ParseLength(QString("12")), 30480);
    EXPECT_THROW(ParseLength(QString("-1")), EConvertError);
    // The metric and imperial parsers ignore DataEntryUnits: 2 cm is 20 mm, 2000, and 1 in is
    // 2540.
    EXPECT_EQ(ParseMetricLength(QString("2 cm")), 2000);
    EXPECT_EQ(ParseImperialLength(QString("1\"")), 2540);
    EXPECT_TRUE(IsLengthChar(QChar(u'm')));
    EXPECT_FALSE(IsLengthChar(QChar(u'i')));
    // The micro sign is refused, so µ cannot be taken as a unit letter.
    EXPECT_FALSE(IsLengthChar(QChar(0x00B5)));
    EXPECT_EQ(CommasToSemicolons(QString("1,5")), "1;5");
    EXPECT_EQ(SemicolonsToCommas(QString("1;5")), "1,5");
}

TEST(PlanStyles, ColourValuesAreBgr)
{
    // A colour value is 0x00BBGGRR: 0x80FFFF has red FF, green FF and blue 80.
    EXPECT_EQ(ColorRefToQColor(0x80FFFF), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(QColorToColorRef(QColor(0x00, 0x80, 0x80)), 0x808000);
    EXPECT_EQ(QColorToColorRef(ColorRefToQColor(0x123456)), 0x123456);
}

TEST(PlanStyles, BrushPatternsFollowTheListOrder)
{
    // Names and patterns share the index order of the brush values stored in the settings, 0 to 7.
    EXPECT_STREQ(BrushPatternNames[0], "Solid");
    EXPECT_STREQ(BrushPatternNames[7], "Vertical");
    EXPECT_EQ(BrushPatterns[0], Qt::SolidPattern);
    EXPECT_EQ(BrushPatterns[1], Qt::NoBrush);
    // Index 2 rises from left to right, index 3 falls.
    auto rising = [](Qt::BrushStyle style) {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter(&img).fillRect(img.rect(), QBrush(Qt::black, style));
        int up = 0, down = 0;
        // Going from 1 to 14 keeps each neighbour read inside the 16 by 16 image.
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x)
                if (img.pixel(x, y) == qRgb(0, 0, 0)) {
                    up += img.pixel(x + 1, y - 1) == qRgb(0, 0, 0);
                    down += img.pixel(x + 1, y + 1) == qRgb(0, 0, 0);
                }
        return up > down;
    };
    EXPECT_TRUE(rising(BrushPatterns[2]));
    EXPECT_FALSE(rising(BrushPatterns[3]));
}
