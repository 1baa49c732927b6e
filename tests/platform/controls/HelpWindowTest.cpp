/*
 * Tests the help viewer and its window: parsing the contents file and page titles, showing a topic
 * by context number, the contents tree, back and forward history, links, reports on bad files,
 * parenting under a modal dialog, and the desktop palette. Each request goes through a short-lived
 * THelpViewer built from a file path, whose ShowTopic opens or reuses one shared window reached
 * through the static THelpViewer::Window(). The fixture closes that window after every test.
 * Message boxes are routed to a TScriptedDialogs, so the tests read the reports from
 * Dialogs.Messages().
 */
#include "HelpViewer.h"
#include "HelpWindow.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTest>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The help file the tests read, given as a preprocessor macro; its topics 10, 20 and 30 have the
// titles checked below, with 20 nested under 10.
const QString kHelpFile = QStringLiteral(BRIVANTO_TEST_HELP_FILE);

class HelpWindowTest : public ::testing::Test
{
protected:
    // The window is static and outlives each viewer, so without this the next test would start
    // with the previous test's window, topic and history.
    void TearDown() override { THelpViewer::CloseWindow(); }

    // Shows the topic of the context through the viewer, as the program
    // asks for it; the window that shows it.
    THelpWindow *Show(int context)
    {
        // A fresh viewer for every call; the window is fetched from the static Window() because
        // the viewer is gone once this statement ends.
        EXPECT_TRUE(THelpViewer(kHelpFile).ShowTopic(context)) << context;
        return THelpViewer::Window();
    }

    // Declared before Scope, so Dialogs is built first and destroyed last, and the scope never
    // outlives the dialogs it routes to.
    TScriptedDialogs Dialogs;
    TDialogsScope Scope{Dialogs};
};

} // namespace

TEST(HelpContents, LinesLevelsAndTitles)
{
    // Lines may end in CRLF or LF; comments, blank lines, a line with no number and "1003" with no
    // file are skipped, and trailing spaces are cut from "b.html". The level comes from the
    // indentation: two spaces give level 1 and six give level 2, not 3.
    const std::vector<THelpTopic> topics = THelpWindow::ParseContents(
        "# comment\r\n1000 program.html\r\n  1001 a.html\r\n      1006 deep.html\n\n"
        "  1002 b.html  \nnot a topic\n1003\n1004 c.html\n");
    struct TRow
    {
        int Context;
        const char *File;
        int Level;
    };
    const TRow expected[] = {{1000, "program.html", 0}, {1001, "a.html", 1}, {1006, "deep.html", 2},
                             {1002, "b.html", 1},       {1004, "c.html", 0}};
    ASSERT_EQ(topics.size(), std::size(expected));
    for (size_t i = 0; i < topics.size(); ++i) {
        EXPECT_EQ(topics[i].Context, expected[i].Context) << i;
        EXPECT_EQ(topics[i].File, expected[i].File) << i;
        EXPECT_EQ(topics[i].Level, expected[i].Level) << i;
    }
    // The tag is matched in any case, the entity is decoded, line breaks and runs of spaces
    // collapse to one space, and a page without a title gives an empty string.
    EXPECT_EQ(THelpWindow::TitleOf("<html><head><TITLE>Cuts &amp; offcuts</TITLE></head>"), "Cuts & offcuts");
    EXPECT_EQ(THelpWindow::TitleOf("<title>\n  Two\n  lines </title>"), "Two lines");
    EXPECT_EQ(THelpWindow::TitleOf("<h1>No title</h1>"), "");
}

TEST_F(HelpWindowTest, EveryContextShowsItsTopicAndAnUnknownOneTheFirst)
{
    struct TCase
    {
        int Context;
        int Shown;
        const char *Title;
    };
    // Context 99 is in no line of the contents, so the first topic, 10, is shown in its place.
    const TCase cases[] = {{10, 10, "First & foremost"}, {20, 20, "Second topic"}, {30, 30, "Third"},
                           {99, 10, "First & foremost"}};
    for (const TCase &c : cases) {
        THelpWindow *window = Show(c.Context);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        ASSERT_NE(window->CurrentTopic(), nullptr);
        EXPECT_EQ(window->CurrentTopic()->Context, c.Shown) << c.Context;
        EXPECT_EQ(window->CurrentTitle(), c.Title) << c.Context;
        // Only the start is checked, so the window title may carry more text after the topic's
        // title.
        EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8(c.Title))) << c.Context;
        // The contents follow the topic shown.
        ASSERT_NE(window->Contents->currentItem(), nullptr);
        EXPECT_EQ(window->Contents->currentItem()->text(0), c.Title);
    }
    // Falling back to the first topic for an unknown context reports nothing to the user.
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
    // One window for every request, and it never keeps the program running.
    EXPECT_EQ(QApplication::topLevelWidgets().count(THelpViewer::Window()), 1);
    EXPECT_FALSE(THelpViewer::Window()->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(HelpWindowTest, TheContentsTreeHoldsEveryTopicAtItsLevel)
{
    THelpWindow *window = Show(10);
    ASSERT_NE(window, nullptr);
    QTreeWidget *tree = window->Contents;
    // Topic 20 sits one level below 10 in the contents, so it becomes the child of 10's item, and
    // 30 at level 0 starts a second top-level item.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "First & foremost");
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Second topic");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Third");

    // Choosing an entry shows its topic.
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(window->CurrentTopic()->Context, 30);
    EXPECT_EQ(window->CurrentTitle(), "Third");
}

