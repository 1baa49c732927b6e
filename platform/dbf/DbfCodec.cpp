/*
 * Maps a table's language-driver byte to an iconv code-page name once, at construction, and uses
 * that name for both directions of character-field text. Decode passes the bytes to Iconv when a
 * name is known, else to DecodeText. Encode converts through Iconv, or to UTF-8 when there is no
 * name, and shortens the text until its bytes fit the field width. The stored name is the codec's
 * only state.
 */
#include "DbfCodec.h"

#include "Iconv.h"
#include "TextCodec.h"

namespace {

// One row of the lookup: a language-driver byte and the iconv name of its code page.
struct Driver
{
    unsigned char Id;
    const char *CodePage;
};

// The language-driver bytes that dBase, FoxPro and their heirs write.
constexpr Driver Drivers[] = {
    {0x01, "CP437"}, {0x02, "CP850"}, {0x03, "CP1252"}, {0x04, "MACINTOSH"},
    {0x08, "CP865"}, {0x09, "CP437"}, {0x0A, "CP850"}, {0x0B, "CP437"},
    {0x0D, "CP437"}, {0x0E, "CP850"}, {0x0F, "CP437"}, {0x10, "CP850"},
    {0x11, "CP437"}, {0x12, "CP850"}, {0x13, "CP932"}, {0x14, "CP850"},
    {0x15, "CP437"}, {0x16, "CP850"}, {0x17, "CP865"}, {0x18, "CP437"},
    {0x19, "CP437"}, {0x1A, "CP850"}, {0x1B, "CP437"}, {0x1C, "CP863"},
    {0x1D, "CP850"}, {0x1F, "CP852"}, {0x22, "CP852"}, {0x23, "CP852"},
    {0x24, "CP860"}, {0x25, "CP850"}, {0x26, "CP866"}, {0x37, "CP850"},
    {0x40, "CP852"}, {0x4D, "CP936"}, {0x4E, "CP949"}, {0x4F, "CP950"},
    {0x50, "CP874"}, {0x57, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"},
    {0x64, "CP852"}, {0x65, "CP866"}, {0x66, "CP865"}, {0x67, "CP861"},
    {0x6A, "CP737"}, {0x6B, "CP857"}, {0x78, "CP950"}, {0x79, "CP949"},
    {0x7A, "CP936"}, {0x7B, "CP932"}, {0x7C, "CP874"}, {0x86, "CP737"},
    {0x87, "CP852"}, {0x88, "CP857"}, {0xC8, "CP1250"}, {0xC9, "CP1251"},
    {0xCA, "CP1254"}, {0xCB, "CP1253"}, {0xCC, "CP1257"},
};

} // namespace

// A linear scan in which the first matching byte wins. A byte that is not listed gives an empty
// name, which makes the codec use UTF-8 and DecodeText.
QByteArray TDbfCodec::CodePageOf(unsigned char languageDriver)
{
    for (const Driver &d : Drivers)
        if (d.Id == languageDriver)
            return d.CodePage;
    return {};
}

TDbfCodec::TDbfCodec(unsigned char languageDriver) : m_CodePage(CodePageOf(languageDriver)) {}

QString TDbfCodec::Decode(const QByteArray &bytes) const
{
    // Without a code page, each value is read as UTF-8 if it is valid UTF-8, else in the locale's
    // code page.
    if (!m_CodePage.isEmpty())
        return Iconv::Decode(bytes, m_CodePage.constData());
    return DecodeText(bytes);
}

bool TDbfCodec::Encode(const QString &text, int maxBytes, QByteArray &out) const
{
    // Every character takes at least one byte, a surrogate pair at least
    // two, so more than 2 * maxBytes UTF-16 units can never fit.
    QString rest = text;
    // A cheap first cut. With maxBytes 10, at most 20 UTF-16 units are kept, and unit 20 is
    // dropped too when it opens a surrogate pair.
    if (rest.size() > 2 * qsizetype(maxBytes)) {
        qsizetype keep = 2 * qsizetype(maxBytes);
        if (keep > 0 && rest.at(keep - 1).isHighSurrogate())
            --keep;
        rest.truncate(keep);
    }
    // Each pass re-encodes the whole rest and drops one character from its end. Byte counts per
    // character vary by code page, so the length is only known after encoding.
    for (;;) {
        if (m_CodePage.isEmpty())
            out = rest.toUtf8();
        else if (!Iconv::Encode(rest, m_CodePage.constData(), out))
            return false;
        if (out.size() <= maxBytes)
            return true;
        // Too long: cut whole characters (a surrogate pair is one character).
        qsizetype cut = rest.size() - 1;
        // Both halves of a pair go at once. For "a" followed by one emoji (3 units), cut starts at
        // 2, which is a low surrogate, so it becomes 1 and leaves "a".
        if (cut > 0 && rest.at(cut).isLowSurrogate())
            --cut;
        rest.truncate(cut);
    }
}
