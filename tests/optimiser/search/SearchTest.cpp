// The literal search of one step and the loop over the steps of a material.
#include <gtest/gtest.h>

#include "SearchTestSupport.h"

namespace {

// Builds the settings every search test passes: the bool picks the level the parametrised suite
// names Full or Quick, and Kerf is zero unless a test passes a width.
TSearchSettings Settings(bool full, int32_t kerf = 0)
{
    TSearchSettings s;
    s.Kerf = kerf;
    s.Full = full;
    return s;
}

// Counts the lines that begin with prefix, so "0:" matches "0:7" but not "type 0" or "10:1".
int Count(const std::vector<std::string> &lines, const std::string &prefix)
{
    int n = 0;
    // rfind from position 0 can only match at the start, and the bool adds 1 or 0.
    for (const auto &l : lines)
        n += l.rfind(prefix, 0) == 0;
    return n;
}

} // namespace

// Pins the ordering IsBetterTrial applies: a strictly larger Used wins whatever the other two
// figures are. When Used is equal, the second and third cases show that either of the two listed
// splits beats 20/20. An exact tie returns false, so the first trial found stays best. Starting
// figures of -1 lose even to an all-zero trial.
TEST(TrialComparison, OrderOfTheFigures)
{
    struct Case { TTrialFigures trial, best; bool better; };
    const Case cases[] = {
        {{50, 0, 0}, {49.9f, 50, 50}, true},  // more used area wins whatever the rest
        {{50, 10, 30}, {50, 20, 20}, true},   // equal used, smaller offcut but larger free area
        {{50, 30, 10}, {50, 20, 20}, true},   // equal used, more offcut
        {{50, 20, 20}, {50, 20, 20}, false},  // a tie keeps the earlier trial
        {{49, 90, 90}, {50, 0, 0}, false},
        {{0, 0, 0}, {-1, -1, -1}, true},      // the first trial beats the starting figures
    };
    // The streamed figures name the failing case, since the table has no labels.
    for (const Case &c : cases)
        EXPECT_EQ(IsBetterTrial(c.trial, c.best), c.better) << c.trial.Used << " " << c.trial.Offcut;
}

TEST(TrialComparison, FiguresAreComparedAsStoredFloats)
{
    // 0.1f + 0.2f differs from 0.3f in single precision; the comparison sees that.
    const float sum = 0.1f + 0.2f;
    // The expected value is computed with the same single-precision sum, so the test holds
    // whichever side of 0.3f that sum lands on.
    EXPECT_EQ(IsBetterTrial({sum, 0, 0}, {0.3f, 0, 0}), sum > 0.3f);
    // Equal stored floats are a tie and must not count as better.
    EXPECT_FALSE(IsBetterTrial({0.3f, 0, 0}, {0.3f, 0, 0}));
}

// Records 2 and 3 share the largest area, so the later record 3 leads, then 2, then the smaller
// record 1.
TEST(RequestOrder, FallingAreaLaterRecordFirstOnTies)
{
    // Areas 2, 3 and 3 square metres in record order.
    TQueryList list;
    // The braced list deduces std::tuple<int,int,int> from its first element, and the structured
    // binding unpacks each row.
    for (auto [l, w, rec] : {std::tuple{200000, 100000, 1}, {300000, 100000, 2}, {150000, 200000, 3}}) {
        auto q = Request(l, w, 1, rec);
        q->RecNo = rec;
        // Area comes from the same RequestArea the program uses, so the order is tested on real
        // figures rather than hand-typed ones.
        q->Area = Arithmetic::RequestArea(l, w);
        list.push_back(std::move(q));
    }
    OrderByArea(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->RecNo, 3);
    EXPECT_EQ(list[1]->RecNo, 2);
    EXPECT_EQ(list[2]->RecNo, 1);
}

