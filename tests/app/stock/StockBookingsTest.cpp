// The stock bookings: the adjustment grids filled from the totals, their row
// commands, and the bookings into the stock, read back from stock.db by
// another dBase reader after each.

#include "GridEditing.h"
#include "StockDbf.h"
#include "StockTestSupport.h"

#include <QCheckBox>

namespace {

// One row of an adjustment grid. Qty is a QVariant, so a case can give a number, a null value or
// text such as "5x". Length and Width are stored values; a typed "1500" is stored as 150000.
struct TAdjustRow
{
    QVariant Qty;
    QString Material;
    int Length;
    int Width;
    QString Comment = {};
};

// A stock record as another reader sees it.
struct TRecord
{
    std::string PartNo;
    int Qty;
    std::string Material;
    int Length;
    int Width;
    std::string Comment;
    int SortOrder;
    // True when the UPDATED field read back is above zero.
    bool Stamped; // a change date
    // The defaulted comparison lets whole vectors of records be compared with EXPECT_EQ.
    bool operator==(const TRecord &) const = default;
};

// googletest finds this by name next to the type, and uses it to print records when a comparison
// fails.
void PrintTo(const TRecord &r, std::ostream *os)
{
    *os << "{" << r.PartNo << "," << r.Qty << "," << r.Material << "," << r.Length << "x" << r.Width << ","
        << r.Comment << ",#" << r.SortOrder << (r.Stamped ? ",stamped" : "") << "}";
}

class StockBookingsTest : public StockFixture
{
protected:
    static void SetAdjustRows(TCellGrid *g, const std::vector<TAdjustRow> &rows)
    {
        // One header row plus one row per entry, but never fewer than two rows, so an empty list
        // still shows one row.
        g->SetRowCount(int(std::max<size_t>(rows.size(), 1)) + 1);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = int(i) + 1;
            const TAdjustRow &a = rows[i];
            // Each cell gets both its shown text and its custom data. Column 0 is numbered from 1,
            // and a null Qty shows as empty text.
            g->Set(0, r, QString::number(r), r);
            g->Set(Col(g, ColumnKind::Quantity), r, a.Qty.toString(), a.Qty);
            g->Set(Col(g, ColumnKind::Material), r, a.Material, a.Material);
            g->Set(Col(g, ColumnKind::Length), r, FormatLength(float(a.Length)), a.Length);
            g->Set(Col(g, ColumnKind::Width), r, FormatLength(float(a.Width)), a.Width);
            g->Set(Col(g, ColumnKind::Comment), r, a.Comment, a.Comment);
        }
    }

    // stock.db through shapelib: the live records in record order.
    std::vector<TRecord> ReadBack()
    {
        std::vector<TRecord> records;
        // Reads the file itself rather than the open table, so only what was actually written is
        // compared.
        for (const TStockDbfRecord &r : ReadStockDbf(StockPath()))
            records.push_back({r.PartNo, r.Qty, r.Material, r.Length, r.Width, r.Comment, r.SortOrder, r.Updated > 0});
        return records;
    }

    void Book(TCellGrid *g, int answer = mrOK)
    {
        // The answer is queued before the call, because the booking asks a question first.
        Answers.Queue(TDialogAnswer::Press(answer));
        // As the button runs it: what escapes is shown.
        TApplication::Guard([g] {
            if (g == Form1->StringGrid7)
                Form1->AdjustStockByNeededPanels();
            else
                Form1->AdjustStockByOffcuts();
        });
    }

    static bool IsBlank(TCellGrid *g)
    {
        // The state a grid must be left in after a full booking: exactly one row, numbered "1",
        // with a zero quantity and no material.
        return g->RowCount() == 2 && g->Cell(0, 1) == "1" && g->CustomData(Col(g, ColumnKind::Quantity), 1).toInt() == 0
               && g->Cell(Col(g, ColumnKind::Material), 1).isEmpty();
    }
};

struct TBookingCase
{
    const char *Name;
    std::vector<TStockRow> Stock;
    // Chooses StringGrid8 (offcuts) over StringGrid7 (needed panels).
    bool Offcuts;
    std::vector<TAdjustRow> Rows;
    std::vector<TRecord> After;
};

class StockBookingCases : public StockBookingsTest, public ::testing::WithParamInterface<TBookingCase>
{
};

TEST_P(StockBookingCases, BookIntoTheStock)
{
    const TBookingCase &c = GetParam();
    SetStock(c.Stock);
    TCellGrid *g = c.Offcuts ? Form1->StringGrid8 : Form1->StringGrid7;
    SetAdjustRows(g, c.Rows);
    Book(g);
    // After the booking only the confirmation was shown. The stock grid is active, and it shows
    // one row per record plus its header, with at least two rows.
    EXPECT_EQ(Asked().size(), 1); // the question alone
    EXPECT_EQ(ReadBack(), c.After);
    EXPECT_TRUE(IsBlank(g));
    EXPECT_EQ(Form1->ActiveGrid, Form1->StocGrid);
    EXPECT_EQ(Form1->StocGrid->RowCount(), std::max<int>(int(c.After.size()), 1) + 1);
}

