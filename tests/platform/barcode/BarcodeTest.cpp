// The barcode layer against the published Code 39 table: every character
// is five bars and four spaces, three of the nine wide, and characters are
// parted by one narrow space. Full ASCII writes a lower-case letter as "+"
// and the capital.

#include "Barcode.h"
#include "Code39.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Bar, space, bar, ... of each character; 'w' wide, 'n' narrow.
const std::map<char, std::string> kTable = {
    {'*', "nwnnwnwnn"}, {'A', "wnnnnwnnw"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'+', "nwnnnwnwn"},
};

// The module row of "*" + text + "*" with wide elements `wide` modules across.
std::vector<bool> Published(const std::string &text, int wide)
{
    std::vector<bool> row;
    const std::string symbol = "*" + text + "*";
    for (size_t i = 0; i < symbol.size(); ++i) {
        if (i > 0)
            row.push_back(false);
        const std::string &elements = kTable.at(symbol[i]);
        for (size_t e = 0; e < elements.size(); ++e)
            row.insert(row.end(), size_t(elements[e] == 'w' ? wide : 1), e % 2 == 0);
    }
    return row;
}

// Reads a module row back into characters with the table.
std::string Decode(const std::vector<bool> &row, int wide)
{
    std::map<std::string, char> reverse;
    for (const auto &[c, elements] : kTable)
        reverse[elements] = c;
    std::string out;
    size_t at = 0;
    while (at < row.size()) {
        std::string elements;
        for (int e = 0; e < 9 && at < row.size(); ++e) {
            size_t run = 0;
            while (at < row.size() && row[at] == (e % 2 == 0)) {
                ++run;
                ++at;
            }
            elements += run == size_t(wide) ? 'w' : 'n';
        }
        const auto found = reverse.find(elements);
        out += found != reverse.end() ? found->second : '?';
        ++at; // the gap
    }
    return out;
}

} // namespace

TEST(BarcodeTest, TheEncodersRowsAreThoseOfThePublishedTable)
{
    const std::vector<bool> a12 = Barcode::EncodeCode39("A12");
    // Five characters of six narrow and three wide elements, four gaps.
    const int wide = (int(a12.size() - 4) / 5 - 6) / 3;
    ASSERT_GE(wide, 2);
    EXPECT_EQ(a12, Published("A12", wide));
    EXPECT_EQ(Barcode::EncodeCode39("a"), Published("+A", wide));
    EXPECT_EQ(Decode(a12, wide), "*A12*");
    // The code is given alone: delimiters would be encoded as characters.
    EXPECT_NE(Barcode::EncodeCode39("*A12*"), a12);
}

TEST(BarcodeTest, ACodeThatCannotBeASymbolIsRefused)
{
    EXPECT_TRUE(Barcode::EncodeCode39("").empty());
    EXPECT_TRUE(Barcode::EncodeCode39("A\xC3\x84").empty());
    EXPECT_TRUE(Barcode::EncodeCode39(std::string(Barcode::kCode39MaxLength + 1, 'A')).empty());
    EXPECT_FALSE(Barcode::EncodeCode39(std::string(Barcode::kCode39MaxLength, 'A')).empty());
    EXPECT_TRUE(Barcode::Code39Modules(QStringLiteral("Ä1")).empty());
    EXPECT_EQ(Barcode::Code39Modules(QStringLiteral("A12")), Barcode::EncodeCode39("A12"));
    // Asked again, from the kept rows.
    EXPECT_EQ(Barcode::Code39Modules(QStringLiteral("A12")), Barcode::EncodeCode39("A12"));
}
