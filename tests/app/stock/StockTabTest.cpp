// The stock tab: the filter row, the fill, the write-back of edited cells,
// the renumbering of added and deleted rows and the latest-update label.

#include "GridEditing.h"
#include "StockTestSupport.h"

#include <QFontMetrics>
#include <QLocale>
#include <QTabWidget>
#include <QToolButton>

namespace {

using TStockTab = StockFixture;

// The records get sort orders 1 to 4. Record 2 differs from record 1 only in case, record 3 holds
// quotes and record 4 has an empty material. The quantities 5, 0, -1 and 7 let the numeric
// operators split them.
const std::vector<TStockRow> kFour = {
    {5, "Oak", 280000, 207000, "first"},
    {0, "oak", 250000, 120000, "second"},
    {-1, "Oak 'A'", 244000, 122000, ""},
    {7, "", 300000, 200000, "fourth"},
};

// One row of the filter table: what is set on the filter row and what must follow.
struct TFilterCase
{
    // This is the index set on ComboBox1. The cases use 1 for material, 2 for length, 4 for
    // quantity and 5 for comment.
    int Field;
    const char *Op;
    const char *Text;
    QString Expression;        // the table's filter afterwards
    std::vector<int> Shown;    // record numbers the grid shows, in order
    bool Refused = false;      // a message, old filter and grid kept
};

class StockFilterTest : public StockFixture, public ::testing::WithParamInterface<TFilterCase>
{
};

// A filter of quantity above -5 comes first and lets all four records through. A refused case can
// then prove that this filter and its rows are still in place.
TEST_P(StockFilterTest, BuildsAppliesOrRefuses)
{
    const TFilterCase &c = GetParam();
    SetStock(kFour);
    // Something to keep: a filter in force before.
    Filter(4, ">", "-5");
    // Asked clears the recorded messages, so the later count sees only those of the filter under
    // test.
    Asked();
    const QString before = Stock()->Filter();
    const QStringList shownBefore = Column(Grid(), 0);

    Filter(c.Field, c.Op, c.Text);
    if (c.Refused) {
        EXPECT_EQ(Asked().size(), 1);
        EXPECT_EQ(Stock()->Filter(), before);
        EXPECT_TRUE(Stock()->Filtered());
        EXPECT_EQ(Column(Grid(), 0), shownBefore);
        return;
    }
    EXPECT_EQ(Asked(), QStringList());
    EXPECT_EQ(Stock()->Filter(), c.Expression);
    // Column 0's custom data is the record number. The placeholder row shown when nothing passes
    // carries 0.
    std::vector<int> shown;
    for (int r = 1; r < Grid()->RowCount(); ++r)
        shown.push_back(Grid()->CustomData(0, r).toInt());
    EXPECT_EQ(shown, c.Shown);
}

// Worked cases: "Oak" matches only record 1, not "oak". The quotes of "Oak 'A'" are doubled in the
// expression. A typed length of 2500 becomes 250000. An empty length value builds no filter and
// shows all four records. Quantity<-1 passes none, which leaves only the placeholder 0. The texts
// "5x" and ">5" for quantity and "abc" for length are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockFilterTest,
    ::testing::Values(TFilterCase{1, "=", "Oak", "Material='Oak'", {1}},
                      TFilterCase{1, "=", "Oak 'A'", "Material='Oak ''A'''", {3}},
                      TFilterCase{1, "=", "", "Material=''", {4}},
                      TFilterCase{2, ">=", "2500", "Length_>=250000", {1, 2, 4}},
                      TFilterCase{2, ">=", "", "", {1, 2, 3, 4}},
                      TFilterCase{4, "<", "-1", "Quantity<-1", {0}},
                      TFilterCase{4, "<=", "0", "Quantity<=0", {2, 3}},
                      TFilterCase{5, "<>", "first", "Comment<>'first'", {2, 3, 4}},
                      TFilterCase{4, "=", "5x", "", {}, true},
                      TFilterCase{4, "<", ">5", "", {}, true},
                      TFilterCase{2, "=", "abc", "", {}, true}));

