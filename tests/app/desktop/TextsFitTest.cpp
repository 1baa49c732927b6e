// The program's windows on a desktop with a larger font than the one they
// were designed for: every label, button, check box, radio button, group
// box title, page tab and grid title shows its text whole (each text's
// width in its own font, plus what the style takes around it, against the
// room the widget has), every page tab stays in sight, no window is smaller
// than designed, and none is larger than the screen.

#include "FormsFixture.h"
#include "TextFit.h"

#include "DisplayOptionsUnit.h"
#include "NewUpdatesUnit.h"
#include "PrintPreviewUnit.h"
#include "ProgressUnit.h"
#include "SplashUnit.h"
#include "Unit5.h"
#include "Unit3.h"
#include "Unit4.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGuiApplication>
#include <QSplitter>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

namespace {

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += "\n  " + line;
    return all;
}

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The whole window, frame included, lies on the screen.
void ExpectOnScreen(const QWidget *window)
{
    EXPECT_TRUE(Screen().contains(window->frameGeometry()))
        << window->objectName().toStdString() << " at " << window->frameGeometry().x() << ','
        << window->frameGeometry().y() << ' ' << window->frameGeometry().width() << 'x'
        << window->frameGeometry().height() << " on " << Screen().width() << 'x' << Screen().height();
}

class TextsFitTest : public TFormsFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        // An 11 point desktop font, as a user sets it for the whole desktop.
        m_font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        StartForms({.Show = false});
        // The captions of every window, as the main window's first showing
        // applies them.
        LangForm->ApplyLanguage(QStringLiteral("english"));
    }
    void TearDown() override
    {
        TFormsFixture::TearDown();
        QApplication::setFont(m_font);
    }

    static void Settle() { QApplication::processEvents(); }

    static void ExpectWhole(const QWidget *window, const char *when)
    {
        const std::vector<std::string> cut = TextFit::CutTexts(window);
        EXPECT_TRUE(cut.empty()) << when << ':' << Joined(cut);
    }

private:
    QFont m_font;
};

TEST_F(TextsFitTest, EveryPageOfTheSettingsDialog)
{
    SettingsForm->show();
    Settle();
    for (int page = 0; page < SettingsForm->PageControl1->count(); ++page) {
        SettingsForm->PageControl1->setCurrentIndex(page);
        Settle();
        const std::string when = "page " + std::to_string(page);
        ExpectWhole(SettingsForm, when.c_str());
        // Every tab in sight: no scroll arrows hide one.
        const QTabBar *tabs = SettingsForm->PageControl1->tabBar();
        EXPECT_LE(tabs->tabRect(tabs->count() - 1).right(), tabs->width()) << when;
    }
    // Every column name of the order grid in sight, whole.
    const TCellGrid *order = SettingsForm->ColOrderGrid;
    int rows = 2 * order->frameWidth();
    for (int row = 0; row < order->RowCount(); ++row) {
        const TDrawState name = order->DrawState(0, row);
        EXPECT_GE(order->ColWidth(0), QFontMetrics(name.Font).horizontalAdvance(name.Text) + 8) << row;
        rows += order->RowHeight(row);
    }
    EXPECT_GE(order->height(), rows);
    EXPECT_GE(SettingsForm->width(), 497);
    EXPECT_GE(SettingsForm->height(), 487);
    EXPECT_EQ(SettingsForm->minimumSize(), SettingsForm->maximumSize()) << "it stays a fixed-size window";
    ExpectOnScreen(SettingsForm);
    SettingsForm->hide();
}

