// The label records of a plan: layout order from the layouts, report order
// from the totals tables read by their column kinds.

#include "../OutputTestSupport.h"

#include "ColumnKind.h"
#include "LabelItems.h"
#include "Lengths.h"

#include <gtest/gtest.h>

namespace {

// Lengths are in hundredths of a millimetre, so 2800 * Mm is 280000 units.
constexpr int Mm = 100;

// Builds a 2800 x 2070 mm panel layout cut `count` times, with part i being (100 + i) mm by 50 mm
// and coded "C" followed by i. FreeRects is cleared so that no offcut labels appear unless a test
// adds rectangles.
std::unique_ptr<TCutPanel> Layout(int count, int parts, const std::string &material = "MDF")
{
    auto p = std::make_unique<TCutPanel>(0, 0, 2800 * Mm, 2070 * Mm, 400, 0, 0, material, "panel note");
    p->FreeRects.clear();
    p->Count = count;
    for (int i = 1; i <= parts; ++i)
        p->Parts.push_back(std::make_unique<TCutPart>(0, 0, (100 + i) * Mm, 50 * Mm, i, 0, 0, material, "door",
                                                      "C" + std::to_string(i)));
    return p;
}

QStringList Captions(const TEtichetaList &list)
{
    QStringList out;
    for (const auto &e : list)
        out << e->Caption;
    return out;
}

// Matches the size text the builders write: length first, then width, each formatted by
// FormatLength.
QString Size(int length, int width)
{
    return FormatLength(float(length)) + " x " + FormatLength(float(width));
}

// A totals table with the given column kinds (in that order) and rows of
// custom values, column 0 first.
TCellTable Totals(const std::vector<int> &kinds, const std::vector<std::vector<QVariant>> &rows)
{
    // Column 0 holds the record number and row 0 holds each later column's kind as custom data. So
    // a table of six kinds and one row is 7 columns by 2 rows. Each value is stored both as text
    // and as data.
    TCellTable t(int(kinds.size()) + 1, int(rows.size()) + 1);
    for (size_t c = 0; c < kinds.size(); ++c)
        t.SetCustomData(int(c) + 1, 0, kinds[c]);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            t.Set(int(c), int(r) + 1, rows[r][c].toString(), rows[r][c]);
    return t;
}

using namespace ColumnKind;
const std::vector<int> kPanelKinds = {Quantity, Material, Length, Width, Comment, Used};
const std::vector<int> kPartKinds = {Quantity, Material, Length, Width, Comment, Partcode, Used};
const std::vector<int> kOffcutKinds = {Quantity, Material, Length, Width, Comment};

class LabelItemsTest : public ::testing::Test
{
protected:
    TOutputEnvironment Env;
    // List receives layout-order records. Entries gets one record per totals row, and Pieces one
    // record per copy of that row.
    TEtichetaList List, Entries, Pieces;
    std::vector<std::unique_ptr<TCutPanel>> Layouts;
    TLabelWords Words = TLabelWords::Current();
};

} // namespace