// Index 0 of ComboBox1 clears and switches off the table filter and refills the grid with all four
// records. It also disables the value and operator fields and resets the operator to index 0.
TEST_F(TStockTab, NoFilterSwitchesTheFilterOffAndTheFieldsBack)
{
    SetStock(kFour);
    Filter(1, "=", "Oak");
    // Two rows are the header and record 1 alone, because the match is case-sensitive.
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_TRUE(Form1->Edit1->isEnabled());
    Form1->ComboBox1->setCurrentIndex(0);
    Form1->ComboBox1Change();
    EXPECT_FALSE(Stock()->Filtered());
    EXPECT_EQ(Stock()->Filter(), "");
    EXPECT_EQ(Grid()->RowCount(), 5);
    EXPECT_FALSE(Form1->Edit1->isEnabled());
    EXPECT_FALSE(Form1->ComboBox2->isEnabled());
    EXPECT_EQ(Form1->ComboBox2->currentIndex(), 0);
}

// An empty stock still shows one placeholder row, numbered 1, with quantity 0 and an empty
// material.
TEST_F(TStockTab, FillShowsThePlaceholderNumbersAndDates)
{
    SetStock({});
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_EQ(Grid()->Cell(0, 1), "1");
    EXPECT_EQ(Grid()->Cell(Col(Grid(), ColumnKind::Quantity), 1), "0");
    EXPECT_EQ(Grid()->Cell(Col(Grid(), ColumnKind::Material), 1), "");

    const double date = DbfDateTime::FromQDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
    SetStock({{9999999, "Oak", 280000, 207000, "", date}, {0, "Beech", 0, 100, ""}});
    const int r1 = RowOf(Grid(), 1), r2 = RowOf(Grid(), 2);
    const int qty = Col(Grid(), ColumnKind::Quantity), updated = Col(Grid(), ColumnKind::Updated);
    // The updated column is expected at index 6, and later checks address it by that number.
    EXPECT_EQ(updated, 6);
    EXPECT_EQ(Grid()->Cell(qty, r1), "9999999");
    EXPECT_EQ(Grid()->DrawState(qty, r1).Text, "9999999");
    // The length cell keeps the raw integer 280000 as its custom data, while its text is
    // FormatLength of the same value.
    EXPECT_EQ(Grid()->CustomData(Col(Grid(), ColumnKind::Length), r1).toInt(), 280000);
    EXPECT_EQ(Grid()->Cell(Col(Grid(), ColumnKind::Length), r1), FormatLength(280000.0f));
    EXPECT_EQ(Grid()->Cell(updated, r1), QLocale::system().toString(DbfDateTime::ToQDateTime(date), QLocale::ShortFormat));
    // A record whose date is 0 shows an empty date cell.
    EXPECT_EQ(Grid()->DrawState(updated, r2).Text, "");

    // Draw states: not positive in red, an unlisted material in blue.
    EXPECT_EQ(Grid()->DrawState(qty, r2).FontColor, QColor(255, 0, 0));
    // Record 2's quantity of 0 is drawn red but carries no hint.
    EXPECT_EQ(Grid()->DrawState(qty, r2).Hint, "");
    // Record 2's length of 0 carries the missing-length hint, while its width of 100 is not drawn
    // red.
    EXPECT_EQ(Grid()->DrawState(Col(Grid(), ColumnKind::Length), r2).Hint, LangForm->MissingLength);
    EXPECT_NE(Grid()->DrawState(Col(Grid(), ColumnKind::Width), r2).FontColor, QColor(255, 0, 0));
    EXPECT_EQ(Grid()->DrawState(Col(Grid(), ColumnKind::Material), r1).FontColor, QColor(0, 0, 255));

    // A filter that lets nothing through shows the placeholder too.
    Filter(1, "=", "Walnut");
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_EQ(Grid()->CustomData(0, 1).toInt(), 0);
}

// Delete only marks record 2, so its file record number stays in use. The refill still leaves it
// out: three data rows plus the header, and no row for record 2.
TEST_F(TStockTab, RecordsDeletedButNeverPackedAreNotShown)
{
    SetStock(kFour);
    Stock()->SetRecNo(2);
    Stock()->Delete();
    Form1->FillStockGrid(-1);
    EXPECT_EQ(Grid()->RowCount(), 4);
    EXPECT_EQ(RowOf(Grid(), 2), -1);
}

