// The program's frame: start-up order and the shared windows, the registry
// values of a first start, of closing and of the next start, values out of
// range, the grid columns in the default and a user order, the texts bound
// to the main window and the progress window's Stop.

#include "CellGrid.h"
#include "FormsFixture.h"
#include "LangBinding.h"
#include "LangUnit.h"
#include "PrintPreviewUnit.h"
#include "ProgressUnit.h"
#include "RadioGroup.h"
#include "ScriptedDialogs.h"
#include "SplashUnit.h"
#include "Startup.h"
#include "StatusBar.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "UserRegistry.h"
#include "setari.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QIcon>
#include <QImage>
#include <QToolBar>
#include <QToolButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace RV = RegistryValue;

// Each test runs against a fresh set of forms built by the fixture. This class adds three things:
// a record of the start-up steps, helpers that close and restart as a user would, and direct
// access to the program's registry values.
class MainWindowTest : public TFormsFixture
{
protected:
    // Holds each start-up step's window name and gauge value, in the order OnStep reports them.
    // Restart appends to the same vector, so a test that starts twice sees both runs' steps here.
    std::vector<std::pair<QString, int>> Steps;

    // Starts the forms with the start-up's steps and notices kept for the
    // test, the main window not yet shown.
    void Start()
    {
        // Show is false, so the main window stays hidden until ShowMainWindow; the start-up test
        // checks that it is not visible. The lambda captures this and only appends, so it never
        // changes how start-up runs.
        StartForms({.Show = false, .KeepNotices = true,
                    .OnStep = [this](const QString &name, int gauge) { Steps.emplace_back(name, gauge); }});
    }
    // Closes the main window as the user does; false when it refused.
    bool Close()
    {
        // close() returns false when the main window refuses, as it does while Busy after a Yes to
        // the stop question. processEvents lets the queued work of closing finish before the
        // caller reads the registry.
        const bool closed = Form1->close();
        QApplication::processEvents();
        return closed;
    }
    // The user's next start, over the forms of this one.
    void Restart() { Start(); }

    // A new TUserRegistry on the program key for every call. WriteRegistry saves through one
    // object and ReadInt reads through another, so the reads go through the saved values rather
    // than an object the test wrote into.
    TUserRegistry Registry() const { return TUserRegistry(kProgramRegistryKey); }
    // Writes all pairs through one object and saves once. A failed Save is a fatal assertion
    // inside a helper, which in gtest returns from the helper only; the calling test goes on.
    void WriteRegistry(const std::vector<std::pair<QString, int>> &values)
    {
        TUserRegistry reg = Registry();
        for (const auto &[name, value] : values)
            reg.WriteInteger(name, value);
        ASSERT_TRUE(reg.Save());
    }
    int ReadInt(const QString &name)
    {
        // The value left when the key is absent. The EXPECT reports the key's name, and any
        // equality check on the result then fails as well.
        int v = -12345;
        EXPECT_TRUE(Registry().ReadInteger(name, v)) << name.toStdString();
        return v;
    }
    // The primary screen's full geometry, not its available area. On a 1920x1080 screen the
    // first-start default size is 1890x995 (width minus 30, height minus 85).
    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }
};

TEST_F(MainWindowTest, StartUpMakesEveryWindowInOrderWithTheGaugeValues)
{
    Start();
    const std::vector<std::pair<QString, int>> expected = {
        {"Form1", 10},        {"SettingsForm", 15}, {"DataModule2", 20},      {"Form4", 25},
        {"AboutBox", 30},     {"LangForm", 60},     {"Form3", 70},            {"ProgressForm", 85},
        {"PrintPreviewForm", 90}, {"NewUpdatesForm", 95}, {"DisplayOptionsForm", 100},
    };
    // The whole vector is compared, so an extra, missing or reordered window fails, as does a
    // changed gauge value. The gauge values rise from 10 to 100.
    EXPECT_EQ(Steps, expected);
    EXPECT_EQ(TApplication::Title(), "Brivanto Pro");
    ASSERT_TRUE(Form1 && SettingsForm && DataModule2 && LangForm && ProgressForm && PrintPreviewForm && Form4);
    EXPECT_EQ(Form1->objectName(), "Form1");
    EXPECT_EQ(ProgressForm->objectName(), "ProgressForm");
    // The data directory comes from the settings loaded by the data module.
    EXPECT_EQ(Form1->DataDir, Home.path() + "/db/");
    // The main window takes the data directory that the settings form fixed at its first load, so
    // the two must be identical.
    EXPECT_EQ(Form1->DataDir, SettingsForm->DataDir());
    EXPECT_TRUE(DataModule2->Table7->Active());
    EXPECT_EQ(Form1->VersionText(), "v 2.5.1");
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(ProgressForm->isVisible());
    EXPECT_EQ(Answers.Unanswered(), 0);

    // DestroyForms resets the global window pointers, so later code sees null rather than freed
    // windows.
    DestroyForms();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DataModule2, nullptr);
    EXPECT_EQ(LangForm, nullptr);
}

