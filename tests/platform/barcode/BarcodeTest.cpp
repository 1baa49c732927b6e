// The barcode layer against the published Code 39 table (built in the
// test, tests/support/Code39Table.h), without a decoder.

#include "Barcode.h"
#include "Code39.h"
#include "Code39Table.h"

#include <gtest/gtest.h>

using Code39Table::Modules;

TEST(BarcodeTest, TheEncodersRowsAreThoseOfThePublishedTable)
{
    const std::vector<bool> a12 = Barcode::EncodeCode39("A12");
    // Five characters of six narrow and three wide elements, four gaps.
    const int wide = (int(a12.size() - 4) / 5 - 6) / 3;
    ASSERT_GE(wide, 2);
    EXPECT_EQ(a12, Modules("A12", wide));
    EXPECT_EQ(Barcode::EncodeCode39("a"), Modules("+A", wide));
    EXPECT_EQ(Code39Table::Decode(Code39Table::Runs(a12), 1.5), "*A12*");
    // Every character that stands for itself in full ASCII, and those
    // that are written as pairs.
    const std::string plain = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. ";
    EXPECT_EQ(Barcode::EncodeCode39(plain), Modules(plain, wide));
    EXPECT_EQ(Barcode::EncodeCode39("$%+/z"), Modules("/D/E/K/O+Z", wide));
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
