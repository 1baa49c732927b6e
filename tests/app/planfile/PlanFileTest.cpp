// Plan files and the plan text export through the main window: the bytes
// written, the round trip, older files, files that are not whole plans,
// failed writes and the Save dialog.

#include "CellGrid.h"
#include "FormsFixture.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "TextLocaleScope.h"
#include "setari.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Column order strings in the form SetColumnOrder takes. Each runs through Start so the grids are
// rebuilt.
const char *const DefaultOrder = "1234567";
// Description last: the part code is column 7 and the comment column 8.
const char *const DescriptionLast = "7123456";

// A 280000 x 207000 panel holding two parts side by side, one cut at x 60440, and three free
// rects. The first free rect is 30000 x 20000, the same as the minimum offcut that Start sets. The
// third is 29999 long, one short of it.
std::unique_ptr<TCutPanel> MakeLayout(int count, std::string material = "MDF 18")
{
    auto p = std::make_unique<TCutPanel>(0, 0, 280000, 207000, 400, 500, 500, std::move(material), "");
    p->Count = count;
    // The layout then holds just the three rects added below, which the tests count.
    p->FreeRects.clear();
    p->Parts.push_back(std::make_unique<TCutPart>(0, 0, 60040, 40000, 1, 0, 0, "MDF 18", "door", "P-1"));
    p->Parts.push_back(std::make_unique<TCutPart>(60440, 0, 60060, 40000, 2, 0, 0, "MDF 18", "", ""));
    p->Cuts.push_back(std::make_unique<TCut>(TPoint{60440, 0}, TPoint{60440, 207000}));
    // Exactly the minimum offcut size, an excluded one and one too short.
    p->FreeRects.push_back(std::make_unique<TCutSubPanel>(0, 40400, 30000, 20000, 400));
    p->FreeRects.push_back(std::make_unique<TCutSubPanel>(0, 60800, 279000, 146200, 400));
    p->FreeRects.back()->Excluded = true;
    p->FreeRects.push_back(std::make_unique<TCutSubPanel>(30400, 40400, 29999, 50000, 400));
    p->FreeRects.back()->Text = "rest";
    return p;
}