TEST_F(MainWindowTest, AStartThatFailsEndsWithItsMessage)
{
    // Another program holds the data folder.
    QDir().mkpath(Home.path() + "/db");
    // A second lock on the data folder makes the start fail. CreateForms throws before the data
    // module is made, but the main window already exists by then and is left for DestroyForms to
    // remove.
    TDataDirLock other;
    other.Acquire(Home.path() + "/db/");
    TSplashForm splash;
    EXPECT_ANY_THROW(CreateForms(splash));
    EXPECT_EQ(DataModule2, nullptr);
    EXPECT_NE(Form1, nullptr); // left for DestroyForms
}

TEST_F(MainWindowTest, FirstStartWithoutRegistryKeepsTheDefaults)
{
    Start();
    const QRect screen = Screen();
    // With no stored bounds the window sits 15 pixels in from the screen's corner, with the size
    // taken from Screen().
    EXPECT_EQ(Form1->pos(), QPoint(15, 15));
    EXPECT_EQ(Form1->size(), QSize(screen.width() - 30, screen.height() - 85));
    EXPECT_EQ(Form1->SelectedJob, 1);
    EXPECT_EQ(Form1->SelectedFileType, 0);
    EXPECT_TRUE(Form1->LabelView);
    EXPECT_EQ(Form1->LabelViewType, 1);
    EXPECT_EQ(Form1->LabelID, 1);
    EXPECT_TRUE(Form1->CuttingLayoutOrder);
    // RadioGroup1 follows OptimizationDirection and RadioGroup2 follows OptimizationType, as the
    // closing test shows. Their defaults are 2 and 0.
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 0);
    EXPECT_FALSE(Form1->CheckBox1->isChecked());
    EXPECT_TRUE(Form1->CheckBox2->isChecked());
    EXPECT_FALSE(Form1->CheckBox3->isChecked());
    EXPECT_EQ(Form1->LabelZoomComboBox->currentText(), "fitPage");
    EXPECT_EQ(Form1->SavePath, Home.path() + "/SavedFiles");
    EXPECT_EQ(Form1->HelpFile, ProgramPaths::HelpFile()); // a shipped file, not one of the program folder
    EXPECT_EQ(Form1->RegistryKey, "Software\\Quillmont\\BrivantoPro");
    EXPECT_EQ(Form1->ColumnNames, DefaultColumnNames());
    EXPECT_FALSE(Form1->Busy || Form1->StopRequested || Form1->GridsInitialized || Form1->Closing);
    // The missing help file is reported once, and start-up goes on.
    EXPECT_EQ(Answers.Messages(), QStringList{"Help file not found\n" + Form1->HelpFile});
    // Starting alone writes no registry file; values are saved only at closing.
    EXPECT_FALSE(QFileInfo::exists(Registry().FileName()));

    // ShowMainWindow sets up the grids, the update timer and the units text in the status bar;
    // none of these are in place after Start alone.
    ShowMainWindow();
    EXPECT_TRUE(Form1->GridsInitialized);
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet1);
    EXPECT_TRUE(Form1->TimerUpdate.Enabled());
    EXPECT_EQ(Form1->StatusBar1->PanelText(0), "Units: mm");
}

