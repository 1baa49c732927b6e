// The program's help: every context number the windows ask for opens its
// own topic in the help window, every Help button and F1 asks for the
// right one, the help file's topics and links hang together, and the
// start-up notice comes only when the help file is missing.

#include "FormsFixture.h"

#include "HelpViewer.h"
#include "HelpWindow.h"
#include "PrintPreviewUnit.h"
#include "Unit3.h"
#include "Unit4.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QResource>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <set>

namespace {

const QString kHelpFile = QStringLiteral(BRIVANTO_HELP_FILE);

// Every help context of the program and the title of its topic.
struct TTopicCase
{
    int Context;
    const char *Title;
};
const TTopicCase kTopics[] = {
    {1000, "Brivanto Pro"},
    {1001, "Panels and Parts: jobs and lists"},
    {1002, "Cutting Layout"},
    {1003, "Cutting Report"},
    {1004, "Labels"},
    {1005, "Stock Management"},
    {1006, "Add from stock"},
    {1007, "Settings: panels and parts"},
    {1008, "Settings: units"},
    {1009, "Settings: database"},
    {1010, "Settings: language"},
    {1011, "Materials"},
    {1012, "Print preview"},
    {1013, "Settings: print and display"},
};

class HelpTest : public TFormsFixture
{
protected:
    // The help file beside the program, as a build has it.
    void UseHelpFolder(const QString &folder) { ProgramPaths::SetSharedDirs({folder}); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        ASSERT_TRUE(QFileInfo::exists(kHelpFile)) << kHelpFile.toStdString();
        UseHelpFolder(QFileInfo(kHelpFile).absolutePath());
    }
    void TearDown() override
    {
        TFormsFixture::TearDown();
        THelpViewer::CloseWindow();
        ProgramPaths::SetSharedDirs({});
    }

    // The context of the topic the help window shows, or 0.
    static int Shown()
    {
        const THelpWindow *window = THelpViewer::Window();
        return window && window->isVisible() && window->CurrentTopic() ? window->CurrentTopic()->Context : 0;
    }
    static void Forget()
    {
        if (THelpWindow *window = THelpViewer::Window())
            window->hide();
    }

    // F1 as the window system delivers it: to the focused widget of the
    // active window.
    static void PressF1(QWidget *window)
    {
        window->show();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_F1);
    }
};

} // namespace

TEST_F(HelpTest, EveryContextOpensItsOwnTopic)
{
    StartForms();
    for (const TTopicCase &c : kTopics) {
        Forget();
        Form1->ShowHelpTopic(c.Context);
        ASSERT_EQ(Shown(), c.Context);
        EXPECT_EQ(THelpViewer::Window()->CurrentTitle(), QString::fromUtf8(c.Title)) << c.Context;
    }
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

TEST_F(HelpTest, TheContentsListEveryTopicOnceAndEveryLinkLeadsToATopic)
{
    ASSERT_TRUE(QResource::registerResource(kHelpFile, "/help-test"));
    QFile contents(":/help-test/contents");
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const std::vector<THelpTopic> topics = THelpWindow::ParseContents(QString::fromUtf8(contents.readAll()));
    std::set<int> contexts;
    std::set<QString> files;
    for (const THelpTopic &t : topics) {
        EXPECT_TRUE(contexts.insert(t.Context).second) << t.Context;
        EXPECT_TRUE(files.insert(t.File).second) << t.File.toStdString();
    }
    std::set<int> expected;
    for (const TTopicCase &c : kTopics)
        expected.insert(c.Context);
    EXPECT_EQ(contexts, expected);

    // Every topic source is in the contents.
    const QString source = qEnvironmentVariable("BRIVANTO_SOURCE_DIR");
    ASSERT_FALSE(source.isEmpty()) << "run through ctest, which names the source folder";
    const QStringList html = QDir(source + "/help/topics").entryList({"*.html"}, QDir::Files, QDir::Name);
    QStringList listed(files.begin(), files.end());
    listed.sort();
    EXPECT_EQ(html.join(' ').toStdString(), listed.join(' ').toStdString());

    static const QRegularExpression link(R"(href="([^"#]*)(#[^"]*)?")");
    for (const THelpTopic &t : topics) {
        QFile page(":/help-test/" + t.File);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << t.File.toStdString();
        const QString text = QString::fromUtf8(page.readAll());
        EXPECT_FALSE(THelpWindow::TitleOf(text).isEmpty()) << t.File.toStdString();
        // No colours or styles of its own: the page follows the desktop's palette.
        EXPECT_FALSE(text.contains(QRegularExpression(R"(\b(style|color|bgcolor)\s*=|<font|<style)",
                                                          QRegularExpression::CaseInsensitiveOption)))
            << t.File.toStdString();
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(target.isEmpty() || files.count(target)) << t.File.toStdString() << " -> " << target.toStdString();
        }
    }
    QResource::unregisterResource(kHelpFile, "/help-test");
}