TEST_F(LabelItemsTest, LayoutOrderGivesOneRecordPerCopyAndKindInListOrder)
{
    struct TCase
    {
        const char *Name;
        TLabelKinds Kinds;
        std::vector<std::pair<int, int>> Layouts; // count, parts
        QStringList Captions;
    };
    const TCase cases[] = {
        {"parts of a layout cut three times", {false, true, false}, {{3, 4}},
         {"Part 1", "Part 2", "Part 3", "Part 4", "Part 1", "Part 2", "Part 3", "Part 4", "Part 1", "Part 2", "Part 3",
          "Part 4"}},
        {"panels of two layouts", {true, false, false}, {{2, 1}, {1, 1}}, {"Panel 1.1", "Panel 1.2", "Panel 2.1"}},
        {"panel before its parts", {true, true, false}, {{1, 2}}, {"Panel 1.1", "Part 1", "Part 2"}},
        {"nothing wanted", {false, false, false}, {{2, 2}}, {}},
    };
    for (const TCase &c : cases) {
        // List is reused across cases, and the expected captions match exactly, so each build
        // replaces the list's contents rather than appending to them.
        Layouts.clear();
        for (auto [count, parts] : c.Layouts)
            Layouts.push_back(Layout(count, parts));
        BuildLayoutOrderLabels(Layouts, c.Kinds, Words, List, {});
        EXPECT_EQ(Captions(List), c.Captions) << c.Name;
    }
    // The texts of a panel and a part label.
    Layouts.clear();
    Layouts.push_back(Layout(1, 1, "Oak"));
    BuildLayoutOrderLabels(Layouts, {true, true, false}, Words, List, {});
    ASSERT_EQ(List.size(), 2u);
    EXPECT_EQ(List[0]->SizeText, Size(2800 * Mm, 2070 * Mm));
    EXPECT_EQ(List[0]->Material, "Oak");
    EXPECT_EQ(List[0]->Comment, "panel note");
    EXPECT_TRUE(List[0]->Code.isEmpty());
    EXPECT_EQ(List[1]->SizeText, Size(101 * Mm, 50 * Mm));
    EXPECT_EQ(List[1]->Comment, "door");
    EXPECT_EQ(List[1]->Code, "C1");
    // In layout order a part record has Count 0 and no length text; the report-order test below
    // shows both filled from the totals.
    EXPECT_EQ(List[1]->Count, 0);
    EXPECT_TRUE(List[1]->LengthText.isEmpty());
}

TEST_F(LabelItemsTest, AnOffcutWithoutTextIsCalledOffcutInLayoutOrderButNotInItsPieces)
{
    // With a 100 x 100 mm minimum, the 90 mm rectangle is too short, and the excluded one is
    // dropped whatever its size. The two numbered rectangles remain, as R1 and R2.
    Env.Settings->OffcutLength = 100 * Mm;
    Env.Settings->OffcutWidth = 100 * Mm;
    Layouts.push_back(Layout(1, 0));
    auto &rects = Layouts[0]->FreeRects;
    const auto rect = [&](int length, int width, int number, const char *text, bool excluded = false) {
        auto r = std::make_unique<TCutSubPanel>(0, 0, length * Mm, width * Mm, 400);
        r->OffcutNumber = number;
        r->Text = text;
        r->Excluded = excluded;
        rects.push_back(std::move(r));
    };
    rect(500, 300, 1, "  ");
    rect(400, 200, 2, "keep");
    rect(90, 300, 0, "");       // too short
    rect(500, 300, 0, "", true); // excluded
    BuildLayoutOrderLabels(Layouts, {false, false, true}, Words, List, {});
    ASSERT_EQ(Captions(List), (QStringList{"Offcut R1", "Offcut R2"}));
    EXPECT_EQ(List[0]->Comment, "Offcut");
    EXPECT_EQ(List[1]->Comment, "keep");
    EXPECT_EQ(List[0]->SizeText, Size(500 * Mm, 300 * Mm));

    // Row: record 1, quantity 2, then material, length, width and comment. The entry carries the
    // count of 2 and splits into two pieces, R1.1 and R1.2. The comment is kept on the entry but
    // not on the pieces.
    const TCellTable offcuts = Totals(kOffcutKinds, {{1, 2, "MDF", 500 * Mm, 300 * Mm, "Offcut"}});
    BuildReportOrderLabels({}, {}, offcuts, {false, false, true}, Words, Entries, Pieces, {});
    ASSERT_EQ(Captions(Entries), QStringList{"R1"});
    EXPECT_EQ(Entries[0]->Count, 2);
    EXPECT_EQ(Entries[0]->Comment, "Offcut");
    EXPECT_EQ(Captions(Pieces), (QStringList{"Offcut R1.1", "Offcut R1.2"}));
    EXPECT_TRUE(Pieces[0]->Comment.isEmpty());
}