// Committing a quantity stamps UPDATED with the manual clock, updates the label and fills the date
// cell. After the clock moves an hour, comment and length edits leave the stamp unchanged.
TEST_F(TStockTab, AQuantityEditStampsTheDateAndOtherEditsKeepIt)
{
    SetStock({{5, "Oak", 280000, 207000, "x", 40000.5}});
    const int qty = Col(Grid(), ColumnKind::Quantity);
    Commit(Grid(), qty, 1, "12");
    const QDateTime now = ManualClock.CurrentDateTime();
    EXPECT_EQ(Whole(1, "QUANTITY"), 12);
    Stock()->SetRecNo(1);
    // The stored date is a double, so it is compared within 1e-8.
    EXPECT_NEAR(Stock()->FieldByName("UPDATED")->AsDateTime(), DbfDateTime::FromQDateTime(now), 1e-8);
    const QString nowText = QLocale::system().toString(now, QLocale::ShortFormat);
    EXPECT_EQ(Form1->LastUpdatedLabel->text(), "Last updated: " + nowText);
    EXPECT_EQ(Grid()->Cell(6, 1), nowText);

    ManualClock.Advance(3600 * 1000);
    Commit(Grid(), Col(Grid(), ColumnKind::Comment), 1, "new comment");
    EXPECT_EQ(Field(1, "COMMENT"), "new comment");
    Stock()->SetRecNo(1);
    EXPECT_NEAR(Stock()->FieldByName("UPDATED")->AsDateTime(), DbfDateTime::FromQDateTime(now), 1e-8);
    // The typed length 1500 is stored as 150000, the same factor of 100 the filter applies.
    Commit(Grid(), Col(Grid(), ColumnKind::Length), 1, "1500");
    EXPECT_EQ(Whole(1, "LENGTH_"), 150000);
    EXPECT_EQ(Grid()->CustomData(Col(Grid(), ColumnKind::Length), 1).toInt(), 150000);
}

// Each refused text leaves the file bytes, the label and the shown "5" unchanged and raises
// exactly one message. The texts are a lone minus, a trailing minus, a fraction and eleven digits,
// which is past the 32-bit int range.
TEST_F(TStockTab, ARefusedQuantityLeavesTheFileByteForByte)
{
    SetStock({{5, "Oak", 280000, 207000, "x", 40000.5}});
    const QByteArray before = Bytes(StockPath());
    const QString label = Form1->LastUpdatedLabel->text();
    const int qty = Col(Grid(), ColumnKind::Quantity);
    for (const char *typed : {"-", "5-", "1.5", "99999999999"}) {
        Commit(Grid(), qty, 1, typed);
        EXPECT_EQ(Asked().size(), 1) << typed;
        EXPECT_EQ(Bytes(StockPath()), before) << typed;
        EXPECT_EQ(Form1->LastUpdatedLabel->text(), label);
        EXPECT_EQ(Grid()->Cell(qty, 1), "5");
    }
    // A negative quantity is a quantity.
    Commit(Grid(), qty, 1, "-3");
    EXPECT_EQ(Whole(1, "QUANTITY"), -3);
}

// Under a filter that hides everything, typing into the placeholder changes neither the file nor
// the cell.
TEST_F(TStockTab, ThePlaceholderWritesNothingUnderAFilterAndStartsAnEmptyStock)
{
    SetStock(kFour);
    Filter(1, "=", "Walnut");
    const QByteArray before = Bytes(StockPath());
    Commit(Grid(), Col(Grid(), ColumnKind::Comment), 1, "typed");
    EXPECT_EQ(Bytes(StockPath()), before);
    EXPECT_EQ(Grid()->Cell(Col(Grid(), ColumnKind::Comment), 1), "");

    // On an empty stock, typing a quantity into the placeholder appends the first record, with
    // sort order 1 and row number 1.
    SetStock({});
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet5);
    Form1->UpdateToolbarState();
    // SpeedButton55 is asserted off here so that the later check shows it changing.
    ASSERT_FALSE(Form1->SpeedButton55->isEnabled());
    const int date = Col(Grid(), ColumnKind::Updated);
    const int dateWidth = Grid()->ColWidth(date);
    Commit(Grid(), Col(Grid(), ColumnKind::Quantity), 1, "4");
    ASSERT_EQ(Stock()->RecordCount(), 1);
    EXPECT_EQ(Whole(1, "QUANTITY"), 4);
    EXPECT_EQ(Whole(1, "SORTORDER"), 1);
    EXPECT_EQ(Grid()->CustomData(0, 1).toInt(), 1);
    // The stock has a record now: its commands come on, and the first date
    // is shown whole (the locale's date may fit the empty column already).
    EXPECT_TRUE(Form1->SpeedButton55->isEnabled());
    EXPECT_GE(Grid()->ColWidth(date), dateWidth);
    // The date column must fit the shown date text, measured in the cell's own font, plus 8
    // pixels.
    EXPECT_GE(Grid()->ColWidth(date),
              QFontMetrics(Grid()->DrawState(date, 1).Font).horizontalAdvance(Grid()->Cell(date, 1)) + 8);
}

