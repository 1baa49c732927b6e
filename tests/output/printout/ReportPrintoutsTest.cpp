// The printed lists: the job with its panel and part lists, the totals,
// the stock and the materials, built from fixture grids.
#include "PrintoutFixture.h"

#include "Lengths.h"

namespace printout_test {
namespace {

// One grid column: its header title and a kind number, stored as the header cell's data.
struct TColumn
{
    QString Title;
    int Kind;
};

// A grid whose header row names the columns and keeps their kinds.
TCellTable MakeGrid(const std::vector<TColumn> &columns)
{
    // Starts with the header row only; AddRow grows the grid one row at a time.
    TCellTable g(int(columns.size()), 1);
    for (int col = 0; col < int(columns.size()); ++col)
        g.Set(col, 0, columns[size_t(col)].Title, columns[size_t(col)].Kind);
    return g;
}

// Appends a row; each cell a shown text and its custom data.
void AddRow(TCellTable &g, const std::vector<std::pair<QString, QVariant>> &cells)
{
    // The new row's index doubles as its number: the first data row, index 1, shows 1 in column 0.
    const int row = g.RowCount();
    g.SetRowCount(row + 1);
    g.Set(0, row, QString::number(row), row);
    // Cells fill columns from 1 onward; cells past the grid's last column are dropped, and columns
    // without a cell stay unset.
    for (int col = 1; col <= int(cells.size()) && col < g.ColCount(); ++col)
        g.Set(col, row, cells[size_t(col - 1)].first, cells[size_t(col - 1)].second);
}

// Shows the text stale while the data holds the length in units; the tests expect stale never to
// print, so lengths must come from the data.
std::pair<QString, QVariant> Len(int mm) { return {QStringLiteral("stale"), mm * kMm}; }
// Numbers and texts show the same value they carry as data.
std::pair<QString, QVariant> Num(qlonglong n) { return {QString::number(n), n}; }
std::pair<QString, QVariant> Txt(const QString &t) { return {t, t}; }

class ReportsTest : public PrintoutTest
{
protected:
    void SetUp() override
    {
        PrintoutTest::SetUp();
        // Lengths print in millimetres, and the optional material, part code and turn columns
        // start switched on.
        SettingsForm->DisplayUnits = "mm";
        SettingsForm->PrintMaterialCol = true;
        SettingsForm->PrintPartcodeCol = true;
        SettingsForm->PrintTurnCol = true;

        TCellTable &jobs = Grids[TReportGrid::Jobs] = MakeGrid({{"No.", 0}, {"Name", 0}, {"Date", 0}, {"Notes", 0}});
        AddRow(jobs, {Txt("Kitchen"), Txt("12.05.2024"), Txt("Oak fronts")});

        TCellTable &panels = Grids[TReportGrid::Panels] = MakeGrid(
            {{"No.", 0}, {"Qty", 1}, {"Material", 2}, {"Length", 3}, {"Width", 4}, {"Information", 5}});
        // Quantities 9999999 and 999999 are both expected to print as unlimited; 999998 prints as
        // a plain number.
        AddRow(panels, {{"unlimited", 9999999}, Txt("MDF"), Len(2800), Len(2070), Txt("Board")});
        AddRow(panels, {{"999999", 999999}, Txt("MDF"), Len(2800), Len(2070), Txt("Board")});
        AddRow(panels, {{"999998", 999998}, Txt("Oak"), Len(2500), Len(1250), Txt("Veneer")});

        // The user has moved the comment next to the number.
        TCellTable &parts = Grids[TReportGrid::Parts] =
            MakeGrid({{"No.", 0}, {"Information", 6}, {"Length", 3}, {"Width", 4}, {"Qty", 1}, {"Turn", 5},
                      {"Material", 2}, {"Code", 7}});
        // The turn cell shows nothing but carries Y or N, and the parts list is expected to print
        // that data.
        AddRow(parts, {Txt("Door"), Len(720), Len(396), Num(4), {"", "Y"}, Txt("MDF"), Txt("D1")});
        AddRow(parts, {Txt("Shelf"), Len(564), Len(300), Num(6), {"", "N"}, Txt("MDF"), Txt("S1")});

        TCellTable &panelTotals = Grids[TReportGrid::PanelTotals] =
            MakeGrid({{"No.", 0}, {"Material", 2}, {"Length", 3}, {"Width", 4}, {"Available", 1}, {"Used", 10},
                      {"Remaining", 11}, {"Information", 5}});
        // Available 9999999 and Remaining 9999996 print as unlimited and Used 3 as a number, so
        // the expected row reads unlimited3unlimited.
        AddRow(panelTotals, {Txt("MDF"), Len(2800), Len(2070), {"x", 9999999}, {"3", 3}, {"x", 9999996}, Txt("")});
        TCellTable &partTotals = Grids[TReportGrid::PartTotals] =
            MakeGrid({{"No.", 0}, {"Material", 2}, {"Length", 3}, {"Width", 4}, {"Required", 1}, {"Done", 10},
                      {"Remaining", 11}, {"Information", 5}, {"Code", 7}});
        AddRow(partTotals, {Txt("MDF"), Len(720), Len(396), Num(4), Num(4), Num(0), Txt("Door"), Txt("D1")});
        TCellTable &offcuts = Grids[TReportGrid::OffcutTotals] =
            MakeGrid({{"No.", 0}, {"Qty", 1}, {"Material", 2}, {"Length", 3}, {"Width", 4}, {"Information", 5}});
        AddRow(offcuts, {Num(2), Txt("MDF"), Len(1196), Len(1000), Txt("Offcut")});

        TCellTable &stock = Grids[TReportGrid::Stock] = MakeGrid(
            {{"No.", 0}, {"Qty", 1}, {"Material", 2}, {"Length", 3}, {"Width", 4}, {"Information", 5},
             {"Last change", 8}});
        // In the stock the same 9999999 stays a number, and a date value of 0 prints as an empty
        // cell.
        AddRow(stock, {Num(9999999), Txt("MDF"), Len(2800), Len(2070), Txt("Board"), {"30.12.1899", 0.0}});
        AddRow(stock, {Num(-2), Txt("Oak"), Len(2500), Len(1250), Txt("Veneer"), {"12.05.2024", 45424.5}});

        TCellTable &materials = Grids[TReportGrid::Materials] = MakeGrid({{"No.", 0}, {"Material", 0}, {"Notes", 0}});
        AddRow(materials, {Txt("MDF"), Txt("Medium density")});
        AddRow(materials, {Txt("Oak"), Txt("Solid")});
    }