TEST_F(MainWindowTest, ValuesWrittenAtClosingAreReadAtTheNextStart)
{
    Start();
    ShowMainWindow();
    Form1->move(40, 50);
    Form1->resize(700, 500);
    Form1->SavePath = Home.path() + "/plans";
    Form1->RadioGroup1->SetItemIndex(0);
    Form1->RadioGroup2->SetItemIndex(1);
    Form1->CheckBox1->setChecked(true);
    Form1->CheckBox2->setChecked(false);
    Form1->LabelView = false;
    Form1->LabelViewType = 2;
    Form1->CuttingLayoutOrder = false;
    Form1->SelectedFileType = 2;
    Form1->LabelZoomComboBox->setCurrentText("200%");
    PrintPreviewForm->ComboBox1->setCurrentText("fitWidth");
    Form4->setGeometry(30, 40, 300, 200);
    QApplication::processEvents();
    // The pane width is measured while the window is still shown, and compared after the restart.
    const int panelsWidth = Form1->PaneWidth(Form1->GroupBox1);
    ASSERT_TRUE(Close());
    EXPECT_TRUE(Form1->Closing);

    // The window was moved and resized while in the normal state, so Maximized is 0 and the bounds
    // are those set just above.
    EXPECT_EQ(ReadInt(RV::Maximized), 0);
    EXPECT_EQ(ReadInt(RV::Left), 40);
    EXPECT_EQ(ReadInt(RV::Top), 50);
    EXPECT_EQ(ReadInt(RV::Width), 700);
    EXPECT_EQ(ReadInt(RV::Height), 500);
    // StockLeft and StockWidth come from Form4's geometry (30 and 300), not from the main window.
    EXPECT_EQ(ReadInt(RV::StockLeft), 30);
    EXPECT_EQ(ReadInt(RV::StockWidth), 300);
    // RadioGroup1 at 0 is stored as OptimizationDirection 0, and RadioGroup2 at 1 as
    // OptimizationType 1.
    EXPECT_EQ(ReadInt(RV::OptimizationDirection), 0);
    EXPECT_EQ(ReadInt(RV::OptimizationType), 1);
    EXPECT_EQ(ReadInt(RV::CuttingLayoutOrder), 0);
    EXPECT_EQ(ReadInt(RV::SelectedJob), 1);
    EXPECT_EQ(ReadInt(RV::PanelsWidth), panelsWidth);
    QString zoom;
    // ZoomState holds the print preview's choice ("fitWidth"), not the label zoom of "200%". That
    // label zoom still comes back after the restart, through a value of its own.
    EXPECT_TRUE(Registry().ReadString(RV::ZoomState, zoom));
    EXPECT_EQ(zoom, "fitWidth");
    // These values depend on the layout and the screen, so only their presence is checked.
    for (const QString &name : {RV::MaterialsLeft, RV::LabelId, RV::JobsHeight, RV::PlansWidth,
                                RV::PlansPanelsHeight, RV::PlansPartsHeight, RV::ReportLeftWidth,
                                RV::ReportLeftHeight, RV::StocLeftWidth, RV::StocLeftHeight})
        EXPECT_TRUE(Registry().ValueExists(name)) << name.toStdString();

    // The second start reads the values saved at the close above. It runs over the forms of this
    // fixture.
    Restart();
    EXPECT_EQ(Form1->pos(), QPoint(40, 50));
    EXPECT_EQ(Form1->size(), QSize(700, 500));
    EXPECT_EQ(Form1->SavePath, Home.path() + "/plans");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 1);
    EXPECT_TRUE(Form1->CheckBox1->isChecked());
    EXPECT_FALSE(Form1->CheckBox2->isChecked());
    EXPECT_FALSE(Form1->LabelView);
    EXPECT_EQ(Form1->LabelViewType, 2);
    EXPECT_FALSE(Form1->CuttingLayoutOrder);
    EXPECT_EQ(Form1->SelectedFileType, 2);
    EXPECT_EQ(Form1->SelectedJob, 1);
    EXPECT_EQ(Form1->LabelZoomComboBox->currentText(), "200%");
    // The saved pane width takes effect only once the window is shown.
    ShowMainWindow();
    EXPECT_EQ(Form1->PaneWidth(Form1->GroupBox1), panelsWidth);
}

