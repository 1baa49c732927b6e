// The bookings of a plan into the stock without any window: the rows checked
// as a whole, then matched and posted into a stock table of its own, read
// back from the file by another dBase reader.
#include "StockBookings.h"

#include "Dbf.h"
#include "StockDbf.h"
#include "Unit2.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The host's booking time. ReadBack marks a record as stamped only when its Updated field equals
// this value exactly, so the stamp shows which records the booking wrote.
constexpr double kNow = 45731.5;

// A record to seed the stock table with. Comment, PartNo and Deleted have defaults, so a
// four-value brace list such as {10, "Oak", 1000, 500} gives a live record with a blank comment
// and part number.
struct TStock
{
    int Qty;
    std::string Material;
    int Length;
    int Width;
    std::string Comment = {};
    std::string PartNo = {};
    bool Deleted = false;
};

// A live record as another reader sees it; deleted ones are left out.
struct TRecord
{
    std::string PartNo;
    int Qty;
    std::string Material;
    int Length;
    int Width;
    std::string Comment;
    // True when the record's Updated field equals kNow, which means BookRows wrote this record.
    bool Stamped;
    // The defaulted comparison checks every field, so an expectation must give each live record in
    // file order with its exact values.
    bool operator==(const TRecord &) const = default;
};

// GoogleTest calls this to print TRecord values in failure messages. The stamp is printed only
// when it is set.
void PrintTo(const TRecord &r, std::ostream *os)
{
    *os << "{" << r.PartNo << "," << r.Qty << "," << r.Material << "," << r.Length << "x" << r.Width << ","
        << r.Comment << (r.Stamped ? ",stamped" : "") << "}";
}

// Dir is declared before Table, so the directory exists before the table is built. It is also
// destroyed after the table, so the table is gone before its directory is removed.
class StockTable
{
public:
    QTemporaryDir Dir;
    TDbaseTable Table;

    explicit StockTable(const std::vector<TStock> &records)
    {
        Table.SetFilePath(Dir.path());
        Table.SetTableName(QStringLiteral("stock.db"));
        Table.FieldDefs = TDataModule2::StockFieldDefs();
        Table.CreateTable();
        // As the program opens it: records left marked by a crash are seen.
        Table.SetShowDeleted(true);
        Table.Open();
        // Each seed record starts as the stock tab's blank record and is then filled in. A record
        // marked Deleted is deleted only after it has been posted, so it stays in the file with
        // its deletion mark.
        for (const TStock &s : records) {
            Append();
            Table.Edit();
            Table.FieldByName("PARTNO")->SetAsString(QString::fromStdString(s.PartNo));
            Table.FieldByName("QUANTITY")->SetAsInteger(s.Qty);
            Table.FieldByName("MATERIAL")->SetAsString(QString::fromStdString(s.Material));
            Table.FieldByName("LENGTH_")->SetAsInteger(s.Length);
            Table.FieldByName("WIDTH_")->SetAsInteger(s.Width);
            Table.FieldByName("COMMENT")->SetAsString(QString::fromStdString(s.Comment));
            Table.Post();
            if (s.Deleted)
                Table.Delete();
        }
    }

    // A blank record at the end, as the stock tab's add leaves one.
    void Append()
    {
        Table.Append();
        // The sort order is taken from the record count at this moment. Last leaves the cursor on
        // the new record, so the Edit that follows, or the booking code, works on it.
        Table.FieldByName("SORTORDER")->SetAsInteger(Table.RecordCount() + 1);
        Table.Post();
        Table.Last();
    }

    std::vector<TRecord> ReadBack()
    {
        // The table is closed first, so everything posted is in the file that ReadStockDbf opens
        // as a separate reader.
        Table.Close();
        std::vector<TRecord> records;
        for (const TStockDbfRecord &r : ReadStockDbf(Table.FullPath()))
            records.push_back({r.PartNo, r.Qty, r.Material, r.Length, r.Width, r.Comment, r.Updated == kNow});
        return records;
    }
};

// The arguments come in a different order from TBookingRow's braces: material and comment are
// named here, and the comment defaults to empty.
TBookingRow Row(int row, int qty, const char *material, int length, int width, const char *comment = "")
{
    return {row, qty, length, width, QString::fromUtf8(material), QString::fromUtf8(comment)};
}