struct TRenumberCase
{
    // Name becomes the test-name suffix given in the instantiation.
    const char *Name;
    int Records;
    std::vector<int> Rows;   // the sort order numbers acted on
    // When true, AddStockRow runs on the first listed row. Otherwise DeleteStockRows runs over the
    // rows from the first listed to the last.
    bool Insert;
    std::vector<int> After;  // sort orders in record order afterwards
    int SelectedNumber;      // column 0 of the current row afterwards
};

// The parameter pairs a case with a flag that switches on a filter passing every record.
class StockRenumberTest : public StockFixture, public ::testing::WithParamInterface<std::tuple<TRenumberCase, bool>>
{
};

// After each add or delete, the whole stock's sort orders must still run 1 to N in the expected
// record order. The filter state must be unchanged and the current row must show the expected
// number.
TEST_P(StockRenumberTest, KeepsOneToN)
{
    const auto &[c, filtered] = GetParam();
    std::vector<TStockRow> rows;
    // Record i gets quantity i, length 1000 × i and sort order i, with materials alternating
    // between Oak and Beech.
    for (int i = 1; i <= c.Records; ++i)
        rows.push_back({i, i % 2 ? "Oak" : "Beech", 1000 * i, 500, ""});
    SetStock(rows);
    if (filtered)
        Filter(2, ">=", ""); // lets everything through but stays on
    TCellGrid *g = Grid();
    if (c.Insert) {
        g->SetCurrentCell(1, RowOf(g, c.Rows.front()));
        Form1->AddStockRow();
    } else {
        g->SetCurrentCell(1, RowOf(g, c.Rows.front()));
        g->SelectRange(1, RowOf(g, c.Rows.front()), 2, RowOf(g, c.Rows.back()));
        Form1->DeleteStockRows();
    }
    EXPECT_EQ(SortOrders(), c.After);
    EXPECT_EQ(g->Cell(0, g->Row()), QString::number(c.SelectedNumber));
    EXPECT_EQ(Stock()->Filtered(), filtered);
    EXPECT_EQ(Stock()->RecordCount(), int(c.After.size()));
}

// Deleting every row of three leaves a single record numbered 1. Inserting on row 2 of 3 appends
// record 4 with sort order 3 and moves the old third record to 4, giving {1, 2, 4, 3}. The new
// row's number 3 is selected, so the new row goes below the current one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockRenumberTest,
    ::testing::Combine(::testing::Values(TRenumberCase{"DeleteTwo", 4, {2}, false, {1, 2, 3}, 2},
                                         TRenumberCase{"DeleteAll", 3, {1, 2, 3}, false, {1}, 1},
                                         TRenumberCase{"DeleteMiddleTwo", 5, {2, 3}, false, {1, 2, 3}, 2},
                                         TRenumberCase{"InsertOnTwo", 3, {2}, true, {1, 2, 4, 3}, 3}),
                       ::testing::Bool()),
    [](const auto &info) { return std::string(std::get<0>(info.param).Name) + (std::get<1>(info.param) ? "Filtered" : ""); });

