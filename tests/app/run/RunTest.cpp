// The optimisation run driven from the tables: the checks and their
// messages, the bookings, the type choice, Stop, the close request while
// busy, a failure inside the material loop, the end without any layout and
// the totals grids.

#include <QFile>
#include "RunTestSupport.h"

#include "CellGrid.h"
#include "DbfBytes.h"
#include "Clock.h"
#include "DbfError.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "ProgressBar.h"
#include "ProgressUnit.h"
#include "RadioGroup.h"
#include "WriteFaultScope.h"
#include "SystemErrorText.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

using namespace runtest;

class RunTest : public RunFixture
{
protected:
    void Run() { Form1->OptimizareF71Click(); }

    // What every end of the run gives back.
    void ExpectRestored()
    {
        EXPECT_FALSE(Form1->Busy);
        EXPECT_NE(Form1->cursor().shape(), Qt::WaitCursor);
        EXPECT_FALSE(ProgressForm->isVisible());
        EXPECT_TRUE(Form1->TimerUpdate.Enabled());
    }
};

// ---------------------------------------------------------------- checks

struct TCheckCase
{
    const char *Name;
    std::vector<TRow> Panels;
    std::vector<TRow> Parts;
    QString TLangForm::*Message;
    TMsgDlgType Type;
};

void PrintTo(const TCheckCase &c, std::ostream *os)
{
    *os << c.Name;
}

class RunCheckTest : public RunTest, public ::testing::WithParamInterface<TCheckCase>
{
};