TEST_F(LabelItemsTest, ReportOrderReadsTheTotalsByKindInTheirCurrentRowOrder)
{
    // Rows: record number, then the kinds' values.
    const TCellTable parts = Totals(kPartKinds, {{7, 5, "MDF", 600 * Mm, 400 * Mm, "door", "A12", 5},
                                                 {3, 2, "MDF", 300 * Mm, 200 * Mm, "shelf", "", 0},
                                                 {2, 1, "Oak", 500 * Mm, 100 * Mm, "top", "", 1}});
    BuildReportOrderLabels({}, parts, {}, {false, true, false}, Words, Entries, Pieces, {});
    ASSERT_EQ(Captions(Entries), (QStringList{"7", "2"}));
    EXPECT_EQ(Entries[0]->Count, 5);
    EXPECT_EQ(Entries[0]->SizeText, Size(600 * Mm, 400 * Mm));
    EXPECT_EQ(Entries[0]->LengthText, FormatLength(600 * Mm));
    EXPECT_EQ(Entries[0]->WidthText, FormatLength(400 * Mm));
    EXPECT_EQ(Entries[0]->Code, "A12");
    EXPECT_EQ(Entries[0]->Comment, "door");
    EXPECT_EQ(Captions(Pieces),
              (QStringList{"Part 7.1", "Part 7.2", "Part 7.3", "Part 7.4", "Part 7.5", "Part 2.1"}));
    EXPECT_EQ(Pieces[4]->Code, "A12");
    EXPECT_EQ(Pieces[5]->Material, "Oak");

    // The part code column before the length column, and panels: the
    // kinds decide, not the positions.
    const TCellTable panels = Totals({Partcode, Comment, Quantity, Width, Length, Material, Used},
                                     {{4, "", "plain", 9, 1000 * Mm, 2000 * Mm, "MDF", 2}});
    BuildReportOrderLabels(panels, {}, {}, {true, false, false}, Words, Entries, Pieces, {});
    ASSERT_EQ(Entries.size(), 1u);
    EXPECT_TRUE(Entries[0]->Caption.isEmpty());
    EXPECT_EQ(Entries[0]->SizeText, Size(2000 * Mm, 1000 * Mm));
    EXPECT_EQ(Entries[0]->Count, 2);
    EXPECT_EQ(Captions(Pieces), (QStringList{"Panel 4.1", "Panel 4.2"}));
    EXPECT_EQ(Pieces[0]->Comment, "plain");
}

TEST_F(LabelItemsTest, AStopKeepsWhatWasBuiltAndEveryLaterTotalsLoopReadsOneRow)
{
    Layouts.push_back(Layout(3, 2));
    Layouts.push_back(Layout(1, 2));
    int steps = 0;
    // The second call to stop returns true once two copies of the first layout are built (four
    // part records). Those records stay, and stop is not asked again.
    BuildLayoutOrderLabels(Layouts, {false, true, false}, Words, List, [&] { return ++steps == 2; });
    EXPECT_EQ(List.size(), 4u); // two copies of the first layout
    EXPECT_EQ(steps, 2);

    const TCellTable panels = Totals(kPanelKinds, {{1, 1, "MDF", 1000 * Mm, 1000 * Mm, "", 1},
                                                   {2, 1, "MDF", 1000 * Mm, 1000 * Mm, "", 1}});
    const TCellTable parts = Totals(kPartKinds, {{1, 1, "MDF", 100 * Mm, 100 * Mm, "", "", 1},
                                                 {2, 1, "MDF", 100 * Mm, 100 * Mm, "", "", 1}});
    const TCellTable offcuts = Totals(kOffcutKinds, {{1, 1, "MDF", 100 * Mm, 100 * Mm, ""},
                                                     {2, 1, "MDF", 100 * Mm, 100 * Mm, ""}});
    // Stop is asked at the first row and stays asked.
    BuildReportOrderLabels(panels, parts, offcuts, {true, true, true}, Words, Entries, Pieces, [] { return true; });
    EXPECT_EQ(Captions(Entries), (QStringList{"", "1", "R1"}));
    EXPECT_EQ(Captions(Pieces), (QStringList{"Panel 1.1", "Part 1.1", "Offcut R1.1"}));
}