TEST(RequestOrder, OrderingAllAtOnceIsInsertingOneByOne)
{
    // Repeated areas test the tie rule many times over: 3 appears four times and 1 and 2 more than
    // once.
    const float areas[] = {3, 1, 3, 2, 2, 3, 1, 5, 2, 3};
    TQueryList inserted;
    TQueryList ordered;
    int32_t rec = 0;
    for (const float area : areas) {
        ++rec;
        // Each record goes into both lists with identical fields, one through InsertByArea and one
        // appended unsorted.
        for (TQueryList *list : {&inserted, &ordered}) {
            auto q = Request(100, 100, 1, rec);
            q->RecNo = rec;
            q->Area = area;
            if (list == &inserted)
                InsertByArea(*list, std::move(q));
            else
                list->push_back(std::move(q));
        }
    }
    OrderByArea(ordered);
    std::vector<int32_t> one;
    std::vector<int32_t> all;
    for (const auto &q : inserted)
        one.push_back(q->RecNo);
    for (const auto &q : ordered)
        all.push_back(q->RecNo);
    EXPECT_EQ(all, one);
    // Worked from the table: area 5 is record 8, area 3 gives 10, 6, 3, 1, area 2 gives 9, 5, 4,
    // and area 1 gives 7, 2. That is falling area with the later record first on every tie.
    EXPECT_EQ(all, (std::vector<int32_t>{8, 10, 6, 3, 1, 9, 5, 4, 7, 2}));
}

// The bool parameter is the search level: false is the quick level and true the full one, as named
// at instantiation.
class LiteralSearch : public ::testing::TestWithParam<bool> {}; // quick or full level

TEST_P(LiteralSearch, EveryTypeEveryThresholdThenTheBestTypeIsChosen)
{
    TEventLog log;
    const TMaterialEvents events = log.Events();
    auto parts = Requests(Request(900, 500, 3, 1), Request(400, 300, 6, 2));
    const auto stock = Requests(Stock(1000, 1000, 5, 0, 1), Stock(2000, 1600, 5, 0, 2));
    // Kerf 4 with two stock types; the log records one "type" line per type and one line per
    // threshold.
    const TStepResult r = SearchStepLiteral(parts, stock, Settings(GetParam(), 4), events);

    EXPECT_EQ(Count(log.Lines, "type"), 2);
    // With no stop, every type runs thresholds 1 to 100, so each type logs exactly 100
    // ThresholdDone calls.
    EXPECT_EQ(Count(log.Lines, "0:"), 100);
    EXPECT_EQ(Count(log.Lines, "1:"), 100);
    EXPECT_FALSE(r.Stopped);
    ASSERT_EQ(r.Types.size(), 2u);
    // The larger panel holds every part (a larger share of the small one is used).
    const int chosen = r.Types[1].Best.Figures.Used > r.Types[0].Best.Figures.Used ? 1 : 0;
    EXPECT_EQ(r.Stock, chosen);
    EXPECT_EQ(r.Best.Figures.Used, r.Types[chosen].Best.Figures.Used);
    ASSERT_TRUE(r.Panel);
    EXPECT_EQ(r.Panel->Length, chosen == 0 ? 1000 : 2000);
    // The returned panel is still uncut, with no parts and a single free rectangle. Trial layouts
    // are not left on it.
    EXPECT_TRUE(r.Panel->Parts.empty());
    EXPECT_EQ(r.Panel->FreeRects.size(), 1u);
    // Only the quick level is pinned to the quick engine; the full level may keep a trial from
    // another engine.
    if (!GetParam()) {
        EXPECT_EQ(r.Best.Engine, TEngine::Quick);
    }
    // Trials leave the quantities alone.
    EXPECT_EQ(parts[0]->Quantity, 3);
    EXPECT_EQ(parts[1]->Quantity, 6);
}

