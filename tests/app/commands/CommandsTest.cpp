// The main window's commands: which are enabled in each tab and state, the
// generic commands dispatched to the active grid, the tab change, and the
// list files' Save as, Open and Add through scripted file dialogs.

#include "../lists/ListsTestSupport.h"

#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

std::unique_ptr<TCutPanel> Layout(bool withPart)
{
    // Each layout is one 280000 by 207000 MDF panel with its FreeRects emptied; withPart adds a
    // single 60000 by 40000 part at the origin.
    auto p = std::make_unique<TCutPanel>(0, 0, 280000, 207000, 400, 0, 0, "MDF", "");
    p->FreeRects.clear();
    if (withPart)
        p->Parts.push_back(std::make_unique<TCutPart>(0, 0, 60000, 40000, 1, 0, 0, "MDF", "", ""));
    return p;
}

// A plan of three layouts; `lastEmpty` leaves the last one without parts.
void MakePlan(bool lastEmpty = false)
{
    // Layouts is cleared first, so each call starts a fresh three-layout plan, with CurrentLayout
    // at the first one.
    Form1->Layouts.clear();
    Form1->Layouts.push_back(Layout(true));
    Form1->Layouts.push_back(Layout(true));
    Form1->Layouts.push_back(Layout(!lastEmpty));
    Form1->CurrentLayout = 0;
}

// One stock record, shown.
void AddStockRecord()
{
    TDbaseTable *t = DataModule2->Table6;
    // Append, Last and Edit put the new record in edit mode; SORTORDER is set to RecordCount so it
    // sorts after the others (the first stock record gets 1), and FillStockGrid(-1) refreshes the
    // grid from the table.
    t->Append();
    t->Last();
    t->Edit();
    t->FieldByName("SORTORDER")->SetAsInteger(t->RecordCount());
    t->Post();
    Form1->FillStockGrid(-1);
}

class CommandsTest : public MainWindowFixture
{
protected:
    // Both look up by object name and give null if no child matches; the callers use the result
    // without checking.
    static QAction *Action(const char *name) { return Form1->findChild<QAction *>(name); }
    static QWidget *Widget(const char *name) { return Form1->findChild<QWidget *>(name); }

    static void ShowTab(int tab)
    {
        // UpdateToolbarState is called explicitly after the index change, so the tool bar always
        // reflects the tab just set before ToolBar() reads it.
        Form1->PageControl1->setCurrentIndex(tab);
        Form1->UpdateToolbarState();
    }

    // Optimise, show plan, save, print, first, previous, next, last, add,
    // delete: '1' where the tool bar button is enabled.
    static std::string ToolBar()
    {
        // One character per button in the fixed order of the comment above; every expected string
        // in the cases depends on that order.
        std::string s;
        for (QToolButton *b : {Form1->SpeedButton49, Form1->SpeedButton50, Form1->SpeedButton61, Form1->SpeedButton60,
                               Form1->SpeedButton51, Form1->SpeedButton52, Form1->SpeedButton53, Form1->SpeedButton54,
                               Form1->SpeedButton55, Form1->SpeedButton56})
            s += b->isEnabled() ? '1' : '0';
        return s;
    }

    // A panel list of three rows shown in the grid, and the panel grid the
    // active one.
    void ThreePanels()
    {
        SetPanels({{1, 100000, 50000, "MDF", "a"}, {1, 100000, 50000, "MDF", "b"}, {1, 100000, 50000, "MDF", "c"}});
        // PanelsGridEnter makes the panel grid the active grid, which the generic commands act on.
        Form1->PanelsGridEnter();
    }
};

// ---------------------------------------------------------------------------
// Tool bar states

struct TToolBarCase
{
    const char *Name;
    int Tab;
    // Setup builds the data for the case; it runs before the tab is shown.
    std::function<void()> Setup;
    const char *Expected; // as ToolBar() gives it
};

// PrintTo lets gtest print only the case name instead of the struct's bytes.
void PrintTo(const TToolBarCase &c, std::ostream *out) { *out << c.Name; }

class ToolBarStateTest : public CommandsTest, public ::testing::WithParamInterface<TToolBarCase>
{};

TEST_P(ToolBarStateTest, FollowsTheTabAndTheData)
{
    // The data is built first, so the tool bar computed when the tab is shown sees it.
    GetParam().Setup();
    ShowTab(GetParam().Tab);
    EXPECT_EQ(ToolBar(), GetParam().Expected);
    // Settings, open, help and exit always; Print on the menu on every tab.
    EXPECT_TRUE(Form1->SpeedButton48->isEnabled() && Form1->SpeedButton62->isEnabled()
                && Form1->SpeedButton57->isEnabled() && Form1->SpeedButton58->isEnabled());
    EXPECT_TRUE(Action("Tiparire1")->isEnabled());
}

