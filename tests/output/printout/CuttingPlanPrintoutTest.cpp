// The printed cutting plan: one layout on a page of a printout, the pages
// of both modes, the details tables, the footer, and the PDF.
#include "PrintoutFixture.h"

#include "LayoutDrawing.h"
#include "Lengths.h"
#include "PercentText.h"
#include "PlanFigures.h"

namespace printout_test {
namespace {

// SetUp works in millimetres with surface, scrap and job description on, and cutting lines drawn.
// The offcut minimum is 200 x 100 mm, which decides the rows of the details table: a 400 x 200
// free piece is an offcut, while 100 x 50 is scrap.
class CuttingPlanTest : public PrintoutTest
{
protected:
    void SetUp() override
    {
        PrintoutTest::SetUp();
        SettingsForm->DisplayUnits = "mm";
        SettingsForm->SurfaceInfo = true;
        SettingsForm->ScrapInfo = true;
        SettingsForm->JobDescription = true;
        SettingsForm->OffcutLength = 200 * kMm;
        SettingsForm->OffcutWidth = 100 * kMm;
        SettingsForm->CuttingLines = true;
    }

    // Builds the plan in the given mode.
    void Build(bool details, int perPage = 1, bool hide = false)
    {
        SettingsForm->PanelDetails = details;
        SettingsForm->LayoutsPerPage = perPage;
        Form->HideLayoutsCheckBox->blockSignals(true);
        Form->HideLayoutsCheckBox->setChecked(hide);
        Form->HideLayoutsCheckBox->blockSignals(false);
        Form->RebuildPrintout();
        ASSERT_TRUE(Form->Printout);
    }

    // A layout of 2000 x 1000 mm with two parts, and its heading.
    TCutPanel &PlainLayout(int count = 1)
    {
        TCutPanel &l = AddLayout(2000, 1000, count);
        AddPart(l, 0, 0, 800, 400, 1, "Door");
        AddPart(l, 0, 404, 800, 400, 2, "Side");
        AddFree(l, 804, 0, 1196, 1000, 1);
        return l;
    }

    // The row of the details table whose first cell is `no`, from the
    // scratch grid the last table was printed from.
    static QStringList Row(const QString &no)
    {
        const TCellTable &g = LangForm->PrintGrid;
        for (int row = 1; row < g.RowCount(); ++row)
            if (g.Cell(0, row) == no) {
                QStringList cells;
                for (int col = 0; col < g.ColCount(); ++col)
                    cells << g.Cell(col, row);
                return cells;
            }
        return {};
    }
};

// Print takes the layout number, the document, the slot's top and height, and sets bottom. The
// heading sits at top. The statistics sit 10 px under the heading, and the panel 50 px under the
// statistics. The first rectangle is the full panel, the second the usable area, whose bottom is
// what comes back in bottom.
TEST_F(CuttingPlanTest, PrintPutsHeadingStatisticsAndDrawingIntoTheSlot)
{
    TCutPanel &layout = PlainLayout();
    AddFree(layout, 0, 808, 10, 10); // scrap
    TOVPrintout doc;
    doc.BeginDoc();
    doc.BeginPage();
    TCanvas &canvas = doc.GetCanvas();
    // The canvas font is set to something other than the printer font, so the check at the end
    // shows that Print restores the printer font rather than the caller's font.
    canvas.Font.Name = "Liberation Serif";
    canvas.Font.Size = 20;
    const int top = 300;
    const int slot = 3000;
    int bottom = -1;
    layout.Print(3, doc, top, slot, bottom);

    const TDrawOp *heading = FindText(doc, 1, LayoutHeadingText(layout, 3));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->Rect.Top, top);
    EXPECT_TRUE(heading->Font.Bold && heading->Font.Underline);
    EXPECT_EQ(heading->Font.Size, SettingsForm->PrinterFontSize + 2);
    EXPECT_EQ(heading->Font.Name, SettingsForm->PrinterFontName);
    const TDrawOp *statistics = FindText(doc, 1, LayoutStatisticsText(layout, *LangForm));
    ASSERT_TRUE(statistics);
    EXPECT_EQ(statistics->Rect.Top, heading->Rect.Bottom + 10);
    EXPECT_TRUE(statistics->Font.Bold && !statistics->Font.Underline);