TEST_F(HelpTest, TheMainWindowsHelpButtonMenuAndF1)
{
    StartForms();
    const int tabTopics[] = {1001, 1002, 1003, 1004, 1005};
    for (int tab = 0; tab < 5; ++tab) {
        Form1->PageControl1->setCurrentIndex(tab);
        Form1->UpdateToolbarState();
        Forget();
        Form1->SpeedButton57->click();
        EXPECT_EQ(Shown(), tabTopics[tab]) << tab;
    }
    Form1->PageControl1->setCurrentIndex(0);
    Forget();
    Form1->findChild<QAction *>("Ajutor2")->trigger();
    EXPECT_EQ(Shown(), 1000);
    Forget();
    PressF1(Form1);
    EXPECT_EQ(Shown(), 1000);
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

TEST_F(HelpTest, EverySettingsPageHasItsTopicOnTheButtonAndF1)
{
    StartForms();
    const int pageTopics[] = {1007, 1008, 1013, 1009, 1010};
    for (int page = 0; page < 5; ++page) {
        SettingsForm->show();
        SettingsForm->PageControl1->setCurrentIndex(page);
        Forget();
        SettingsForm->SpeedButton57->click();
        EXPECT_EQ(Shown(), pageTopics[page]) << page;
        Forget();
        PressF1(SettingsForm);
        EXPECT_EQ(Shown(), pageTopics[page]) << page;
    }
    SettingsForm->hide();
}

TEST_F(HelpTest, TheStockPickerMaterialsEditorAndPreviewHaveTheirTopics)
{
    StartForms();
    Form1->PageControl1->setCurrentIndex(2); // the preview asks for the tab's topic
    struct TWindowCase
    {
        QDialog *Window;
        QToolButton *HelpButton;
        std::function<void()> Open; // the command that opens it, modally
        int Context;
    };
    const TWindowCase cases[] = {
        {Form4, Form4->SpeedButton7, [] { Form1->Adaugaredinstoc1Click(); }, 1006},
        {Form3, Form3->SpeedButton57, [] { Form1->Materiale1Click(); }, 1011},
        {PrintPreviewForm, PrintPreviewForm->SpeedButton57, [] { Form1->Tiparire1Click(); }, 1003},
    };
    for (const TWindowCase &c : cases) {
        SCOPED_TRACE(c.Window->objectName().toStdString());
        bool checked = false;
        // Runs inside the window's own modal loop, as a user meets it.
        QTimer::singleShot(0, c.Window, [&] {
            const auto close = qScopeGuard([&] { c.Window->reject(); });
            Forget();
            c.HelpButton->click();
            EXPECT_EQ(Shown(), c.Context);
            // The help window is one of the modal window's, so it can be used.
            ASSERT_NE(THelpViewer::Window(), nullptr);
            EXPECT_EQ(THelpViewer::Window()->parentWidget(), c.Window);
            Forget();
            PressF1(c.Window);
            EXPECT_EQ(Shown(), c.Context);
            checked = true;
        });
        c.Open();
        EXPECT_TRUE(checked);
        EXPECT_FALSE(c.Window->isVisible());
    }
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

TEST_F(HelpTest, TheStartNoticeComesOnlyWithoutTheHelpFile)
{
    StartForms({.KeepNotices = true});
    EXPECT_EQ(Form1->HelpFile, kHelpFile);
    EXPECT_TRUE(Answers.Messages().isEmpty());

    QTemporaryDir elsewhere;
    UseHelpFolder(elsewhere.path());
    StartForms({.KeepNotices = true});
    const QString missing = elsewhere.filePath("brivanto-help.rcc");
    EXPECT_EQ(Form1->HelpFile, missing);
    EXPECT_EQ(Answers.Messages(), QStringList({"Help file not found\n" + missing}));
    // A help request then says so again and opens nothing.
    Answers.Clear();
    Form1->Ajutor2Click();
    EXPECT_EQ(Answers.Messages(), QStringList({"Help file not found\n" + missing}));
    EXPECT_EQ(Shown(), 0);
}