// A ten-piece Oak record with part number "P1", shared by several cases.
const TStockRow kOak{10, "Oak", 280000, 207000, "", 0, "P1"};

// Panels subtract from the first record with the same material and size, without regard to turning
// the size round and with regard to case. A panel that matches nothing is added as a "Panel"
// record with a negative quantity; an offcut that matches nothing is added as an "Offcut" record.
// An offcut takes over a last record whose quantity is zero. Zero and empty quantities book
// nothing, and two rows of one new size merge, 2 + 3 into 5. Only changed and new records are
// stamped, and the sort orders come back numbered 1 to n.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockBookingCases,
    ::testing::Values(
        TBookingCase{"Match", {kOak}, false, {{3, "Oak", 280000, 207000}}, {{"P1", 7, "Oak", 280000, 207000, "", 1, true}}},
        TBookingCase{"NoTurning",
                     {{10, "Oak", 207000, 280000, "", 0, "P1"}},
                     false,
                     {{3, "Oak", 280000, 207000, "c"}},
                     {{"P1", 10, "Oak", 207000, 280000, "", 1, false}, {"Panel", -3, "Oak", 280000, 207000, "c", 2, true}}},
        TBookingCase{"FirstMatchOnly",
                     {kOak, kOak},
                     false,
                     {{3, "Oak", 280000, 207000}},
                     {{"P1", 7, "Oak", 280000, 207000, "", 1, true}, {"P1", 10, "Oak", 280000, 207000, "", 2, false}}},
        TBookingCase{"BlankLastRecordTakenOver",
                     {kOak, {0, "Beech", 0, 0}},
                     true,
                     {{4, "Pine", 100000, 50000, "R1"}},
                     {{"P1", 10, "Oak", 280000, 207000, "", 1, false}, {"Offcut", 4, "Pine", 100000, 50000, "R1", 2, true}}},
        TBookingCase{"ZeroAndEmptySkipped", {kOak}, false, {{0, "Oak", 280000, 207000}, {QVariant(), "Oak", 280000, 207000}},
                     {{"P1", 10, "Oak", 280000, 207000, "", 1, false}}},
        TBookingCase{"EmptyStock", {}, true, {{2, "Oak", 1000, 500}}, {{"Offcut", 2, "Oak", 1000, 500, "", 1, true}}},
        TBookingCase{"CaseMatters",
                     {{10, "OAK", 280000, 207000, "", 0, "P1"}},
                     false,
                     {{3, "Oak", 280000, 207000}},
                     {{"P1", 10, "OAK", 280000, 207000, "", 1, false}, {"Panel", -3, "Oak", 280000, 207000, "", 2, true}}},
        TBookingCase{"LastRecordWithAQuantityStays",
                     {{5, "Oak", 100000, 0}},
                     true,
                     {{1, "Oak", 100000, 50000}},
                     {{"", 5, "Oak", 100000, 0, "", 1, false}, {"Offcut", 1, "Oak", 100000, 50000, "", 2, true}}},
        TBookingCase{"TwoRowsOfOneNewSize",
                     {},
                     true,
                     {{2, "Oak", 1000, 500}, {3, "Oak", 1000, 500}},
                     {{"Offcut", 5, "Oak", 1000, 500, "", 1, true}}}),
    [](const auto &info) { return std::string(info.param.Name); });

// Many offcuts that match nothing, booked into a stock whose grid shows a
// filter or a sort of the user's: where the new records go in the sort
// order, and which row is current afterwards.
struct TManyRowsCase
{
    const char *Name;
    // Also selects the column the filter applies to.
    int FilterField; // 0: no filter
    const char *FilterText;
    // Ascending is used only when SortKind is not -1.
    int SortKind; // -1: the grid in sort order
    bool Ascending;
    std::vector<int> SortOrders; // of the whole stock, in record order
    // Read from column 0's custom data of the grid's current row.
    int Current;                 // the record of the stock grid's current row
};

class ManyRowBookings : public StockBookingsTest, public ::testing::WithParamInterface<TManyRowsCase>
{
};