struct TBookCase
{
    const char *Name;
    std::vector<TStock> Stock;
    TBookingKind Kind;
    std::vector<TBookingRow> Rows;
    // Every live record in file order after booking. Deleted ones are not listed, because ReadBack
    // never sees them.
    std::vector<TRecord> After;
    std::vector<int> Booked; // the rows reported posted, in order
    int Adds;                // records asked of the stock tab
};

class BookRowsTest : public ::testing::TestWithParam<TBookCase>
{
};

TEST_P(BookRowsTest, MatchesAndPostsEveryRow)
{
    const TBookCase &c = GetParam();
    StockTable stock(c.Stock);
    std::vector<int> booked;
    int adds = 0;
    TBookingHost host;
    host.Now = kNow;
    // New records take this part number, so the expectations show "Panel" or "Offcut" on any
    // record that BookRows created.
    host.PartNo = c.Kind == TBookingKind::Panels ? QStringLiteral("Panel") : QStringLiteral("Offcut");
    // BookRows calls this when no live record matches and the last record cannot be reused. Like
    // the stock tab's add, it leaves a blank record at the end for the booking to fill.
    host.AddStockRow = [&] {
        ++adds;
        stock.Append();
    };
    // Collects row numbers in the order BookRows reports them. Skipped rows never show up here.
    host.RowBooked = [&](const TBookingRow &row) { booked.push_back(row.Row); };
    BookRows(stock.Table, c.Kind, c.Rows, host);
    EXPECT_EQ(booked, c.Booked);
    EXPECT_EQ(adds, c.Adds);
    EXPECT_EQ(stock.ReadBack(), c.After);
}

// Ten live Oak panels of 280000 by 207000 with part number P1, shared by several cases.
const TStock kOak{10, "Oak", 280000, 207000, "", "P1"};
constexpr auto kPanels = TBookingKind::Panels;
constexpr auto kOffcuts = TBookingKind::Offcuts;

