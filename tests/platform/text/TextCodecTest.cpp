/*
 * Tests decoding: DecodeText reads bytes as UTF-8 when they are valid UTF-8 and otherwise in the
 * ANSI code page taken from the locale. AnsiCodePageOf maps a locale name to that page, and
 * AnsiCodePage gives the page after ReloadAnsiCodePage has read the environment. DecodeCodePage
 * decodes with a page given by number, and IsValidUtf8 decides between the two paths.
 * DecodeTextFile adds UTF-16 byte-order marks and refuses non-text with a reason. Tests that need
 * a locale hold a TTextLocaleScope for it.
 */
#include "TextCodec.h"

#include "TextLocaleScope.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

// Valid UTF-8, plain ASCII included, is taken as UTF-8 whatever the locale, and empty input gives
// empty text.
TEST(TextCodec, ValidUtf8IsReadAsUtf8)
{
    EXPECT_EQ(DecodeText("Stra\xC3\x9F" "e \xE2\x82\xAC"), QString::fromUtf8("Stra\xC3\x9F" "e \xE2\x82\xAC"));
    EXPECT_EQ(DecodeText("plain"), QStringLiteral("plain"));
    EXPECT_EQ(DecodeText(""), QString());
}

// The UTF-8 mark is stripped rather than kept as a leading U+FEFF.
TEST(TextCodec, ByteOrderMarkIsDropped)
{
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF[Menu]"), QStringLiteral("[Menu]"));
}

// Each byte here breaks UTF-8, so the whole text falls back to the locale's page. The 0x80 and
// 0x9F cases check the range where Windows-1252 differs from Latin-1.
TEST(TextCodec, InvalidUtf8IsReadAsWindows1252InAWesternLocale)
{
    const TTextLocaleScope locale("en_GB.UTF-8");
    // 0x80 is the euro sign, 0xE9 e-acute, 0x9F Y-diaeresis, 0xB2 superscript two.
    EXPECT_EQ(DecodeText("\x80 caf\xE9 \x9F m\xB2"),
              QString::fromUtf8("\xE2\x82\xAC caf\xC3\xA9 \xC5\xB8 m\xC2\xB2"));
}

TEST(TextCodec, TheLocaleNamesTheCodePageAsWindowsMapsIt)
{
    // Only language and script choose the page. An encoding suffix (ISO-8859-2) or modifier
    // (@euro) changes nothing, case does not matter (RO_ro), and a bare language works. Serbian is
    // 1251 unless written @latin or Latn. C, POSIX, empty and languages without an 8-bit page
    // here, such as ja, fall back to 1252.
    const std::pair<const char *, int> cases[] = {
        {"", 1252},           {"C", 1252},          {"POSIX", 1252},       {"C.UTF-8", 1252},
        {"en_US.UTF-8", 1252}, {"de_DE.UTF-8", 1252}, {"fr_FR@euro", 1252},  {"ja_JP.UTF-8", 1252},
        {"ro_RO.UTF-8", 1250}, {"pl_PL", 1250},       {"cs_CZ.UTF-8", 1250}, {"hu_HU.ISO-8859-2", 1250},
        {"bs_BA", 1250},      {"hr_HR", 1250},      {"sk_SK", 1250},       {"sl_SI", 1250},
        {"sq_AL", 1250},      {"sr_RS@latin", 1250}, {"sr_RS.UTF-8@latin", 1250}, {"sr-Latn-RS", 1250},
        {"sr_RS.UTF-8", 1251}, {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251},       {"be_BY", 1251},
        {"bg_BG", 1251},      {"kk_KZ", 1251},      {"mk_MK", 1251},       {"el_GR.UTF-8", 1253},
        {"tr_TR.UTF-8", 1254}, {"az_AZ", 1254},      {"he_IL.UTF-8", 1255}, {"ar_EG.UTF-8", 1256},
        {"fa_IR", 1256},      {"ur_PK", 1256},      {"et_EE", 1257},       {"lt_LT", 1257},
        {"lv_LV", 1257},      {"vi_VN", 1258},      {"RO_ro", 1250},       {"ro", 1250},
    };
    // The locale name is added to any failure message.
    for (const auto &[name, page] : cases)
        EXPECT_EQ(AnsiCodePageOf(QString::fromLatin1(name)), page) << name;
}