    // The white full panel starts 50 px under the statistics; the usable
    // area ends at bottom.
    const TDrawOp *panel = nullptr;
    const TDrawOp *usable = nullptr;
    const TDrawOp *cutLine = nullptr;
    for (const TDrawOp &op : doc.Page(1).Ops) {
        if (op.Type == TDrawOp::Rectangle && !panel)
            panel = &op;
        else if (op.Type == TDrawOp::Rectangle && !usable)
            usable = &op;
        if (op.Type == TDrawOp::Line && !cutLine)
            cutLine = &op;
    }
    ASSERT_TRUE(panel && usable);
    EXPECT_EQ(panel->Rect.Top, statistics->Rect.Bottom + 50);
    EXPECT_EQ(bottom, usable->Rect.Bottom);
    EXPECT_LE(panel->Rect.Bottom, top + slot);
    EXPECT_LE(panel->Rect.Right, doc.PageWidth() - 25);
    // Half a millimetre at 600 dpi.
    layout.Cuts.push_back(std::make_unique<TCut>(TPoint{802 * kMm, 0}, TPoint{802 * kMm, 1000 * kMm}));
    doc.BeginPage();
    layout.Print(1, doc, 0, slot, bottom);
    for (const TDrawOp &op : doc.Page(2).Ops)
        if (op.Type == TDrawOp::Line)
            cutLine = &op;
    ASSERT_TRUE(cutLine);
    EXPECT_EQ(cutLine->Pen.Width, 12);
    // The printer font is put back.
    EXPECT_EQ(doc.GetCanvas().Font.Name, SettingsForm->PrinterFontName);
    EXPECT_EQ(doc.GetCanvas().Font.Size, SettingsForm->PrinterFontSize);
    EXPECT_FALSE(doc.GetCanvas().Font.Bold);
}

// A 10 px slot holds no drawing: only the heading and statistics texts are placed, no rectangle at
// all, and bottom is still set.
TEST_F(CuttingPlanTest, ASlotWithoutRoomGetsItsTextsOnly)
{
    TCutPanel &layout = PlainLayout();
    TOVPrintout doc;
    doc.BeginDoc();
    doc.BeginPage();
    int bottom = -1;
    layout.Print(1, doc, 0, 10, bottom);
    EXPECT_EQ(TextsOf(doc, 1).size(), 2);
    for (const TDrawOp &op : doc.Page(1).Ops)
        EXPECT_NE(op.Type, TDrawOp::Rectangle);
    EXPECT_GE(bottom, 0);
}

struct TPagesCase
{
    const char *Name;
    bool Details;
    int Layouts;
    int PerPage;
    bool Hide;
    int Pages;         // in all (eight summary tables take two pages)
    int LayoutPages;   // pages with drawings
    std::vector<std::pair<int, QString>> Headings; // page, heading prefix
};

// Lets googletest print a case by its name.
void PrintTo(const TPagesCase &c, std::ostream *os) { *os << c.Name; }

class PagesTest : public CuttingPlanTest, public ::testing::WithParamInterface<TPagesCase>
{};

// Overview mode with at least one layout adds the summary tables after the drawing pages. The
// summary title never appears on a drawing page.
TEST_P(PagesTest, FollowModeLayoutsAndOptions)
{
    const TPagesCase &c = GetParam();
    for (int i = 0; i < c.Layouts; ++i)
        PlainLayout();
    Build(c.Details, c.PerPage, c.Hide);
    EXPECT_EQ(Doc().PageCount(), c.Pages);
    for (const auto &[page, prefix] : c.Headings)
        EXPECT_EQ(Starting(page, prefix).size(), 1u) << page << " " << prefix.toStdString();
    // "Cutting layout" and the word for job details, which English leaves
    // empty.
    const QString summaryTitle = (LangForm->CuttingLayout + " " + LangForm->JobDetails.toLower()).trimmed();
    const bool summary = !c.Details && c.Layouts > 0;
    if (summary) {
        EXPECT_EQ(Starting(c.LayoutPages + 1, summaryTitle).size(), 1u);
    }
    for (int page = 1; page <= c.LayoutPages; ++page)
        EXPECT_TRUE(Starting(page, summaryTitle).empty());
    EXPECT_TRUE(Env.Dialogs.Messages().isEmpty());
}

// Worked cases: 3 layouts at 2 per page give 2 drawing pages plus a summary, 3 in all. Hiding the
// layouts leaves only the summary in overview and nothing in details mode. A per-page value of 0
// counts as 1. A value of 12 counts as 7, so 8 layouts fill pages 1 and 2, and their eight summary
// tables take two more pages. Details mode puts one layout on each page, whatever the per-page
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, PagesTest,
    ::testing::Values(
        TPagesCase{"OverviewThreeByTwo", false, 3, 2, false, 3, 2, {{1, "1)."}, {1, "2)."}, {2, "3)."}}},
        TPagesCase{"OverviewTwoByFive", false, 2, 5, false, 2, 1, {{1, "1)."}, {1, "2)."}}},
        TPagesCase{"OverviewHidden", false, 3, 2, true, 1, 0, {}},
        TPagesCase{"DetailsThree", true, 3, 4, false, 3, 3, {{1, "1)."}, {2, "2)."}, {3, "3)."}}},
        TPagesCase{"DetailsHidden", true, 3, 1, true, 0, 0, {}},
        TPagesCase{"NoLayoutsOverview", false, 0, 3, false, 0, 0, {}},
        TPagesCase{"NoLayoutsDetails", true, 0, 3, false, 0, 0, {}},
        TPagesCase{"PerPageZeroIsOne", false, 2, 0, false, 3, 2, {{1, "1)."}, {2, "2)."}}},
        TPagesCase{"PerPageTwelveIsSeven", false, 8, 12, false, 4, 2, {{1, "7)."}, {2, "8)."}}}),
    [](const auto &info) { return std::string(info.param.Name); });

