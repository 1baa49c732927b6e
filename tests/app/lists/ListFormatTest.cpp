// The list file text on its own: lines, fields, old files, line ends.

#include "ListFormat.h"

#include <gtest/gtest.h>

namespace {

using ListFormat::TRecords;

// One row of the parse table: the raw file text, whether Parse turns "unlimited" into a number,
// and the old-lengths flag and records it must give back.
struct ParseCase
{
    const char *Name;
    std::string Bytes;
    // True makes Parse write "9999999" for each "unlimited" field, as for panels; false keeps the
    // word, as for parts.
    bool Unlimited;
    // Set in these cases for the v.1.x headers, whose second and third fields are multiplied by
    // 100, so "2800" comes back as "280000"; the first and fourth fields stay as they are.
    bool Old;
    TRecords Records;
};

// Prints only the case name, so a failing row is named instead of having its bytes dumped.
std::ostream &operator<<(std::ostream &os, const ParseCase &c) { return os << c.Name; }

class ListParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ListParse, SplitsLinesAndFields)
{
    const ParseCase &c = GetParam();
    const ListFormat::TListFile file = ListFormat::Parse(c.Bytes, c.Unlimited);
    EXPECT_EQ(file.OldLengths, c.Old);
    EXPECT_EQ(file.Records, c.Records);
}

// A lone CR ends a line even inside a field, so in "a\rb#" the "a" has no closing hash and its
// record is empty. Blank lines stay as empty records, text after the last hash is dropped, and a
// text shorter than the header gives no records.
INSTANTIATE_TEST_SUITE_P(
    Files, ListParse,
    ::testing::Values(
        ParseCase{"TwoLines", "v.2.5#\n2#100#200#\n3#4#5#\n", false, false, {{"2", "100", "200"}, {"3", "4", "5"}}},
        ParseCase{"HeaderOnly", "v.2.5#\n", false, false, {}},
        ParseCase{"ShorterThanAHeader", "v.2.", false, false, {}},
        ParseCase{"NoLastLineEnd", "v.2.5#\n1#2#\n3#4#", false, false, {{"1", "2"}, {"3", "4"}}},
        ParseCase{"CrLfLines", "v.2.5#\r\n1#2#\r\n3#4#\r\n", false, false, {{"1", "2"}, {"3", "4"}}},
        ParseCase{"LoneCrLines", "v.2.5#\r1#2#\r3#4#\r", false, false, {{"1", "2"}, {"3", "4"}}},
        ParseCase{"MixedLineEnds", "v.2.5#\n1#\r\n2#\r3#\n4#", false, false, {{"1"}, {"2"}, {"3"}, {"4"}}},
        ParseCase{"CarriageReturnEndsALine", "v.2.5#\na\rb#\n", false, false, {{}, {"b"}}},
        ParseCase{"BlankLinesOfCrLf", "v.2.5#\r\n1#\r\n\r\n2#\r\n", false, false, {{"1"}, {}, {"2"}}},
        ParseCase{"TextAfterTheLastHashIsDropped", "v.2.5#\n1#2#rest\n3#\n", false, false, {{"1", "2"}, {"3"}}},
        ParseCase{"EmptyFieldsStay", "v.2.5#\n####1#\n", false, false, {{"", "", "", "", "1"}}},
        ParseCase{"ABlankLineIsABlankRecord", "v.2.5#\n1#\n\n2#\n", false, false, {{"1"}, {}, {"2"}}},
        ParseCase{"OldFileLengthsInMillimetres", "v.1.0#\n2#2800#2070#5#\n", false, true,
                  {{"2", "280000", "207000", "5"}}},
        ParseCase{"OldFileMissingWidth", "v.1.3#\n2#2800#", false, true, {{"2", "280000"}}},
        ParseCase{"UnlimitedForPanels", "v.2.5#\nunlimited#1#unlimited#\n", true, false,
                  {{"9999999", "1", "9999999"}}},
        ParseCase{"UnlimitedKeptForParts", "v.2.5#\nunlimited#1#\n", false, false, {{"unlimited", "1"}}},
        ParseCase{"ByteOrderMark", "\xEF\xBB\xBFv.2.5#\n7#\n", false, false, {{"7"}}}));

// FirstLine is the file line of the first record. It is 2 after a normal header, whatever the line
// end and with or without a leading byte order mark.
TEST(ListParseLines, RecordsCountTheirLinesFromTheHeader)
{
    EXPECT_EQ(ListFormat::Parse("v.2.5#\n1#\n", false).FirstLine, 2u);
    EXPECT_EQ(ListFormat::Parse("v.2.5#\r1#\r", false).FirstLine, 2u);
    EXPECT_EQ(ListFormat::Parse("\xEF\xBB\xBFv.2.5#\r\n1#\r\n", false).FirstLine, 2u);
    // A header line longer than the seven bytes: its rest is the first record.
    EXPECT_EQ(ListFormat::Parse("v.2.5.1#\n1#\n", false).FirstLine, 1u);
}

// Build writes the header, then each field followed by "#" and a "\n" per record, so an empty
// record gives a blank line. Parse reads the result back to the same records, spaces and empty
// fields included.
TEST(ListBuild, WritesHeaderAndOneLinePerRecord)
{
    EXPECT_EQ(ListFormat::Build({}), "v.2.5#\n");
    EXPECT_EQ(ListFormat::Build({{"2", "", "x"}, {}}), "v.2.5#\n2##x#\n\n");
    const TRecords records{{"1", "280000", "a b"}, {"", "", "1"}};
    EXPECT_EQ(ListFormat::Parse(ListFormat::Build(records), false).Records, records);
}

TEST(ListBuild, CleanFieldKeepsTheLineStructure)
{
    // Each "#", "\n" and "\r" becomes a space, so a field cannot end its record or its line early.
    EXPECT_EQ(ListFormat::CleanField("a#b\nc\rd"), "a b c d");
    EXPECT_EQ(ListFormat::CleanField("plain"), "plain");
}

} // namespace