TEST_P(RunCheckTest, AFailedCheckEndsTheRunWithItsMessageAndChangesNothingButThePacking)
{
    const TCheckCase &c = GetParam();
    for (const TRow &r : c.Panels)
        Add(Panels(), r);
    for (const TRow &r : c.Parts)
        Add(Parts(), r);
    // A deleted record of each table, to be packed away when its check is reached.
    for (TDbaseTable *t : {&Panels(), &Parts()}) {
        if (t->RecordCount() == 0)
            continue;
        Add(*t, {1, 300, 300, "Deleted"});
        t->Last();
        t->Delete();
    }
    const int panelsBefore = Panels().RecordCount();
    const int partsBefore = Parts().RecordCount();
    if (panelsBefore > 1)
        SetField(Panels(), 1, "UsedQuantity", 5);
    Form1->Layouts.push_back(PanelWithPart());

    Run();

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].Text, LangForm->*c.Message);
    EXPECT_EQ(MessageBoxes()[0].Type, c.Type);
    EXPECT_EQ(MessageBoxes()[0].Buttons, TMsgDlgButtons(mbOK));
    ExpectRestored();
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet1);
    EXPECT_EQ(Form1->Layouts.size(), 1u);
    EXPECT_TRUE(Form1->RawLayouts.empty());

    // The panels are packed once their check is reached, the parts once theirs is.
    const bool panelsChecked = panelsBefore > 0;
    const bool partsChecked = panelsChecked && c.Message != &TLangForm::IncompletePanels && partsBefore > 0;
    EXPECT_EQ(Panels().RecordCount(), panelsChecked ? panelsBefore - 1 : 0);
    EXPECT_EQ(Parts().RecordCount(), partsChecked ? partsBefore - 1 : partsBefore);
    // The bookkeeping is not reset.
    if (panelsBefore > 1) {
        EXPECT_EQ(Field(Panels(), 1, "UsedQuantity"), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, RunCheckTest,
    ::testing::Values(
        TCheckCase{"NoPanels", {}, {{1, 100, 100, "Board"}}, &TLangForm::NoPanelsDefined, mtError},
        TCheckCase{"PanelWithoutLength",
                   {{1, 2000, 1000, "Board"}, {1, 0, 1000, "Board"}},
                   {{1, 100, 100, "Board"}},
                   &TLangForm::IncompletePanels,
                   mtError},
        TCheckCase{"NoParts", {{1, 2000, 1000, "Board"}}, {}, &TLangForm::NoPartsDefined, mtError},
        TCheckCase{"PartWithoutWidth",
                   {{1, 2000, 1000, "Board"}},
                   {{1, 100, 100, "Board"}, {1, 100, 0, "Board"}},
                   &TLangForm::IncompleteParts,
                   mtError},
        TCheckCase{"MismatchedMaterials",
                   {{1, 2000, 1000, "Oak"}, {1, 2000, 1000, "Beech"}},
                   {{1, 100, 100, "Birch"}},
                   &TLangForm::MismatchedMaterials,
                   mtWarning}),
    [](const ::testing::TestParamInfo<TCheckCase> &info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- whole runs

TEST_F(RunTest, ARunThatPlacesEveryPartBooksPanelsAndPartsWithoutAWarning)
{
    // The 2000 x 1000 panel comes first (larger), takes 8 parts and is used
    // up; the rest go onto the unlimited 1000 x 1000 type.
    AddPanels({{Unlimited, 1000, 1000, "Board", "small"}, {1, 2000, 1000, "Board", "large"}});
    AddParts({{12, 500, 500, "Board", "door", "N", "D-1"}});
    SetField(Parts(), 1, "UsedQuantity", 7); // an old booking
    DataModule2->PanelsModified = DataModule2->PartsModified = false;

    // The bars while the run's text is up.
    struct
    {
        int PartsMaximum = 0, Parts = 0, Threshold = 0;
        bool Optimizing = false;
    } runBars;
    const auto optimizing = [] { return ProgressForm->Label1->text() == LangForm->Optimizing; };
    QObject::connect(ProgressForm->ProgressBar1, &TProgressBar::PositionChanged, [&](int value) {
        if (optimizing()) {
            runBars.Parts = value;
            runBars.PartsMaximum = ProgressForm->ProgressBar1->maximum();
            runBars.Optimizing = true;
        }
    });
    QObject::connect(ProgressForm->ProgressBar2, &TProgressBar::PositionChanged, [&](int value) {
        if (optimizing())
            runBars.Threshold = value;
    });

    Run();

    EXPECT_TRUE(MessageBoxes().empty()) << Answers.Messages().join("|").toStdString();
    ExpectRestored();
    EXPECT_FALSE(Form1->StopRequested);
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet2);
    EXPECT_EQ(Form1->CurrentLayout, 0);
    EXPECT_TRUE(Form1->RawLayouts.empty());
    ASSERT_EQ(Form1->Layouts.size(), 2u);
    EXPECT_EQ(Form1->Layouts[0]->Length, 2000 * Mm);
    EXPECT_EQ(Form1->Layouts[0]->Parts.size(), 8u);
    EXPECT_EQ(Form1->Layouts[1]->Length, 1000 * Mm);
    EXPECT_EQ(Form1->Layouts[1]->Parts.size(), 4u);
    EXPECT_EQ(Form1->Layouts[0]->Count + Form1->Layouts[1]->Count, 2);

    EXPECT_EQ(Field(Panels(), 1, "UsedQuantity"), 1);
    EXPECT_EQ(Field(Panels(), 1, "RemainQuantity"), Unlimited - 1);
    EXPECT_EQ(Field(Panels(), 2, "UsedQuantity"), 1);
    EXPECT_EQ(Field(Panels(), 2, "RemainQuantity"), 0);
    EXPECT_EQ(Field(Parts(), 1, "UsedQuantity"), 12);
    EXPECT_EQ(Field(Parts(), 1, "RemainQuantity"), 0);
    EXPECT_EQ(Field(Panels(), 2, "Number"), 2);
    // The run's bookkeeping marks no list as modified.
    EXPECT_FALSE(DataModule2->PanelsModified || DataModule2->PartsModified);

    // The bars as the run left them (the label generation after it takes
    // the window over).
    EXPECT_EQ(runBars.PartsMaximum, 12);
    EXPECT_EQ(runBars.Parts, 12);
    EXPECT_EQ(runBars.Threshold, 100);
    EXPECT_TRUE(runBars.Optimizing);
}

TEST_F(RunTest, TheTotalsGridsGetValuesAndCustomDataByColumnKind)
{
    AddPanels({{Unlimited, 1000, 1000, "Board", "small"}, {1, 2000, 1000, "Board", "large"}});
    AddParts({{12, 500, 500, "Board", "door", "N", "D-1"}, {2, 3000, 3000, "Board", "too big", "Y", "X"}});

    Run();
    ASSERT_EQ(Answers.Messages(), QStringList{LangForm->NotAllPartsFit});

    struct TExpected
    {
        int Kind;
        QString Shown;
        QVariant Custom;
    };
    auto check = [](const TCellGrid &grid, int row, const std::vector<TExpected> &expected) {
        for (const TExpected &e : expected) {
            bool found = false;
            for (int col = 1; col < grid.ColCount(); ++col) {
                if (grid.ColumnKind(col) != e.Kind)
                    continue;
                found = true;
                EXPECT_EQ(grid.Cell(col, row), e.Shown) << "kind " << e.Kind;
                EXPECT_EQ(grid.CustomData(col, row), e.Custom) << "kind " << e.Kind;
                EXPECT_EQ(grid.CustomData(col, row).typeId(), e.Custom.typeId()) << "kind " << e.Kind;
            }
            EXPECT_TRUE(found) << "kind " << e.Kind;
        }
    };
    const TCellGrid &panels = *Form1->StringGrid1;
    EXPECT_EQ(panels.ColCount(), 8);
    EXPECT_EQ(panels.RowCount(), 3);
    EXPECT_EQ(panels.FixedRows(), 1);
    EXPECT_EQ(panels.Cell(0, 2), "2");
    EXPECT_EQ(panels.CustomData(0, 2), QVariant(qint64(2)));
    check(panels, 2,
          {{1, "1", qint64(1)},
           {2, "Board", QString("Board")},
           {3, FormatLength(2000 * Mm), qint64(2000 * Mm)},
           {4, FormatLength(1000 * Mm), qint64(1000 * Mm)},
           {5, "large", QString("large")},
           {10, "1", qint64(1)},
           {11, "0", qint64(0)}});

    const TCellGrid &parts = *Form1->StringGrid2;
    EXPECT_EQ(parts.ColCount(), 9);
    EXPECT_EQ(parts.RowCount(), 3);
    check(parts, 1, {{1, "12", qint64(12)}, {7, "D-1", QString("D-1")}, {10, "12", qint64(12)}, {11, "0", qint64(0)}});
    check(parts, 2,
          {{5, "too big", QString("too big")}, {7, "X", QString("X")}, {10, "0", qint64(0)}, {11, "2", qint64(2)}});
}

TEST_F(RunTest, RepeatedLayoutsFoldIntoOneWithTheirCountAtBothLevels)
{
    AddPanels({{Unlimited, 1000, 1000, "Board"}});
    AddParts({{12, 500, 500, "Board"}});
    for (int level : {0, 1}) {
        Form1->RadioGroup1->SetItemIndex(1);
        Form1->RadioGroup2->SetItemIndex(level);
        Run();
        EXPECT_EQ(SettingsForm->OptimizationDirection, 1);
        EXPECT_EQ(SettingsForm->OptimizationType, level);
        EXPECT_TRUE(MessageBoxes().empty());
        ASSERT_EQ(Form1->Layouts.size(), 1u);
        EXPECT_EQ(Form1->Layouts[0]->Count, 3);
        EXPECT_EQ(Field(Panels(), 1, "UsedQuantity"), 3);
    }
}

TEST_F(RunTest, TheMaterialsOfTheRunAreThoseOfThePanelsSortedAndEachOnceWhateverItsCase)
{
    AddPanels({{Unlimited, 1000, 1000, "beech"}, {Unlimited, 1000, 1000, "Alder"}, {Unlimited, 1000, 1000, "BEECH"}});
    AddParts({{4, 500, 500, "Alder"}, {4, 500, 500, "beech"}, {4, 500, 500, "BEECH"}});
    Run();
    QStringList materials;
    for (int i = 0; i < Form1->ComboBox6->count(); ++i)
        materials << Form1->ComboBox6->itemText(i);
    EXPECT_EQ(materials, (QStringList{"Alder", "beech"}));
    // The parts are matched case by case: the upper-case ones find no panel.
    EXPECT_EQ(Field(Parts(), 1, "RemainQuantity"), 0);
    EXPECT_EQ(Field(Parts(), 2, "RemainQuantity"), 0);
    EXPECT_EQ(Field(Parts(), 3, "RemainQuantity"), 4);
    EXPECT_EQ(Field(Panels(), 3, "UsedQuantity"), 0);
    EXPECT_EQ(Answers.Messages(), QStringList{LangForm->NotAllPartsFit});
}

TEST_F(RunTest, OfTwoTypesOfEqualAreaTheLaterRecordComesFirstAndIsCut)
{
    // Both use the same area; the request that comes first is cut, and among
    // equal areas the later record comes first.
    AddPanels({{Unlimited, 1000, 1000, "Board", "first"}, {Unlimited, 1000, 1000, "Board", "second"}});
    AddParts({{4, 500, 500, "Board"}});
    Run();
    ASSERT_EQ(Form1->Layouts.size(), 1u);
    EXPECT_EQ(Form1->Layouts[0]->Comment, "second");
    EXPECT_EQ(Field(Panels(), 1, "UsedQuantity"), 0);
    EXPECT_EQ(Field(Panels(), 2, "UsedQuantity"), 1);
}

TEST_F(RunTest, PanelsOfOneCaseAndPartsOfAnotherPassTheCheckButGiveNoLayout)
{
    AddPanels({{1, 2000, 1000, "mdf"}});
    AddParts({{3, 500, 500, "MDF"}});
    // A previous plan is not left on show beside the new totals.
    Form1->Layouts.push_back(PanelWithPart());
    Form1->CurrentLayout = 1;

    Run();

    EXPECT_EQ(Answers.Messages(), QStringList{LangForm->NoLayouts});
    EXPECT_EQ(MessageBoxes()[0].Type, mtWarning);
    EXPECT_TRUE(Form1->PartRequests.empty());
    EXPECT_TRUE(Form1->Layouts.empty());
    EXPECT_TRUE(Form1->NoPlans());
    EXPECT_EQ(Form1->CurrentLayout, 0);
    ExpectRestored();
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet1);
    // The totals are filled all the same.
    EXPECT_EQ(Form1->StringGrid2->RowCount(), 2);
    EXPECT_EQ(Form1->StringGrid2->Cell(0, 1), "1");
}

TEST_F(RunTest, AStockTypeWithoutUsableAreaIsNeverChosen)
{
    SettingsForm->XPanel = SettingsForm->YPanel = 10 * Mm;
    AddPanels({{Unlimited, 15, 15, "Board"}});
    AddParts({{1, 5, 5, "Board"}});
    Run();
    EXPECT_EQ(Answers.Messages(), QStringList{LangForm->NoLayouts});
    EXPECT_EQ(Field(Panels(), 1, "UsedQuantity"), 0);

    // Beside a usable type it takes nothing either.
    Answers.Clear();
    AddPanels({{Unlimited, 500, 500, "Board", "usable"}});
    Run();
    EXPECT_TRUE(MessageBoxes().empty());
    ASSERT_EQ(Form1->Layouts.size(), 1u);
    EXPECT_EQ(Form1->Layouts[0]->Comment, "usable");
}

// ---------------------------------------------------------------- Stop

TEST_F(RunTest, StopDuringTheFirstTypeTriesTheOthersOnceCutsOnePanelAndSkipsTheOtherMaterials)
{
    AddPanels({{Unlimited, 1000, 500, "Alder"},
               {Unlimited, 2000, 1000, "Alder"},
               {Unlimited, 1000, 1000, "Alder"},
               {Unlimited, 1000, 1000, "Beech"}});
    AddParts({{20, 500, 500, "Alder"}, {4, 500, 500, "Beech"}});

    std::vector<int> thresholds;
    QObject::connect(ProgressForm->ProgressBar2, &TProgressBar::PositionChanged, [&](int value) {
        // The run's thresholds, not the label generation's panels after it.
        if (ProgressForm->Label1->text() != LangForm->Optimizing)
            return;
        thresholds.push_back(value);
        if (value == 3 && !Form1->StopRequested)
            ProgressForm->BitBtn1->click();
    });
    Run();

    // The first type stops after threshold 3; the two others get threshold 1.
    EXPECT_EQ(thresholds, (std::vector<int>{1, 2, 3, 0, 1, 0, 1}));
    ASSERT_EQ(Form1->Layouts.size(), 1u);
    EXPECT_EQ(Form1->Layouts[0]->Count, 1);
    EXPECT_EQ(Field(Panels(), 2, "UsedQuantity"), 1);
    EXPECT_EQ(Field(Parts(), 1, "UsedQuantity"), qint64(Form1->Layouts[0]->Parts.size()));
    // The second material is not started.
    EXPECT_EQ(Field(Panels(), 4, "UsedQuantity"), 0);
    EXPECT_EQ(Field(Parts(), 2, "RemainQuantity"), 4);
    EXPECT_EQ(Answers.Messages(), QStringList{LangForm->NotAllPartsFit});
    EXPECT_FALSE(Form1->StopRequested);
    ExpectRestored();
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet2);
}