// With 2 per page the slots start at 0 and H / 2, and each drawing ends at least 200 px above the
// next slot.
TEST_F(CuttingPlanTest, OverviewSlotsStartAtEachNthOfThePage)
{
    for (int i = 0; i < 3; ++i)
        PlainLayout();
    Build(false, 2);
    EXPECT_EQ(Starting(1, "1).")[0]->Rect.Top, 0);
    EXPECT_EQ(Starting(1, "2).")[0]->Rect.Top, H() / 2);
    EXPECT_EQ(Starting(2, "3).")[0]->Rect.Top, 0);
    // Every drawing stays inside its slot of H / 2 - 200.
    for (const TDrawOp &op : Doc().Page(1).Ops)
        if (op.Type == TDrawOp::Rectangle && op.Rect.Top < H() / 2) {
            EXPECT_LE(op.Rect.Bottom, H() / 2 - 200);
        }
}

TEST_F(CuttingPlanTest, DetailsTablesStand100PixelsBelowTheirDrawings)
{
    PlainLayout();
    Build(true);
    // The second rectangle on the page is the usable area, and the table title must start 100 to
    // 199 px below it.
    int usableBottom = 0;
    int rectangles = 0;
    for (const TDrawOp &op : Doc().Page(1).Ops)
        if (op.Type == TDrawOp::Rectangle && ++rectangles == 2)
            usableBottom = op.Rect.Bottom;
    const TDrawOp *title = FindText(Doc(), 1, LangForm->Description);
    ASSERT_TRUE(title);
    EXPECT_GE(title->Rect.Top, usableBottom + 100);
    EXPECT_LT(title->Rect.Top, usableBottom + 200);
}

TEST_F(CuttingPlanTest, DetailsRowsGroupCountAndMeasure)
{
    TCutPanel &l = AddLayout(3050, 2070, 3);
    AddPart(l, 0, 0, 600, 300, 7, "Shelf", "A12");
    AddPart(l, 0, 304, 300, 600, 7, "Shelf", "A12"); // turned
    AddPart(l, 700, 0, 500, 500, 2, "Top");
    AddFree(l, 1300, 0, 400, 200, 4);
    AddFree(l, 1300, 204, 400, 200, 4);
    AddFree(l, 1800, 0, 100, 50);          // scrap: too small
    AddFree(l, 1900, 0, 0, 500);           // empty: neither
    AddFree(l, 2000, 0, 500, 500).Excluded = true;
    Form->PrintPanelDetails(l, OpenPage(), 0);
    const TCellTable &g = LangForm->PrintGrid;
    EXPECT_EQ(g.ColCount(), 6);
    // Panel, parts 2 and 7, offcut R4, scrap, and the closing empty row.
    ASSERT_EQ(g.RowCount(), 7);
    EXPECT_EQ(Row(" "), (QStringList{" ", "", "3", FormatLength(3070 * kMm), FormatLength(2090 * kMm),
                                     "18.9405 " + SettingsForm->SquareMetresText}));
    EXPECT_EQ(g.Cell(0, 2), "2");
    EXPECT_EQ(Row("7"), (QStringList{"7", "Shelf\t-A12-", "6", FormatLength(600 * kMm), FormatLength(300 * kMm),
                                     "1.0800 " + SettingsForm->SquareMetresText}));
    EXPECT_EQ(Row("R4"), (QStringList{"R4", "Offcut", "6", FormatLength(400 * kMm), FormatLength(200 * kMm),
                                      "0.4800 " + SettingsForm->SquareMetresText}));
    EXPECT_EQ(g.Cell(1, 5), "Scrap");
    EXPECT_EQ(g.Cell(5, 5), "0.0050 " + SettingsForm->SquareMetresText); // one panel's scrap
    // The Shelf cell prints its code at a tab stop.
    Form->Printout->EndPage();
    bool codeShown = false;
    for (const TDrawOp *op : Doc().Page(1).Texts())
        codeShown = codeShown || op->Str.contains("-A12-");
    EXPECT_TRUE(codeShown);
}