// Panels subtract and offcuts add: 10-3 gives 7 and 10+4 gives 14. A size with length and width
// swapped does not match, so a shortage becomes a new record of -3. Only the first match changes,
// and material is compared by case. A last record with a zero quantity, no comment and no part
// number is reused even when it has a material. A deleted last record is not reused. Rows with a
// quantity of 0 or -2 are skipped. A second row of a new size adds onto the record made by the
// first (2+3=5).
INSTANTIATE_TEST_SUITE_P(
    Cases, BookRowsTest,
    ::testing::Values(
        TBookCase{"PanelsTakenOut", {kOak}, kPanels, {Row(1, 3, "Oak", 280000, 207000)},
                  {{"P1", 7, "Oak", 280000, 207000, "", true}}, {1}, 0},
        TBookCase{"OffcutsPutIn", {kOak}, kOffcuts, {Row(1, 4, "Oak", 280000, 207000)},
                  {{"P1", 14, "Oak", 280000, 207000, "", true}}, {1}, 0},
        TBookCase{"NoTurningAShortageIsNegative", {{10, "Oak", 207000, 280000, "", "P1"}}, kPanels,
                  {Row(1, 3, "Oak", 280000, 207000, "c")},
                  {{"P1", 10, "Oak", 207000, 280000, "", false}, {"Panel", -3, "Oak", 280000, 207000, "c", true}}, {1}, 1},
        TBookCase{"FirstMatchOnly", {kOak, kOak}, kPanels, {Row(1, 3, "Oak", 280000, 207000)},
                  {{"P1", 7, "Oak", 280000, 207000, "", true}, {"P1", 10, "Oak", 280000, 207000, "", false}}, {1}, 0},
        TBookCase{"CaseMatters", {{10, "OAK", 280000, 207000, "", "P1"}}, kPanels, {Row(1, 3, "Oak", 280000, 207000)},
                  {{"P1", 10, "OAK", 280000, 207000, "", false}, {"Panel", -3, "Oak", 280000, 207000, "", true}}, {1}, 1},
        TBookCase{"AnEmptyMaterialMatchesOnlyAnEmptyOne", {{10, "Oak", 1000, 500}, {6, "", 1000, 500}}, kOffcuts,
                  {Row(1, 1, "", 1000, 500)},
                  {{"", 10, "Oak", 1000, 500, "", false}, {"", 7, "", 1000, 500, "", true}}, {1}, 0},
        TBookCase{"ADeletedRecordIsNotMatched", {{10, "Oak", 1000, 500, "", "", true}, {20, "Oak", 1000, 500}}, kPanels,
                  {Row(1, 2, "Oak", 1000, 500)}, {{"", 18, "Oak", 1000, 500, "", true}}, {1}, 0},
        TBookCase{"ADeletedLastRecordIsNotTakenOver", {kOak, {0, "", 0, 0, "", "", true}}, kOffcuts,
                  {Row(1, 2, "Pine", 1000, 500)},
                  {{"P1", 10, "Oak", 280000, 207000, "", false}, {"Offcut", 2, "Pine", 1000, 500, "", true}}, {1}, 1},
        TBookCase{"ABlankLastRecordIsTakenOver", {kOak, {0, "Beech", 0, 0}}, kOffcuts,
                  {Row(1, 4, "Pine", 100000, 50000, "R1")},
                  {{"P1", 10, "Oak", 280000, 207000, "", false}, {"Offcut", 4, "Pine", 100000, 50000, "R1", true}}, {1}, 0},
        TBookCase{"ALastRecordWithAQuantityStays", {{5, "Oak", 100000, 0}}, kOffcuts, {Row(1, 1, "Oak", 100000, 50000)},
                  {{"", 5, "Oak", 100000, 0, "", false}, {"Offcut", 1, "Oak", 100000, 50000, "", true}}, {1}, 1},
        TBookCase{"ALastRecordWithACommentStays", {{0, "", 0, 0, "keep"}}, kOffcuts, {Row(1, 1, "Oak", 1000, 500)},
                  {{"", 0, "", 0, 0, "keep", false}, {"Offcut", 1, "Oak", 1000, 500, "", true}}, {1}, 1},
        TBookCase{"ALastRecordWithAPartNumberStays", {{0, "", 0, 0, "", "P9"}}, kPanels, {Row(1, 1, "Oak", 1000, 500)},
                  {{"P9", 0, "", 0, 0, "", false}, {"Panel", -1, "Oak", 1000, 500, "", true}}, {1}, 1},
        TBookCase{"AnEmptyStockGetsItsFirstRecord", {}, kOffcuts, {Row(1, 2, "Oak", 1000, 500)},
                  {{"Offcut", 2, "Oak", 1000, 500, "", true}}, {1}, 1},
        TBookCase{"TwoRowsOfOneNewSize", {}, kOffcuts, {Row(1, 2, "Oak", 1000, 500), Row(2, 3, "Oak", 1000, 500)},
                  {{"Offcut", 5, "Oak", 1000, 500, "", true}}, {1, 2}, 1},
        TBookCase{"RowsWithoutAQuantityAreSkipped", {kOak}, kPanels,
                  {Row(1, 0, "Oak", 280000, 207000), Row(2, -2, "Oak", 280000, 207000), Row(3, 1, "Oak", 280000, 207000)},
                  {{"P1", 9, "Oak", 280000, 207000, "", true}}, {3}, 0},
        TBookCase{"NewRecordsFollowEachOther", {kOak}, kOffcuts,
                  {Row(1, 1, "Pine", 1000, 500), Row(2, 2, "Oak", 280000, 207000), Row(3, 3, "Fir", 900, 400)},
                  {{"P1", 12, "Oak", 280000, 207000, "", true},
                   {"Offcut", 1, "Pine", 1000, 500, "", true},
                   {"Offcut", 3, "Fir", 900, 400, "", true}},
                  {1, 2, 3}, 2}),
    [](const auto &info) { return std::string(info.param.Name); });