std::string Nested(TCutPanel &layout)
{
    // The layout record is written with its byte length in front, e.g. a 10-byte record gives
    // "10#" followed by the record. The loader uses that length to find where the record ends.
    const std::string record = layout.SaveToString();
    return std::to_string(record.size()) + "#" + record;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so comparing it with expected bytes fails
    // instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // WriteOnly truncates, so the file holds exactly `bytes` afterwards.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every cell of a grid, shown value and custom data.
QStringList Snapshot(const TCellGrid &grid)
{
    // The column count and row count come first, then every cell as "shown|data", row by row. Row
    // r, column c is at index 2 + r * ColCount + c.
    QStringList cells;
    cells << QString::number(grid.ColCount()) << QString::number(grid.RowCount());
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
            cells << grid.Cell(col, row) + "|" + grid.CustomData(col, row).toString();
    return cells;
}

class PlanFileTest : public TFormsFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        Start(DefaultOrder);
    }

    // Starts the forms with the column order given as in the settings
    // dialog (see SetColumnOrder).
    void Start(const char *order)
    {
        // The minimum offcut is 30000 x 20000, so of MakeLayout's rects only the first is usable.
        StartForms({.Show = false});
        SetColumnOrder(order);
        SettingsForm->OffcutLength = 30000;
        SettingsForm->OffcutWidth = 20000;
    }

    QString Path(const QString &name) const { return Home.filePath(name); }

    // One totals row by column kind (0: column 0).
    static void SetRow(TCellGrid &grid, int row, const std::map<int, QVariant> &byKind)
    {
        // byKind.at throws for a kind missing from the map, so callers must name every kind the
        // grid has. Kinds 3 and 4 are lengths: 280000 is shown through FormatLength while the cell
        // data keeps the number 280000.
        for (int col = 0; col < grid.ColCount(); ++col) {
            const int kind = col == 0 ? 0 : grid.ColumnKind(col);
            const QVariant value = byKind.at(kind);
            const bool length = kind == 3 || kind == 4;
            grid.Set(col, row, length ? FormatLength(float(value.toInt())) : value.toString(), value);
        }
    }

    // The plan of the worked example: 2 panel rows, 4 part rows, one layout
    // cut 3 times.
    void MakePlan()
    {
        TCellGrid &panels = *Form1->StringGrid1;
        // Row 0 is the header, so 3 rows hold 2 panels and 5 rows hold 4 parts.
        panels.SetRowCount(3);
        SetRow(panels, 1,
               {{0, 1}, {2, "MDF 18"}, {3, 280000}, {4, 207000}, {1, 9999999}, {10, 3}, {11, 9999996}, {5, ""}});
        SetRow(panels, 2, {{0, 2}, {2, "Glass"}, {3, 100000}, {4, 50000}, {1, 5}, {10, 0}, {11, 5}, {5, "front"}});
        TCellGrid &parts = *Form1->StringGrid2;
        parts.SetRowCount(5);
        // Part lengths are 60041 to 60044, so each row is told apart. Row 3 has an empty part
        // code, which the file must write as a blank.
        for (int r = 1; r <= 4; ++r)
            SetRow(parts, r,
                   {{0, r}, {2, "MDF 18"}, {3, 60040 + r}, {4, 40000}, {1, 2}, {10, 2}, {11, 0},
                    {5, QString("c%1").arg(r)}, {7, r == 3 ? QString() : QString("P-%1").arg(r)}});
        Form1->Layouts.clear();
        Form1->Layouts.push_back(MakeLayout(3));
        // Set so the tests can see that a successful save clears it.
        Form1->PlanModified = true;
    }

    // The file of MakePlan, written out by hand in the fixed block order.
    static std::string ExpectedPlanText()
    {
        // Header: version, 8 panel blocks, 3 panel rows (with the header), 9 part blocks, 5 part
        // rows, 1 layout. Then one block per column kind, each listing its value for every data
        // row. The order is kinds 0,2,3,4,1,10,11,5 for panels, plus 7 for parts, and an empty
        // value is written as " ".
        std::string t = "v.2.5#8#3#9#5#1#";
        t += "1#2#MDF 18#Glass#280000#100000#207000#50000#9999999#5#3#0#9999996#5# #front#";
        t += "1#2#3#4#MDF 18#MDF 18#MDF 18#MDF 18#60041#60042#60043#60044#40000#40000#40000#40000#"
             "2#2#2#2#2#2#2#2#0#0#0#0#c1#c2#c3#c4#P-1#P-2# #P-4#";
        auto layout = MakeLayout(3);
        return t + Nested(*layout);
    }

    // A small whole plan: one row each, one layout; `parts` is the part
    // totals row (8 or 9 blocks).
    static std::string SmallPlan(const std::string &version = "v.2.5",
                                 const std::string &parts = "1#MDF#60040#40000#2#2#0#door#P-1#")
    {
        // One block per '#': 9 with a part code, 8 without. That count becomes the header's
        // part-column field.
        const int partBlocks = int(std::count(parts.begin(), parts.end(), '#'));
        auto layout = MakeLayout(1);
        return version + "#8#2#" + std::to_string(partBlocks) + "#2#1#" + "1#MDF#280000#207000#5#1#4# #" +
               parts + Nested(*layout);
    }

    // Both grids cell by cell, each layout's saved record and the current layout. The defaulted ==
    // lets EXPECT_EQ compare whole states, and PrintTo shows them when they differ.
    struct TPlanState
    {
        QStringList Panels, Parts, Layouts;
        int CurrentLayout;
        bool operator==(const TPlanState &) const = default;
        friend void PrintTo(const TPlanState &s, std::ostream *out)
        {
            *out << "panels {" << s.Panels.join(", ").toStdString() << "} parts {"
                 << s.Parts.join(", ").toStdString() << "} layouts {" << s.Layouts.join(", ").toStdString()
                 << "} current " << s.CurrentLayout;
        }
    };
    static TPlanState State()
    {
        TPlanState s{Snapshot(*Form1->StringGrid1), Snapshot(*Form1->StringGrid2), {}, Form1->CurrentLayout};
        for (auto &l : Form1->Layouts)
            s.Layouts << QString::fromStdString(l->SaveToString());
        return s;
    }
};