TEST_F(MainWindowTest, AMaximisedWindowKeepsItsLastNormalBounds)
{
    // The window is stored as maximised over normal bounds of 40, 30, 600x400.
    WriteRegistry({{RV::Maximized, 1}, {RV::Left, 40}, {RV::Top, 30}, {RV::Width, 600}, {RV::Height, 400}});
    Start();
    EXPECT_TRUE(Form1->windowState() & Qt::WindowMaximized);
    ShowMainWindow();
    ASSERT_TRUE(Close());
    // Closing a maximised window keeps the stored normal bounds (40 and 600) rather than the
    // maximised size.
    EXPECT_EQ(ReadInt(RV::Maximized), 1);
    EXPECT_EQ(ReadInt(RV::Left), 40);
    EXPECT_EQ(ReadInt(RV::Width), 600);
}

TEST_F(MainWindowTest, ValuesOutOfRangeAreKeptWithinTheirRange)
{
    // Each value lies outside its range: a direction of 7 and a type of -3, a job and a label id
    // that do not exist, and bounds far off the screen.
    WriteRegistry({{RV::OptimizationDirection, 7},
                   {RV::OptimizationType, -3},
                   {RV::SelectedJob, 99},
                   {RV::LabelId, 50},
                   {RV::Left, -5000},
                   {RV::Top, 99999},
                   {RV::Width, 20000},
                   {RV::Height, 10}});
    Start();
    // Out-of-range choices fall back to the defaults: direction 7 becomes index 2 and type -3
    // becomes 0.
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 0);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The bounds are compared with the available area, not the full geometry. The whole window
    // must lie inside it, and a width of 20000 is cut down to exactly the area's width.
    EXPECT_TRUE(area.contains(QRect(Form1->pos(), Form1->size()))) << Form1->x() << "," << Form1->y();
    EXPECT_EQ(Form1->width(), area.width());
    ShowMainWindow();
    // Job 99 is reduced to the last row (row count minus one), while label id 50 goes back to 1.
    EXPECT_EQ(Form1->SelectedJob, Form1->JobsGrid->RowCount() - 1);
    EXPECT_EQ(Form1->LabelID, 1);

    // No job at all: a saved 0 selects none, a negative value too.
    ASSERT_TRUE(Close());
    // A negative job selects none, as a stored 0 does.
    WriteRegistry({{RV::SelectedJob, -4}});
    Restart();
    ShowMainWindow();
    EXPECT_EQ(Form1->SelectedJob, 0);
}

TEST_F(MainWindowTest, ClosingWhileBusyAsksForStopFirst)
{
    Start();
    ShowMainWindow();
    Form1->Busy = true;
    // The queued Yes answers the question that closing while Busy asks.
    Answers.Queue(TDialogAnswer::Press(mrYes));
    // After the Yes, the window refuses to close and sets StopRequested instead. It stays visible,
    // Closing stays false and no registry file is written.
    EXPECT_FALSE(Close());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->StopRequested);
    EXPECT_FALSE(Form1->Closing);
    EXPECT_FALSE(QFileInfo::exists(Registry().FileName()));

    Form1->Busy = false;
    // Once Busy is cleared, closing succeeds and the registry file appears.
    EXPECT_TRUE(Close());
    EXPECT_TRUE(QFileInfo::exists(Registry().FileName()));
}