// Each case sets all three variables. An empty one counts as unset, so case two falls through to
// LC_CTYPE. A set LC_ALL wins even when it is "C", which is why case four gives 1252 over pl_PL.
TEST(TextCodec, TheLocaleComesFromLcAllThenLcCtypeThenLang)
{
    const char *names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    // std::optional keeps "unset" apart from "set but empty", so the environment can be put back
    // exactly.
    std::optional<QByteArray> before[3];
    for (int i = 0; i < 3; ++i)
        if (qEnvironmentVariableIsSet(names[i]))
            before[i] = qgetenv(names[i]);
    struct Case
    {
        const char *All, *Ctype, *Lang;
        int Page;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "pl_PL.UTF-8", "el_GR.UTF-8", 1251},
        {"", "pl_PL.UTF-8", "el_GR.UTF-8", 1250},
        {"", "", "el_GR.UTF-8", 1253},
        {"C", "pl_PL.UTF-8", "ru_RU.UTF-8", 1252},
        {"", "", "", 1252},
    };
    for (const Case &c : cases) {
        qputenv("LC_ALL", c.All);
        qputenv("LC_CTYPE", c.Ctype);
        qputenv("LANG", c.Lang);
        // The code page is read again after each change of environment. AnsiCodePage is only
        // checked after this call.
        ReloadAnsiCodePage();
        EXPECT_EQ(AnsiCodePage(), c.Page) << c.All << " " << c.Ctype << " " << c.Lang;
        // A lone 0xC4 is not valid UTF-8, so DecodeText must read it in the page just reloaded,
        // giving the same character as DecodeCodePage with that page.
        EXPECT_EQ(DecodeText("\xC4"), QString(QChar(DecodeCodePage("\xC4", c.Page).at(0))));
    }
    for (int i = 0; i < 3; ++i) {
        if (before[i])
            qputenv(names[i], *before[i]);
        else
            qunsetenv(names[i]);
    }
    // Reloading after the restore leaves later tests with the code page of the real environment.
    ReloadAnsiCodePage();
}

// Files written on Western, Central European and Cyrillic desktops, each
// read under each locale: UTF-8 and UTF-16 read the same everywhere, the
// 8-bit ones in the code page of the locale the program runs in.
TEST(TextCodec, EightBitTextIsReadInTheCodePageOfTheLocale)
{
    struct File
    {
        const char *Name;
        QByteArray Bytes;
        // The expected text of the file when read in each of the three pages.
        const char *In1252, *In1250, *In1251; // UTF-8
    };
    const File files[] = {
        {"Windows-1252", "T\xFCr Gr\xF6\xDF" "e \x80", "T\u00FCr Gr\u00F6\u00DFe \u20AC", "T\u00FCr Gr\u00F6\u00DFe \u20AC",
         "T\u044Cr Gr\u0446\u042Fe \u0402"},
        {"Windows-1250 Romanian", "U\xBA\xE3;Sertar \xFE" "esut", "U\u00BA\u00E3;Sertar \u00FEesut",
         "U\u015F\u0103;Sertar \u0163esut", "U\u0454\u0433;Sertar \u044Eesut"},
        {"Windows-1250 Polish", "\xAF\xF3\xB3\xE6", "\u00AF\u00F3\u00B3\u00E6", "\u017B\u00F3\u0142\u0107",
         "\u0407\u0443\u0456\u0436"},
        {"Windows-1251", "\xC4\xE2\xE5\xF0\xFC", "\u00C4\u00E2\u00E5\u00F0\u00FC", "\u00C4\u00E2\u013A\u0111\u00FC",
         "\u0414\u0432\u0435\u0440\u044C"},
        {"UTF-8", "U\xC5\x9F\xC4\x83 \xD0\x94", "U\u015F\u0103 \u0414", "U\u015F\u0103 \u0414", "U\u015F\u0103 \u0414"},
        {"UTF-16 LE", QByteArray("\xFF\xFEU\0\x5F\x01\x03\x01", 8), "U\u015F\u0103", "U\u015F\u0103", "U\u015F\u0103"},
    };
    // Each locale with the page it must map to. C and de_DE both expect 1252.
    const std::pair<const char *, int> locales[] = {
        {"C", 1252}, {"de_DE.UTF-8", 1252}, {"ro_RO.UTF-8", 1250}, {"pl_PL.UTF-8", 1250}, {"ru_RU.UTF-8", 1251}};
    for (const auto &[locale, page] : locales) {
        const TTextLocaleScope scope(locale);
        for (const File &f : files) {
            // Any page other than 1252 and 1250 takes the 1251 column.
            const QString expected = QString::fromUtf8(page == 1252 ? f.In1252 : page == 1250 ? f.In1250 : f.In1251);
            const std::optional<QString> read = DecodeTextFile(f.Bytes);
            ASSERT_TRUE(read.has_value()) << locale << " " << f.Name;
            EXPECT_EQ(*read, expected) << locale << " " << f.Name;
            // The UTF-16 file is left out here: only DecodeTextFile is expected to read a UTF-16
            // mark.
            if (!f.Bytes.startsWith("\xFF\xFE")) {
                EXPECT_EQ(DecodeText(f.Bytes), expected) << locale << " " << f.Name;
            }
        }
    }
}