TEST_P(LiteralSearch, EqualFiguresKeepTheEarlierTypeAndTheEarlierTrial)
{
    auto parts = Requests(Request(500, 500, 1, 1));
    const auto stock = Requests(Stock(1000, 1000, 1, 0, 1), Stock(1000, 1000, 1, 0, 2));
    // Empty events: the search runs with no callbacks and so can never be stopped.
    const TStepResult r = SearchStepLiteral(parts, stock, Settings(GetParam()), {});
    EXPECT_EQ(r.Stock, 0);
    // Every trial gives the same layout: the first one stays the best.
    EXPECT_EQ(r.Best.Threshold, 1);
    EXPECT_FALSE(r.Best.Turning);
    EXPECT_EQ(r.Best.Engine, TEngine::Quick);
}

TEST_P(LiteralSearch, StopEndsTheTypeAndTriesTheOthersWithThresholdOne)
{
    TEventLog log;
    // ThresholdDone returns true on its seventh call and on every later one, so every callback
    // from the seventh onward asks to stop.
    log.StopAt = 7;
    const TMaterialEvents events = log.Events();
    auto parts = Requests(Request(900, 500, 3, 1), Request(400, 300, 6, 2));
    const auto stock = Requests(Stock(1000, 1000, 5, 0, 1), Stock(2000, 1600, 5, 0, 2), Stock(800, 800, 5, 0, 3));
    const TStepResult r = SearchStepLiteral(parts, stock, Settings(GetParam()), events);
    EXPECT_TRUE(r.Stopped);
    // Type 0 ends at threshold 7, when Stop is first returned. Each later type still runs
    // threshold 1, so a step that was stopped can still choose a panel.
    const std::vector<std::string> expected = {"type 0", "0:1", "0:2", "0:3", "0:4", "0:5", "0:6",
                                               "0:7",    "type 1", "1:1", "type 2", "2:1"};
    EXPECT_EQ(log.Lines, expected);
    ASSERT_EQ(r.Types.size(), 3u);
    EXPECT_EQ(r.Types[0].Thresholds, 7);
    EXPECT_EQ(r.Types[1].Thresholds, 1);
    EXPECT_EQ(r.Types[2].Thresholds, 1);
    EXPECT_GE(r.Stock, 0);
    EXPECT_TRUE(r.Panel);
}

