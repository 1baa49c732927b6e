#include "TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, ValidUtf8IsReadAsUtf8)
{
    EXPECT_EQ(DecodeText("Stra\xC3\x9F" "e \xE2\x82\xAC"), QString::fromUtf8("Stra\xC3\x9F" "e \xE2\x82\xAC"));
    EXPECT_EQ(DecodeText("plain"), QStringLiteral("plain"));
    EXPECT_EQ(DecodeText(""), QString());
}

TEST(TextCodec, ByteOrderMarkIsDropped)
{
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF[Menu]"), QStringLiteral("[Menu]"));
}

TEST(TextCodec, InvalidUtf8IsReadAsWindows1252)
{
    // 0x80 is the euro sign, 0xE9 e-acute, 0x9F Y-diaeresis, 0xB2 superscript two.
    EXPECT_EQ(DecodeText("\x80 caf\xE9 \x9F m\xB2"),
              QString::fromUtf8("\xE2\x82\xAC caf\xC3\xA9 \xC5\xB8 m\xC2\xB2"));
}

TEST(TextCodec, MalformedSequencesAreNotUtf8)
{
    const char *bad[] = {
        "\xC0\xAF",         // overlong
        "\xE0\x80\xAF",     // overlong
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xC3",             // cut short
        "\xE2\x82",         // cut short
        "\xC3\x28",         // bad continuation
        "\xFF",
    };
    for (const char *b : bad)
        EXPECT_FALSE(IsValidUtf8(QByteArray(b))) << QByteArray(b).toHex().constData();
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
}
