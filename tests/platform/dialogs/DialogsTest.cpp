/*
 * Drives the dialog layer through TScriptedDialogs: TDialogsScope sends MessageDlg, ShowMessage,
 * InputQuery and Dialogs() to it. The scripted dialogs record each request and answer questions
 * from a queue of TDialogAnswer in the order they were queued. A plain notice takes no answer from
 * the queue. When the queue is empty, a question is dismissed and counted as unanswered. The last
 * two tests cover pure helpers: turning pipe-separated filters into Qt name filters, adding a
 * default extension, default titles, and walking up to the nearest folder that exists.
 */
#include "Dialogs.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ScriptedDialogs, NoticesNeedNoScriptAndQuestionsTakeTheirAnswers)
{
    TScriptedDialogs dialogs;
    // The scope is declared after the dialogs it points at, so it ends first.
    TDialogsScope scope(dialogs);
    dialogs.Queue(TDialogAnswer::Press(mrYes));
    // The mbOK notice returns mrOK without taking the queued Yes, which is left for the question
    // that follows.
    EXPECT_EQ(MessageDlg("Saved.", mtInformation, mbOK), mrOK);
    EXPECT_EQ(MessageDlg("Save changes?", mtConfirmation, mbYes | mbNo | mbCancel), mrYes);
    ShowMessage("<b>plain</b>");
    // ShowMessage is recorded as a request too, and its text is kept as given.
    ASSERT_EQ(dialogs.Requests().size(), 3u);
    EXPECT_EQ(dialogs.Requests()[0].Title, "Information");
    EXPECT_EQ(dialogs.Requests()[1].Buttons, unsigned(mbYes | mbNo | mbCancel));
    EXPECT_EQ(dialogs.Messages(), QStringList({"Saved.", "Save changes?", "<b>plain</b>"}));
    EXPECT_EQ(dialogs.Unanswered(), 0);
    EXPECT_TRUE(dialogs.ScriptDone());
}

TEST(ScriptedDialogs, AnExhaustedScriptDismissesAndCounts)
{
    struct Case { TMsgDlgButtons Buttons; int Expected; };
    // An empty script answers Cancel when it is offered and No otherwise.
    const Case cases[] = {{mbOK | mbCancel, mrCancel}, {mbYes | mbNo, mrNo}, {mbYes | mbNo | mbCancel, mrCancel}};
    TScriptedDialogs dialogs;
    TDialogsScope scope(dialogs);
    for (const Case &c : cases)
        EXPECT_EQ(MessageDlg("?", mtConfirmation, c.Buttons), c.Expected);
    EXPECT_EQ(dialogs.Unanswered(), 3);
}

TEST(ScriptedDialogs, InputFileFolderFontAndColour)
{
    TScriptedDialogs dialogs;
    TDialogsScope scope(dialogs);
    dialogs.Queue(TDialogAnswer::WithText("Kitchen"));
    // Cancel makes InputQuery return false and leave the string at "Kitchen".
    dialogs.Queue(TDialogAnswer::Cancel());
    // The answer carries filter index 2. The file name is returned with ".txt" added, which
    // matches both the default extension and the second filter.
    dialogs.Queue(TDialogAnswer::WithText("/tmp/plan", 2));
    dialogs.Queue(TDialogAnswer::WithText("/data"));
    QFont applied("Liberation Sans", 10);
    QFont chosen("Liberation Sans", 12);
    // The font answer first applies 10 pt through OnApply, then returns 12 pt.
    dialogs.Queue(TDialogAnswer::WithFont(chosen, {applied}));
    dialogs.Queue(TDialogAnswer::WithColor(Qt::red));

    QString name = "start";
    EXPECT_TRUE(InputQuery("Add", "Name", name));
    EXPECT_EQ(name, "Kitchen");
    EXPECT_FALSE(InputQuery("Add", "Name", name));
    EXPECT_EQ(name, "Kitchen");

    TFileDialogOptions options;
    options.Filter = "Plan files|*.pln|Text files|*.txt";
    options.DefaultExt = "txt";
    const auto file = Dialogs().SaveFileDialog(options);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->FileName, "/tmp/plan.txt");
    EXPECT_EQ(file->FilterIndex, 2);
    EXPECT_EQ(Dialogs().SelectDirectory("Select directory", QString()).value_or(""), "/data");

    std::vector<QFont> seen;
    TFontDialogOptions fontOptions;
    fontOptions.OnApply = [&](const QFont &f) { seen.push_back(f); };
    EXPECT_EQ(Dialogs().FontDialog(fontOptions).value_or(QFont()).pointSize(), 12);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].pointSize(), 10);
    EXPECT_EQ(Dialogs().ColorDialog(Qt::white).value_or(QColor()), QColor(Qt::red));
    // Requests are kept in call order: 0 and 1 are the input queries and 2 is the save dialog.
    EXPECT_EQ(dialogs.Requests()[0].Initial, "start");
    EXPECT_EQ(dialogs.Requests()[2].Kind, TDialogKind::SaveFile);
}

TEST(Dialogs, FiltersAndDefaultExtensions)
{
    struct Case { const char *Filter; const char *Expected; };
    const Case cases[] = {
        {"Language files (*.lng)|*.lng", "Language files (*.lng)"},
        {"Plan files|*.pln|Text files|*.txt", "Plan files (*.pln);;Text files (*.txt)"},
        {"Lists|*.plc;*.pie", "Lists (*.plc *.pie)"},
        {"", ""},
        {"odd|", "odd ()"},
    };
    // Description and pattern alternate between the pipes, semicolons become spaces, and pairs are
    // joined with ";;". A description with no pattern gets "()".
    for (const Case &c : cases)
        EXPECT_EQ(QtNameFilters(c.Filter), c.Expected) << c.Filter;
    // The extension is added only when the name has none, and an empty name stays empty.
    EXPECT_EQ(WithDefaultExt("a/list", "plc"), "a/list.plc");
    EXPECT_EQ(WithDefaultExt("a/list.pie", "plc"), "a/list.pie");
    EXPECT_EQ(WithDefaultExt("", "plc"), "");
    EXPECT_EQ(DefaultMessageTitle(mtError), "Error");
}

TEST(Dialogs, AFileDialogStartsAtTheNearestFolderThatExists)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath("db"));
    // cleanPath puts the root in the form the helper returns, so the strings compare equal.
    const QString root = QDir::cleanPath(home.path());
    EXPECT_EQ(ExistingStartFolder(root + "/db"), root + "/db");
    // It climbs from the missing folder to the first ancestor that exists, even through several
    // missing levels or a trailing slash.
    EXPECT_EQ(ExistingStartFolder(root + "/SavedFiles"), root);
    EXPECT_EQ(ExistingStartFolder(root + "/SavedFiles/a/b/"), root);
    EXPECT_EQ(ExistingStartFolder(""), "");
}