TEST_F(PlanFileTest, WorkedExampleIsWrittenInTheFixedBlockOrderWhateverTheColumnOrder)
{
    // Both column orders must give the same bytes: the file's block order does not follow the
    // grid's column order.
    for (const char *order : {DefaultOrder, DescriptionLast}) {
        Start(order);
        MakePlan();
        ASSERT_TRUE(Form1->SavePlanFile(Path("plan.pln"))) << order;
        EXPECT_EQ(ReadAll(Path("plan.pln")).toStdString(), ExpectedPlanText()) << order;
        EXPECT_FALSE(Form1->PlanModified);
        EXPECT_TRUE(Answers.Messages().isEmpty());
    }
}

TEST_F(PlanFileTest, SaveLoadSaveGivesTheSameBytesAndTheSamePlan)
{
    Start(DescriptionLast);
    MakePlan();
    Form1->Layouts.push_back(MakeLayout(1, "Glass"));
    // The third layout has an empty material, which the round trip must keep.
    Form1->Layouts.push_back(MakeLayout(7, ""));
    // Offcut numbers are given anew whenever the offcut totals are filled,
    // as after a run and after a load: number them first, with the minimum
    // offcut size the load will find.
    SettingsForm->OffcutLength = 12345;
    SettingsForm->OffcutWidth = 6789;
    Form1->FillOffcutTotals();
    ASSERT_TRUE(Form1->SavePlanFile(Path("a.pln")));
    TPlanState saved = State();

    // Something else in memory first: a second plan and a working list.
    Form1->StringGrid1->SetRowCount(7);
    Form1->StringGrid2->SetRowCount(2);
    Form1->Layouts.clear();
    Form1->Layouts.push_back(MakeLayout(9, "Other"));
    Form1->RawLayouts.push_back(MakeLayout(1));
    Form1->CurrentLayout = 1;

    ASSERT_TRUE(Form1->LoadPlanFile(Path("a.pln")));
    EXPECT_TRUE(Answers.Messages().isEmpty());
    // The empty comment of the first panel row and the empty part code of
    // the third part row come back as the blank the file holds for them.
    ASSERT_EQ(Form1->StringGrid1->ColumnKind(7), 5);
    ASSERT_EQ(Form1->StringGrid2->ColumnKind(7), 7);
    // Index 2 + 1 * 8 + 7 is panel row 1 at column 7, the comment column asserted above. Its empty
    // value comes back as a blank in both the shown text and the data.
    saved.Panels[2 + 1 * 8 + 7] = " | ";
    // Index 2 + 3 * 9 + 7 is part row 3 at column 7, the part-code column.
    saved.Parts[2 + 3 * 9 + 7] = " | ";
    EXPECT_EQ(State(), saved);
    // The load clears the working list as well.
    EXPECT_TRUE(Form1->RawLayouts.empty());
    ASSERT_EQ(Form1->Layouts.size(), 3u);
    EXPECT_EQ(Form1->Layouts[0]->Count, 3);
    EXPECT_EQ(Form1->Layouts[2]->Count, 7);
    EXPECT_EQ(Form1->Layouts[0]->FreeRects.size(), 3u);
    EXPECT_EQ(Form1->Layouts[0]->Length, 280000);
    for (auto &l : Form1->Layouts) {
        // The minimum offcut comes from the settings at load time, here 12345 x 6789, and is the
        // same for every layout.
        EXPECT_EQ(l->MinOffcutLength, 12345);
        EXPECT_EQ(l->MinOffcutWidth, 6789);
    }
    EXPECT_EQ(Form1->StringGrid1->CustomData(2, 1).toInt(), 207000); // the width column
    EXPECT_EQ(Form1->StringGrid1->Cell(1, 1), FormatLength(280000));

    ASSERT_TRUE(Form1->SavePlanFile(Path("b.pln")));
    // The second save must match the first byte for byte, so load and save lose nothing between
    // them.
    EXPECT_EQ(ReadAll(Path("b.pln")), ReadAll(Path("a.pln")));
}

TEST_F(PlanFileTest, OlderPlanWithoutPartCodesLeavesThePartCodeColumnEmpty)
{
    Start(DescriptionLast);
    MakePlan(); // part codes in memory that must not survive
    // An 8-block part row with no part code, as older files have. The header's part-column field
    // is 8.
    WriteAll(Path("old.pln"), QByteArray::fromStdString(SmallPlan("v.2.5", "1#MDF#60040#40000#2#2#0#door#")));
    ASSERT_TRUE(Form1->LoadPlanFile(Path("old.pln")));
    TCellGrid &parts = *Form1->StringGrid2;
    // The grid keeps its 9 columns. The code column is left empty, and the comment lands in column
    // 8 because of DescriptionLast.
    ASSERT_EQ(parts.ColCount(), 9);
    ASSERT_EQ(parts.RowCount(), 2);
    EXPECT_EQ(parts.ColumnKind(7), 7);
    EXPECT_EQ(parts.Cell(7, 1), "");
    EXPECT_EQ(parts.CustomData(7, 1).toString(), "");
    EXPECT_EQ(parts.Cell(8, 1), "door");
    EXPECT_EQ(parts.CustomData(1, 1).toInt(), 60040);
}