TEST_F(MainWindowTest, TheCommandLineFileIsFoundByThePathGiven)
{
    QTemporaryDir work;
    QDir(work.path()).mkpath("lists");
    for (const char *name : {"lists/panels.plc", "lists/PLAN.PLN", "noext"}) {
        QFile f(work.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    // Only the first argument counts; "ignored" is never looked at. The relative path is resolved
    // against the current folder set just above.
    const auto relative = TForm1::CommandLineFile({"lists/panels.plc", "ignored"});
    const auto absolute = TForm1::CommandLineFile({work.filePath("lists/PLAN.PLN")});
    const auto bare = TForm1::CommandLineFile({"panels.plc"});
    const auto none = TForm1::CommandLineFile({"noext"});
    // The current folder is restored before any ASSERT, so a failing check cannot leave later
    // tests in the temporary folder.
    QDir::setCurrent(previous);

    // bare is left out of this ASSERT because it is expected to hold nothing. noext is found, but
    // its extension is empty.
    ASSERT_TRUE(relative && absolute && none);
    EXPECT_EQ(relative->Path, QFileInfo(work.filePath("lists/panels.plc")).absoluteFilePath());
    EXPECT_EQ(relative->Extension, ".plc");
    EXPECT_EQ(absolute->Extension, ".PLN"); // compared with its case: opens nothing
    EXPECT_FALSE(bare);                     // not looked for in the current folder
    EXPECT_EQ(none->Extension, "");
    // An empty argument list gives no file.
    EXPECT_FALSE(TForm1::CommandLineFile({}));
}

// ---------------------------------------------------------------------------
// Texts

// The text a control shows for a target.
QStringList Shown(QWidget *window, const TLangTarget &t)
{
    // An empty Component names the window itself.
    QObject *o = t.Component.isEmpty() ? window : window->findChild<QObject *>(t.Component);
    if (!o)
        return {"<missing>"};
    // A hint is a widget's tool tip, or otherwise an action's.
    if (t.Prop == TLangProp::Hint)
        return {qobject_cast<QWidget *>(o) ? qobject_cast<QWidget *>(o)->toolTip()
                                           : qobject_cast<QAction *>(o)->toolTip()};
    // A target of the Items kind that is neither a radio group nor a combo box yields an empty
    // list.
    if (t.Prop == TLangProp::Items) {
        if (auto *group = dynamic_cast<TRadioGroup *>(o))
            return group->Items();
        QStringList items;
        auto *combo = qobject_cast<QComboBox *>(o);
        for (int i = 0; combo && i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // The status bar is checked before the label and button casts, so its text is always the first
    // panel's text.
    if (auto *bar = dynamic_cast<TStatusBar *>(o))
        return {bar->PanelText(0)};
    if (auto *label = qobject_cast<QLabel *>(o))
        return {label->text()};
    if (auto *button = qobject_cast<QAbstractButton *>(o))
        return {button->text()};
    if (auto *group = qobject_cast<QGroupBox *>(o))
        return {group->title()};
    if (auto *action = qobject_cast<QAction *>(o))
        return {action->text()};
    if (auto *menu = qobject_cast<QMenu *>(o))
        return {menu->title()};
    // A tab page's parent is the tab widget's inner stack, and the stack's parent is the tab
    // widget. For a tab page, the text shown is therefore the tab's text; any other widget gives
    // its window title.
    auto *w = qobject_cast<QWidget *>(o);
    if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        return {tabs->tabText(tabs->indexOf(w))};
    return {w->windowTitle()};
}

TEST_F(MainWindowTest, EveryTextOfTheMainWindowIsBoundAndShown)
{
    Start();
    // Binding again finds every target of both windows.
    EXPECT_EQ(BindWindowTexts(*LangForm, Form1, "Form1"), QStringList());
    EXPECT_EQ(BindWindowTexts(*LangForm, ProgressForm, "ProgressForm"), QStringList());
    LangForm->ApplyLanguage("english");
    int checked = 0;
    for (const TLangUse &use : TLangForm::Catalogue()) {
        // Only the targets of Form1 and ProgressForm are checked; all others in the catalogue are
        // skipped.
        QWidget *window = use.Target.Form == "Form1"          ? static_cast<QWidget *>(Form1)
                          : use.Target.Form == "ProgressForm" ? static_cast<QWidget *>(ProgressForm)
                                                              : nullptr;
        if (!window)
            continue;
        QStringList expected = use.English;
        // The status bar's text is built from the display units rather than taken from the
        // catalogue.
        if (use.Target.Component.startsWith("StatusBar"))
            expected = {"Units: " + SettingsForm->DisplayUnits};
        EXPECT_EQ(Shown(window, use.Target), expected)
            << use.Target.Form.toStdString() << "." << use.Target.Component.toStdString();
        ++checked;
    }
    // More than 130 targets must be checked, so an empty or cut-down catalogue cannot pass.
    EXPECT_GT(checked, 130);
    // The radio groups keep their choice when their items change.
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 2);
}

// ---------------------------------------------------------------------------
// Grid columns

struct ColumnCase
{
    const char *Grid;
    // The i-th digit is the position of the i-th named column. In "2341567", Description is at 2,
    // Length at 3, Width at 4 and Qty at 1, so Qty comes right after "No.".
    const char *Order; // positions of Description, Length, Width, Qty, Turn, Material, Partcode
    QStringList Titles;
    // The ColumnKind of each column from left to right. The same title can carry a different kind
    // in another grid: Information is 6 in PartsGrid and 5 elsewhere.
    std::vector<int> Kinds;
};

// Lets gtest name a failing case by its grid and order.
std::ostream &operator<<(std::ostream &os, const ColumnCase &c) { return os << c.Grid << " " << c.Order; }

class GridColumnsTest : public MainWindowTest, public ::testing::WithParamInterface<ColumnCase>
{
};

TCellGrid *GridNamed(const QString &name)
{
    // Form4 has its own StocGrid under the same object name as the main window's, so it is named
    // with the form as a prefix.
    if (name == "Form4.StocGrid")
        return Form4->StocGrid;
    return Form1->findChild<TCellGrid *>(name);
}

TEST_P(GridColumnsTest, ColumnsFollowTheUserOrder)
{
    const ColumnCase &c = GetParam();
    Start();
    // The order is set before the grid is read, so the titles and kinds below reflect it.
    SetColumnOrder(c.Order);

    TCellGrid *grid = GridNamed(c.Grid);
    ASSERT_NE(grid, nullptr);
    // The column count is checked first, so the two lists compared below come from a grid of the
    // expected width.
    ASSERT_EQ(grid->ColCount(), c.Titles.size());
    QStringList titles;
    std::vector<int> kinds;
    for (int col = 0; col < grid->ColCount(); ++col) {
        titles << grid->Cell(col, 0);
        kinds.push_back(grid->ColumnKind(col));
    }
    EXPECT_EQ(titles, c.Titles);
    EXPECT_EQ(kinds, c.Kinds);
    // Only the turn column of the part list has check boxes.
    if (grid == Form1->PartsGrid) {
        for (int col = 0; col < grid->ColCount(); ++col)
            EXPECT_EQ(grid->Column(col).CheckBox, grid->Cell(col, 0) == "Turn") << col;
    }
}

const char *const Default = "1234567";
const char *const QtyFirst = "2341567";  // Qty at position 1
// In "2345167", Turn is at 1. Grids without a Turn column, such as PanelsGrid, keep their other
// columns in the default relative order.
const char *const TurnFirst = "2345167"; // Turn at position 1

// With "7123456", StringGrid2 moves Information to the end: Description is at 7 and Length at 1.
// The three quantity columns stay together, and Turn's position 4 has no column there. JobsGrid
// ignores the order and has only kind 0.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridColumnsTest,
    ::testing::Values(
        ColumnCase{"PartsGrid", Default,
                   {"No.", "Information", "Length", "Width", "Qty", "Turn", "Material", "Part code"},
                   {0, 6, 3, 4, 1, 5, 2, 7}},
        ColumnCase{"PanelsGrid", Default, {"No.", "Information", "Length", "Width", "Qty", "Material"},
                   {0, 5, 3, 4, 1, 2}},
        ColumnCase{"StringGrid1", Default,
                   {"No.", "Information", "Length", "Width", "Available", "Used", "Remaining", "Material"},
                   {0, 5, 3, 4, 1, 10, 11, 2}},
        ColumnCase{"StringGrid2", Default,
                   {"No.", "Information", "Length", "Width", "Required", "Done", "Remaining", "Material",
                    "Part code"},
                   {0, 5, 3, 4, 1, 10, 11, 2, 7}},
        ColumnCase{"StringGrid5", Default, {"No.", "Information", "Length", "Width", "Qty"}, {0, 5, 3, 4, 1}},
        ColumnCase{"StringGrid4", Default, {"No.", "Information", "Length", "Width", "Qty", "Material"},
                   {0, 5, 3, 4, 1, 2}},
        ColumnCase{"StocGrid", Default,
                   {"No.", "Information", "Length", "Width", "Qty", "Material", "Last updated"},
                   {0, 5, 3, 4, 1, 2, 8}},
        ColumnCase{"Form4.StocGrid", Default,
                   {"Select", "Information", "Length", "Width", "Qty", "Material", "Last updated"},
                   {0, 5, 3, 4, 1, 2, 8}},
        ColumnCase{"JobsGrid", Default, {"No.", "Name", "", "Information"}, {0, 0, 0, 0}},
        ColumnCase{"PartsGrid", QtyFirst,
                   {"No.", "Qty", "Information", "Length", "Width", "Turn", "Material", "Part code"},
                   {0, 1, 6, 3, 4, 5, 2, 7}},
        ColumnCase{"StringGrid1", QtyFirst,
                   {"No.", "Available", "Used", "Remaining", "Information", "Length", "Width", "Material"},
                   {0, 1, 10, 11, 5, 3, 4, 2}},
        ColumnCase{"StringGrid6", QtyFirst, {"No.", "Qty", "Information", "Length", "Width"}, {0, 1, 5, 3, 4}},
        ColumnCase{"PartsGrid", TurnFirst,
                   {"No.", "Turn", "Information", "Length", "Width", "Qty", "Material", "Part code"},
                   {0, 5, 6, 3, 4, 1, 2, 7}},
        ColumnCase{"PanelsGrid", TurnFirst, {"No.", "Information", "Length", "Width", "Qty", "Material"},
                   {0, 5, 3, 4, 1, 2}},
        ColumnCase{"StringGrid2", "7123456",
                   {"No.", "Length", "Width", "Required", "Done", "Remaining", "Material", "Part code",
                    "Information"},
                   {0, 3, 4, 1, 10, 11, 2, 7, 5}}));

TEST_F(MainWindowTest, ColumnSetUpMarksReadOnlyColumnsAndTheLabelStyleTable)
{
    Start();
    LangForm->ApplyLanguage("english");
    EXPECT_TRUE(Form1->JobsGrid->Column(2).ReadOnly);
    // Column 1 of StringGrid5 holds the comment and stays editable, while the columns around it
    // are read-only.
    EXPECT_FALSE(Form1->StringGrid5->Column(1).ReadOnly); // the comment
    EXPECT_TRUE(Form1->StringGrid5->Column(2).ReadOnly);
    EXPECT_TRUE(Form1->StocGrid->Column(6).ReadOnly);
    EXPECT_TRUE(Form1->StringGrid7->Column(0).ReadOnly);
    EXPECT_EQ(Form1->PanelsGrid->Column(1).MaxWidth, 180);
    EXPECT_TRUE(Form1->PanelsGrid->Column(1).WordWrap);
    EXPECT_EQ(Form1->PanelsGrid->Column(2).Alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(Form1->PanelsGrid->Column(5).Alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    TCellGrid *s = Form1->StringGrid9;
    EXPECT_EQ(s->Cell(0, 0), "Units");
    EXPECT_EQ(s->Cell(1, 0), "mm");
    EXPECT_EQ(s->Cell(0, 1), "Name");
    EXPECT_EQ(s->Cell(0, 16), "Barcode start/stop char");
    // Row 10 of the label style table has a check box in column 2; row 9 has none.
    EXPECT_TRUE(s->HasCheckBox(2, 10));
    EXPECT_FALSE(s->HasCheckBox(2, 9));
    // The designed 160 pixels, or as much more as the longest caption
    // needs at the font in force.
    EXPECT_GE(s->ColWidth(0), 160);
    // Row 0 is the heading ("Units") and is skipped. Each caption below it must fit, with 8 pixels
    // to spare.
    for (int row = 1; row < s->RowCount(); ++row) {
        const TDrawState caption = s->DrawState(0, row);
        EXPECT_GE(s->ColWidth(0), QFontMetrics(caption.Font).horizontalAdvance(caption.Text) + 8) << row;
    }
}

// ---------------------------------------------------------------------------
// Progress window

TEST_F(MainWindowTest, ProgressWindowStopSetsTheFlagAndHides)
{
    Start();
    ShowMainWindow();
    ProgressForm->show();
    QApplication::processEvents();
    // The designed size, or wider where the font and the style's buttons
    // need it.
    EXPECT_GE(ProgressForm->width(), 497);
    // The width may grow with the font and the style, but the height stays exactly 153.
    EXPECT_EQ(ProgressForm->height(), 153);
    EXPECT_GE(ProgressForm->BitBtn1->width(), 75);
    // The window is placed by PlaceOver over the main window's current bounds.
    EXPECT_EQ(ProgressForm->pos(), TProgressForm::PlaceOver(QRect(Form1->pos(), Form1->size()), ProgressForm->size()));
    ProgressForm->BitBtn1->click();
    EXPECT_TRUE(Form1->StopRequested);
    EXPECT_FALSE(ProgressForm->isVisible());
    // Nothing polls the flag now: Stop only hides the window.
    ProgressForm->BitBtn1->click();
    EXPECT_TRUE(Form1->StopRequested);
}

TEST(ProgressPlacement, FortyPixelsAboveTheMainWindowsCentre)
{
    // Halves round down: x is 0 + 1000/2 - 497/2, which is 500 - 248 = 252. y is 100 + 800/2 -
    // 153/2 - 40, which is 100 + 400 - 76 - 40 = 384.
    EXPECT_EQ(TProgressForm::PlaceOver(QRect(0, 100, 1000, 800), QSize(497, 153)), QPoint(500 - 248, 384));
    // With odd sizes and negative coordinates: x is -300 + 301/2 - 51/2, which is -300 + 150 - 25
    // = -175. y is -50 + 101/2 - 11/2 - 40, which is -50 + 50 - 5 - 40 = -45.
    EXPECT_EQ(TProgressForm::PlaceOver(QRect(-300, -50, 301, 101), QSize(51, 11)), QPoint(-300 + 150 - 25, -50 + 50 - 5 - 40));
}

// ---------------------------------------------------------------------------
// Pictures of the tabs for people to look at.

TEST_F(MainWindowTest, EveryToolButtonShowsAPictureOfItsOwnOrItsWords)
{
    // No icon theme at all: what shows must come with the program.
    QIcon::setThemeName(QString());
    // With every search path cleared, a theme icon cannot show, so each picture must come from the
    // program's own resources.
    QIcon::setThemeSearchPaths({});
    QIcon::setFallbackSearchPaths({});
    Start();
    QWidget *windows[] = {Form1, Form3, Form4, SettingsForm, PrintPreviewForm, ProgressForm};
    int pictures = 0;
    for (QWidget *window : windows) {
        ASSERT_NE(window, nullptr);
        std::vector<QAbstractButton *> buttons;
        for (QToolButton *b : window->findChildren<QToolButton *>())
            buttons.push_back(b);
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (!b->icon().isNull())
                buttons.push_back(b);
        for (QAbstractButton *button : buttons) {
            const QString name = window->objectName() + "." + button->objectName();
            // These buttons belong to the tool bars, the tab bars or the controls themselves, and
            // are not buttons of the program's own.
            if (button->objectName() == "qt_toolbar_ext_button" || button->objectName().isEmpty() ||
                qobject_cast<QTabBar *>(button->parentWidget()))
                continue; // the tool bars' and tab bars' own arrows, the controls' inner buttons
            const bool inToolBar = qobject_cast<QToolBar *>(button->parentWidget()) != nullptr;
            // A button without an icon must not sit in a tool bar, and must show some text.
            if (button->icon().isNull()) {
                EXPECT_FALSE(inToolBar) << name.toStdString();
                EXPECT_FALSE(button->text().trimmed().isEmpty()) << name.toStdString();
                continue;
            }
            // A picture passes only when more than 20 of its 256 pixels at 16x16 are not fully
            // transparent.
            const QImage picture = button->icon().pixmap(16, 16).toImage();
            int covered = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    covered += qAlpha(picture.pixel(x, y)) > 0;
            EXPECT_GT(covered, 20) << name.toStdString();
            ++pictures;
        }
    }
    // At least 60 pictures are counted across all six windows, so losing the icons wholesale fails
    // even if each button left still passes.
    EXPECT_GE(pictures, 60);
}

TEST_F(MainWindowTest, PicturesOfEveryTab)
{
    const QString out = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT");
    // Without an output folder the test is skipped, not failed.
    if (out.isEmpty())
        GTEST_SKIP() << "BRIVANTO_TEST_OUTPUT is not set";
    QDir().mkpath(out + "/app");
    Start();
    Form1->resize(1024, 700);
    ShowMainWindow();
    for (int i = 0; i < Form1->PageControl1->count(); ++i) {
        Form1->PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        // Files are numbered from 1 in the order of the tabs.
        EXPECT_TRUE(Form1->grab().save(QStringLiteral("%1/app/main-tab-%2.png").arg(out).arg(i + 1)));
    }
    ProgressForm->show();
    QApplication::processEvents();
    EXPECT_TRUE(ProgressForm->grab().save(out + "/app/progress.png"));
}

} // namespace