TEST_F(RunTest, WhileBusyTheWindowStaysOpenTheTimerWaitsAndACloseRequestStopsTheRun)
{
    AddPanels({{Unlimited, 1000, 1000, "Board"}});
    AddParts({{8, 500, 500, "Board"}});
    ASSERT_TRUE(Form1->TimerUpdate.Enabled());

    bool asked = false;
    QObject::connect(ProgressForm->ProgressBar2, &TProgressBar::PositionChanged, [&](int value) {
        if (value != 2 || asked)
            return;
        asked = true;
        EXPECT_TRUE(Form1->Busy);
        EXPECT_FALSE(Form1->TimerUpdate.Enabled());
        EXPECT_TRUE(ProgressForm->isVisible());
        Answers.Queue(TDialogAnswer::Press(mrYes));
        EXPECT_FALSE(Form1->close());
        EXPECT_TRUE(Form1->StopRequested);
        EXPECT_FALSE(ProgressForm->isVisible());
        // A second start while busy does nothing.
        Form1->OptimizareF71Click();
    });
    Run();

    EXPECT_TRUE(asked);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form1->Closing);
    // Stopped in the first step: one panel, the other parts left over.
    EXPECT_EQ(Field(Panels(), 1, "UsedQuantity"), 1);
    EXPECT_EQ(Form1->Layouts.size(), 1u);
    ExpectRestored();
}