TEST_F(PlanFileTest, EmptyPlanLoadsIntoEmptyTotalsThatKeepTheirColumns)
{
    MakePlan();
    // Header only: one row each, which is just the header, and 0 layouts.
    WriteAll(Path("plan.pln"), "v.2.5#8#1#8#1#0#");
    ASSERT_TRUE(Form1->LoadPlanFile(Path("plan.pln")));
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_TRUE(Form1->Layouts.empty());
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 1);
    EXPECT_EQ(Form1->StringGrid2->RowCount(), 1);
    EXPECT_EQ(Form1->StringGrid1->ColCount(), 8);
    EXPECT_EQ(Form1->StringGrid2->ColCount(), 9);
    EXPECT_EQ(Form1->StringGrid2->ColumnKind(8), 7);
    // The header row keeps its caption.
    EXPECT_EQ(Form1->StringGrid1->Cell(1, 0), "Information");
    // With no layouts there is nothing to save.
    EXPECT_FALSE(Form1->SavePlanFile(Path("again.pln")));
    EXPECT_FALSE(QFile::exists(Path("again.pln")));
}

TEST_F(PlanFileTest, FileWithFewerPanelBlocksLeavesTheColumnsOfTheMissingKindsEmpty)
{
    MakePlan();
    // Only 5 panel blocks (kinds 0,2,3,4,1), 2 panel rows, 1 part row and 0 layouts. Kinds 10, 11
    // and 5 get no values.
    WriteAll(Path("short.pln"), "v.2.5#5#2#9#1#0#7#MDF#280000#207000#5#");
    ASSERT_TRUE(Form1->LoadPlanFile(Path("short.pln")));
    TCellGrid &panels = *Form1->StringGrid1;
    ASSERT_EQ(panels.ColCount(), 8);
    ASSERT_EQ(panels.RowCount(), 2);
    QStringList kinds, cells;
    for (int col = 0; col < 8; ++col) {
        kinds << QString::number(panels.ColumnKind(col));
        cells << panels.CustomData(col, 1).toString();
    }
    EXPECT_EQ(kinds.join(','), "0,5,3,4,1,10,11,2");
    // In the default order the columns hold kinds 0,5,3,4,1,10,11,2, so the number, lengths,
    // quantity and material are filled and the rest stay empty.
    EXPECT_EQ(cells.join(','), "7,,280000,207000,5,,,MDF");
    EXPECT_EQ(Form1->StringGrid2->RowCount(), 1);
}

TEST_F(PlanFileTest, PlanFromAnOlderVersionThatParsesLoadsNormally)
{
    // An older version string whose fields parse is loaded like a current one, with no message.
    WriteAll(Path("v1.pln"), QByteArray::fromStdString(SmallPlan("v.1.8")));
    ASSERT_TRUE(Form1->LoadPlanFile(Path("v1.pln")));
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_EQ(Form1->Layouts.size(), 1u);
}

