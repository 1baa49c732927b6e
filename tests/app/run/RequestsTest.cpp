// The requests of one material collected from the tables, and the folding
// of the run's cut panels into distinct layouts with their counts.

#include "RunTestSupport.h"

#include "Arithmetic.h"

namespace {

using namespace runtest;

class RequestsTest : public RunFixture
{
protected:
    // Returns the record numbers in list order, so an expectation checks the order as well as
    // which rows became requests.
    static std::vector<int32_t> RecNos(const TQueryList &list)
    {
        std::vector<int32_t> r;
        for (const auto &q : list)
            r.push_back(q->RecNo);
        return r;
    }
};

TEST_F(RequestsTest, PartsComeLargestAreaFirstAndALaterRecordBeforeAnEarlierOfEqualArea)
{
    // 2, 3 and 3 square metres, in this record order.
    AddParts({{1, 2000, 1000, "Board"}, {1, 2000, 1500, "Board"}, {1, 1500, 2000, "Board"}});
    // Areas are 2, 3 and 3 m²; records 2 and 3 tie, the later record 3 goes first, and record 1
    // comes last.
    Form1->CollectParts("Board");
    EXPECT_EQ(RecNos(Form1->PartRequests), (std::vector<int32_t>{3, 2, 1}));
    // A second collection replaces the first.
    Form1->CollectParts("Board");
    // Three requests, not six: the second collection replaces the list instead of appending to it.
    EXPECT_EQ(Form1->PartRequests.size(), 3u);
}

TEST_F(RequestsTest, OnlyRowsOfExactlyTheMaterialWithAQuantityLeftAndBothSizesGiveRequests)
{
    AddParts({{1, 500, 400, "Board"},
              {1, 500, 400, "board"},
              {1, 0, 400, "Board"},
              {1, 500, 0, "Board"},
              {0, 500, 400, "Board"},
              {2, 600, 400, "Board"}});
    // Row 2 differs only in case, row 3 has no length and row 4 no width. Row 6 now has nothing
    // left, so records 2, 3, 4 and 6 are dropped.
    SetField(Parts(), 6, "RemainQuantity", 0);
    SetField(Parts(), 5, "RemainQuantity", 3); // the remaining quantity counts, not the quantity
    Form1->CollectParts("Board");
    // Records 1 and 5 have equal area (500 x 400), so the later record 5 comes first.
    EXPECT_EQ(RecNos(Form1->PartRequests), (std::vector<int32_t>{5, 1}));
    // The request takes the RemainQuantity of 3, not the Quantity of 0.
    EXPECT_EQ(Form1->PartRequests[0]->Quantity, 3);
}

TEST_F(RequestsTest, APartRequestCarriesItsRowGrownByTheMarginsWhateverTheirSign)
{
    // A negative margin is kept by size: MarginX becomes 50 mm.
    SettingsForm->XPart = -50 * Mm;
    SettingsForm->YPart = 20 * Mm;
    AddParts({{4, 700, 300, "Board", "shelf", "Y", "S-7"}});
    SetField(Parts(), 1, "Number", 9);
    Form1->CollectParts("Board");
    ASSERT_EQ(Form1->PartRequests.size(), 1u);
    const TQueryItem &q = *Form1->PartRequests[0];
    EXPECT_EQ(q.RecNo, 1);
    EXPECT_EQ(q.Quantity, 4);
    // Each side grows by twice its margin: 700 + 2·50 = 800 and 300 + 2·20 = 340.
    EXPECT_EQ(q.Length, 800 * Mm);
    EXPECT_EQ(q.Width, 340 * Mm);
    EXPECT_EQ(q.MarginX, 50 * Mm);
    EXPECT_EQ(q.MarginY, 20 * Mm);
    // LengthPlusWidth and Area use the row's own 700 x 300, not the grown sizes.
    EXPECT_EQ(q.LengthPlusWidth, 1000 * Mm);
    EXPECT_EQ(q.Area, Arithmetic::RequestArea(700 * Mm, 300 * Mm));
    EXPECT_EQ(q.Number, 9);
    EXPECT_TRUE(q.AllowTurn);
    EXPECT_EQ(q.Material, "Board");
    EXPECT_EQ(q.Comment, "shelf");
    EXPECT_EQ(q.PartCode, "S-7");
}

TEST_F(RequestsTest, OnlyAnUpperCaseYTurnsAPart)
{
    AddParts({{1, 100, 100, "Board", "", "Y"},
              {1, 100, 100, "Board", "", "y"},
              {1, 100, 100, "Board", "", "N"},
              {1, 100, 100, "Board", "", ""}});
    Form1->CollectParts("Board");
    std::map<int32_t, bool> turn;
    for (const auto &q : Form1->PartRequests)
        turn[q->RecNo] = q->AllowTurn;
    // Only "Y" sets AllowTurn; "y", "N" and an empty field all leave it false.
    EXPECT_EQ(turn, (std::map<int32_t, bool>{{1, true}, {2, false}, {3, false}, {4, false}}));
}

TEST_F(RequestsTest, AStockRequestKeepsTheFullPanelWithTheTrimsAsItsMargins)
{
    // The trims become the margins by size (10 and 15 mm), but Length and Width stay the full
    // sheet. XPart is ignored for panels.
    SettingsForm->XPanel = -10 * Mm;
    SettingsForm->YPanel = 15 * Mm;
    SettingsForm->XPart = 99 * Mm; // parts only
    AddPanels({{Unlimited, 2800, 2070, "Board", "full sheet"}, {2, 2800, 2070, "Oak"}, {3, 1000, 500, "Board"}});
    Form1->CollectStockPanels("Board");
    // The Oak row is dropped, and the larger area of record 1 comes before record 3.
    ASSERT_EQ(RecNos(Form1->StockRequests), (std::vector<int32_t>{1, 3}));
    const TQueryItem &q = *Form1->StockRequests[0];
    EXPECT_EQ(q.Quantity, Unlimited);
    EXPECT_EQ(q.Length, 2800 * Mm);
    EXPECT_EQ(q.Width, 2070 * Mm);
    EXPECT_EQ(q.MarginX, 10 * Mm);
    EXPECT_EQ(q.MarginY, 15 * Mm);
    EXPECT_EQ(q.Area, Arithmetic::RequestArea(2800 * Mm, 2070 * Mm));
    EXPECT_EQ(q.Comment, "full sheet");
    EXPECT_TRUE(q.PartCode.empty());
    EXPECT_TRUE(q.AllowTurn);
}

// ---------------------------------------------------------------- folding

TEST_F(RequestsTest, RepeatedLayoutsFoldInOrderOfFirstAppearanceAndEmptyOnesGo)
{
    // A panel with no parts, the kind that merging drops.
    auto empty = [] { return std::make_unique<TCutPanel>(0, 0, 100000, 50000, 0, 0, 0, "Board", ""); };
    TCutPanelList &raw = Form1->RawLayouts;
    raw.push_back(PanelWithPart(1));
    raw.push_back(empty());
    raw.push_back(PanelWithPart(2));
    raw.push_back(PanelWithPart(1));
    raw.push_back(PanelWithPart(1, 20000)); // the same part elsewhere
    raw.push_back(empty());
    // Index 4 is the last raw layout that holds a part; the trailing empty one at index 5 is
    // skipped.
    EXPECT_EQ(Form1->LastFilledRawLayoutIndex(), 4);
    Form1->Layouts.push_back(PanelWithPart(7)); // the previous plan goes

    // Merging replaces Layouts (the part-7 plan goes) and empties RawLayouts. The two part-1
    // panels at the same position fold into one with Count 2, while the one at X = 20000 stays
    // separate.
    Form1->MergeIdenticalLayouts();

    EXPECT_TRUE(raw.empty());
    ASSERT_EQ(Form1->Layouts.size(), 3u);
    EXPECT_EQ(Form1->Layouts[0]->Parts[0]->Number, 1);
    EXPECT_EQ(Form1->Layouts[0]->Count, 2);
    EXPECT_EQ(Form1->Layouts[1]->Parts[0]->Number, 2);
    EXPECT_EQ(Form1->Layouts[1]->Count, 1);
    EXPECT_EQ(Form1->Layouts[2]->Parts[0]->X, 20000);
    EXPECT_EQ(Form1->Layouts[2]->Count, 1);
    EXPECT_FALSE(Form1->NoPlans());
}

TEST_F(RequestsTest, LayoutsWithTheSamePartsInAnotherOrderAreNotFolded)
{
    auto twoParts = [](bool swapped) {
        auto p = PanelWithPart(swapped ? 2 : 1);
        // The swapped panel has the same parts at the same positions but lists them in the other
        // order, so it is not folded.
        p->Parts.push_back(std::make_unique<TCutPart>(20000, 0, 10000, 10000, swapped ? 1 : 2, 0, 0, "Board", "", ""));
        if (swapped)
            std::swap(p->Parts[0]->X, p->Parts[1]->X);
        return p;
    };
    Form1->RawLayouts.push_back(twoParts(false));
    Form1->RawLayouts.push_back(twoParts(true));
    Form1->MergeIdenticalLayouts();
    EXPECT_EQ(Form1->Layouts.size(), 2u);
}

TEST_F(RequestsTest, TheLastFilledLayoutIsFoundAndZeroWhenNoneIs)
{
    auto empty = [] { return std::make_unique<TCutPanel>(0, 0, 100000, 50000, 0, 0, 0, "Board", ""); };
    // Zero is returned both for an empty list and for a single filled layout at index 0; NoPlans
    // tells these cases apart.
    EXPECT_EQ(Form1->LastFilledLayoutIndex(), 0);
    EXPECT_TRUE(Form1->NoPlans());
    Form1->Layouts.push_back(PanelWithPart());
    EXPECT_EQ(Form1->LastFilledLayoutIndex(), 0);
    Form1->Layouts.push_back(empty());
    Form1->Layouts.push_back(PanelWithPart());
    Form1->Layouts.push_back(empty());
    // Of four layouts, index 2 is the last one holding a part.
    EXPECT_EQ(Form1->LastFilledLayoutIndex(), 2);
    Form1->RawLayouts.push_back(empty());
    EXPECT_EQ(Form1->LastFilledRawLayoutIndex(), 0);
    // Nothing holds parts: nothing is kept.
    Form1->MergeIdenticalLayouts();
    // Merging a raw list with no parts clears Layouts, so no plan is left.
    EXPECT_TRUE(Form1->NoPlans());
}

} // namespace
