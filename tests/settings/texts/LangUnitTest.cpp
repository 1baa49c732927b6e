/*
 * Tests how TLangForm turns language files into texts: it reads Lang/<name>.lng as sections of
 * keys, fills its text fields, and passes captions, hints and item lists to setters bound per form
 * and component. Each fixture test gets a temporary program folder through ProgramPaths, and
 * BindAll records what every catalogue target receives, keyed by target, so whole applies can be
 * compared. The tests cover the built-in English, per-key replacement, bar conversion in messages,
 * resets between languages, which file names may be read, binding lifetimes, plain-text setters,
 * print grid ordering, the shipped English file, the catalogue, file encodings and cutting texts
 * to the screen.
 */
#include "LangUnit.h"

#include "CellOf.h"
#include "IniFile.h"
#include "ProgramPaths.h"
#include "setari.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>

// Readable failure messages.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A program folder of its own, with a language folder, for every test.
class LangTest : public ::testing::Test
{
protected:
    // A fatal ASSERT in SetUp stops gtest from running the test body, so no test ever runs against
    // an unset or missing program folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The language folder is derived from the program folder, so this must come before mkpath;
        // WriteLanguage and the subfolder test append names directly to LanguageDir().
        ProgramPaths::SetProgramDir(m_dir.path());
        ASSERT_TRUE(QDir().mkpath(ProgramPaths::LanguageDir()));
    }
    // Clears the program folder so nothing run after this test resolves paths into the temporary
    // folder, which m_dir deletes.
    void TearDown() override { ProgramPaths::SetProgramDir(QString()); }

    // Writes Lang/<name>.lng from UTF-8 text, "\n" line ends.
    void WriteLanguage(const QString &name, const QByteArray &content)
    {
        // WriteOnly truncates, so one name can be rewritten on each pass of a loop; the file is
        // closed when f leaves scope, before ApplyLanguage reads it.
        QFile f(ProgramPaths::LanguageDir() + name + ".lng");
        // An ASSERT in a void helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Binds every target of the catalogue to a recorder: target -> last
    // value written (list entries joined with "\x1f").
    void BindAll(TLangForm &form)
    {
        // Text targets are fields on the form, not setters, so they are skipped here and read back
        // through TextField.
        for (const TLangUse &use : TLangForm::Catalogue()) {
            const TLangTarget t = use.Target;
            if (t.Prop == TLangProp::Text)
                continue;
            // Item lists arrive with a keep flag; joining them with 0x1f lets a whole list be
            // compared as one string.
            if (t.Prop == TLangProp::Items)
                form.BindItems(nullptr, t.Form, t.Component, [this, t](const QStringList &items, bool keep) {
                    m_written[t] = items.join(u'\x1f');
                    m_keep[t] = keep;
                });
            else
                form.Bind(nullptr, t.Form, t.Component, t.Prop, [this, t](const QString &v) { m_written[t] = v; });
        }
    }
    // A target no setter reached gives "<unset>", which keeps it apart from one written with an
    // empty string.
    QString Written(const QString &form, const QString &component, TLangProp prop = TLangProp::Caption) const
    {
        const auto it = m_written.find({form, component, prop});
        return it == m_written.end() ? QStringLiteral("<unset>") : it->second;
    }

    QTemporaryDir m_dir;
    // A std::map keyed by TLangTarget needs an ordering for TLangTarget.
    std::map<TLangTarget, QString> m_written;
    std::map<TLangTarget, bool> m_keep;
};

// Snapshots every text field by name, so comparing two maps checks all fields at once.
// Dereferences without a null check, relying on every listed name resolving, as the first test
// checks.
std::map<QString, QString> AllFields(TLangForm &form)
{
    std::map<QString, QString> fields;
    for (const QString &name : TLangForm::TextFieldNames())
        fields[name] = *form.TextField(name);
    return fields;
}

} // namespace