TEST(TextCodec, EveryCodePageDecodesEveryByte)
{
    // One character per byte, ASCII as it is; a few bytes known in each,
    // and bytes a code page leaves undefined read as the character of the
    // same value.
    const std::pair<int, std::pair<unsigned char, char16_t>> known[] = {
        {1250, {0x8A, 0x0160}}, {1251, {0xA8, 0x0401}}, {1252, {0x9F, 0x0178}}, {1253, {0xC1, 0x0391}},
        {1254, {0xD0, 0x011E}}, {1255, {0xE0, 0x05D0}}, {1256, {0xC7, 0x0627}}, {1257, {0xC0, 0x0104}},
        {1258, {0xD0, 0x0110}}, {1252, {0x81, 0x0081}}, {1253, {0xAA, 0x00AA}}, {999, {0x80, 0x20AC}},
        {1250, {0x98, 0x0098}}, {1251, {0x98, 0x0098}}, {1257, {0xA1, 0x00A1}}, {1258, {0xEC, 0x0301}},
        {1252, {0x00, 0x0000}}, {1250, {0xFF, 0x02D9}}, {1251, {0xFF, 0x044F}}, {1256, {0x81, 0x067E}},
    };
    // Every entry decodes all 256 bytes, so each page listed gets the size and ASCII checks in
    // full.
    for (const auto &[page, byteAndChar] : known) {
        for (int b = 0; b < 256; ++b) {
            const QString text = DecodeCodePage(QByteArray(1, char(b)), page);
            // ASSERT ends the test at the first byte that does not give exactly one character, so
            // one faulty page does not flood the output.
            ASSERT_EQ(text.size(), 1) << page << " " << b;
            if (b < 0x80) {
                EXPECT_EQ(text.at(0).unicode(), b) << page;
            }
            if (b == byteAndChar.first) {
                EXPECT_EQ(text.at(0).unicode(), byteAndChar.second) << page << " " << b;
            }
        }
    }
}

// Windows-1258 writes Vietnamese letters as a letter and a combining mark
// and Windows-1255 Hebrew points after their letter: the two read as the
// one composed character. A byte taken as it is keeps its place.
TEST(TextCodec, CombiningMarksJoinTheirLetterAndUndefinedBytesKeepTheirPlace)
{
    // A letter and a following mark must come out as one character, Hebrew shin and shin dot
    // included. An undefined byte such as 0x81 stays in its place and keeps a later mark from
    // joining the letter before it.
    const struct
    {
        int Page;
        QByteArray Bytes;
        const char *Text; // UTF-8
    } cases[] = {
        {1258, "Vi\xEA\xF2t Nam", "Vi\u1EC7t Nam"},
        {1258, "a\xEC", "\u00E1"},
        {1258, "\xDD\xDE", "\u1EEE"},
        {1258, "a\x81", "a\u0081"},
        {1258, "a\x81\xEC", "a\u0081\u0301"},
        {1258, "\x81\x8A a", "\u0081\u008A a"},
        {1255, "\xF9\xD1", "\uFB2A"},
        {1255, "\xF9\x81\xE0", "\u05E9\u0081\u05D0"},
        {1250, "\x98U\xBA\xE3\x81", "\u0098U\u015F\u0103\u0081"},
    };
    // The page and the hex bytes are added to any failure message.
    for (const auto &c : cases)
        EXPECT_EQ(DecodeCodePage(c.Bytes, c.Page), QString::fromUtf8(c.Text)) << c.Page << " " << c.Bytes.toHex().constData();
}

TEST(TextCodec, MalformedSequencesAreNotUtf8)
{
    // IsValidUtf8 must reject every one of these, whatever the locale.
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
    // The largest code point, just below the refused F4 90 80 80.
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
}

namespace {

// UTF-16 bytes of a text, with a byte-order mark unless told otherwise.
QByteArray Utf16(const QString &text, bool littleEndian, bool mark = true)
{
    // The mark comes first, in the byte order asked for.
    QByteArray bytes;
    if (mark)
        bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        // Each QChar is one UTF-16 code unit, so a character beyond the first plane is written as
        // its two surrogates. Nothing is checked, which lets the refusal test build a lone
        // surrogate.
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

} // namespace

TEST(TextCodec, ATextFileIsReadFromEveryEncodingItMayBeIn)
{
    // The "C" locale makes the invalid-UTF-8 case read as Windows-1252.
    const TTextLocaleScope locale("C");
    // CR LF, tab, form feed and 0x1A must pass as text, unlike 0x1B in the refusal test. The emoji
    // checks surrogate pairs in both UTF-16 orders.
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
        // The reason for a refusal is printed if a text that should be read is refused.
        ASSERT_TRUE(read.has_value()) << c.Name << ": " << problem.toStdString();
        EXPECT_EQ(*read, c.Expected) << c.Name;
    }
}

TEST(TextCodec, AFileThatIsNoTextIsRefusedWithItsReason)
{
    // The refusal reasons are compared word for word, as DecodeTextFile gives them.
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
        const char *Problem;
    };
    // NUL positions count from one. In "[Menu]\nSave=a\0b\n" the NUL is the thirteenth index from
    // zero, so it is reported as byte 14. The PNG header's first NUL is reported at byte 9 in the
    // same way. A control byte is named in lowercase hex. A NUL inside valid UTF-16 is reported
    // without a position. The explicit lengths keep the embedded NULs in the arrays.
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
    // Bytes with no NUL give an empty reason.
    EXPECT_EQ(NulByteProblem("plain"), QString());
}