// With scrap info off, both the offcut and scrap rows go, leaving 4 rows. With surface info off,
// the area column goes, leaving 5 columns. In feet, the 1 m² panel reads 10.7639 and the 0.5 m²
// part reads 5.3820.
TEST_F(CuttingPlanTest, DetailsOptionsAndUnits)
{
    struct Case
    {
        bool Scrap, Surface;
        QString Units;
        int Cols, Rows;
        QString PanelArea;
    };
    const Case cases[] = {
        {true, true, "mm", 6, 6, "1.0000 m"},   // header, panel, part, R1, scrap, closing row
        {false, true, "mm", 6, 4, "1.0000 m"},  // header, panel, part, closing row
        {true, false, "mm", 5, 6, ""},
        {true, true, "ft", 6, 6, "10.7639 ft"},
    };
    for (const Case &c : cases) {
        SettingsForm->ScrapInfo = c.Scrap;
        SettingsForm->SurfaceInfo = c.Surface;
        SettingsForm->DisplayUnits = c.Units;
        Layouts.clear();
        TCutPanel &l = AddLayout(2000, 500, 1);
        AddPart(l, 0, 0, 1000, 500, 1);
        AddFree(l, 1004, 0, 996, 400, 1);
        AddFree(l, 1004, 404, 50, 50);
        Form->PrintPanelDetails(l, OpenPage(), 0);
        const TCellTable &g = LangForm->PrintGrid;
        EXPECT_EQ(g.ColCount(), c.Cols) << c.Units.toStdString();
        EXPECT_EQ(g.RowCount(), c.Rows);
        if (c.Surface) {
            EXPECT_TRUE(g.Cell(5, 1).startsWith(c.PanelArea)) << g.Cell(5, 1).toStdString();
            EXPECT_EQ(g.Cell(5, 2), c.Units == "ft" ? "5.3820 " + SettingsForm->SquareFeetText
                                                    : "0.5000 " + SettingsForm->SquareMetresText);
        }
    }
}

// The usable area times the count, 3.05 × 2.07 × 2 = 12.6270, has to be carried without overflow.
TEST_F(CuttingPlanTest, UsableAreaTimesCountHasNoOverflow)
{
    TCutPanel &l = AddLayout(3050, 2070, 2);
    Form->PrintPanelDetails(l, OpenPage(), 0);
    EXPECT_EQ(LangForm->PrintGrid.Cell(5, 1), "12.6270 " + SettingsForm->SquareMetresText);
}