// ---------------------------------------------------------------- event pumping

// The run on a manual clock that moves on as the threshold bar moves. The
// log holds the bar's positions and a Pump mark wherever events ran after
// the bar had moved: a call posted at each move runs at the next pump.
class RunPumpTest : public RunTest
{
protected:
    static constexpr int Pump = -1;

    TManualClock Time;
    TClockScope TimeScope{Time};
    QObject Context;
    std::vector<int> Log;
    bool Posted = false;

    // Every move of the threshold bar takes `ms`; `also` is told the new position.
    void Watch(qint64 ms, std::function<void(int)> also = {})
    {
        QObject::connect(ProgressForm->ProgressBar2, &TProgressBar::PositionChanged, &Context,
                         [this, ms, also](int value) {
                             // The run's thresholds, not the label generation after it.
                             if (ProgressForm->Label1->text() != LangForm->Optimizing)
                                 return;
                             Log.push_back(value);
                             Time.Advance(ms);
                             if (!Posted) {
                                 Posted = true;
                                 QMetaObject::invokeMethod(
                                     &Context,
                                     [this] {
                                         Posted = false;
                                         Log.push_back(Pump);
                                     },
                                     Qt::QueuedConnection);
                             }
                             if (also)
                                 also(value);
                         });
    }

    // Two stock types tried in one step that places every part.
    static void AddTwoTypeJob()
    {
        AddPanels({{Unlimited, 1000, 1000, "Board"}, {Unlimited, 900, 800, "Board"}});
        AddParts({{3, 400, 300, "Board"}});
    }