// Row 1 matches kOak and takes it to 12, and row 1 is reported. Row 2 needs a new record, and the
// add throws. The exception leaves BookRows, so row 3 is never booked and Oak stays at 12, not 13.
TEST(BookRows, AFailureKeepsWhatWasPostedAndReportsOnlyThat)
{
    StockTable stock({kOak});
    std::vector<int> booked;
    TBookingHost host;
    host.Now = kNow;
    host.PartNo = QStringLiteral("Offcut");
    host.AddStockRow = [] { throw std::runtime_error("the disk is full"); };
    host.RowBooked = [&](const TBookingRow &row) { booked.push_back(row.Row); };
    EXPECT_THROW(BookRows(stock.Table, kOffcuts,
                          {Row(1, 2, "Oak", 280000, 207000), Row(2, 1, "Pine", 1000, 500), Row(3, 1, "Oak", 280000, 207000)},
                          host),
                 std::runtime_error);
    EXPECT_EQ(booked, std::vector<int>{1});
    EXPECT_EQ(stock.ReadBack(), (std::vector<TRecord>{{"P1", 12, "Oak", 280000, 207000, "", true}}));
}

// The cells of a grid row checked as a whole before anything is booked.
struct TCheckCase
{
    const char *Name;
    QVariant Quantity, Length, Width;
    // These are checked only when Refused is null, as the values the row must yield.
    qint32 Qty = 0, L = 0, W = 0; // when accepted
    // When set, the check must throw, with a message naming "Row 2" and giving this text in double
    // quotes.
    const char *Refused = nullptr; // the text named in the message
};

class CheckBookingRowsTest : public ::testing::TestWithParam<TCheckCase>
{
};

TEST_P(CheckBookingRowsTest, TakesWholeNumbersOrNamesTheRow)
{
    const TCheckCase &c = GetParam();
    // A valid first row makes the check go past row 1. When row 2 is refused, nothing is returned
    // for row 1 either, because the rows are checked as a whole.
    const TBookingCells good{1, 3, 1000, 500, QStringLiteral("Oak"), QStringLiteral("c")};
    const TBookingCells cells{2, c.Quantity, c.Length, c.Width, QStringLiteral("Beech"), QString()};
    if (c.Refused) {
        try {
            CheckBookingRows({good, cells});
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Row 2"), std::string::npos) << message;
            // The refused cell is quoted as the user sees it. For a number, this is its decimal
            // form, such as "-2147483649".
            EXPECT_NE(message.find(std::string("\"") + c.Refused + "\""), std::string::npos) << message;
        }
        return;
    }
    // Accepted rows come back in input order. Each keeps its row number and material, and row 1's
    // values pass through unchanged.
    const std::vector<TBookingRow> rows = CheckBookingRows({good, cells});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Quantity, 3);
    EXPECT_EQ(rows[0].Material, "Oak");
    EXPECT_EQ(rows[0].Comment, "c");
    EXPECT_EQ(rows[1].Row, 2);
    EXPECT_EQ(rows[1].Quantity, c.Qty);
    EXPECT_EQ(rows[1].Length, c.L);
    EXPECT_EQ(rows[1].Width, c.W);
    EXPECT_EQ(rows[1].Material, "Beech");
}

// Numbers and typed texts are both taken. Surrounding spaces are trimmed, and an empty or blank
// cell counts as 0. Both ends of the 32-bit range are accepted. Trailing letters, fractions, and
// values one past either end are refused, whether they arrive as text or as a 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckBookingRowsTest,
    ::testing::Values(
        TCheckCase{"Numbers", 4, 250000, 120000, 4, 250000, 120000},
        TCheckCase{"TypedTexts", QString("12"), QString(" 2500 "), QString("-7"), 12, 2500, -7},
        TCheckCase{"EmptyCellsAreZero", QVariant(), QString(), QString("  "), 0, 0, 0},
        TCheckCase{"TheLimitsOf32Bits", qlonglong(2147483647), QString("-2147483648"), 0, 2147483647, -2147483647 - 1, 0},
        TCheckCase{"APastedText", QString("5x"), 1, 1, 0, 0, 0, "5x"},
        TCheckCase{"AFraction", 3, QString("1.5"), 1, 0, 0, 0, "1.5"},
        TCheckCase{"BeyondATextOf32Bits", 3, 1, QString("2147483648"), 0, 0, 0, "2147483648"},
        TCheckCase{"BeyondANumberOf32Bits", qlonglong(-2147483649LL), 1, 1, 0, 0, 0, "-2147483649"}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