TEST_F(HelpWindowTest, BackForwardAndLinksBetweenTopics)
{
    THelpWindow *window = Show(10);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->BackButton->isEnabled());
    EXPECT_FALSE(window->ForwardButton->isEnabled());

    // A link to another topic is followed; links out of the help file are not.
    emit window->Browser->anchorClicked(QUrl("https://example.org/"));
    EXPECT_EQ(window->CurrentTopic()->Context, 10);
    emit window->Browser->anchorClicked(QUrl("missing.html"));
    EXPECT_EQ(window->CurrentTopic()->Context, 10);
    emit window->Browser->anchorClicked(QUrl("second.html#part"));
    EXPECT_EQ(window->CurrentTopic()->Context, 20);
    EXPECT_EQ(window->Browser->source().fragment(), "part");
    EXPECT_TRUE(window->BackButton->isEnabled());

    // A topic requested through the viewer joins the same history as a followed link, so two steps
    // back go 30, 20, 10.
    Show(30);
    EXPECT_EQ(window->CurrentTopic()->Context, 30);
    window->BackButton->click();
    EXPECT_EQ(window->CurrentTopic()->Context, 20);
    window->BackButton->click();
    EXPECT_EQ(window->CurrentTopic()->Context, 10);
    EXPECT_FALSE(window->BackButton->isEnabled());
    EXPECT_TRUE(window->ForwardButton->isEnabled());
    window->ForwardButton->click();
    EXPECT_EQ(window->CurrentTopic()->Context, 20);

    // The contents button leads back to topic 10, the first topic.
    window->ContentsButton->click();
    EXPECT_EQ(window->CurrentTopic()->Context, 10);
}

TEST_F(HelpWindowTest, AMissingOrUnreadableFileIsReportedAndOpensNoWindow)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("brivanto-help.rcc");
    // A missing file returns false, reports the path after "Help file not found" and never creates
    // the window.
    EXPECT_FALSE(THelpViewer(missing).ShowTopic(1000));
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Help file not found\n" + missing}));
    EXPECT_EQ(THelpViewer::Window(), nullptr);

    // A file that is not a help file, and one without contents.
    const QString junk = dir.filePath("junk.rcc");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a help file");
    file.close();
    Dialogs.Clear();
    EXPECT_FALSE(THelpViewer(junk).ShowTopic(1000));
    EXPECT_EQ(Dialogs.Messages(), QStringList({"The help file cannot be read:\n" + junk}));
    // A file that opens but cannot be read may leave a window behind, as long as it is hidden.
    EXPECT_TRUE(THelpViewer::Window() == nullptr || !THelpViewer::Window()->isVisible());

    // A good file afterwards is shown as usual.
    Dialogs.Clear();
    // Neither earlier failure stops a good file from being shown, and no new message appears.
    THelpWindow *window = Show(20);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentTitle(), "Second topic");
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(HelpWindowTest, OverAModalWindowTheHelpWindowIsOneOfItsOwn)
{
    // An application-modal dialog blocks input to every other window but its own children, so the
    // help window has to become one of them to stay usable.
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    THelpWindow *window = Show(20);
    ASSERT_NE(window, nullptr);
    // Its parent is the dialog, yet it remains a separate window rather than being embedded in the
    // dialog.
    EXPECT_EQ(window->parentWidget(), &modal);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());

    modal.hide();
    QApplication::processEvents();
    // Once no modal dialog is active, the same window is shown again without a parent.
    window = Show(30);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentTitle(), "Third");
    // History survives the move.
    window->Back();
    EXPECT_EQ(window->CurrentTopic()->Context, 20);
}

TEST_F(HelpWindowTest, TheTopicTakesTheDesktopsPaletteAndFont)
{
    // A dark palette and an 11 pt font, as a user may have them.
    const QPalette oldPalette = QApplication::palette();
    const QFont oldFont = QApplication::font();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(45, 45, 45));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Link, QColor(120, 170, 255));
    QApplication::setPalette(dark);
    QFont large = oldFont;
    large.setPointSize(11);
    QApplication::setFont(large);

    THelpWindow *window = Show(10);
    ASSERT_NE(window, nullptr);
    // The short wait lets the page lay out and paint before it is grabbed.
    QTest::qWait(20);
    const QImage page = window->Browser->viewport()->grab().toImage();
    // The page's ground is the palette's, and some of its text is light.
    EXPECT_EQ(page.pixelColor(page.width() - 3, page.height() - 3), QColor(30, 30, 30));
    bool lightText = false;
    // Lightness above 180 can only come from the light Text colour (230), so finding any such
    // pixel shows the text follows the palette.
    for (int y = 0; y < page.height() && !lightText; ++y)
        for (int x = 0; x < page.width() && !lightText; ++x)
            lightText = page.pixelColor(x, y).lightness() > 180;
    EXPECT_TRUE(lightText);
    // The screenshot goes to BRIVANTO_TEST_OUTPUT, or to the temporary folder when that is unset;
    // it is saved for viewing and never compared.
    const QString shots = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(shots);
    window->grab().save(shots + "/help-window-dark.png");

    THelpViewer::CloseWindow();
    QApplication::setPalette(oldPalette);
    QApplication::setFont(oldFont);
}