// A new form has 109 distinct, empty text fields and sized print grids before any language is
// applied.
TEST_F(LangTest, EveryFieldIsEmptyUntilTheFirstApply)
{
    TLangForm form;
    const QStringList names = TLangForm::TextFieldNames();
    EXPECT_EQ(names.size(), 109);
    EXPECT_EQ(names.front(), "ConfirmPanelsChanges");
    EXPECT_EQ(names.back(), "LayoutNotSaved");
    // Collecting the pointers shows that no two names share one field; 109 names and 109 distinct
    // pointers.
    std::set<QString *> distinct;
    for (const QString &name : names) {
        QString *field = form.TextField(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        EXPECT_TRUE(field->isEmpty()) << name.toStdString();
        distinct.insert(field);
    }
    EXPECT_EQ(distinct.size(), 109u);
    // An unknown name yields nullptr rather than a field.
    EXPECT_EQ(form.TextField("NoSuchField"), nullptr);
    EXPECT_EQ(form.PrintGrid.ColCount(), 3);
    EXPECT_EQ(form.PrintGrid.RowCount(), 2);
    EXPECT_EQ(form.tmpPrintGrid.ColCount(), 3);
    EXPECT_EQ(form.tmpPrintGrid.RowCount(), 2);
}

TEST_F(LangTest, NoFileGivesTheBuiltInEnglish)
{
    TLangForm form;
    // The update host and the display units are built into texts such as CheckingForUpdates and
    // StatusBar4.
    form.UpdateHost = "updates.example.org";
    TSettingsForm settings;
    settings.DisplayUnits = "in";
    SettingsForm = &settings;
    // SettingsForm is a global pointing at a local here; the guard resets it when the test
    // returns, so no later test reads it.
    const auto forget = qScopeGuard([] { SettingsForm = nullptr; });
    BindAll(form);
    // With no file of that name, the form falls back to its built-in English for every target.
    form.ApplyLanguage("nosuchlanguage");

    const std::pair<const char *, const char *> english[] = {
        {"ConfirmPanelsChanges", "Save changes to Panels list?"},
        {"NoLayouts", "No layouts were generated as a result of the optimization process!\n"
                      "Try to adjust panels dimensions and material type and run optimization again."},
        {"ErrorCheckingForUpdates", "An error occured while trying to retrieve updates informations.\n\n"
                                    "Please check if internet connection is available!"},
        {"AskCheckUpdates", "Brivanto can check for updates and inform you\nwhen they are available (requires "
                            "internet connection)!\n\nDo you want Brivanto to check for updates?\n"},
        {"CheckingForUpdates", "Checking for updates on updates.example.org..."},
        {"Nr", "No."},
        {"Unused", "Remaining"},
        {"Description", "Information"},
        {"SelectDirectoryCaption", "Select directory"},
        {"AvailableLabelStyles", "Available label styles"},
        {"LayoutNotSaved", "To keep the changes you need to save the Cutting Layout."},
        {"Optimizing", "Optimizing ..."},
        {"Jobs", ""},
        {"JobDetails", ""},
    };
    // Jobs and JobDetails have no built-in English and so stay empty.
    for (const auto &[name, text] : english)
        EXPECT_EQ(*form.TextField(name), QString::fromUtf8(text)) << name;

    // GroupBox13 follows the Jobs field, so it is written with an empty string rather than
    // skipped.
    EXPECT_EQ(Written("Form1", "GroupBox13"), "");
    // Salvare1 and Salveaza1 have different defaults; the next test shows that they read one
    // shared key.
    EXPECT_EQ(Written("Form1", "Salvare1"), "&Save...");
    EXPECT_EQ(Written("Form1", "Salveaza1"), "Save");
    EXPECT_EQ(Written("Form1", "SpeedButton35"), "Execute booking   >>");
    EXPECT_EQ(Written("Form1", "SpeedButton62", TLangProp::Hint), "Load");
    EXPECT_EQ(Written("Form1", "StatusBar4"), "Units: in");
    EXPECT_EQ(Written("Form1", "RadioButton3"), "Label View 2");
    EXPECT_EQ(Written("Form1", "SpeedButton1"), "Optimize ");
    EXPECT_EQ(Written("ProgressForm", "Label1"), "Optimizing ...");
    EXPECT_EQ(Written("SettingsForm", "TabSheet1"), "Panels and parts");
    EXPECT_EQ(Written("SettingsForm", "RadioButton1"), "Feet and inches ( 4' 11 4/64\" )");
    EXPECT_EQ(Written("SettingsForm", "ShapePrinterPanel", TLangProp::Hint), "Scrap");
    EXPECT_EQ(Written("DisplayOptionsForm", "Button4"), "Close");
    EXPECT_EQ(Written("AboutBox", ""), "About Brivanto");
    // Item lists are compared joined with 0x1f, the same form BindAll records.
    EXPECT_EQ(Written("Form1", "RadioGroup1", TLangProp::Items), "Along width\x1f" "Along length\x1f" "Automatic");
    EXPECT_EQ(Written("Form1", "ComboBox1", TLangProp::Items),
              "No filter\x1fMaterial\x1fLength\x1fWidth\x1fQty\x1fInformation");

    // The English of the catalogue is what a first apply without a file
    // writes (with no host and no unit code set there).
    TLangForm plain;
    // A fresh form without host or units checks that each catalogue entry's English is exactly
    // what a first apply writes, both for text fields and for bound targets.
    m_written.clear();
    BindAll(plain);
    plain.ApplyLanguage("nosuchlanguage");
    for (const TLangUse &use : TLangForm::Catalogue()) {
        const QString expected = use.English.join(u'\x1f');
        if (use.Target.Prop == TLangProp::Text)
            EXPECT_EQ(*plain.TextField(use.Target.Component), expected);
        else
            EXPECT_EQ(Written(use.Target.Form, use.Target.Component, use.Target.Prop), expected);
    }
}

TEST_F(LangTest, AFileReplacesSomeTextsAndLeavesTheRestEnglish)
{
    // A form applied with no file is the reference for every field the file leaves alone.
    TLangForm english;
    english.ApplyLanguage("nosuchlanguage");

    // Section names are matched regardless of case ([PANELSANDPARTSAREA]) and so are keys
    // ("save"), quotes around a value are dropped, an empty value is kept as empty, keys nothing
    // reads are ignored, and a key read from one section is not found in another.
    WriteLanguage("deutsch", "[Menu]\n"
                             "save = Speichern\n"
                             "[PANELSANDPARTSAREA]\n"
                             "Length=L\xc3\xa4nge\n"
                             "Parts=\"Teile\"\n"
                             "Refresh=\n"
                             "NotRead=ignored\n"
                             "[Messages]\n"
                             "ConfirmDelete=L\xc3\xb6schen?\n"
                             "[Unknown]\n"
                             "Nr=ignored\n");
    TLangForm form;
    BindAll(form);
    form.ApplyLanguage("deutsch");

    // Only the three fields whose keys the file gives change; all others equal the English
    // reference.
    std::map<QString, QString> expected = AllFields(english);
    expected["Length"] = QString::fromUtf8("L\xc3\xa4nge");
    expected["Parts"] = "Teile";
    expected["ConfirmDelete"] = QString::fromUtf8("L\xc3\xb6schen?");
    EXPECT_EQ(AllFields(form), expected);

    // One key read for several places gives them all its value; places
    // that read another key keep their own default.
    for (const char *item : {"Salvare1", "Salveaza1", "Salveaza2"})
        EXPECT_EQ(Written("Form1", item), "Speichern") << item;
    // These hints read a different key from the menu items and keep their own default.
    for (const char *button : {"SpeedButton18", "SpeedButton10", "SpeedButton61"})
        EXPECT_EQ(Written("Form1", button, TLangProp::Hint), "Save") << button;
    // Defaults taken from a field follow the field's new value.
    EXPECT_EQ(Written("Form1", "GroupBox7"), "Teile");
    EXPECT_EQ(Written("Form1", "CheckBox2"), "Teile");
    EXPECT_EQ(Written("SettingsForm", "Label5"), QString::fromUtf8("L\xc3\xa4nge"));
    // A key present with an empty value gives an empty caption.
    EXPECT_EQ(Written("Form1", "SpeedButton27"), "");
    EXPECT_EQ(Written("Form1", "SpeedButton26"), "");
}

TEST_F(LangTest, BarsAreLineBreaksOnlyInMessages)
{
    // Each case gives a value as written in the file and the text expected once it is stored as a
    // message field.
    const struct
    {
        const char *value;
        const char *message; // as a message field
    } cases[] = {
        {"two|words", "two\nwords"},
        {"a||b", "a\n\nb"},
        {"|", "\n"},
        {"no bars", "no bars"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray v(c.value);
        // The same value is put in three Messages keys, one PanelsAndPartsArea key and one Menu
        // key, to show that only the message fields convert bars.
        WriteLanguage("bars", "[Messages]\nConfirmDelete=" + v + "\nAutoExecuteOffcutsBooking=" + v
                                  + "\ns_AutoExecutePanelsBooking=" + v + "\n[PanelsAndPartsArea]\nLength=" + v
                                  + "\n[Menu]\nFile=" + v + "\n");
        TLangForm form;
        BindAll(form);
        form.ApplyLanguage("bars");
        EXPECT_EQ(form.ConfirmDelete, c.message);
        EXPECT_EQ(form.AutoExecuteOffcutsBooking, c.message);
        // Length is not a message, so its bars stay bars.
        EXPECT_EQ(form.Length, c.value);
        EXPECT_EQ(Written("Form1", "Fisier1"), c.value);
        // The check box captions read Messages keys but are not messages.
        EXPECT_EQ(Written("Form1", "CheckBox4"), c.value);
        // Without its own key the caption takes the converted field.
        EXPECT_EQ(Written("Form1", "CheckBox5"), c.message);
    }
    // Each bar becomes one line break, a trailing one included, and other characters are kept:
    // "\r|" gives "\r\n".
    EXPECT_EQ(TLangForm::BarsToLineBreaks("x|y|"), "x\ny\n");
    EXPECT_EQ(TLangForm::BarsToLineBreaks("\r|"), "\r\n");
}

TEST_F(LangTest, SwitchingLanguagesStartsAgainFromEnglish)
{
    // File a sets six keys; file b sets only Width and Jobs, so anything a set and b does not must
    // come back to English.
    WriteLanguage("a", "[PanelsAndPartsArea]\nLength=A-Length\nJobs=A-Jobs\nJobDetails=A-Details\n"
                       "Optimizing=A-Opt\nFilter=A-Filter\n[Messages]\nConfirmDelete=A-Delete\n");
    WriteLanguage("b", "[PanelsAndPartsArea]\nWidth=B-Width\nJobs=B-Jobs\n");
    TLangForm english;
    english.ApplyLanguage("nosuchlanguage");

    TLangForm form;
    BindAll(form);
    form.ApplyLanguage("a");
    EXPECT_EQ(form.Length, "A-Length");
    EXPECT_EQ(form.Optimizing, "A-Opt");
    EXPECT_EQ(Written("Form4", "GroupBox12"), "A-Filter");
    EXPECT_EQ(Written("Form1", "GroupBox13"), "A-Jobs");

    // Applying b starts from the English defaults, so Length, Optimizing and ConfirmDelete return
    // to their English values.
    form.ApplyLanguage("b");
    std::map<QString, QString> expected = AllFields(english);
    expected["Width"] = "B-Width";
    expected["Jobs"] = "B-Jobs";
    // The two words without built-in English keep the earlier language's.
    expected["JobDetails"] = "A-Details";
    EXPECT_EQ(AllFields(form), expected);
    // GroupBox12 read Filter from a; b has no Filter, so it gets the English "Filter" again.
    EXPECT_EQ(Written("Form4", "GroupBox12"), "Filter");
    EXPECT_EQ(Written("Form1", "GroupBox13"), "B-Jobs");
    EXPECT_EQ(Written("SettingsForm", "Label4"), "B-Width");
    // ProgressForm's Label1 follows the Optimizing field and returns to its English value.
    EXPECT_EQ(Written("ProgressForm", "Label1"), "Optimizing ...");
}

TEST_F(LangTest, OnlyBareNamesInTheLanguageFolderAreRead)
{
    // Every file here would set Length to "Outside", so a read is visible as a change from
    // "Length".
    const QByteArray content = "[PanelsAndPartsArea]\nLength=Outside\n";
    {
        // A file outside the language folder, which the relative and the absolute name would reach
        // if paths were followed.
        QFile f(m_dir.filePath("outside.lng"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    ASSERT_TRUE(QDir().mkpath(ProgramPaths::LanguageDir() + "sub"));
    WriteLanguage("sub/inner", content);
    // Relative paths, absolute paths, subfolders with either separator and ".." alone are all
    // refused, leaving the English text.
    for (const QString &name : {QString("../outside"), QString(m_dir.filePath("outside")), QString("sub/inner"),
                                QString("sub\\inner"), QString("..")}) {
        TLangForm form;
        form.ApplyLanguage(name);
        EXPECT_EQ(form.Length, "Length") << name.toStdString();
    }
    // The same content under a bare name is read, so the refusals above come from the names, not
    // the content.
    WriteLanguage("inside", content);
    TLangForm form;
    form.ApplyLanguage("inside");
    EXPECT_EQ(form.Length, "Outside");
}

// Bindings and applied handlers go away with their owner object; applied handlers run after the
// caption setters, in the order they were bound.
TEST_F(LangTest, BindingsEndWithTheirOwnerAndAppliedHandlersRunLast)
{
    TLangForm form;
    QStringList log;
    auto owner = std::make_unique<QObject>();
    QObject keeper;
    form.Bind(owner.get(), "Form1", "Fisier1", TLangProp::Caption, [&](const QString &v) { log << "owned " + v; });
    form.Bind(&keeper, "Form1", "Iesire1", TLangProp::Caption, [&](const QString &v) { log << "kept " + v; });
    // The handler reads Description when it runs and sees the applied value, which shows that
    // fields are set before applied handlers run.
    form.BindApplied(&keeper, [&] { log << "applied " + form.Description; });
    form.BindApplied(owner.get(), [&] { log << "owned applied"; });
    // Items and text targets cannot be bound as plain captions.
    form.Bind(&keeper, "LangForm", "Nr", TLangProp::Text, [&](const QString &) { log << "text"; });

    // No file named "x" exists, so every text is English.
    form.ApplyLanguage("x");
    EXPECT_EQ(log, QStringList({"owned &File", "kept E&xit", "applied Information", "owned applied"}));

    log.clear();
    // Destroying the owner drops both its caption binding and its applied handler.
    owner.reset();
    form.ApplyLanguage("x");
    EXPECT_EQ(log, QStringList({"kept E&xit", "applied Information"}));

    log.clear();
    // Binding a target again replaces the earlier binding even with a null owner, so "kept" no
    // longer appears.
    form.Bind(nullptr, "Form1", "Iesire1", TLangProp::Caption, [&](const QString &v) { log << "replaced " + v; });
    form.ApplyLanguage("x");
    EXPECT_EQ(log, QStringList({"replaced E&xit", "applied Information"}));

    log.clear();
    // Unbind removes what keeper owns, here its applied handler; the replacement binding has no
    // owner and stays.
    form.Unbind(&keeper);
    form.ApplyLanguage("x");
    EXPECT_EQ(log, QStringList({"replaced E&xit"}));
}

// Both filters start with four items and a selection; after refilling with six items, only Form1's
// ComboBox1 keeps its index, while Form4's is left with no selection.
TEST_F(LangTest, FilterListsKeepTheMainSelectionOnly)
{
    TLangForm form;
    QComboBox mainFilter, pickerFilter;
    mainFilter.addItems({"a", "b", "c", "d"});
    pickerFilter.addItems({"a", "b", "c", "d"});
    mainFilter.setCurrentIndex(3);
    pickerFilter.setCurrentIndex(2);
    form.BindItems(&mainFilter, "Form1", "ComboBox1", LangComboItemsSetter(&mainFilter));
    form.BindItems(&pickerFilter, "Form4", "ComboBox1", LangComboItemsSetter(&pickerFilter));
    form.ApplyLanguage("x");
    ASSERT_EQ(mainFilter.count(), 6);
    EXPECT_EQ(mainFilter.currentIndex(), 3);
    // Index 3 of the English list is "Width", so the kept index now points at a different word.
    EXPECT_EQ(mainFilter.itemText(3), "Width");
    ASSERT_EQ(pickerFilter.count(), 6);
    EXPECT_EQ(pickerFilter.currentIndex(), -1);
    EXPECT_EQ(pickerFilter.itemText(5), "Information");
}

TEST_F(LangTest, TextsReachControlsAsPlainText)
{
    // The value contains tags and an ampersand, so any setter that treats its input as rich text
    // or as a mnemonic would show something else.
    const QString markup = "<b>Bold</b> & <i>not</i>";
    WriteLanguage("markup", "[Menu]\nFile=" + markup.toUtf8() + "\nOpen=" + markup.toUtf8()
                                + "\nNew=" + markup.toUtf8() + "\n[Tabs]\nCuttingLayout=" + markup.toUtf8()
                                + "\n[AboutBox]\nCaption=" + markup.toUtf8() + "\n");
    QWidget window;
    auto *label = new QLabel(&window);
    auto *group = new QGroupBox(&window);
    auto *button = new QPushButton(&window);
    auto *tabs = new QTabWidget(&window);
    auto *page = new QWidget;
    tabs->addTab(new QWidget, "first");
    tabs->addTab(page, "second");
    QAction action;
    TLangForm form;
    form.Bind(&window, "Form1", "Fisier1", TLangProp::Caption, LangCaptionSetter(label));
    form.Bind(&window, "Form1", "Deschidere1", TLangProp::Caption, LangCaptionSetter(group));
    form.Bind(&window, "Form1", "Listanoua1", TLangProp::Caption, LangCaptionSetter(&action));
    form.Bind(&window, "Form1", "SpeedButton13", TLangProp::Hint, LangHintSetter(button));
    // A page caption goes to the page's tab in its QTabWidget; the first tab keeps its own text.
    form.Bind(&window, "Form1", "TabSheet2", TLangProp::Caption, LangCaptionSetter(page));
    // An empty component stands for the form itself, so this sets the window title.
    form.Bind(&window, "AboutBox", "", TLangProp::Caption, LangCaptionSetter(&window));
    form.ApplyLanguage("markup");

    EXPECT_EQ(label->text(), markup);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(group->title(), markup);
    EXPECT_EQ(action.text(), markup);
    EXPECT_EQ(tabs->tabText(1), markup);
    EXPECT_EQ(tabs->tabText(0), "first");
    EXPECT_EQ(window.windowTitle(), markup);
    // The tool tip shows the text literally, markup characters included.
    QTextDocument shown;
    // The tool tip is escaped so that rendered as HTML it shows the markup characters literally.
    shown.setHtml(button->toolTip());
    EXPECT_EQ(shown.toPlainText(), markup);

    // A setter whose control is gone does nothing.
    auto orphan = std::make_unique<QLabel>();
    // The setter is made while the label lives and called after it is gone; the test has no
    // expectation and passes if the call returns normally.
    const auto set = LangCaptionSetter(orphan.get());
    orphan.reset();
    set("ignored");
}

// Column 0 of the print grids compares by custom data when both cells have it, and by text,
// ignoring case, otherwise.
TEST(LangCompare, PrintGridsSortColumnZeroByCustomData)
{
    TCellTable grid(3, 6);
    const struct
    {
        const char *text;
        QVariant custom;
    } rows[] = {{"b", 10}, {"z", 2}, {"a", 33}, {"c", QVariant()}, {"C", QString()}};
    // Rows 1 to 3 carry custom data 10, 2 and 33; rows 4 and 5 have none or an empty string.
    for (int r = 0; r < 5; ++r)
        grid.Set(0, r + 1, rows[r].text, rows[r].custom);
    // Rows with custom data sort by it, whatever their texts.
    grid.SortRows(0, 1, 3, true, TLangForm::PrintGridCompareCells);
    // By custom data 2, 10 and 33, the texts read z, b and a.
    EXPECT_EQ(grid.Cell(0, 1) + grid.Cell(0, 2) + grid.Cell(0, 3), "zba");

    // Cells pairing a text with custom data, or with no usable data, for the direct comparisons
    // below.
    const TCell ten = CellOf("b", 10), two = CellOf("z", 2), none = CellOf("a", QVariant()),
                emptyText = CellOf("a", QString()), negative = CellOf("y", -5);
    const struct
    {
        int col;
        TCell a, b;
        int expected;
    } cases[] = {
        {0, two, ten, -1},
        {0, ten, two, 1},
        {0, ten, CellOf("other", 10), 0},
        {0, negative, two, -1},
        {0, ten, none, 1},      // "b" after "a" by text: one side lacks custom data
        {0, ten, emptyText, 1}, // an empty text is no custom data
        {1, two, ten, 1},       // another column: the default rule ("z" after "b")
        {0, CellOf("abc", QVariant()), CellOf("ABC", QVariant()), 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TLangForm::PrintGridCompareCells(c.col, c.a, c.b), c.expected)
            << c.a.Value.toStdString() << " " << c.b.Value.toStdString();
        // The comparer of tmpPrintGrid must give the same result in every case.
        EXPECT_EQ(TLangForm::tmpPrintGridCompareCells(c.col, c.a, c.b), c.expected);
    }
}

// The shipped English file: every key ApplyLanguage reads and nothing else,
// UTF-8 with CR LF line ends, and it yields the built-in English.
TEST_F(LangTest, ShippedEnglishCoversEveryKey)
{
    // The shipped file is found under the source folder named by the environment, not under the
    // temporary program folder.
    const QString shipped = qEnvironmentVariable("BRIVANTO_SOURCE_DIR") + "/lang/english.lng";
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << shipped.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.isEmpty());
    // Every "\n" and every "\r" belongs to a "\r\n" pair, so CR LF is the only line end, and the
    // file ends with one.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
    // A replacement character would show bytes that are not valid UTF-8.
    EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));

    // Keys read, per section (lower case), and each key's defaults.
    std::map<QString, std::set<QString>> read;
    // Keys are lowered because the reader ignores their case; a key read with more than one
    // default cannot match every place from one value.
    std::map<std::pair<QString, QString>, std::set<QString>> defaults;
    const std::vector<TLangUse> catalogue = TLangForm::Catalogue();
    for (const TLangUse &use : catalogue)
        for (const TLangLookup &l : use.Lookups) {
            read[l.Section].insert(l.Key.toLower());
            defaults[{l.Section, l.Key.toLower()}].insert(l.Default);
        }
    // Together 210 distinct keys over seven sections, as the catalogue reads them.
    const std::map<QString, size_t> counts{{"Menu", 24},           {"Tabs", 5},           {"NavButtons", 16},
                                           {"PanelsAndPartsArea", 88}, {"SettingsDialog", 42}, {"Messages", 34},
                                           {"AboutBox", 1}};
    // Equal sizes with the per-section counts below mean no section is read beyond these seven.
    ASSERT_EQ(read.size(), counts.size());
    for (const auto &[section, count] : counts)
        EXPECT_EQ(read[section].size(), count) << section.toStdString();

    TIniFile ini(shipped);
    // The file's sections must appear in this order.
    EXPECT_EQ(ini.Sections(), QStringList({"Menu", "Tabs", "NavButtons", "PanelsAndPartsArea", "SettingsDialog",
                                           "Messages", "AboutBox"}));
    for (const auto &[section, keys] : read) {
        std::set<QString> inFile;
        for (const QString &key : ini.Keys(section)) {
            inFile.insert(key.toLower());
            // No value may be empty, and bars are allowed only in Messages, the one section where
            // they become line breaks.
            EXPECT_FALSE(ini.ReadString(section, key, QString()).isEmpty()) << key.toStdString();
            if (section != LangSection::Messages) {
                EXPECT_FALSE(ini.ReadString(section, key, QString()).contains(u'|')) << key.toStdString();
            }
        }
        // Per section, the file holds exactly the keys read, ignoring case: none missing and none
        // extra.
        EXPECT_EQ(inFile, keys) << section.toStdString();
    }

    // Applied, it gives the built-in English, and every place the default
    // of its key where the key has only one default.
    ASSERT_TRUE(QFile::copy(shipped, ProgramPaths::LanguageDir() + "english.lng"));
    TLangForm english, builtIn;
    builtIn.ApplyLanguage("nosuchlanguage");
    BindAll(english);
    english.ApplyLanguage("english");
    std::map<QString, QString> expected = AllFields(builtIn);
    // These four fields differ from the built-in English: two have no built-in text, Optimizing
    // differs in spacing, and the file has no host.
    expected["Jobs"] = "Jobs";
    expected["JobDetails"] = "Job details";
    expected["Optimizing"] = "Optimizing...";
    // The host of the update server is not known to a language file.
    expected["CheckingForUpdates"] = "Checking for updates...";
    EXPECT_EQ(AllFields(english), expected);
    for (const TLangUse &use : catalogue) {
        if (use.Target.Prop == TLangProp::Text || use.Lookups.empty())
            continue;
        // A place is checked only when every key it reads has one default; Jobs is excluded
        // because its built-in English is empty while the file gives "Jobs".
        bool singleDefault = true;
        for (const TLangLookup &l : use.Lookups)
            singleDefault = singleDefault && defaults[{l.Section, l.Key.toLower()}].size() == 1
                            && l.Key != "Jobs";
        if (singleDefault) {
            EXPECT_EQ(Written(use.Target.Form, use.Target.Component, use.Target.Prop), use.English.join(u'\x1f'))
                << use.Target.Form.toStdString() << "." << use.Target.Component.toStdString();
        }
    }
    EXPECT_EQ(Written("Form1", "GroupBox13"), "Jobs");
    // Salveaza1 shares its key with Salvare1, so it gets the file's "&Save..." instead of its own
    // default "Save".
    EXPECT_EQ(Written("Form1", "Salveaza1"), "&Save...");
}

// What the window builders rely on: the targets of every window, each
// written once, and the text fields set by their own keys.
TEST(LangCatalogue, TargetsAndFieldKeys)
{
    // Every target appears once; each text field is read by one lookup whose key is its own name
    // and whose section is Messages or PanelsAndPartsArea.
    const std::vector<TLangUse> catalogue = TLangForm::Catalogue();
    std::map<TLangTarget, int> writes;
    std::set<QString> forms;
    for (const TLangUse &use : catalogue) {
        ++writes[use.Target];
        forms.insert(use.Target.Form);
        if (use.Target.Prop == TLangProp::Text) {
            ASSERT_EQ(use.Lookups.size(), 1u);
            EXPECT_EQ(use.Lookups[0].Key, use.Target.Component);
            // This equals the lookup's section only when that is Messages or PanelsAndPartsArea,
            // so any other section fails.
            const QString expectedSection =
                use.Lookups[0].Section == LangSection::Messages ? LangSection::Messages : LangSection::PanelsAndPartsArea;
            EXPECT_EQ(use.Lookups[0].Section, expectedSection);
        }
    }
    for (const auto &[target, count] : writes)
        EXPECT_EQ(count, 1) << target.Form.toStdString() << "." << target.Component.toStdString();
    EXPECT_EQ(forms, std::set<QString>({"Form1", "Form3", "Form4", "SettingsForm", "PrintPreviewForm",
                                        "ProgressForm", "AboutBox", "DisplayOptionsForm", "LangForm"}));

    // Fields set by a key: 32 messages and 72 words; five have no key.
    int messages = 0, words = 0;
    std::set<QString> keyed;
    for (const TLangUse &use : catalogue)
        if (use.Target.Prop == TLangProp::Text) {
            keyed.insert(use.Target.Component);
            ++(use.Lookups[0].Section == LangSection::Messages ? messages : words);
        }
    EXPECT_EQ(messages, 32);
    EXPECT_EQ(words, 72);
    // A field has no keyed entry exactly when it is one of these five.
    for (const QString &name : TLangForm::TextFieldNames())
        EXPECT_EQ(keyed.count(name) == 0, QStringList({"ConfirmManyLabels", "AskCheckUpdates", "NoUpdatesAvailable",
                                                       "SelectDirectoryCaption", "AvailableLabelStyles"})
                                              .contains(name))
            << name.toStdString();
}

// A language file in any text encoding gives the same texts; one that is
// no text gives the English ones, and says why to whoever asks.
TEST_F(LangTest, ALanguageFileIsReadInEveryEncodingItMayBeIn)
{
    // The same text with CR LF line ends and non-ASCII characters, so every encoding has to decode
    // them alike.
    const QString text = QString::fromUtf8("[PanelsAndPartsArea]\r\nLength=L\u00E4nge \u20AC\r\n");
    // WriteBom puts a byte order mark first, from which the reader tells UTF-16 and its byte order
    // apart; UTF-8 is tried with and without its mark.
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    const std::pair<const char *, QByteArray> files[] = {
        {"utf8", text.toUtf8()},
        {"utf8mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf16le", le(text)},
        {"utf16be", be(text)},
    };
    for (const auto &[name, bytes] : files) {
        WriteLanguage(name, bytes);
        TLangForm form;
        form.ApplyLanguage(name);
        EXPECT_EQ(form.Length, QString::fromUtf8("L\u00E4nge \u20AC")) << name;
        // ReadLanguageFile returns an empty optional on failure, so has_value marks a successful
        // read.
        EXPECT_TRUE(TLangForm::ReadLanguageFile(TLangForm::LanguageFilePath(name)).has_value()) << name;
    }
    // The explicit length of 32 keeps the NUL that a plain C string would stop at.
    WriteLanguage("binary", QByteArray("[PanelsAndPartsArea]\nLength=a\0b\n", 32));
    TLangForm form;
    form.ApplyLanguage("binary");
    EXPECT_EQ(form.Length, "Length");
    QString problem;
    EXPECT_FALSE(TLangForm::ReadLanguageFile(TLangForm::LanguageFilePath("binary"), &problem).has_value());
    // 21 bytes of section line and 8 of "Length=a" come before the NUL, so it is byte 30 counting
    // from one.
    EXPECT_EQ(problem, "a NUL byte at byte 30");
    // A missing file also fails and fills in a reason.
    EXPECT_FALSE(TLangForm::ReadLanguageFile(TLangForm::LanguageFilePath("missing"), &problem).has_value());
    EXPECT_FALSE(problem.isEmpty());
}

// A control gets the part of a text that it can show on the screen: the
// lines that fit its height, each cut at its width, with an ellipsis where
// something is left out; a text that fits stays as it is.
TEST(LangShownText, ATextIsCutToWhatTheScreenCanShow)
{
    // Limits come from the application font and the available area of the primary screen.
    const QFont font = QGuiApplication::font();
    const QFontMetrics metrics(font);
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QString ellipsis(QChar(0x2026));
    // Empty, short, two-line and 40-character texts fit and come back unchanged.
    for (const QString &fits : {QString(), QString("Save"), QString("two\nlines"), QString("x").repeated(40)})
        EXPECT_EQ(LangShownText(fits, font), fits);

    // A single line of 10,000 characters is cut to the screen width; being over half that width
    // shows it is not cut far too early.
    const QString wide = LangShownText(QString("Word ").repeated(2000), font);
    EXPECT_TRUE(wide.endsWith(ellipsis));
    EXPECT_LE(metrics.horizontalAdvance(wide), room.width());
    EXPECT_GT(metrics.horizontalAdvance(wide), room.width() / 2);
    // Without the ellipsis and the trailing space, what is kept is a prefix of the input.
    EXPECT_TRUE(QString("Word ").repeated(2000).startsWith(wide.chopped(1).trimmed()));

    // 100,000 lines are cut to as many as the screen height holds: at a height of 1040 and a line
    // spacing of 20 that is 52, and the last kept line ends with the ellipsis.
    const QString tall = LangShownText(QString("m\n").repeated(100000), font);
    const qsizetype lines = tall.count('\n') + 1;
    EXPECT_EQ(lines, room.height() / metrics.lineSpacing());
    EXPECT_TRUE(tall.endsWith("m" + ellipsis));

    // One line of characters that are each one pixel or more: cut before
    // it is measured, and still marked.
    const QString cut = LangShownText(QString(room.width() * 3, QChar('i')), font);
    EXPECT_TRUE(cut.endsWith(ellipsis));
    EXPECT_LE(cut.size(), room.width() + 1);
}

TEST_F(LangTest, ControlsGetWhatTheScreenCanShowOfALongText)
{
    const QByteArray word = QByteArray("Word ").repeated(2000);
    // Each value is 10,000 characters on one line, wider than any screen.
    WriteLanguage("long", "[Menu]\nFile=" + word + "\nOpen=" + word + "\n[Tabs]\nCuttingLayout=" + word
                              + "\n[PanelsAndPartsArea]\nMaterial=" + word + "\n");
    QWidget window;
    auto *label = new QLabel(&window);
    auto *group = new QGroupBox(&window);
    auto *tabs = new QTabWidget(&window);
    auto *page = new QWidget;
    tabs->addTab(page, "page");
    auto *combo = new QComboBox(&window);
    TLangForm form;
    form.Bind(&window, "Form1", "Fisier1", TLangProp::Caption, LangCaptionSetter(label));
    form.Bind(&window, "Form1", "Deschidere1", TLangProp::Caption, LangCaptionSetter(group));
    form.Bind(&window, "Form1", "TabSheet2", TLangProp::Caption, LangCaptionSetter(page));
    form.BindItems(&window, "Form1", "ComboBox1", LangComboItemsSetter(combo));
    form.ApplyLanguage("long");
    // The width of the screen the window is on, against which each control's minimum width is
    // checked with a 50 pixel margin.
    const int screen = window.screen()->availableGeometry().width();
    for (QWidget *w : std::initializer_list<QWidget *>{label, group, tabs, combo})
        EXPECT_LE(w->minimumSizeHint().width(), screen + 50) << w->metaObject()->className();
    // The file value has lost its trailing space, and the label shows exactly what LangShownText
    // keeps for its own font and screen.
    EXPECT_EQ(label->text(), LangShownText(QString::fromUtf8(word.trimmed()), label->font(), label->screen()));
    // The six English filter items with Material, item 1, replaced by the long value, which is
    // cut.
    ASSERT_EQ(combo->count(), 6);
    EXPECT_TRUE(combo->itemText(1).endsWith(QChar(0x2026)));
    // The text fields keep the file's texts whole.
    EXPECT_EQ(form.Material, QString::fromUtf8(word.trimmed()));
}