TEST_F(TextsFitTest, ThePrintPreviewToolBarOnEachTab)
{
    for (int tab : {int(tabCuttingPlan), int(tabLists), int(tabTotals)}) {
        Form1->PageControl1->setCurrentIndex(tab);
        PrintPreviewForm->show();
        Settle();
        const std::string when = "tab " + std::to_string(tab);
        ExpectWhole(PrintPreviewForm, when.c_str());
        ExpectOnScreen(PrintPreviewForm);
        // The option panel keeps at least its designed width.
        if (tab == tabCuttingPlan) {
            EXPECT_GE(PrintPreviewForm->Panel2->width(), std::min(550, Screen().width() - 8));
        } else {
            EXPECT_GE(PrintPreviewForm->Panel3->width(), std::min(500, Screen().width() - 8));
        }
        // Nothing of the tool bar lies past the window's right edge.
        for (const QWidget *w : PrintPreviewForm->ToolBar6->findChildren<QWidget *>())
            if (w->isVisibleTo(PrintPreviewForm) && w->parentWidget() == PrintPreviewForm->ToolBar6) {
                EXPECT_LE(w->geometry().right(), PrintPreviewForm->ToolBar6->width()) << when << ' '
                                                                                       << w->objectName().toStdString();
            }
        PrintPreviewForm->reject();
        Settle();
    }
}

TEST_F(TextsFitTest, ThePlanStyleProgressAndUpdateWindows)
{
    DisplayOptionsForm->StyleShape = QStringLiteral("ShapeScreenPart");
    ProgressForm->Label1->setText(LangForm->Optimizing);
    for (QWidget *window : std::initializer_list<QWidget *>{DisplayOptionsForm, ProgressForm, NewUpdatesForm}) {
        const QSize designed = window->size();
        window->show();
        Settle();
        ExpectWhole(window, window->objectName().toUtf8().constData());
        EXPECT_GE(window->width(), designed.width()) << window->objectName().toStdString();
        EXPECT_GE(window->height(), designed.height()) << window->objectName().toStdString();
        ExpectOnScreen(window);
        window->close();
        Settle();
    }
}

TEST_F(TextsFitTest, TheSplashAndAboutWindows)
{
    TSplashForm splash;
    splash.ShowVersion();
    splash.ShowHomePage();
    splash.show();
    Settle();
    ExpectWhole(&splash, "splash");
    EXPECT_EQ(splash.size(), QSize(429, 298)) << "the picture's window keeps its size";
    splash.hide();

    AboutBox->show();
    Settle();
    ExpectWhole(AboutBox, "about");
    for (const QLabel *label : {AboutBox->Label1, AboutBox->Label6})
        EXPECT_GE(label->height(), label->fontMetrics().height()) << label->objectName().toStdString();
    AboutBox->close();
}

TEST_F(TextsFitTest, TheStockPickerAndTheMaterialsEditor)
{
    for (QWidget *window : std::initializer_list<QWidget *>{Form4, Form3}) {
        window->show();
        Settle();
        ExpectWhole(window, window->objectName().toUtf8().constData());
        ExpectOnScreen(window);
        window->hide();
    }
}

// The main window keeps its own designed point size; a user's desktop makes
// it larger in pixels (a larger scale, or a wider face at that size).
TEST_F(TextsFitTest, TheLabelsAndStockTabsOfTheMainWindow)
{
    QFont larger = Form1->font();
    larger.setPointSize(11);
    Form1->setFont(larger);
    Form1->resize(1000, 700);
    ShowMainWindow();
    for (QWidget *tab : {Form1->TabSheet4, Form1->TabSheet5}) {
        Form1->PageControl1->setCurrentWidget(tab);
        Settle();
        const std::vector<std::string> cut = TextFit::CutTexts(tab);
        EXPECT_TRUE(cut.empty()) << tab->objectName().toStdString() << ':' << Joined(cut);
    }
    // The label style grid's captions, in their fixed column.
    for (int row = 1; row < Form1->StringGrid9->RowCount(); ++row) {
        const TDrawState caption = Form1->StringGrid9->DrawState(0, row);
        EXPECT_GE(Form1->StringGrid9->ColWidth(0), QFontMetrics(caption.Font).horizontalAdvance(caption.Text) + 8)
            << caption.Text.toStdString();
    }
    // The jobs pane's optimise button and choices.
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet1);
    Settle();
    const std::vector<std::string> cut = TextFit::CutTexts(Form1->GroupBox13);
    EXPECT_TRUE(cut.empty()) << Joined(cut);
}

} // namespace