    // The thresholds `from` to `to` of one type with a pump after the
    // `first`-th one (counted from the type's start) and every `every`-th
    // one after it (0: none).
    static void Thresholds(std::vector<int> &log, int from, int to, int every, int first = 0)
    {
        if (first == 0)
            first = every;
        for (int t = from; t <= to; ++t) {
            log.push_back(t);
            if (every > 0 && t >= first && (t - first) % every == 0)
                log.push_back(Pump);
        }
    }
};

TEST_F(RunPumpTest, WithoutTimePassingEventsRunOnlyAtTheStartOfEveryStep)
{
    AddTwoTypeJob();
    Watch(0);
    Run();

    std::vector<int> expected;
    Thresholds(expected, 1, 100, 0);
    // The second type starts: the bar goes to 0.
    expected.push_back(0);
    Thresholds(expected, 1, 100, 0);
    // The next step starts (and finds every part placed).
    expected.push_back(Pump);
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(Form1->Layouts.size(), 1u);
}

TEST_F(RunPumpTest, WhileThresholdsAreTriedEventsRunOnceEveryFiveMilliseconds)
{
    AddTwoTypeJob();
    Watch(1);
    Run();

    std::vector<int> expected;
    Thresholds(expected, 1, 100, 5);
    // The type's start moves the bar (one more millisecond), and the five
    // milliseconds go on from the last pump: the next comes at threshold 4.
    expected.push_back(0);
    Thresholds(expected, 1, 100, 5, 4);
    // The next step starts (and finds every part placed).
    expected.push_back(Pump);
    EXPECT_EQ(Log, expected);
}