TEST_P(ManyRowBookings, PlaceTheNewRecordsAsEachAddWouldHave)
{
    const TManyRowsCase &c = GetParam();
    // Five records. The offcuts hold four new Pine sizes, and 7 more of record 3's size, which
    // takes record 3 from 3 to 10; new records 6 to 9 bring the grid to nine rows plus its header.
    SetStock({{1, "Beech", 100000, 50000},
              {2, "Oak", 300000, 60000},
              {3, "Beech", 200000, 70000},
              {4, "Oak", 150000, 80000},
              {5, "Beech", 250000, 90000}});
    if (c.FilterField > 0)
        Filter(c.FilterField, "=", c.FilterText);
    if (c.SortKind >= 0)
        Grid()->SortBy(c.SortKind == 0 ? 0 : Col(Grid(), c.SortKind), c.Ascending);
    // Four new sizes, and one row for the third record amid them.
    SetAdjustRows(Form1->StringGrid8, {{1, "Pine", 10000, 5000},
                                       {2, "Pine", 20000, 5000},
                                       {7, "Beech", 200000, 70000},
                                       {3, "Pine", 30000, 5000},
                                       {4, "Pine", 400000, 5000}});
    Book(Form1->StringGrid8);
    EXPECT_EQ(Asked().size(), 1);
    EXPECT_EQ(SortOrders(), c.SortOrders);
    EXPECT_EQ(Whole(3, "QUANTITY"), 10);
    EXPECT_EQ(Grid()->RowCount(), 10);
    EXPECT_EQ(Grid()->CustomData(0, Grid()->Row()).toInt(), c.Current);
    EXPECT_TRUE(IsBlank(Form1->StringGrid8));
}

// With no filter or sort, records 6 to 9 take sort orders 6 to 9, and the last of them is current.
// Under the Oak filter, the first new record takes order 5 after Oak record 4, and Beech record 5
// moves to 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManyRowBookings,
    ::testing::Values(TManyRowsCase{"InSortOrder", 0, "", -1, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
                      TManyRowsCase{"UnderAFilter", 1, "Oak", -1, true, {1, 2, 3, 4, 6, 5, 7, 8, 9}, 9},
                      TManyRowsCase{"SortedByLength", 0, "", ColumnKind::Length, true, {1, 2, 7, 8, 9, 6, 5, 4, 3}, 6},
                      TManyRowsCase{"SortedByNumberDown", 0, "", 0, false, {1, 6, 7, 8, 9, 5, 4, 3, 2}, 9}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(StockBookingsTest, AFilterStaysOffForTheWholeBooking)
{
    SetStock({kOak, {4, "Beech", 1000, 500}});
    // Only the Beech record is shown. The booking must clear the filter, take the Oak record from
    // 10 to 7, add Walnut as a third record, reset BookingStock, and still show the filter in the
    // tab's filter row.
    Filter(1, "=", "Beech");
    ASSERT_EQ(Form1->StocGrid->RowCount(), 2);
    SetAdjustRows(Form1->StringGrid7, {{3, "Oak", 280000, 207000}, {1, "Walnut", 1000, 1000}});
    Book(Form1->StringGrid7);
    EXPECT_EQ(Whole(1, "QUANTITY"), 7);
    EXPECT_EQ(Stock()->RecordCount(), 3);
    EXPECT_FALSE(Stock()->Filtered());
    EXPECT_EQ(Form1->StocGrid->RowCount(), 4);
    EXPECT_FALSE(Form1->BookingStock);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 1); // the filter row keeps showing it
}

TEST_F(StockBookingsTest, CancellingChangesNothing)
{
    SetStock({kOak});
    const QByteArray before = Bytes(StockPath());
    SetAdjustRows(Form1->StringGrid7, {{3, "Oak", 280000, 207000}, {1, "Oak", 1, 1}});
    // A cancelled question leaves the file byte for byte as it was. The grid keeps both its rows,
    // with the current cell and selection at column 1, row 1.
    Book(Form1->StringGrid7, mrCancel);
    EXPECT_EQ(Bytes(StockPath()), before);
    EXPECT_EQ(Form1->StringGrid7->RowCount(), 3);
    EXPECT_EQ(Form1->StringGrid7->Row(), 1);
    EXPECT_EQ(Form1->StringGrid7->Col(), 1);
    EXPECT_EQ(Form1->StringGrid7->SelectionRect(), QRect(1, 1, 1, 1));
}

TEST_F(StockBookingsTest, APastedTextIsReportedWithItsRowAndNothingIsBooked)
{
    SetStock({kOak});
    const QByteArray before = Bytes(StockPath());
    // The second row's quantity is text. The report names "Row 2" and that text, and even the
    // valid first row is not written.
    SetAdjustRows(Form1->StringGrid8, {{3, "Oak", 280000, 207000}, {QString("5x"), "Oak", 1000, 1000}});
    Book(Form1->StringGrid8);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].contains("Row 2")) << asked[1].toStdString();
    EXPECT_TRUE(asked[1].contains("5x"));
    EXPECT_EQ(Bytes(StockPath()), before);
    EXPECT_EQ(Form1->StringGrid8->RowCount(), 3);
}