TEST_P(LiteralSearch, TypeWithoutUsableAreaIsNeverChosen)
{
    auto parts = Requests(Request(100, 100, 1, 1));
    // Trims eat the whole first panel; the second takes nothing either.
    const auto stock = Requests(Stock(1000, 1000, 1, 500, 1), Stock(1000, 1000, 1, 600, 2));
    const TStepResult r = SearchStepLiteral(parts, stock, Settings(GetParam()), {});
    // With no type having used area, no stock is chosen: Stock is -1 and Panel is empty.
    EXPECT_EQ(r.Stock, -1);
    EXPECT_FALSE(r.Panel);
    for (const auto &t : r.Types)
        EXPECT_EQ(t.Best.Figures.Used, 0.0f);

    const auto withGood = Requests(Stock(1000, 1000, 1, 500, 1), Stock(300, 300, 1, 0, 2));
    // Adding a 300 by 300 type that fits the part makes that type, index 1, the choice.
    EXPECT_EQ(SearchStepLiteral(parts, withGood, Settings(GetParam()), {}).Stock, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LiteralSearch, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Full" : "Quick"; });

TEST(MaterialRun, PlacesEveryPartOnUnlimitedStock)
{
    auto parts = Requests(Request(600, 400, 7, 1), Request(300, 250, 9, 2));
    // A quantity of 9999999 makes stock effectively unlimited, so the run ends only when the parts
    // run out.
    auto stock = Requests(Stock(1000, 800, 9999999, 10, 1));
    std::vector<int32_t> placedPerPanel;
    TMaterialEvents events;
    // PanelCut is checked on every cut: the stock request must be the single row, and Placed must
    // match the parts laid on the panel.
    events.PanelCut = [&](TPanelCut &cut) {
        EXPECT_EQ(cut.StockRequest, stock[0].get());
        EXPECT_EQ(cut.Placed, static_cast<int32_t>(cut.Panel->Parts.size()));
        placedPerPanel.push_back(cut.Placed);
    };
    const TMaterialResult r = RunMaterial(parts, stock, Settings(false, 4), events);
    // 7 + 9 = 16 parts in all.
    EXPECT_EQ(r.Placed, 16);
    EXPECT_EQ(r.Panels, static_cast<int32_t>(placedPerPanel.size()));
    EXPECT_FALSE(r.Stopped);
    EXPECT_TRUE(parts.empty()); // every request used up
    // Each cut panel takes one from the stock row's Quantity.
    EXPECT_EQ(stock[0]->Quantity, 9999999 - r.Panels);
}

TEST(MaterialRun, StockRowOfQuantityOneIsCutOnce)
{
    // The first type uses 81 %, the second 54 %: the first is cut once, then the second.
    auto parts = Requests(Request(900, 900, 3, 1));
    // Worked: a 900 by 900 part covers 81 % of 1000 by 1000 but 54 % of 1500 by 1000, so the
    // single first panel wins the first step. The remaining two parts each go on one panel of the
    // second type.
    auto stock = Requests(Stock(1000, 1000, 1, 0, 1), Stock(1500, 1000, 5, 0, 2));
    std::vector<int32_t> types;
    TMaterialEvents events;
    events.PanelCut = [&](TPanelCut &cut) { types.push_back(cut.StockRequest->RecNo); };
    const TMaterialResult r = RunMaterial(parts, stock, Settings(false), events);
    EXPECT_EQ(types, (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ(r.Placed, 3);
    EXPECT_TRUE(parts.empty());
    ASSERT_EQ(stock.size(), 1u); // the used-up row was dropped
    // Two of the five second-type panels were cut, leaving 3.
    EXPECT_EQ(stock[0]->Quantity, 3);
}

TEST(MaterialRun, EndsWhenTheChosenPanelTakesNothing)
{
    // A 2000 by 2000 part fits no 1000 by 1000 panel, so the run ends without cutting and stock
    // stays at 5.
    auto parts = Requests(Request(2000, 2000, 2, 1));
    auto stock = Requests(Stock(1000, 1000, 5, 0, 1));
    int cuts = 0;
    TMaterialEvents events;
    events.PanelCut = [&](TPanelCut &) { ++cuts; };
    const TMaterialResult r = RunMaterial(parts, stock, Settings(true), events);
    EXPECT_EQ(cuts, 0);
    EXPECT_EQ(r.Panels, 0);
    EXPECT_EQ(stock[0]->Quantity, 5);
}

TEST(MaterialRun, StopDuringTheFirstTypeCutsOnePanelAndEnds)
{
    TEventLog log;
    // Stop is returned from the third threshold call onward.
    log.StopAt = 3;
    TMaterialEvents events = log.Events();
    int cuts = 0;
    // The override replaces any PanelCut from Events, and it writes "cut" into the same log so the
    // order of events can be checked.
    events.PanelCut = [&](TPanelCut &) { ++cuts; log.Lines.push_back("cut"); };
    auto parts = Requests(Request(600, 400, 20, 1));
    auto stock = Requests(Stock(1000, 800, 99, 0, 1), Stock(900, 800, 99, 0, 2));
    const TMaterialResult r = RunMaterial(parts, stock, Settings(false), events);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(cuts, 1);
    // After the stopped step, the chosen panel is still cut once. No second "step" line follows,
    // so the run ends without asking StepStarting again.
    const std::vector<std::string> expected = {"step", "type 0", "0:1", "0:2", "0:3", "type 1", "1:1", "cut"};
    EXPECT_EQ(log.Lines, expected);
}

TEST(MaterialRun, StopBeforeAStepEndsTheMaterial)
{
    TMaterialEvents events;
    // StepStarting returning true before the first step ends the material with nothing cut.
    events.StepStarting = [] { return true; };
    auto parts = Requests(Request(600, 400, 20, 1));
    auto stock = Requests(Stock(1000, 800, 99, 0, 1));
    const TMaterialResult r = RunMaterial(parts, stock, Settings(false), events);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Panels, 0);
}