    void Build(int tab)
    {
        // The host reads Tab through its ActiveTab lambda, so setting it picks the report that
        // RebuildPrintout makes.
        Tab = tab;
        Form->RebuildPrintout();
        ASSERT_TRUE(Form->Printout);
    }

    // The texts of a page run together: narrow columns wrap their words,
    // so a cell may come as several texts.
    QString Joined(int page = 1) { return TextsOf(Doc(), page).join(QString()); }
};

TEST_F(ReportsTest, ListsPrintTheJobAndBothListsFromTheCustomData)
{
    Build(tabLists);
    ASSERT_EQ(Doc().PageCount(), 1);
    EXPECT_EQ(Form->Title, "Kitchen");
    EXPECT_EQ(Form->FooterText, "Brivanto - Kitchen / " + LangForm->JobDetails);
    EXPECT_TRUE(PageHas(1, "Oak fronts"));
    // Quantities from 999999 are unlimited; lengths come from the custom
    // data, whatever the cell shows.
    const QString text = Joined();
    // Row 1 shows quantity 9999999 as unlimited, then both lengths formatted from the data; row 2
    // follows as 2unlimited, from 999999.
    EXPECT_TRUE(text.contains("PanelsNo.QtyMaterialLengthWidthInformation1unlimitedMDF" + FormatLength(2800 * kMm) +
                              FormatLength(2070 * kMm) + "Board2unlimitedMDF"))
        << text.toStdString();
    // Row number 3 runs straight into its quantity 999998, printed as a number.
    EXPECT_TRUE(text.contains("3999998Oak"));
    EXPECT_FALSE(text.contains("stale"));
    // Parts in the grid's order, with the turn flag that the grid hides.
    EXPECT_TRUE(text.contains("PartsNo.InformationLengthWidthQtyTurnMaterialCode1Door" + FormatLength(720 * kMm) +
                              FormatLength(396 * kMm) + "4YMDFD12Shelf"))
        << text.toStdString();
    // No dialog is raised: every table fits the default paper.
    EXPECT_TRUE(Env.Dialogs.Messages().isEmpty());
}

TEST_F(ReportsTest, ColumnOptionsLeaveColumnsOutAndTheRestShareTheWidth)
{
    // With the three options off, Turn, Material and Code drop out of the part list, and Material
    // drops out of the panel list.
    SettingsForm->PrintMaterialCol = false;
    SettingsForm->PrintPartcodeCol = false;
    SettingsForm->PrintTurnCol = false;
    Build(tabLists);
    const QString text = Joined();
    EXPECT_TRUE(text.contains("PartsNo.InformationLengthWidthQty1Door")) << text.toStdString();
    EXPECT_TRUE(text.contains("PanelsNo.QtyLengthWidthInformation1unlimited" + FormatLength(2800 * kMm)));
    // The part table spans the page: its last title ends at the right edge
    // while the comment takes what the other four leave.
    const TDrawOp *information = nullptr;
    for (const TDrawOp *op : Doc().Page(1).Texts())
        if (op->Str == "Information")
            information = op; // the part table's, drawn last
    ASSERT_TRUE(information);
    const TDrawOp *qty = nullptr;
    bool afterParts = false;
    // Qty is also a panel list title, so only a Qty found after the Parts caption counts.
    for (const TDrawOp *op : Doc().Page(1).Texts()) {
        afterParts = afterParts || op->Str == "Parts";
        if (afterParts && op->Str == "Qty")
            qty = op;
    }
    ASSERT_TRUE(qty);
    // Qty starting past three quarters of the width shows that Information, placed before it, took
    // the room the other columns left.
    EXPECT_GT(qty->Rect.Left, W() * 3 / 4);
    EXPECT_LE(qty->Rect.Right, W());
}

TEST_F(ReportsTest, TotalsPrintThreeTablesWithTheirWords)
{
    Build(tabTotals);
    EXPECT_EQ(Form->Title, "Kitchen - " + LangForm->CuttingReport);
    EXPECT_EQ(Form->FooterText, "Brivanto - " + LangForm->CuttingReport);
    const QString text = Joined();
    EXPECT_TRUE(text.contains("PanelsNo.MaterialLengthWidthAvailableUsedRemainingInformation1MDF" +
                              FormatLength(2800 * kMm) + FormatLength(2070 * kMm) + "unlimited3unlimited"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("PartsNo.MaterialLengthWidthRequiredDoneRemainingInformationCode1MDF"));
    // Required 4, Done 4 and Remaining 0 run together as 440, followed by the comment and the
    // code.
    EXPECT_TRUE(text.contains("440DoorD1"));
    // The offcut row shows 12: row number 1, then quantity 2.
    EXPECT_TRUE(text.contains("OffcutsNo.QtyMaterialLengthWidthInformation12MDF"));

    // Building again in the same test shows that the options are read on every rebuild.
    SettingsForm->PrintMaterialCol = false;
    SettingsForm->PrintPartcodeCol = false;
    Build(tabTotals);
    EXPECT_FALSE(Joined().contains("Material"));
    EXPECT_FALSE(Joined().contains("Code"));
}

TEST_F(ReportsTest, StockPrintsTheUpdateLineNumbersAndDates)
{
    Build(tabStock);
    EXPECT_EQ(Form->Title, LangForm->StockReport);
    const TDrawOp *updated = FindText(Doc(), 1, StockUpdated);
    ASSERT_TRUE(updated);
    // The update line sits at the very top of the printable area, at y 0.
    EXPECT_EQ(updated->Rect.Top, 0);
    EXPECT_TRUE(updated->Font.Bold);
    // The stock keeps its quantities as plain numbers; a date 0 is empty.
    const QString text = Joined();
    // Row number 1 followed by 9999999 in full, not unlimited as in the panel list.
    EXPECT_TRUE(text.contains("19999999MDF")) << text.toStdString();
    EXPECT_TRUE(text.contains("2-2Oak"));
    EXPECT_TRUE(text.contains("Board2"));  // row 1 ends without a date
    EXPECT_FALSE(text.contains("1899"));
    EXPECT_TRUE(text.contains("Veneer12.05.2024"));
    const TDrawOp *title = FindText(Doc(), 1, "No.");
    ASSERT_TRUE(title);
    // The column titles start at least 15 rule steps below the update line.
    EXPECT_GE(title->Rect.Top, updated->Rect.Bottom + 15 * ReportMetrics.RuleStep);
}

TEST_F(ReportsTest, MaterialsPrintTheEditorsGrid)
{
    Build(-1); // the materials editor is open
    // A negative tab makes the host report the materials editor as visible, which selects the
    // materials grid and title.
    EXPECT_EQ(Form->Title, LangForm->Materials);
    EXPECT_TRUE(Joined().contains("No.MaterialNotes1MDFMedium density2OakSolid")) << Joined().toStdString();
}

TEST_F(ReportsTest, AnEmptyGridPrintsNothingNotEvenItsCaption)
{
    // Only the header row is left, so the panel list counts as empty.
    Grids[TReportGrid::Panels].SetRowCount(1);
    Build(tabLists);
    EXPECT_FALSE(PageHas(1, LangForm->Panels));
    EXPECT_TRUE(PageHas(1, LangForm->Parts));
    // A missing grid is as good as an empty one.
    Grids.clear();
    // Every Grid lookup now returns nullptr, yet the totals and the stock each still make a single
    // page.
    Build(tabTotals);
    EXPECT_EQ(Doc().PageCount(), 1);
    EXPECT_FALSE(PageHas(1, LangForm->Panels));
    Build(tabStock);
    EXPECT_EQ(Doc().PageCount(), 1);
}

TEST_F(ReportsTest, LongTablesRunOverPagesWithTheirTitles)
{
    TCellTable &stock = Grids[TReportGrid::Stock];
    // The two fixture rows plus 130 make 132 stock rows, which are expected to fill three pages.
    for (int i = 0; i < 130; ++i)
        AddRow(stock, {Num(i), Txt("MDF"), Len(2800), Len(2070), Txt("Board"), {"12.05.2024", 45424.5}});
    Build(tabStock);
    ASSERT_EQ(Doc().PageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        // The column titles repeat at the top of every page, checked up to the first word of the
        // last title.
        EXPECT_TRUE(Joined(page).contains("No.QtyMaterialLengthWidthInformationLast")) << page;
        EXPECT_TRUE(PageHas(page, QString("Page: %1 of 3").arg(page))) << page;
    }
    // The update line prints on the first page only.
    EXPECT_FALSE(PageHas(2, StockUpdated));
}

TEST_F(ReportsTest, TooNarrowPaperLeavesTablesOutAndSaysSoOnce)
{
    // On A6 the totals tables do not fit; however many are left out, only one message is expected.
    Printer().SetPageSize(QPageSize(QPageSize::A6));
    Build(tabTotals);
    ASSERT_EQ(Env.Dialogs.Messages().size(), 1);
    EXPECT_EQ(Env.Dialogs.Messages()[0], LangForm->TableNotFit);
    EXPECT_FALSE(PageHas(1, LangForm->Panels));
}

TEST_F(ReportsTest, TotalsInALargerSerifFontKeepEveryNumberWhole)
{
    SettingsForm->PrinterFontName = "DejaVu Serif";
    SettingsForm->PrinterFontSize = 12;
    TCellTable &panelTotals = Grids[TReportGrid::PanelTotals];
    // Adds a row whose 999998 must print in full twice, while the MDF row supplies the two
    // unlimited texts.
    AddRow(panelTotals, {Txt("Oak"), Len(2500), Len(1250), {"x", 999998}, {"0", 0}, {"x", 999998}, Txt("Veneer")});
    Build(tabTotals);
    ASSERT_EQ(Doc().PageCount(), 1);
    // Read from the document: every number and word is one text.
    const QStringList texts = TextsOf(Doc(), 1);
    // A number split across lines would become two texts, so fewer whole matches would be counted.
    EXPECT_EQ(texts.count("999998"), 2) << texts.join('|').toStdString();
    EXPECT_EQ(texts.count("unlimited"), 2);
    for (const QString &word : QStringList{"Available", "Remaining", "Required"})
        EXPECT_TRUE(texts.contains(word)) << word.toStdString();
    // The header rule stays above the printable area, under the date.
    const TDrawOp *rule = nullptr;
    // The first line op on the page is taken as the header rule.
    for (const TDrawOp &op : Doc().Page(1).Ops)
        if (op.Type == TDrawOp::Line && !rule)
            rule = &op;
    ASSERT_TRUE(rule);
    // Rule top plus pen width below 0 keeps the whole stroke above the content's origin.
    EXPECT_LT(rule->Rect.Top + rule->Pen.Width, 0);
    for (const TDrawOp *op : Doc().Page(1).Texts())
        if (op->Rect.Top < 0) {
            EXPECT_LT(op->Rect.Bottom, rule->Rect.Top) << op->Str.toStdString();
        }
    // And as the printed PDF reads.
    const QString pdf = Pdf("report-totals-serif");
    for (const QString word : {"999998", "unlimited", "Available", "Remaining"})
        EXPECT_TRUE(pdf.contains(word)) << word.toStdString() << ": " << pdf.toStdString();
    // The PDF text is simplified, so a word broken across lines would show as its head followed by
    // a space.
    EXPECT_FALSE(pdf.contains("unlimi ")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("99999 ")) << pdf.toStdString();
}

TEST_F(ReportsTest, PdfOfEveryReport)
{
    TCellTable &stock = Grids[TReportGrid::Stock];
    // The 132 stock rows run onto a second page, which the stock case checks as Page: 2 of.
    for (int i = 0; i < 130; ++i)
        AddRow(stock, {Num(i), Txt("MDF"), Len(2800), Len(2070), Txt("Board"), {"12.05.2024", 45424.5}});
    // Across the page the quantity columns are wide enough for "unlimited"
    // in one piece.
    Form->Orientation = poLandscape;
    struct Case
    {
        int Tab;
        const char *Name;
        QStringList Contains;
    };
    const Case cases[] = {
        {tabLists, "lists", {"Kitchen", "Panels", "Parts", "unlimited", "Page: 1 of 1"}},
        {tabTotals, "totals", {"Cutting report", "Offcuts", "unlimited"}},
        {tabStock, "stock", {"Stock report", "Page: 2 of", StockUpdated}},
        {-1, "materials", {"Materials", "Medium density"}},
    };
    for (const Case &c : cases) {
        // Each Build makes a new document, and Pdf names the file after the report.
        Build(c.Tab);
        const QString text = Pdf(QString("report-") + c.Name);
        for (const QString &expected : c.Contains)
            EXPECT_TRUE(text.contains(expected)) << c.Name << ": " << expected.toStdString();
    }
}

} // namespace
} // namespace printout_test