// Only record 1 is visible. Deleting it renumbers all the remaining records 1 to 3, and "oak"
// becomes record 1 in file order, so the deleted record is gone from the file. The filter stays
// on.
TEST_F(TStockTab, DeletingUnderANarrowFilterRenumbersTheWholeStock)
{
    SetStock(kFour);
    Filter(1, "=", "Oak");
    ASSERT_EQ(Grid()->RowCount(), 2); // record 1 alone
    Grid()->SetCurrentCell(1, 1);
    Grid()->SelectRange(1, 1, 1, 1);
    Form1->DeleteStockRows();
    EXPECT_EQ(SortOrders(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Field(1, "MATERIAL"), "oak");
    EXPECT_TRUE(Stock()->Filtered());
}

// The value field holds "abc", which builds no quantity filter. Adding a row then ends with the
// filter off and gives six rows: header, four records and the new one. No message is shown.
TEST_F(TStockTab, AddingUnderAFilterThatNoLongerBuildsLeavesItOff)
{
    SetStock(kFour);
    Filter(4, ">", "0");
    Form1->Edit1->setText("abc"); // typed, not applied
    Grid()->SetCurrentCell(1, 1);
    Form1->AddStockRow();
    EXPECT_FALSE(Stock()->Filtered());
    EXPECT_EQ(Grid()->RowCount(), 6);
    EXPECT_EQ(Asked(), QStringList());
}

// With width 0, Enter in column 5 is consumed and moves to column 1 but adds nothing. Once width 5
// is committed, Tab adds record 2 with the same material and selects the row numbered 2.
TEST_F(TStockTab, EnterInTheLastTypedColumnAddsARowForAFinishedRow)
{
    SetStock({{1, "Oak", 1000, 0, ""}});
    TCellGrid *g = Grid();
    g->SetCurrentCell(5, 1);
    int key = Qt::Key_Return;
    g->OnKeyDown(key, {});
    // A key set to 0 means the grid handled it.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(Stock()->RecordCount(), 1);

    Commit(g, Col(g, ColumnKind::Width), 1, "5");
    g->SetCurrentCell(5, 1);
    key = Qt::Key_Tab;
    g->OnKeyDown(key, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Stock()->RecordCount(), 2);
    EXPECT_EQ(Field(2, "MATERIAL"), "Oak");
    EXPECT_EQ(g->Cell(0, g->Row()), "2");

    // The date column is not where typing ends.
    g->SetCurrentCell(6, g->Row());
    key = Qt::Key_Return;
    g->OnKeyDown(key, {});
    // The key comes back unchanged, so the grid did not handle it.
    EXPECT_EQ(key, Qt::Key_Return);
}

// Insert adds a row below the current one without asking. Ctrl+Delete asks "Confirm deletion?" and
// deletes only on OK.
TEST_F(TStockTab, InsertAndCtrlDeleteGoThroughTheQuestion)
{
    SetStock({{1, "A", 100, 100}, {2, "B", 200, 200}});
    TCellGrid *g = Grid();
    g->SetCurrentCell(1, 1);
    g->OnKeyUp(Qt::Key_Insert, {});
    EXPECT_EQ(Stock()->RecordCount(), 3);
    // The new record 3 takes sort order 2, and record 2 moves to 3.
    EXPECT_EQ(SortOrders(), (std::vector<int>{1, 3, 2}));

    Answers.Queue(TDialogAnswer::Press(mrCancel));
    g->OnKeyUp(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Asked(), QStringList{"Confirm deletion?"});
    EXPECT_EQ(Stock()->RecordCount(), 3);
    Answers.Queue(TDialogAnswer::Press(mrOK));
    g->OnKeyUp(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Stock()->RecordCount(), 2);
    EXPECT_EQ(SortOrders(), (std::vector<int>{1, 2}));
}

// With no dates the label holds only its prefix. When a filter shows only the record with the
// older date, the label still shows the newer one from the whole stock, and the filter stays on.
TEST_F(TStockTab, TheLatestUpdateIsOfTheWholeStock)
{
    SetStock({{1, "A", 100, 100}, {2, "B", 200, 200}});
    Form1->ShowLatestStockUpdate();
    EXPECT_EQ(Form1->LastUpdatedLabel->text(), "Last updated: ");

    const double older = DbfDateTime::FromQDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
    const double newer = DbfDateTime::FromQDateTime(QDateTime(QDate(2024, 6, 2), QTime(3, 4)));
    SetStock({{1, "A", 100, 100, "", older}, {2, "B", 200, 200, "", newer}});
    Filter(1, "=", "A");
    Form1->ShowLatestStockUpdate();
    EXPECT_EQ(Form1->LastUpdatedLabel->text(),
              "Last updated: " + QLocale::system().toString(DbfDateTime::ToQDateTime(newer), QLocale::ShortFormat));
    EXPECT_TRUE(Stock()->Filtered());
}

// Column 6 sorts by the stored date value, so record 2, holding the earlier value, comes first.
// The last call sorts by column 0 again.
TEST_F(TStockTab, DatesSortByTheirValue)
{
    const double a = DbfDateTime::FromQDateTime(QDateTime(QDate(2024, 12, 1), QTime(3, 4)));
    const double b = DbfDateTime::FromQDateTime(QDateTime(QDate(2025, 2, 1), QTime(3, 4)));
    SetStock({{1, "A", 100, 100, "", b}, {2, "B", 200, 200, "", a}});
    Grid()->SortBy(6, true);
    EXPECT_EQ(Grid()->CustomData(0, 1).toInt(), 2);
    Grid()->SortBy(0, true);
}

} // namespace