TEST_F(RunPumpTest, AStopClickHandledAtAPumpEndsTheTypeAtThatThresholdAsAClickThereWould)
{
    // The same job stopped twice: by a click that waits for the next pump
    // (made at threshold 3, handled at 5) and by a click at threshold 5.
    struct TOutcome
    {
        std::vector<int> Bar;
        std::vector<std::string> Layouts;
        std::vector<qint64> Remaining;
    };
    auto run = [&](bool queued) {
        Panels().EmptyTable();
        Parts().EmptyTable();
        AddPanels({{Unlimited, 1000, 500, "Alder"}, {Unlimited, 2000, 1000, "Alder"}, {Unlimited, 1000, 1000, "Beech"}});
        AddParts({{20, 500, 500, "Alder"}, {4, 500, 500, "Beech"}});
        Log.clear();
        // Where the run leaves it before it starts, as in the first run.
        ProgressForm->ProgressBar2->SetPosition(0);
        bool clicked = false;
        Watch(1, [&](int value) {
            if (clicked || value != (queued ? 3 : 5))
                return;
            clicked = true;
            if (queued)
                QMetaObject::invokeMethod(ProgressForm->BitBtn1, &QPushButton::click, Qt::QueuedConnection);
            else
                ProgressForm->BitBtn1->click();
        });
        Run();
        QObject::disconnect(ProgressForm->ProgressBar2, nullptr, &Context, nullptr);
        TOutcome outcome;
        for (int value : Log)
            if (value != Pump)
                outcome.Bar.push_back(value);
        for (const auto &layout : Form1->Layouts)
            outcome.Layouts.push_back(layout->SaveToString());
        for (int rec = 1; rec <= Parts().RecordCount(); ++rec)
            outcome.Remaining.push_back(Field(Parts(), rec, "RemainQuantity"));
        return outcome;
    };
    const TOutcome queued = run(true);
    const TOutcome direct = run(false);

    EXPECT_EQ(queued.Bar, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(queued.Bar, direct.Bar);
    ASSERT_EQ(queued.Layouts.size(), 1u);
    EXPECT_EQ(queued.Layouts, direct.Layouts);
    EXPECT_EQ(queued.Remaining, direct.Remaining);
    EXPECT_EQ(queued.Remaining[1], 4);
}

TEST_F(RunPumpTest, ARowAddedWhileTheRunLetsEventsRunIsReadAtTheNextStep)
{
    // The first step places the only part; a part row added at a pump while
    // it tries its thresholds is found when the next step reads the table.
    AddPanels({{Unlimited, 1000, 1000, "Board"}});
    AddParts({{1, 900, 900, "Board"}});
    bool added = false;
    Watch(1, [&](int) {
        if (added)
            return;
        added = true;
        QMetaObject::invokeMethod(
            &Context, [] { Add(Parts(), {1, 800, 800, "Board"}); }, Qt::QueuedConnection);
    });
    Run();
    EXPECT_TRUE(added);
    ASSERT_EQ(Form1->Layouts.size(), 2u);
    EXPECT_EQ(Field(Panels(), 1, "UsedQuantity"), 2);
    EXPECT_EQ(Field(Parts(), 2, "UsedQuantity"), 1);
    EXPECT_EQ(Field(Parts(), 2, "RemainQuantity"), 0);
}

// ---------------------------------------------------------------- failure

TEST_F(RunTest, AFailureInTheMaterialLoopShowsItsOwnTextAndTheRunEndsWithWhatItHas)
{
    AddPanels({{Unlimited, 1000, 1000, "Board"}});
    AddParts({{8, 500, 500, "Board"}});
    SettingsForm->AutoExecutePanelsBooking = true;
    SettingsForm->AutoExecuteOffcutsBooking = true;
    // The first booking of a used panel fails as a full disk would.
    auto afterPost = Panels().AfterPost;
    bool failed = false;
    Panels().AfterPost = [&](TDbaseTable &t) {
        if (!failed && t.FieldByName("UsedQuantity")->AsInteger() == 1) {
            failed = true;
            throw EDbfError("panels.db: the disk is full.");
        }
        afterPost(t);
    };

    Run();
    Panels().AfterPost = afterPost;

    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].Text, "panels.db: the disk is full.");
    EXPECT_EQ(MessageBoxes()[0].Title, "Error");
    EXPECT_EQ(MessageBoxes()[0].Type, mtInformation);
    // The panel cut before the failure stays; the parts were not booked.
    ASSERT_EQ(Form1->Layouts.size(), 1u);
    EXPECT_EQ(Field(Parts(), 1, "RemainQuantity"), 8);
    EXPECT_EQ(Field(Parts(), 1, "UsedQuantity"), 0);
    ExpectRestored();
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet2);
}

