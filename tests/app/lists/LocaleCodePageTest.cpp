// Text files that are not UTF-8, as a Central European or Cyrillic desktop
// writes them, through every reader of the program: each reads them in the
// code page of the locale the program runs in.

#include "IniFile.h"
#include "ListsTestSupport.h"
#include "ProgramPaths.h"
#include "TextLocaleScope.h"

#include <functional>

namespace {

class LocaleCodePageTest : public MainWindowFixture
{
protected:
    QString Other(const char *name) const { return Home.filePath(name); }
};

// "U", s-cedilla, a-breve in Windows-1250; the same bytes are Cyrillic
// letters in Windows-1251 and Latin-1 signs in Windows-1252.
const QByteArray kText = "U\xBA\xE3 \xC4";

TEST_F(LocaleCodePageTest, EveryReaderTakesTheCodePageOfTheLocale)
{
    struct Reader
    {
        const char *Name;
        std::function<QString()> Read; // the text as the program took it
    };
    const Reader readers[] = {
        {"part list",
         [this] {
             Write(Other("in.pie"), "v.2.5#\n1#10#10##" + kText + "#M####N##1#\n");
             EXPECT_TRUE(Form1->LoadPartList(Other("in.pie")));
             return Field(Parts(), 1, "COMMENT");
         }},
        {"panel list",
         [this] {
             Write(Other("in.plc"), "v.2.5#\n1#10#10##" + kText + "#M####1#\n");
             EXPECT_TRUE(Form1->LoadPanelList(Other("in.plc")));
             return Field(Panels(), 1, "COMMENT");
         }},
        {"CSV file",
         [this] {
             Write(Other("in.csv"), "1,M,10,10,N," + kText + ",\r\n");
             EXPECT_TRUE(Form1->ImportCsvFile(TForm1::TListKind::Parts, Other("in.csv")));
             return Field(Parts(), 1, "COMMENT");
         }},
        {"language file",
         [] {
             QDir().mkpath(ProgramPaths::LanguageDir());
             Write(ProgramPaths::LanguageDir() + "local.lng", "[Messages]\nConfirmDelete=" + kText + "\n");
             LangForm->ApplyLanguage("local");
             const QString text = LangForm->ConfirmDelete;
             LangForm->ApplyLanguage("english");
             return text;
         }},
        {"settings file",
         [this] {
             Write(Other("local.cfg"), "[Settings]\nLanguage=" + kText + "\n");
             return TIniFile(Other("local.cfg")).ReadString("Settings", "Language", QString());
         }},
    };
    const std::pair<const char *, const char *> locales[] = {
        {"C", "U\u00BA\u00E3 \u00C4"},
        {"de_DE.UTF-8", "U\u00BA\u00E3 \u00C4"},
        {"ro_RO.UTF-8", "U\u015F\u0103 \u00C4"},
        {"pl_PL.UTF-8", "U\u015F\u0103 \u00C4"},
        {"ru_RU.UTF-8", "U\u0454\u0433 \u0414"},
    };
    for (const auto &[locale, expected] : locales) {
        const TTextLocaleScope scope(locale);
        for (const Reader &r : readers) {
            Answers.Clear();
            EXPECT_EQ(r.Read(), QString::fromUtf8(expected)) << locale << ", " << r.Name;
            EXPECT_TRUE(Answers.Messages().isEmpty()) << locale << ", " << r.Name;
            // The next list replaces this one without asking about it.
            DataModule2->PanelsModified = DataModule2->PartsModified = false;
        }
    }
}

} // namespace