TEST_F(PlanFileTest, FileInTheCodePageOfTheLocaleIsReadWithItsTexts)
{
    auto layout = MakeLayout(1, "\xBA\xD6l");
    const std::string text = "v.2.5#8#2#9#2#1#1#\xBA\xD6l#280000#207000#5#1#4#B\xE4r#"
                             "1#MDF#60040#40000#2#2#0#door#P-1#" +
                             Nested(*layout);
    WriteAll(Path("cp.pln"), QByteArray::fromStdString(text));
    struct Case
    {
        const char *Locale, *Material, *Comment;
    };
    // The same file bytes give a different text under each locale. The expected material and
    // comment for each are listed here.
    const Case cases[] = {
        {"C", "ºÖl", "Bär"},
        {"de_DE.UTF-8", "ºÖl", "Bär"},
        {"ro_RO.UTF-8", "şÖl", "Bär"},
        {"pl_PL.UTF-8", "şÖl", "Bär"},
        {"ru_RU.UTF-8", "єЦl", "Bдr"},
    };
    for (const Case &c : cases) {
        // The locale is set for this iteration only.
        const TTextLocaleScope locale(c.Locale);
        ASSERT_TRUE(Form1->LoadPlanFile(Path("cp.pln"))) << c.Locale;
        EXPECT_EQ(Form1->StringGrid1->Cell(7, 1), QString::fromUtf8(c.Material)) << c.Locale;
        EXPECT_EQ(Form1->StringGrid1->Cell(1, 1), QString::fromUtf8(c.Comment)) << c.Locale;
        ASSERT_EQ(Form1->Layouts.size(), 1u);
        // Compared with the UTF-8 bytes of the expected text, so the layout's material is
        // converted like the grid cells.
        EXPECT_EQ(Form1->Layouts[0]->Material, c.Material) << c.Locale;
    }
}

// Text is the whole file. Fault is the message's last line. Old picks the old-plan title instead
// of the open-error title.
struct TBadPlan
{
    const char *Name;
    std::string Text;
    // The first fault, as the message names it after the title and the path.
    QString Fault;
    bool Old = false;
};

// Prints the case name and not the raw bytes.
void PrintTo(const TBadPlan &plan, std::ostream *out) { *out << plan.Name; }

class MalformedPlanTest : public PlanFileTest, public ::testing::WithParamInterface<TBadPlan>
{
};

// Replaces the first occurrence only. A pattern that is missing aborts, so a case can never be
// silently identical to Good.
std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos)
        std::abort(); // a case that no longer changes the text
    return text.replace(at, from.size(), to);
}

// A whole plan that loads cleanly, as a separate test checks. Each bad case changes one spot in
// it.
const std::string Good = [] {
    auto layout = MakeLayout(1);
    return "v.2.5#8#2#9#2#1#1#MDF#280000#207000#5#1#4# #1#MDF#60040#40000#2#2#0#door#P-1#" + Nested(*layout);
}();

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedPlanTest,
    ::testing::Values(
        TBadPlan{"Empty", "", "Field 1 (version): the file ends before it."},
        TBadPlan{"NoFieldAtAll", "v.2.5", "Field 1 (version): the file ends before it."},
        TBadPlan{"HeaderNotANumber", Replace(Good, "v.2.5#8#", "v.2.5#8x#"),
                 "Field 2 (panel totals columns): \"8x\" is not a whole number."},
        TBadPlan{"HeaderWithPlusSign", Replace(Good, "v.2.5#8#2#", "v.2.5#8#+2#"),
                 "Field 3 (panel totals rows): \"+2\" is not a whole number."},
        TBadPlan{"RowCountBeyondTheText", Replace(Good, "v.2.5#8#2#", "v.2.5#8#2000000000#"),
                 "Field 3 (panel totals rows): \"2000000000\" is more than the file holds."},
        TBadPlan{"RowCountZero", Replace(Good, "v.2.5#8#2#", "v.2.5#8#0#"),
                 "Field 3 (panel totals rows): \"0\" is out of range."},
        TBadPlan{"MoreBlocksThanKinds", Replace(Good, "v.2.5#8#2#9#", "v.2.5#8#2#10#"),
                 "Field 4 (part totals columns): \"10\" is out of range."},
        TBadPlan{"FewerBlocksThanTheFieldsThatFollow", Replace(Good, "v.2.5#8#", "v.2.5#7#"),
                 "Part totals, row 1, column \"No.\": \" \" is not a whole number."},
        TBadPlan{"LetterInALengthCell", Replace(Good, "#280000#", "#28O000#"),
                 "Panel totals, row 1, column \"Length\": \"28O000\" is not a whole number."},
        TBadPlan{"BlankInAQuantityCell", Replace(Good, "#5#1#4#", "# #1#4#"),
                 "Panel totals, row 1, column \"Available\": \" \" is not a whole number."},
        TBadPlan{"TextEndsEarly", Good.substr(0, Good.size() - 3),
                 "Layout record 1, its length: \"280\" is more than the file holds."},
        TBadPlan{"TextAfterTheLastLayout", Good + "0#", "After layout record 1: \"0#\" is not part of a plan."},
        TBadPlan{"BytesAfterTheLineEnd", Good + "\nx", "After layout record 1: \"x\" is not part of a plan."},
        TBadPlan{"MoreLayoutsCountedThanPresent", Replace(Good, "#9#2#1#", "#9#2#2#"),
                 "Layout record 2, its length: the file ends before it."},
        TBadPlan{"NegativeLayoutCount", Replace(Good, "#9#2#1#", "#9#2#-1#"),
                 "Field 6 (layouts): \"-1\" is out of range."},
        TBadPlan{"LayoutLengthBeyondTheText", Replace(Good, "P-1#", "P-1#99999#"),
                 "Layout record 1, its length: \"99999\" is more than the file holds."},
        TBadPlan{"LayoutRecordThatDoesNotLoad", Replace(Good, "#279000#", "#2790x0#"),
                 "Layout record 1: \"400#2790x0\u2026\" is not a layout."},
        TBadPlan{"OldVersionThatDoesNotParse", Replace(Replace(Good, "v.2.5", "v.1.3"), "#280000#", "#x#"),
                 "Panel totals, row 1, column \"Length\": \"x\" is not a whole number.", true}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_P(MalformedPlanTest, IsReportedAndLeavesThePlanAsItWas)
{
    MakePlan();
    Form1->CurrentLayout = 0;
    const TPlanState before = State();
    // Kept so the test can check that the same layout object is still first after the failed load.
    const TCutPanel *first = Form1->Layouts[0].get();
    WriteAll(Path("bad.pln"), QByteArray::fromStdString(GetParam().Text));
    EXPECT_FALSE(Form1->LoadPlanFile(Path("bad.pln")));
    // The message is the title, the path and the fault, joined by line breaks.
    EXPECT_EQ(Answers.Messages().join("|").toStdString(),
              ((GetParam().Old ? LangForm->OldCuttingPlanError : LangForm->FileOpenError) + "\n" + Path("bad.pln")
               + "\n" + GetParam().Fault)
                  .toStdString());
    ASSERT_EQ(Answers.Requests().size(), 1u);
    EXPECT_EQ(Answers.Requests()[0].Type, mtError);
    // The state is unchanged and the same layout object is still first: a failed load replaces
    // nothing.
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Form1->Layouts[0].get(), first);
}