TEST_F(RunTest, TheBookingsReachTheFilesWithTheRunAndOnesThatCannotBeWrittenAreReportedAndKept)
{
    // What another reader finds in the table's file.
    const auto onDisk = [](TDbaseTable &t, int recNo, const char *field) {
        const QByteArray stored = QByteArray(field).toUpper().left(10); // as the file names its fields
        return DbfBytes::FieldText(DbfBytes::Read(t.FullPath()), recNo, stored.constData()).trimmed().toLongLong();
    };
    AddPanels({{Unlimited, 1000, 1000, "Board"}});
    AddParts({{8, 500, 500, "Board"}, {3, 400, 400, "Board"}});

    Run();
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_FALSE(Parts().HasPendingWrites() || Panels().HasPendingWrites());
    EXPECT_EQ(onDisk(Parts(), 1, "UsedQuantity"), 8);
    EXPECT_EQ(onDisk(Parts(), 2, "UsedQuantity"), 3);
    EXPECT_EQ(onDisk(Parts(), 2, "RemainQuantity"), 0);
    EXPECT_EQ(onDisk(Panels(), 1, "UsedQuantity"), Field(Panels(), 1, "UsedQuantity"));

    // The disk takes nothing more: the run says so, shows its plan, and the
    // tables hold the bookings until they can be written.
    SetField(Parts(), 1, "Quantity", 4);
    {
        const TWriteFaultScope full({ENOSPC, 0, false});
        Run();
    }
    const auto boxes = MessageBoxes();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const TDialogRequest &box) {
        return box.Text.endsWith("the records cannot be written: " + SystemErrorText(ENOSPC)) && box.Title == "Error";
    })) << Answers.Messages().join("|").toStdString();
    ExpectRestored();
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet2);
    EXPECT_EQ(Field(Parts(), 1, "UsedQuantity"), 4);
    EXPECT_EQ(onDisk(Parts(), 1, "UsedQuantity"), 8);
    EXPECT_TRUE(Parts().HasPendingWrites());
    Parts().BeginDeferredWrites();
    Parts().EndDeferredWrites();
    EXPECT_EQ(onDisk(Parts(), 1, "UsedQuantity"), 4);
}

} // namespace

TEST_F(RunTest, ThePlanIsWrittenIntoTheFolderOfTheOpenJob)
{
    ASSERT_GT(Form1->OpenJobId, 0);
    const QString plan = Form1->JobFolder() + "/plan.pln";
    QFile::remove(plan);
    // The jobs table's cursor on no record must not matter.
    DataModule2->Table7->Last();
    DataModule2->Table7->Next();
    AddPanels({{Unlimited, 1000, 1000, "Board"}});
    AddParts({{2, 500, 500, "Board"}});

    Run();

    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << plan.toStdString();
    EXPECT_TRUE(file.readAll().startsWith("v.2.5#"));
}