// The footer's first line gives the saw width and the two usage figures with two decimals. The
// second line gives the panel margins and the margins of the layout's first part, which are 0 when
// there is no part. The figures passed in follow from the layouts: 875 / 1000 = 87.5 for a, 500 /
// 1000 = 50 for b, and their mean is 68.75.
TEST_F(CuttingPlanTest, FooterGivesThePlanFiguresAndTheMargins)
{
    TCutPanel &a = AddLayout(1000, 1000);
    AddPart(a, 0, 0, 1000, 875, 1).MarginX = 150;
    a.Parts.back()->MarginY = 250;
    TCutPanel &b = AddLayout(1000, 1000);
    AddPart(b, 0, 0, 1000, 500, 2);
    TCutPanel &empty = AddLayout(1000, 1000);
    const float best = 87.5f;
    const float average = 68.75f;
    const QString text = Form->LayoutFooterText(a, best, average);
    EXPECT_EQ(text, "Brivanto - Cutting layout; Saw width: " + FormatLength(400) + "; Best usage: 87.50 %; " +
                        "Average usage: 68.75 %\nPanel margin length: " + FormatLength(1000) +
                        "; Panel margin width: " + FormatLength(1000) + "; Part margin length: " +
                        FormatLength(150) + "; Part margin width: " + FormatLength(250));
    EXPECT_TRUE(Form->LayoutFooterText(empty, 0, 0).endsWith("Part margin length: " + FormatLength(0) +
                                                              "; Part margin width: " + FormatLength(0)));
    // Details mode gives each of the three layouts its own page, and page 3 is the empty layout
    // with part margins of 0.
    Build(true);
    ASSERT_EQ(Doc().PageCount(), 3);
    // Every page's footer carries the figures of the whole plan.
    const QString figures = "Brivanto - Cutting layout; Saw width: " + FormatLength(400) + "; Best usage: " +
                            PercentText(MaxLayoutUsedPercent(Layouts)) + "; Average usage: " +
                            PercentText(AverageLayoutUsedPercent(Layouts));
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(Starting(page, figures).size(), 1u) << page;
    EXPECT_EQ(Starting(3, "Panel margin length: " + FormatLength(1000) + "; Panel margin width: " +
                              FormatLength(1000) + "; Part margin length: " + FormatLength(0))
                  .size(),
              1u);
}

// The description is printed at the top of page 1 only, above a dotted line, and pushes the first
// heading down. Later pages start their heading at 0.
TEST_F(CuttingPlanTest, DescriptionOnTheFirstPageOnlyWithItsDottedRule)
{
    // Square panels: their drawings are as high as their slots allow.
    for (int i = 0; i < 2; ++i)
        AddPart(AddLayout(1000, 1000), 0, 0, 500, 500, 1);
    // The height of the first rectangle on the page, or 0 when the page has none.
    auto drawnHeight = [this](int page) {
        for (const TDrawOp &op : Doc().Page(page).Ops)
            if (op.Type == TDrawOp::Rectangle)
                return op.Rect.Height();
        return 0;
    };
    JobDescription = "Oak fronts, grain along the length";
    Build(true);
    ASSERT_EQ(Doc().PageCount(), 2);
    const TDrawOp *description = FindText(Doc(), 1, JobDescription);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->Rect.Top, 0);
    EXPECT_FALSE(PageHas(2, JobDescription));
    bool dotted = false;
    for (const TDrawOp &op : Doc().Page(1).Ops)
        dotted = dotted || (op.Type == TDrawOp::Line && op.Pen.Style == psDot);
    EXPECT_TRUE(dotted);
    EXPECT_GT(Starting(1, "1).")[0]->Rect.Top, description->Rect.Bottom);
    EXPECT_EQ(Starting(2, "2).")[0]->Rect.Top, 0);
    // The first slot is shorter by the block.
    EXPECT_LT(drawnHeight(1), drawnHeight(2));

    // The setting off, or a blank description: no block.
    SettingsForm->JobDescription = false;
    Build(true);
    EXPECT_FALSE(PageHas(1, JobDescription));
    EXPECT_EQ(Starting(1, "1).")[0]->Rect.Top, 0);
}

// 60 parts overrun one page, and the table goes on to page 2 with its column titles, the footer
// and the page status.
TEST_F(CuttingPlanTest, ALongTableRunsOnWithItsTitlesAndItsFooter)
{
    TCutPanel &l = AddLayout(2800, 2070);
    for (int i = 0; i < 60; ++i)
        AddPart(l, 0, 0, 100, 100, i + 1, "Part " + std::to_string(i + 1));
    Build(true);
    ASSERT_GE(Doc().PageCount(), 2);
    EXPECT_TRUE(PageHas(2, LangForm->Description));
    EXPECT_FALSE(Starting(2, "Brivanto - Cutting layout; Saw width").empty());
    EXPECT_TRUE(PageHas(2, "Page: 2 of " + QString::number(Doc().PageCount())));
}

