#include "Iconv.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Iconv, TextGoesIntoACodePageAndComesBack)
{
    const struct
    {
        const char *CodePage;
        const char *Text; // UTF-8
        QByteArray Bytes;
    } cases[] = {
        {"WINDOWS-1250", "Pal U\u015F\u0103, Sertar \u0163esut, \u017B\u00F3\u0142\u0107", "Pal U\xBA\xE3, Sertar \xFE" "esut, \xAF\xF3\xB3\xE6"},
        {"CP1251", "\u0414\u0443\u0431 \u20AC", "\xC4\xF3\xE1 \x88"},
        {"WINDOWS-1258", "Vi\u1EC7t \u00E1", "Vi\xEA\xF2t \xE1"},
        {"CP866", "\u0414\u0443\u0431", "\x84\xe3\xa1"},
        {"CP932", "\u65E5\u672C", "\x93\xFA\x96\x7B"},
        {"WINDOWS-1252", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.CodePage);
        const QString text = QString::fromUtf8(c.Text);
        QByteArray bytes("left over");
        ASSERT_TRUE(Iconv::Encode(text, c.CodePage, bytes));
        EXPECT_EQ(bytes.toHex(' '), c.Bytes.toHex(' '));
        EXPECT_EQ(Iconv::Decode(c.Bytes, c.CodePage), text);
    }
}

TEST(Iconv, WhatACodePageCannotHoldIsRefused)
{
    QByteArray bytes;
    EXPECT_FALSE(Iconv::Encode(QString::fromUtf8("Ch\u00EAne \u0414"), "WINDOWS-1252", bytes));
    EXPECT_FALSE(Iconv::Encode(QString(QChar(0xD800)) + "a", "WINDOWS-1252", bytes)); // a lone surrogate
    EXPECT_FALSE(Iconv::Encode("plain", "NO-SUCH-CODE-PAGE", bytes));
    // Refusals leave the descriptor fit for the next text.
    ASSERT_TRUE(Iconv::Encode(QString::fromUtf8("Ch\u00EAne"), "WINDOWS-1252", bytes));
    EXPECT_EQ(bytes, QByteArray("Ch\xEAne"));
}

TEST(Iconv, BytesWithoutAMeaningAreTakenAsTheyAre)
{
    // Undefined in the code page, a multi-byte character cut short, and a
    // code page iconv does not know: the characters of the same values.
    EXPECT_EQ(Iconv::Decode("x\x98y\x98", "WINDOWS-1251"), QString::fromUtf8("x\u0098y\u0098"));
    EXPECT_EQ(Iconv::Decode("\x81\x80", "WINDOWS-1252"), QString::fromUtf8("\u0081\u20AC"));
    EXPECT_EQ(Iconv::Decode("\x93\xFA\x93", "CP932"), QString::fromUtf8("\u65E5\u0093"));
    EXPECT_EQ(Iconv::Decode("Ch\xEAne", "NO-SUCH-CODE-PAGE"), QString::fromUtf8("Ch\u00EAne"));
    // A letter held back for a mark that never comes is not lost.
    EXPECT_EQ(Iconv::Decode("Vi\xEA", "WINDOWS-1258"), QString::fromUtf8("Vi\u00EA"));
    // Nor does it wait for the next text.
    EXPECT_EQ(Iconv::Decode("\xEC", "WINDOWS-1258"), QString::fromUtf8("\u0301"));
}

TEST(Iconv, LongTextsAndCharactersBeyondTheFirstPlane)
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QString::fromUtf8("\u1EBF\u01B0\u0103 "); // the first a letter and a mark in Windows-1258
    QByteArray bytes;
    ASSERT_TRUE(Iconv::Encode(text, "WINDOWS-1258", bytes));
    EXPECT_EQ(bytes.size(), 5000 * 5);
    EXPECT_EQ(Iconv::Decode(bytes, "WINDOWS-1258"), text);

    const QString emoji = QString::fromUtf8("a\U0001F600b");
    ASSERT_TRUE(Iconv::Encode(emoji, "UTF-8", bytes));
    EXPECT_EQ(bytes, emoji.toUtf8());
    EXPECT_EQ(Iconv::Decode(bytes, "UTF-8"), emoji);
}

// Every thread converts with descriptors of its own.
TEST(Iconv, ThreadsConvertAtTheSameTime)
{
    const auto work = [](const char *codePage, QByteArray bytes, QString expected, bool *ok) {
        *ok = true;
        for (int i = 0; i < 2000 && *ok; ++i)
            *ok = Iconv::Decode(bytes, codePage) == expected;
    };
    bool ok[3] = {};
    std::thread a(work, "WINDOWS-1250", QByteArray("U\xBA\xE3"), QString::fromUtf8("U\u015F\u0103"), &ok[0]);
    std::thread b(work, "WINDOWS-1251", QByteArray("U\xBA\xE3"), QString::fromUtf8("U\u0454\u0433"), &ok[1]);
    work("WINDOWS-1250", "\xFE", QString::fromUtf8("\u0163"), &ok[2]);
    a.join();
    b.join();
    EXPECT_TRUE(ok[0]);
    EXPECT_TRUE(ok[1]);
    EXPECT_TRUE(ok[2]);
}