const auto kNothing = [] {};
const auto kPlan = [] { MakePlan(); };

// Each expected string reads in ToolBar() order; for example PlanTabFirstLayout, 0011001100, has
// save and print on, first and previous off at layout 0, next and last on, and add and delete off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBarStateTest,
    ::testing::Values(
        //                                                          optimise, show plan, save, print, first..last, add, delete
        TToolBarCase{"ListsOpen", tabLists, kNothing, "1011111111"},
        TToolBarCase{"ListsWithAPlan", tabLists, kPlan, "1111111111"},
        TToolBarCase{"PanelListClosed", tabLists, [] { Form1->Sterge1Click(); }, "0011111111"},
        TToolBarCase{"BothListsClosed", tabLists,
                     [] {
                         // With both lists closed only Print stays on, as 0001000000 shows.
                         Form1->Sterge1Click();
                         Form1->MenuItem4Click();
                     },
                     "0001000000"},
        TToolBarCase{"PlanTabWithoutPlan", tabCuttingPlan, kNothing, "0000000000"},
        TToolBarCase{"PlanTabFirstLayout", tabCuttingPlan, kPlan, "0011001100"},
        TToolBarCase{"PlanTabLastLayout", tabCuttingPlan, [] { MakePlan(), Form1->CurrentLayout = 2; }, "0011110000"},
        // Next stops at the last layout that holds parts.
        TToolBarCase{"PlanTabLastFilledLayout", tabCuttingPlan, [] { MakePlan(true), Form1->CurrentLayout = 1; },
                     "0011110000"},
        TToolBarCase{"TotalsWithoutPlan", tabTotals, kNothing, "0000000000"},
        TToolBarCase{"TotalsWithAPlan", tabTotals, kPlan, "0001111100"},
        // Print, and add and delete of the styles in the label views.
        TToolBarCase{"LabelsWithAPlan", tabLabels, kPlan, "0001000011"},
        TToolBarCase{"LabelsWithoutPlan", tabLabels, kNothing, "0000000011"},
        TToolBarCase{"LabelReportView", tabLabels, [] { MakePlan(), Form1->LabelView = false; }, "0001000000"},
        TToolBarCase{"StockEmpty", tabStock, kNothing, "0000000000"},
        TToolBarCase{"StockWithARecord", tabStock, [] { AddStockRecord(); }, "0001111111"}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(CommandsTest, DuringARunEveryCommandIsOffAndComesBackAfter)
{
    // EnableCommands(false) gives the state used during a run; every tool bar button checked by
    // ToolBar() must be off.
    Form1->EnableCommands(false);
    EXPECT_EQ(ToolBar(), "0000000000");
    // Streaming the object name tells which widget stayed enabled.
    for (QWidget *w : std::initializer_list<QWidget *>{
             Form1->SpeedButton62, Form1->SpeedButton57, Form1->SpeedButton58, Form1->SpeedButton24,
             Form1->SpeedButton25, Form1->PanelsGrid, Form1->PartsGrid, Form1->RadioGroup1, Form1->RadioGroup2,
             Form1->SpeedButton1, Form1->PageControl1->tabBar(), Form1->PageControl1->currentWidget()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Tabs 1 to 4 must be disabled; tab 0 is not checked here.
    for (int tab = 1; tab < 5; ++tab)
        EXPECT_FALSE(Form1->PageControl1->isTabEnabled(tab)) << tab;
    // A top-level menu is checked through its menuAction, which is what the menu bar enables.
    for (QMenu *menu : {Form1->Fisier1, Form1->Edit2, Form1->Util1, Form1->Ajutor1})
        EXPECT_FALSE(menu->menuAction()->isEnabled());

    // A tab change while busy leaves the tool bar alone; a page put on show
    // meanwhile takes no input either, and the one it replaced comes back.
    Form1->Busy = true;
    // With Busy set, the tab change handler must leave the tool bar all off.
    Form1->PageControl1Change();
    EXPECT_EQ(ToolBar(), "0000000000");
    QWidget *shown = Form1->PageControl1->currentWidget();
    // The page put on show is disabled and the page it replaced is enabled again; switching back
    // swaps the two, so only the shown page is ever disabled.
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet5);
    EXPECT_FALSE(Form1->TabSheet5->isEnabled());
    EXPECT_TRUE(shown->isEnabled());
    Form1->PageControl1->setCurrentWidget(shown);
    EXPECT_FALSE(shown->isEnabled());
    EXPECT_TRUE(Form1->TabSheet5->isEnabled());
    EXPECT_EQ(ToolBar(), "0000000000");
    Form1->Busy = false;

    // The short-cut of a disabled menu's item does nothing.
    int triggered = 0;
    // The counter shows whether F7 reached the Optimizare1 action.
    QObject::connect(Action("Optimizare1"), &QAction::triggered, [&] { ++triggered; });
    // activateWindow lets the key click reach the main window's short-cuts.
    Form1->activateWindow();
    QTest::keyClick(Form1, Qt::Key_F7);
    EXPECT_EQ(triggered, 0);
    Form1->EnableCommands(true);
    Form1->Busy = true; // the short-cut reaches the command, which then waits
    QTest::keyClick(Form1, Qt::Key_F7);
    EXPECT_EQ(triggered, 1);
    Form1->Busy = false;

    // After enabling, the tool bar matches the ListsOpen case, 1011111111.
    Form1->EnableCommands(true);
    Form1->UpdateToolbarState();
    EXPECT_EQ(ToolBar(), "1011111111");
    EXPECT_TRUE(Form1->PageControl1->tabBar()->isEnabled() && Form1->PageControl1->isTabEnabled(4));
    // Every page is enabled again, including those disabled while busy.
    for (int tab = 0; tab < Form1->PageControl1->count(); ++tab)
        EXPECT_TRUE(Form1->PageControl1->widget(tab)->isEnabled()) << tab;
    EXPECT_TRUE(Form1->SpeedButton48->isEnabled());
}

// ---------------------------------------------------------------------------
// Menu states

struct TMenuCase
{
    const char *Name;
    int Tab;
    const char *Focused;
    const char *MainMenu;    // save, add, paste, delete, check all, uncheck all
    const char *ContextMenu; // add, paste, delete; add from stock, check all shown
};

void PrintTo(const TMenuCase &c, std::ostream *out) { *out << c.Name; }

class MenuStateTest : public CommandsTest, public ::testing::WithParamInterface<TMenuCase>
{};

TEST_P(MenuStateTest, FollowTheTabAndTheFocusedGrid)
{
    const TMenuCase &c = GetParam();
    // The tab is shown and the named widget focused before MainMenu1Change, which computes the
    // menu state from that focus.
    ShowTab(c.Tab);
    Widget(c.Focused)->setFocus();
    Form1->MainMenu1Change();
    std::string main;
    for (const char *name : {"Salvare1", "Adauga3", "Paste2", "Delete1", "Checkall1", "Unckeckall1"})
        main += Action(name)->isEnabled() ? '1' : '0';
    EXPECT_EQ(main, c.MainMenu);

    Form1->PopupMenu4Change();
    // PopupMenu4's items are read by position: 0, 3 and 4 for enabled, 1 for visible, and 10, 11
    // and 12 together for visible; reordering the menu changes what these checks mean.
    const QList<QAction *> items = Form1->PopupMenu4->actions();
    std::string context;
    for (int i : {0, 3, 4})
        context += items[i]->isEnabled() ? '1' : '0';
    context += items[1]->isVisible() ? '1' : '0';
    context += items[11]->isVisible() && items[12]->isVisible() && items[10]->isVisible() ? '1' : '0';
    EXPECT_EQ(context, c.ContextMenu);

    // The update, about, settings, font and materials commands are always on.
    for (const char *name : {"Updates1", "Despre2", "Setari1", "Font1", "Fontatprinter1", "Materiale1"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
}

// For example PartsGrid, 111111 and 11101: every main item is on, and in the context menu add,
// paste and delete are on, add from stock is hidden and the check-all items are shown.
INSTANTIATE_TEST_SUITE_P(Cases, MenuStateTest,
                         ::testing::Values(TMenuCase{"PanelsGrid", tabLists, "PanelsGrid", "111100", "11110"},
                                           TMenuCase{"PartsGrid", tabLists, "PartsGrid", "111111", "11101"},
                                           TMenuCase{"JobsGrid", tabLists, "JobsGrid", "111100", "11100"},
                                           TMenuCase{"PlanGrid", tabCuttingPlan, "StringGrid5", "100000", "01000"},
                                           TMenuCase{"TotalsGrid", tabTotals, "StringGrid1", "000000", "00000"},
                                           TMenuCase{"StockGrid", tabStock, "StocGrid", "011100", "11100"}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(CommandsTest, ListMenusFollowTheirTables)
{
    // Add a list file, CSV import and export, save, save as.
    const auto enabled = [](QMenu *menu, std::initializer_list<int> items) {
        std::string s;
        for (int i : items)
            s += menu->actions()[i]->isEnabled() ? '1' : '0';
        return s;
    };
    // The popup handlers are called directly to compute the enabled state without opening the
    // menus.
    Form1->PopupMenu1Popup();
    Form1->PopupMenu2Popup();
    EXPECT_EQ(enabled(Form1->PopupMenu1, {2, 4, 5, 6, 7}), "11111");
    EXPECT_EQ(enabled(Form1->PopupMenu2, {2, 3, 4, 5, 6}), "11111");

    // Closing both lists turns every listed item off in both menus.
    Form1->Sterge1Click();
    Form1->MenuItem4Click();
    Form1->PopupMenu1Popup();
    Form1->PopupMenu2Popup();
    EXPECT_EQ(enabled(Form1->PopupMenu1, {2, 4, 5, 6, 7}), "00000");
    EXPECT_EQ(enabled(Form1->PopupMenu2, {2, 3, 4, 5, 6}), "00000");
}

// ---------------------------------------------------------------------------
// Dispatch to the active grid

struct TMoveCase
{
    // Command is the handler to call; From is the row the panel grid must be on before the call,
    // To the row after it.
    void (TForm1::*Command)();
    int From;
    int To;
};

TEST_F(CommandsTest, NavigationMovesTheActiveGridsRowOnTheListsTab)
{
    ThreePanels();
    // The cases form a chain in which each From is the previous To; for example Last moves row 1
    // to 3, then Next at row 3 leaves it at 3; the ToolButton handlers give the same moves.
    const TMoveCase cases[] = {
        {&TForm1::SpeedButton54Click, 1, 3}, {&TForm1::SpeedButton53Click, 3, 3}, {&TForm1::SpeedButton52Click, 3, 2},
        {&TForm1::SpeedButton51Click, 2, 1}, {&TForm1::SpeedButton52Click, 1, 1}, {&TForm1::SpeedButton53Click, 1, 2},
        {&TForm1::ToolButton24Click, 2, 3},  {&TForm1::ToolButton21Click, 3, 1},  {&TForm1::ToolButton22Click, 1, 2},
        {&TForm1::ToolButton11Click, 2, 1},
    };
    for (const TMoveCase &c : cases) {
        // ASSERT stops the chain once a start row is wrong, since every later case would then fail
        // as well.
        ASSERT_EQ(Form1->PanelsGrid->Row(), c.From);
        (Form1->*c.Command)();
        EXPECT_EQ(Form1->PanelsGrid->Row(), c.To);
    }
    // No active grid: nothing moves and nothing breaks.
    Form1->ActiveGrid = nullptr;
    Form1->ToolButton24Click();
    EXPECT_EQ(Form1->PanelsGrid->Row(), 1);
}

TEST_F(CommandsTest, NavigationOnThePlanTabMovesTheLayoutAndOnTheTotalsTabTheRow)
{
    MakePlan();
    ShowTab(tabCuttingPlan);
    // On the plan tab these move the layout: Last gives 2, Previous 1 and First 0.
    Form1->SpeedButton54Click();
    EXPECT_EQ(Form1->CurrentLayout, 2);
    Form1->SpeedButton52Click();
    EXPECT_EQ(Form1->CurrentLayout, 1);
    Form1->SpeedButton51Click();
    EXPECT_EQ(Form1->CurrentLayout, 0);

    TCellGrid *totals = Form1->StringGrid1;
    // Four rows make Last land on row 3.
    totals->SetRowCount(4);
    ShowTab(tabTotals);
    Form1->ActiveGrid = totals;
    Form1->SpeedButton54Click();
    EXPECT_EQ(totals->Row(), 3);
    Form1->SpeedButton52Click();
    EXPECT_EQ(totals->Row(), 2);
    // CurrentLayout stays 0: on the totals tab navigation moves the grid's row, not the layout.
    EXPECT_EQ(Form1->CurrentLayout, 0);
}

TEST_F(CommandsTest, AddAndDeleteActOnTheActiveGridOfTheListsTabAfterTheQuestion)
{
    ThreePanels();
    SetParts({{1, 50000, 30000, "MDF", "p"}});
    const int jobs = Jobs()->RecordCount();

    // Add on the panel grid takes it from 3 to 4 rows without asking anything; the same then holds
    // for parts, from 1 to 2.
    Form1->SpeedButton55Click();
    EXPECT_EQ(Panels()->RecordCount(), 4);
    Form1->PartsGridEnter();
    Form1->SpeedButton55Click();
    EXPECT_EQ(Parts()->RecordCount(), 2);
    EXPECT_TRUE(Asked().isEmpty());

    // Delete asks; Cancel keeps the rows.
    Form1->PanelsGridEnter();
    // Queued answers are given to the next dialogs in order; Cancel must keep all four panels.
    Answers.Queue(TDialogAnswer::Press(mrCancel));
    Form1->SpeedButton56Click();
    EXPECT_EQ(Panels()->RecordCount(), 4);
    EXPECT_EQ(Asked(), QStringList{"Confirm deletion?"});
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Form1->SpeedButton56Click();
    EXPECT_EQ(Panels()->RecordCount(), 3);
    EXPECT_EQ(Asked(), QStringList{"Confirm deletion?"});

    // On the other tabs the generic add and delete do nothing.
    for (int tab : {tabCuttingPlan, tabTotals}) {
        ShowTab(tab);
        Form1->ActiveGrid = Form1->PanelsGrid;
        Form1->SpeedButton55Click();
        Form1->SpeedButton56Click();
        EXPECT_EQ(Panels()->RecordCount(), 3) << tab;
    }
    EXPECT_TRUE(Asked().isEmpty());

    // A new job (its lists start empty, the changed ones not kept).
    DataModule2->PanelsModified = DataModule2->PartsModified = false;
    ShowTab(tabLists);
    Form1->ActiveGrid = Form1->JobsGrid;
    Form1->SpeedButton55Click();
    EXPECT_EQ(Jobs()->RecordCount(), jobs + 1);
    EXPECT_TRUE(Asked().isEmpty());
}

TEST_F(CommandsTest, OnTheLabelsTabTheEditMenusAddAndDeleteRunTheStyleOperations)
{
    ShowTab(tabLabels);
    // With StringGrid9 focused on the labels tab, add and delete come on but paste does not.
    Form1->StringGrid9->setFocus();
    Form1->MainMenu1Change();
    ASSERT_TRUE(Action("Adauga3")->isEnabled());
    ASSERT_TRUE(Action("Delete1")->isEnabled());
    EXPECT_FALSE(Action("Paste2")->isEnabled());

    TDbaseTable *styles = DataModule2->Table5;
    const int count = styles->RecordCount();
    // The text answer names the new style; it must then be the combo box's current text.
    Answers.Queue(TDialogAnswer::WithText("mine"));
    Action("Adauga3")->trigger();
    EXPECT_EQ(styles->RecordCount(), count + 1);
    EXPECT_EQ(Form1->LabelsComboBox->currentText(), "mine");
    // Clear drops any answer left in the queue, so the delete's question gets the OK queued next.
    Answers.Clear();
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Action("Delete1")->trigger();
    EXPECT_EQ(Asked(), QStringList{"Confirm deletion?"});
    EXPECT_EQ(styles->RecordCount(), count);

    // The report view has no style to add or delete.
    Form1->LabelView = false;
    // MainMenu1Change is run again so the state reflects the report view.
    Form1->MainMenu1Change();
    EXPECT_FALSE(Action("Adauga3")->isEnabled());
    EXPECT_FALSE(Action("Delete1")->isEnabled());
}

TEST_F(CommandsTest, TheListButtonsDeleteRowsPanelsOnlyWhileTheirGridWasActive)
{
    ThreePanels();
    SetParts({{1, 50000, 30000, "MDF", "p"}, {1, 50000, 30000, "MDF", "q"}});
    Form1->ActiveGrid = Form1->JobsGrid;
    // With the job grid active, the panel list's Sterge3Click neither asks nor deletes.
    Form1->Sterge3Click();
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_EQ(Panels()->RecordCount(), 3);

    Answers.Queue(TDialogAnswer::Press(mrOK));
    Form1->Sterge2Click(); // the part list's does not look at the active grid
    EXPECT_EQ(Asked(), QStringList{"Confirm deletion?"});
    EXPECT_EQ(Parts()->RecordCount(), 1);

    // Adauga5Click and Adauga4Click each add one row: panels from 3 to 4, parts from 1 to 2.
    Form1->Adauga5Click();
    Form1->Adauga4Click();
    EXPECT_EQ(Panels()->RecordCount(), 4);
    EXPECT_EQ(Parts()->RecordCount(), 2);
}

TEST_F(CommandsTest, SaveWritesTheChangedListsOrAsksForThePlanFile)
{
    ThreePanels();
    DataModule2->PanelsModified = true;
    Form1->SpeedButton18->setEnabled(true);
    // Saving on the lists tab writes panels.plc in the open job's folder, starting with the v.2.5#
    // header, clears PanelsModified and opens no dialog.
    Form1->SpeedButton61Click();
    EXPECT_EQ(Read(JobFolder(Form1->OpenJobId) + "/panels.plc").substr(0, 7), "v.2.5#\n");
    EXPECT_FALSE(DataModule2->PanelsModified);
    EXPECT_TRUE(Answers.Requests().empty());

    MakePlan();
    ShowTab(tabTotals);
    // On the totals tab save opens no dialog, even with a plan.
    Form1->SpeedButton61Click();
    EXPECT_TRUE(Answers.Requests().empty());
    ShowTab(tabCuttingPlan);
    // On the plan tab save opens a Save File dialog with the plan and text filter; Cancel answers
    // it.
    Answers.Queue(TDialogAnswer::Cancel());
    Form1->SpeedButton61Click();
    ASSERT_EQ(Answers.Requests().size(), 1u);
    EXPECT_EQ(Answers.Requests()[0].Kind, TDialogKind::SaveFile);
    EXPECT_EQ(Answers.Requests()[0].Filter, "Cutting layout (*.pln)|*.pln|Text file (*.txt)|*.txt");
}

TEST_F(CommandsTest, OpeningAPlanLoadsItShowsThePlanTabAndCancellingStillRefreshes)
{
    MakePlan();
    const QString file = Home.filePath("plans/job.pln");
    QDir(Home.path()).mkpath("plans");
    // The plan is saved to plans/job.pln and then Layouts is cleared, so a load can be seen by the
    // layouts coming back.
    ASSERT_TRUE(Form1->SavePlanFile(file));
    Form1->Layouts.clear();
    ShowTab(tabLists);

    // Cancelling the open dialog keeps the lists tab and no layouts, yet the tool bar is still
    // refreshed: first and previous are off.
    Answers.Queue(TDialogAnswer::Cancel());
    Form1->SpeedButton22Click();
    EXPECT_EQ(Form1->PageControl1->currentIndex(), tabLists);
    EXPECT_TRUE(Form1->Layouts.empty());
    EXPECT_FALSE(Form1->SpeedButton51->isEnabled() || Form1->SpeedButton52->isEnabled());
    EXPECT_EQ(Answers.Requests()[0].Filter, "Cutting layout (*.pln)|*.pln");
    EXPECT_EQ(Answers.Requests()[0].Initial, Form1->SavePath); // no file name

    // Choosing the file loads three layouts, shows the plan tab, sets SavePath to the file's
    // folder and gives the PlanTabFirstLayout tool bar.
    Answers.Queue(TDialogAnswer::WithText(file));
    Form1->SpeedButton22Click();
    EXPECT_EQ(Form1->Layouts.size(), 3u);
    EXPECT_EQ(Form1->PageControl1->currentIndex(), tabCuttingPlan);
    EXPECT_EQ(Form1->SavePath, Home.filePath("plans"));
    EXPECT_EQ(ToolBar(), "0011001100");
}

// ---------------------------------------------------------------------------
// Tab change and help

TEST_F(CommandsTest, ATabChangeSetsTheHelpTopicAndTheLabelAndStockChoices)
{
    // The help window shows these topics (tests/app/help).
    const int topics[] = {1001, 1002, 1003, 1004, 1005};
    for (int tab = 0; tab < 5; ++tab) {
        // Tab n sets the HelpContext property to 1001 + n.
        ShowTab(tab);
        EXPECT_EQ(Form1->PageControl1->property("HelpContext").toInt(), topics[tab]);
    }

    Form1->LabelView = false;
    Form1->CuttingLayoutOrder = false;
    // Going to the lists tab first makes the switch to labels a real change, which sets the radio
    // buttons from LabelView and CuttingLayoutOrder.
    ShowTab(tabLists);
    ShowTab(tabLabels);
    EXPECT_TRUE(Form1->RadioButton2->isChecked());
    EXPECT_TRUE(Form1->RadioButton5->isChecked());
    Form1->LabelView = true;
    Form1->LabelViewType = 2;
    Form1->PlanCommentsChanged = true;
    // Calling the change handler directly with LabelViewType 2 checks RadioButton3 instead of
    // RadioButton2 and clears PlanCommentsChanged.
    Form1->PageControl1Change();
    EXPECT_TRUE(Form1->RadioButton3->isChecked());
    EXPECT_FALSE(Form1->RadioButton2->isChecked());
    EXPECT_FALSE(Form1->PlanCommentsChanged);

    SettingsForm->AutoExecutePanelsBooking = true;
    SettingsForm->AutoExecuteOffcutsBooking = false;
    // The stock tab's two check boxes take the booking settings: panels on, offcuts off.
    ShowTab(tabStock);
    EXPECT_TRUE(Form1->CheckBox4->isChecked());
    EXPECT_FALSE(Form1->CheckBox5->isChecked());
    EXPECT_TRUE(Asked().isEmpty()); // a printer is installed
}

// ---------------------------------------------------------------------------
// List files through the dialogs

struct TListCase
{
    const char *Name;
    TForm1::TListKind List;
    void (TForm1::*SaveAs)();
    const char *Extension;
    const char *Filter;
};

void PrintTo(const TListCase &c, std::ostream *out) { *out << c.Name; }

class ListFileDialogTest : public CommandsTest, public ::testing::WithParamInterface<TListCase>
{
protected:
    // Modified returns a reference, so tests can also set the flag for the list in the case.
    bool &Modified() const { return Form1->ListModified(GetParam().List); }
    TCellGrid *Grid() const { return Form1->ListGrid(GetParam().List); }
    void SaveAs() { (Form1->*GetParam().SaveAs)(); }

    // Two rows whose row numbers put the second record first in the grid.
    void TwoRowsReversed()
    {
        // Both records are made first; then record 1 gets SORTORDER 2 and record 2 gets 1, so the
        // grid shows record 2 first, as the assertion on row 1 confirms.
        if (GetParam().List == TForm1::TListKind::Panels)
            SetPanels({{1, 100000, 50000, "MDF", "first"}, {2, 100000, 50000, "MDF", "second"}});
        else
            SetParts({{1, 50000, 30000, "MDF", "first"}, {2, 50000, 30000, "MDF", "second"}});
        TDbaseTable *t = Form1->ListTable(GetParam().List);
        for (int rec = 1; rec <= 2; ++rec) {
            t->SetRecNo(rec);
            t->Edit();
            t->FieldByName("SORTORDER")->SetAsInteger(3 - rec);
            t->Post();
        }
        Form1->FillList(GetParam().List, -1, -1);
        ASSERT_EQ(Grid()->CustomData(0, 1).toInt(), 2);
        // The flag is set so the tests can check that Save As leaves it set.
        Modified() = true;
    }
};

TEST_P(ListFileDialogTest, SaveAsWritesTheGridsOrderAddsTheExtensionAndKeepsTheFlag)
{
    TwoRowsReversed();
    QDir(Home.path()).mkpath("out");
    // The name has no extension; Save As must add the case's extension.
    Answers.Queue(TDialogAnswer::WithText(Home.filePath("out/list")));
    SaveAs();
    ASSERT_EQ(Answers.Requests().size(), 1u);
    EXPECT_EQ(Answers.Requests()[0].Filter, GetParam().Filter);
    const std::string text = Read(Home.filePath("out/list") + GetParam().Extension);
    // The file follows the grid's order, so "second" comes before "first".
    EXPECT_LT(text.find("second"), text.find("first")) << text;
    // The job folder's list is not written: the changes are still to be saved.
    EXPECT_TRUE(Modified());
    EXPECT_EQ(Form1->SavePath, Home.filePath("out"));
    EXPECT_EQ(Form1->ActiveGrid, Grid());

    // An upper-case extension is not the extension.
    const QString upper = Home.filePath("out/LIST") + QString(GetParam().Extension).toUpper();
    Answers.Queue(TDialogAnswer::WithText(upper));
    SaveAs();
    EXPECT_TRUE(QFile::exists(upper + GetParam().Extension));
}

TEST_P(ListFileDialogTest, ADeclinedOverwriteOrAFailedWriteKeepsTheFileAndTheFlag)
{
    TwoRowsReversed();
    const QString path = Home.filePath("old") + GetParam().Extension;
    Write(path, "old");
    Answers.Queue(TDialogAnswer::WithText(path));
    // The first answer picks the existing file, the second cancels the overwrite question; the old
    // text must stay.
    Answers.Queue(TDialogAnswer::Press(mrCancel));
    SaveAs();
    EXPECT_EQ(Asked(), QStringList{"Overwrite existing file?"});
    EXPECT_EQ(Read(path), "old");
    EXPECT_TRUE(Modified());

    // The folder does not exist, so the write fails and exactly one message is shown.
    Answers.Queue(TDialogAnswer::WithText(Home.filePath("missing/folder/list")));
    SaveAs();
    const QStringList reported = Asked();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith("The list could not be saved")) << reported[0].toStdString();
    EXPECT_TRUE(Modified());

    // Cancelling the file dialog leaves the flag set as well.
    Answers.Queue(TDialogAnswer::Cancel());
    SaveAs();
    EXPECT_TRUE(Modified());

    // Confirming the overwrite replaces the old text, yet the flag stays set, since the job
    // folder's list is not written.
    Answers.Queue(TDialogAnswer::WithText(path));
    Answers.Queue(TDialogAnswer::Press(mrOK));
    SaveAs();
    EXPECT_NE(Read(path), "old");
    EXPECT_TRUE(Modified());
}

TEST_P(ListFileDialogTest, AddMergesAChosenFileAndOpenReplacesTheList)
{
    TwoRowsReversed();
    Modified() = false;
    const QString file = Home.filePath("in") + GetParam().Extension;
    // The file holds records 1 and 2 in list file form, so adding it doubles the list.
    ASSERT_TRUE(Form1->WriteListFile(file, Form1->ListFileText(GetParam().List, {1, 2})));

    const bool panels = GetParam().List == TForm1::TListKind::Panels;
    // A cancelled Add keeps the two records and leaves MergeMode off afterwards.
    Answers.Queue(TDialogAnswer::Cancel());
    (Form1->*(panels ? &TForm1::Adauga1Click : &TForm1::Adauga2Click))();
    EXPECT_EQ(Form1->ListTable(GetParam().List)->RecordCount(), 2);
    EXPECT_FALSE(Form1->MergeMode);

    // A chosen file is merged: 2 + 2 = 4 records, the list becomes modified, MergeMode is off
    // again and SavePath is the file's folder.
    Answers.Queue(TDialogAnswer::WithText(file));
    (Form1->*(panels ? &TForm1::Adauga1Click : &TForm1::Adauga2Click))();
    EXPECT_EQ(Form1->ListTable(GetParam().List)->RecordCount(), 4);
    EXPECT_TRUE(Modified());
    EXPECT_FALSE(Form1->MergeMode);
    EXPECT_EQ(Form1->SavePath, Home.path());
    EXPECT_EQ(Answers.Requests().back().Filter, GetParam().Filter);

    // Open replaces the list with the file's two records and clears the modified flag.
    Answers.Queue(TDialogAnswer::WithText(file));
    (Form1->*(panels ? &TForm1::Deschide1Click : &TForm1::Deschide2Click))();
    EXPECT_EQ(Form1->ListTable(GetParam().List)->RecordCount(), 2);
    EXPECT_FALSE(Modified());
}

// One instance per list kind, each with its Save As handler, extension and dialog filter.
INSTANTIATE_TEST_SUITE_P(Lists, ListFileDialogTest,
                         ::testing::Values(TListCase{"Panels", TForm1::TListKind::Panels, &TForm1::Salveazaca1Click,
                                                     ".plc", "Panels (*.plc)|*.plc"},
                                           TListCase{"Parts", TForm1::TListKind::Parts, &TForm1::MenuItem3Click,
                                                     ".pie", "Parts (*.pie)|*.pie"}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace

namespace {

// Add and Delete on the stock tab, by active grid, stock empty or not and
// the adjustment grid's current row.
struct TStockCommandCase
{
    // Name is the case name for gtest; Grid is the object name of the grid made active.
    const char *Name;
    const char *Grid;
    bool StockEmpty;
    bool HeaderRow;      // the adjustment grid's current row is 0
    int StockAfterAdd;   // stock records after Add
    int AddedRows;       // rows the active grid gains
    bool DeleteAsks;
};

class StockCommandsTest : public CommandsTest, public ::testing::WithParamInterface<TStockCommandCase>
{
};

TEST_P(StockCommandsTest, AddAndDeleteGoToTheActiveGrid)
{
    const TStockCommandCase &c = GetParam();
    // One stock record is added first unless the case wants the stock empty.
    if (!c.StockEmpty)
        AddStockRecord();
    ShowTab(tabStock);
    // The grid is found by object name and used without a null check.
    TCellGrid *g = Form1->findChild<TCellGrid *>(c.Grid);
    Form1->ActiveGrid = g;
    // The tool bar's Add follows the stock record count.
    EXPECT_EQ(Form1->SpeedButton55->isEnabled(), !c.StockEmpty);
    const int rows = g->RowCount();
    // Clearing the current index leaves the grid on row 0, which the case calls the header row.
    if (c.HeaderRow)
        g->setCurrentIndex(QModelIndex());
    Form1->SpeedButton55Click(); // also the context menu's Add
    EXPECT_EQ(DataModule2->Table6->RecordCount(), c.StockAfterAdd);
    // For example Stock adds a record (1 to 2) and one row, while Panels on StringGrid7 adds no
    // stock record but gains one row.
    EXPECT_EQ(g->RowCount(), rows + c.AddedRows);

    if (c.HeaderRow)
        g->setCurrentIndex(QModelIndex());
    // Cancel is queued so a confirmation keeps the rows; on the header row no question is asked
    // and Asked must be empty.
    Answers.Queue(TDialogAnswer::Press(mrCancel));
    Form1->SpeedButton56Click();
    EXPECT_EQ(Asked(), c.DeleteAsks ? QStringList{"Confirm deletion?"} : QStringList());
}

// Only OffcutsOnTheHeader skips the delete question; StockEmpty's Add creates the first stock
// record without giving StocGrid a row.
INSTANTIATE_TEST_SUITE_P(Cases, StockCommandsTest,
                         ::testing::Values(TStockCommandCase{"StockEmpty", "StocGrid", true, false, 1, 0, true},
                                           TStockCommandCase{"Stock", "StocGrid", false, false, 2, 1, true},
                                           TStockCommandCase{"Panels", "StringGrid7", true, false, 0, 1, true},
                                           TStockCommandCase{"Offcuts", "StringGrid8", false, false, 1, 1, true},
                                           TStockCommandCase{"OffcutsOnTheHeader", "StringGrid8", false, true, 1, 1, false}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