// On A6 the tables do not fit and are left out, with a single TableNotFit message per build in
// either mode. On A5 they are printed, on page 1 in details mode and on the last page in overview.
// The drawings are printed either way. Messages are cleared before each build so the count is per
// build.
TEST_F(CuttingPlanTest, SmallPaperLeavesTablesOutAndSaysSoOnce)
{
    struct Case
    {
        QPageSize::PageSizeId Paper;
        bool LeftOut;
    };
    for (const Case &c : {Case{QPageSize::A6, true}, Case{QPageSize::A5, false}}) {
        for (bool details : {true, false}) {
            Layouts.clear();
            PlainLayout();
            PlainLayout();
            Printer().SetPageSize(QPageSize(c.Paper));
            Env.Dialogs.Clear();
            Build(details, 2);
            EXPECT_EQ(Env.Dialogs.Messages().size(), c.LeftOut ? 1 : 0) << details;
            if (c.LeftOut) {
                EXPECT_EQ(Env.Dialogs.Messages()[0], LangForm->TableNotFit);
            }
            EXPECT_EQ(PageHas(details ? 1 : Doc().PageCount(), LangForm->Description), !c.LeftOut) << details;
            EXPECT_FALSE(Starting(1, "1).").empty()); // the drawings are printed
        }
    }
}

// Summary captions give the usable size and add " / material" unless the material is blank. The
// drawing heading gives the full size, 20 mm larger each way, so 1000 x 600 becomes 1020 x 620.
TEST_F(CuttingPlanTest, SummaryCaptionsGiveTheUsableSizeAndMaterial)
{
    PlainLayout();
    AddLayout(1000, 600, 1, "Oak");
    AddLayout(1000, 600, 1, " ");
    Build(false, 3);
    const int summary = Doc().PageCount();
    EXPECT_TRUE(PageHas(summary, "2).   " + FormatLength(1000 * kMm) + " x " + FormatLength(600 * kMm) + " / Oak"));
    EXPECT_TRUE(PageHas(summary, "3).   " + FormatLength(1000 * kMm) + " x " + FormatLength(600 * kMm)));
    // The drawing heading gives the full size.
    EXPECT_TRUE(PageHas(1, "2).   " + FormatLength(1020 * kMm) + " x " + FormatLength(620 * kMm) + " / Oak"));
    EXPECT_TRUE(PageHas(summary, "Brivanto - Cutting layout;"));
}

// Zero-size panels, parts that reach past the panel, empty pieces and panels without parts still
// give at least one page in both modes.
TEST_F(CuttingPlanTest, BadLayoutsNeitherCrashNorHang)
{
    AddLayout(0, 0);                             // nothing to draw
    TCutPanel &l = AddLayout(1000, 500);
    AddPart(l, 900, 400, 5000, 5000, 1);         // reaches past the panel
    AddFree(l, 0, 0, 0, 0, 1);                   // empty
    AddLayout(2800, 2070);                       // no parts
    for (bool details : {true, false}) {
        Build(details, 3);
        EXPECT_GT(Doc().PageCount(), 0);
    }
}

TEST_F(CuttingPlanTest, PdfOfBothModes)
{
    TCutPanel &a = PlainLayout(2);
    AddPart(a, 1000, 0, 300, 200, 3, "Shelf", "A12");
    AddLayout(1500, 700, 1, "Oak");
    AddPart(*Layouts.back(), 0, 0, 700, 700, 4);
    JobDescription = "Front doors";
    Build(true);
    QString text = Pdf("cutting-plan-details");
    EXPECT_TRUE(text.contains("1). " + FormatLength(2020 * kMm)));
    EXPECT_TRUE(text.contains("Page: 2 of 2"));
    // Text extraction may give the area unit as m² or as m2, so both are accepted.
    EXPECT_TRUE(text.contains("m²") || text.contains("m2"));
    EXPECT_TRUE(text.contains("Front doors"));
    // With 7 per page, both layouts fit on page 1, so the overview has 2 pages with the summary.
    Build(false, 7);
    text = Pdf("cutting-plan-overview", Doc().PageCount());
    EXPECT_TRUE(text.contains("2). " + FormatLength(1520 * kMm)));
    EXPECT_TRUE(text.contains("Page: 2 of 2"));
    EXPECT_TRUE(text.contains("cutting layout job details", Qt::CaseInsensitive) ||
                text.contains(LangForm->CuttingLayout, Qt::CaseInsensitive));
}

} // namespace
} // namespace printout_test