TEST_F(PlanFileTest, GoodTextOfTheMalformedCasesLoads)
{
    WriteAll(Path("good.pln"), QByteArray::fromStdString(Good));
    EXPECT_TRUE(Form1->LoadPlanFile(Path("good.pln")));
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

// As a text editor leaves a file it has saved: line ends and blanks after
// the last layout.
TEST_F(PlanFileTest, LineEndsAndBlanksAfterTheLastLayoutAreTaken)
{
    // Each tail, whether line ends, a blank then a line end, or a tab, must load with no message
    // and the same plan.
    for (const char *tail : {"\n", "\r\n", "\r\n\r\n", " \n", "\t"}) {
        MakePlan();
        WriteAll(Path("edited.pln"), QByteArray::fromStdString(Good + tail));
        EXPECT_TRUE(Form1->LoadPlanFile(Path("edited.pln"))) << testing::PrintToString(tail);
        EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
        ASSERT_EQ(Form1->Layouts.size(), 1u);
        EXPECT_EQ(Form1->Layouts[0]->FreeRects.size(), 3u);
        EXPECT_EQ(Form1->Layouts[0]->Parts.size(), 2u);
        EXPECT_EQ(Form1->StringGrid1->RowCount(), 2);
    }
    // The plan with no layouts of a job that has none yet, likewise.
    WriteAll(Path("empty.pln"), "v.2.5#8#1#8#1#0#\n");
    EXPECT_TRUE(Form1->LoadPlanFile(Path("empty.pln")));
    EXPECT_TRUE(Form1->Layouts.empty());
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

TEST_F(PlanFileTest, MissingFileIsReported)
{
    EXPECT_FALSE(Form1->LoadPlanFile(Path("none.pln")));
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_TRUE(Answers.Messages()[0].startsWith(LangForm->FileOpenError + "\n" + Path("none.pln") + "\n"))
        << Answers.Messages()[0].toStdString();
}

TEST_F(PlanFileTest, HashAndLineBreaksNeverReachTheFile)
{
    MakePlan();
    // '#' separates fields and a line break would split the file. Both must reach the file as
    // blanks.
    Form1->StringGrid1->SetCustomData(Form1->StringGrid1->ColCount() - 1, 1, "A#B"); // material
    Form1->StringGrid2->SetCustomData(1, 2, "two\nlines\r");                          // comment
    Form1->Layouts[0]->Material = "M#1";
    Form1->Layouts[0]->Parts[0]->Comment = "x\r\ny";
    Form1->Layouts[0]->FreeRects[2]->Text = "#";
    ASSERT_TRUE(Form1->SavePlanFile(Path("plan.pln")));
    const QByteArray bytes = ReadAll(Path("plan.pln"));
    EXPECT_FALSE(bytes.contains('\n') || bytes.contains('\r'));

    ASSERT_TRUE(Form1->LoadPlanFile(Path("plan.pln")));
    EXPECT_EQ(Form1->StringGrid1->Cell(Form1->StringGrid1->ColCount() - 1, 1), "A B");
    EXPECT_EQ(Form1->StringGrid2->Cell(1, 2), "two lines ");
    EXPECT_EQ(Form1->Layouts[0]->Material, "M 1");
    // CR and LF each become one blank, so "x\r\ny" comes back as "x  y".
    EXPECT_EQ(Form1->Layouts[0]->Parts[0]->Comment, "x  y");
    EXPECT_EQ(Form1->Layouts[0]->FreeRects[2]->Text, " ");
    // Still 2 parts: the '#' in the text did not add a field.
    EXPECT_EQ(Form1->Layouts[0]->Parts.size(), 2u);
}

TEST_F(PlanFileTest, TextExportHasPartsAndUsableOffcutsInWholeMillimetres)
{
    MakePlan();
    Form1->Layouts.push_back(MakeLayout(5, "Glass"));
    for (auto &l : Form1->Layouts) {
        l->MinOffcutLength = 30000;
        l->MinOffcutWidth = 20000;
    }
    Form1->Layouts[1]->Comment = "second";
    ASSERT_TRUE(Form1->SavePlanAs(Path("plan.txt"), ".txt"));
    // Lengths are rounded to whole units of 100: 60040 gives 600, 60060 gives 601 and 40400 gives
    // 404. Only the offcut of exactly the minimum size is listed. The excluded rect and the one
    // 29999 long are left out.
    const std::string layout = "B|600|400|0|0|door\r\nB|601|400|604|0|\r\nC|300|200|0|404|Offcut\r\n";
    const std::string expected = "[" + Form1->CurrentJobName().toStdString() + "]\r\n" +
                                 "\r\nA|2790|2060|MDF 18|\r\n" + layout + "\r\nA|2790|2060|Glass|second\r\n" +
                                 layout;
    EXPECT_EQ(ReadAll(Path("plan.txt")).toStdString(), expected);
    // Exporting text does not count as saving the plan.
    EXPECT_TRUE(Form1->PlanModified); // the export is not the plan file
}

TEST_F(PlanFileTest, SavePlanAsChoosesTheWriterByTheExactExtension)
{
    MakePlan();
    struct
    {
        const char *File;
        const char *Extension;
        bool Written;
    } const cases[] = {
        {"a.pln", ".pln", true}, {"b.txt", ".txt", true}, {"c.PLN", ".PLN", false},
        {"d.TXT", ".TXT", false}, {"e.csv", ".csv", false}, {"f", "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Form1->SavePlanAs(Path(c.File), c.Extension), c.Written) << c.File;
        EXPECT_EQ(QFile::exists(Path(c.File)), c.Written) << c.File;
    }
    EXPECT_TRUE(ReadAll(Path("a.pln")).startsWith("v.2.5#"));
    EXPECT_TRUE(ReadAll(Path("b.txt")).startsWith("["));
    // An empty path is refused as well, with no message.
    EXPECT_FALSE(Form1->SavePlanAs(QString(), ".pln"));
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

TEST_F(PlanFileTest, WriteThatFailsIsReportedAndKeepsTheModifiedFlag)
{
    MakePlan();
    // The folder does not exist, so both writes fail and each one reports.
    const QString path = Path("missing/plan.pln");
    EXPECT_FALSE(Form1->SavePlanFile(path));
    EXPECT_TRUE(Form1->PlanModified);
    EXPECT_FALSE(Form1->ExportPlanText(Path("missing/plan.txt")));
    ASSERT_EQ(Answers.Messages().size(), 2);
    EXPECT_TRUE(Answers.Messages()[0].contains(path));
    EXPECT_EQ(Answers.Requests()[0].Type, mtError);
}

TEST_F(PlanFileTest, WriteOverAnOlderPlanReplacesItWhole)
{
    MakePlan();
    // The old file is longer than the new plan. Exact equality shows that none of its tail is
    // left.
    WriteAll(Path("plan.pln"), QByteArray(5000, 'x'));
    ASSERT_TRUE(Form1->SavePlanFile(Path("plan.pln")));
    EXPECT_EQ(ReadAll(Path("plan.pln")).toStdString(), ExpectedPlanText());
}

TEST_F(PlanFileTest, SaveDialogAsksBeforeReplacingAndWritesNothingWhenDeclined)
{
    MakePlan();
    WriteAll(Path("old.pln"), "old");
    // The second argument is the file type chosen in the dialog: 1 is the plan type. The file
    // already exists, so an OK/Cancel question follows.
    Answers.Queue(TDialogAnswer::WithText(Path("old.pln"), 1));
    // Cancel leaves the old bytes and keeps the modified flag.
    Answers.Queue(TDialogAnswer::Press(mrCancel));
    Form1->SavePlanWithDialog();
    EXPECT_EQ(ReadAll(Path("old.pln")), "old");
    EXPECT_TRUE(Form1->PlanModified);
    EXPECT_EQ(Answers.Messages(), QStringList{LangForm->ConfirmOverwrite});
    EXPECT_EQ(Answers.Requests().back().Buttons, TMsgDlgButtons(mbOK | mbCancel));

    Answers.Clear();
    Answers.Queue(TDialogAnswer::WithText(Path("old.pln"), 1));
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Form1->SavePlanWithDialog();
    EXPECT_EQ(ReadAll(Path("old.pln")).toStdString(), ExpectedPlanText());
    EXPECT_FALSE(Form1->PlanModified);
    EXPECT_TRUE(Answers.ScriptDone());
}

TEST_F(PlanFileTest, SaveDialogAddsTheExtensionOfTheChosenType)
{
    MakePlan();
    Form1->SavePath = Home.path();
    Form1->SelectedFileType = 1;
    // Type 2 is the text type, so "plan" becomes "plan.txt". The name is new, so no question is
    // asked.
    Answers.Queue(TDialogAnswer::WithText(Path("plan"), 2));
    Form1->SavePlanWithDialog();
    ASSERT_EQ(Answers.Requests().size(), 1u); // a new file: no question
    const TDialogRequest &asked = Answers.Requests()[0];
    EXPECT_EQ(asked.Kind, TDialogKind::SaveFile);
    EXPECT_EQ(Form1->SaveDialog1.FileName, TForm1::PlanFileNameFor(Form1->CurrentJobName()));
    EXPECT_EQ(asked.Filter, LangForm->CuttingLayout + " (*.pln)|*.pln|Text file (*.txt)|*.txt");
    EXPECT_EQ(Form1->SaveDialog1.InitialDir, Home.path());
    EXPECT_EQ(Form1->SelectedFileType, 2);
    EXPECT_TRUE(ReadAll(Path("plan.txt")).startsWith("["));

    // A name ending in another case of the extension gets it added.
    Answers.Queue(TDialogAnswer::WithText(Path("x.PLN"), 1));
    Form1->SavePlanWithDialog();
    EXPECT_TRUE(QFile::exists(Path("x.PLN.pln")));
    EXPECT_FALSE(QFile::exists(Path("x.PLN")));
}

TEST(PlanFileName, SuggestionHoldsNoPathSeparatorOrForbiddenCharacter)
{
    // Each path separator or forbidden character becomes one '_'. A name of only dots is replaced,
    // but dots inside a longer name stay. Letters outside ASCII and an empty name pass through
    // unchanged.
    const std::pair<QString, QString> cases[] = {
        {"Kitchen 2", "Kitchen 2"},
        {"a/b", "a_b"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"c:\\x*y?\"<>|", "c__x_y_____"},
        {"tab\there\n", "tab_here_"},
        {"..", "__"},
        {".", "_"},
        {QString::fromUtf8("Küche"), QString::fromUtf8("Küche")},
        {"", ""},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(TForm1::PlanFileNameFor(name), expected) << name.toStdString();
}

} // namespace