TEST_F(StockBookingsTest, AFailureKeepsWhatWasPostedAndASecondPressBooksTheRest)
{
    SetStock({kOak, {4, "Beech", 1000, 500}});
    SetAdjustRows(Form1->StringGrid7, {{3, "Oak", 280000, 207000}, {1, "Beech", 1000, 500}});
    // The first post goes in; every edit after it fails.
    Stock()->AfterPost = [](TDbaseTable &t) { t.SetReadOnly(true); };
    Book(Form1->StringGrid7);
    EXPECT_EQ(Asked().size(), 2); // the question and the failure
    // The hook and the read-only flag are cleared before the reads and before the second press;
    // otherwise that press would fail too.
    Stock()->AfterPost = nullptr;
    Stock()->SetReadOnly(false);
    EXPECT_EQ(Whole(1, "QUANTITY"), 7);
    EXPECT_EQ(Whole(2, "QUANTITY"), 4);
    // Only the row that failed is left, renumbered as row 1.
    ASSERT_EQ(Form1->StringGrid7->RowCount(), 2);
    EXPECT_EQ(Form1->StringGrid7->Cell(Col(Form1->StringGrid7, ColumnKind::Material), 1), "Beech");

    // The second press books the Beech row, from 4 to 3, and leaves Oak at 7.
    Book(Form1->StringGrid7);
    EXPECT_EQ(Whole(1, "QUANTITY"), 7);
    EXPECT_EQ(Whole(2, "QUANTITY"), 3);
    EXPECT_TRUE(IsBlank(Form1->StringGrid7));
}

TEST_F(StockBookingsTest, RowCommandsNumberAndKeepOneRow)
{
    TCellGrid *g = Form1->StringGrid7;
    SetAdjustRows(g, {{3, "Oak", 280000, 207000}, {1, "Beech", 1000, 500}});
    g->SetCurrentCell(1, 2);
    // Insert on row 2 is expected to add row 3, numbered 3 and made current, with row 2's material
    // and a zero quantity.
    g->OnKeyUp(Qt::Key_Insert, {});
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Cell(0, 3), "3");
    EXPECT_EQ(g->Cell(Col(g, ColumnKind::Material), 3), "Beech");
    EXPECT_EQ(g->CustomData(Col(g, ColumnKind::Quantity), 3).toInt(), 0);

    // Columns 2 to 3 of row 1 only, so the Oak row alone is deleted and the other two are
    // renumbered 1 and 2.
    g->SelectRange(2, 1, 3, 1);
    Answers.Queue(TDialogAnswer::Press(mrOK));
    g->OnKeyUp(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(g->RowCount(), 3);
    EXPECT_EQ(Column(g, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(g->Cell(Col(g, ColumnKind::Material), 1), "Beech");

    // Every row is selected; deleting them leaves one blank numbered row rather than none.
    g->SelectRange(1, 1, 5, 2);
    Answers.Queue(TDialogAnswer::Press(mrOK));
    g->OnKeyUp(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(IsBlank(g));
}

TEST_F(StockBookingsTest, EditsKeepTheirValuesInTheCustomData)
{
    TCellGrid *g = Form1->StringGrid8;
    SetAdjustRows(g, {{3, "Oak", 280000, 207000}});
    Commit(g, Col(g, ColumnKind::Length), 1, "1500");
    // A typed length of 1500 is stored as 150000.
    EXPECT_EQ(g->CustomData(Col(g, ColumnKind::Length), 1).toInt(), 150000);
    Commit(g, Col(g, ColumnKind::Quantity), 1, "7");
    // The quantity is kept as the text that was typed.
    EXPECT_EQ(g->CustomData(Col(g, ColumnKind::Quantity), 1).toString(), "7");
    EXPECT_EQ(g->DrawState(Col(g, ColumnKind::Width), 1).FontColor == QColor(255, 0, 0), false);
    g->ClearCell(Col(g, ColumnKind::Width), 1);
    // Clearing the width turns its font red.
    EXPECT_EQ(g->DrawState(Col(g, ColumnKind::Width), 1).FontColor, QColor(255, 0, 0));
}

TEST_F(StockBookingsTest, TheCheckBoxesWriteTheSettingsAtOnce)
{
    Form1->CheckBox4->click();
    EXPECT_EQ(SettingsForm->AutoExecutePanelsBooking, Form1->CheckBox4->isChecked());
    const QString cfg = Bytes(ProgramPaths::SettingsFile());
    // The click updates the settings object and writes the file at once, as 0 or 1.
    EXPECT_TRUE(cfg.contains(QStringLiteral("AutoExecutePanelsBooking=%1").arg(int(Form1->CheckBox4->isChecked()))))
        << cfg.toStdString();
}

} // namespace
