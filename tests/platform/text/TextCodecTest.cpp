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

namespace {

// UTF-16 bytes of a text, with a byte-order mark unless told otherwise.
QByteArray Utf16(const QString &text, bool littleEndian, bool mark = true)
{
    QByteArray bytes;
    if (mark)
        bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

} // namespace

TEST(TextCodec, ATextFileIsReadFromEveryEncodingItMayBeIn)
{
    const QString text = QString::fromUtf8("[Menu]\r\nSave=\xC3\x89t\xC3\xA9 \xE2\x82\xAC\t\xF0\x9F\x98\x80\n\f\x1A");
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
        QString Expected;
    };
    const Case cases[] = {
        {"UTF-8", text.toUtf8(), text},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8(), text},
        {"Windows-1252", "Save=\xC9t\xE9 \x80", QString::fromUtf8("Save=\xC3\x89t\xC3\xA9 \xE2\x82\xAC")},
        {"UTF-16 LE", Utf16(text, true), text},
        {"UTF-16 BE", Utf16(text, false), text},
        {"empty", "", ""},
        {"UTF-16 LE mark only", "\xFF\xFE", ""},
    };
    for (const Case &c : cases) {
        QString problem;
        const std::optional<QString> read = DecodeTextFile(c.Bytes, &problem);
        ASSERT_TRUE(read.has_value()) << c.Name << ": " << problem.toStdString();
        EXPECT_EQ(*read, c.Expected) << c.Name;
    }
}

TEST(TextCodec, AFileThatIsNoTextIsRefusedWithItsReason)
{
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
        const char *Problem;
    };
    const Case cases[] = {
        {"NUL bytes", QByteArray("[Menu]\nSave=a\0b\n", 16), "a NUL byte at byte 14"},
        {"UTF-16 without a mark", Utf16("[Menu]", true, false), "a NUL byte at byte 2"},
        {"binary", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "a NUL byte at byte 9"},
        {"control bytes", "\x1B\x03\x04 data \x7F\x06", "the control character 0x1b: the file is not text"},
        {"UTF-16 of odd length", Utf16("ab", true) + "c", "the file is not valid UTF-16 text"},
        {"UTF-16 lone surrogate", Utf16(QString(QChar(0xD800)) + "a", false), "the file is not valid UTF-16 text"},
        {"UTF-16 with a NUL", Utf16(QString("a") + QChar(0) + "b", true), "a NUL character: the file is not text"},
    };
    for (const Case &c : cases) {
        QString problem;
        EXPECT_FALSE(DecodeTextFile(c.Bytes, &problem).has_value()) << c.Name;
        EXPECT_EQ(problem, QString::fromLatin1(c.Problem)) << c.Name;
    }
    EXPECT_EQ(NulByteProblem("plain"), QString());
}
