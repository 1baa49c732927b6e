/*
 * Decides how the bytes of a text file become text. IsValidUtf8 chooses UTF-8; otherwise the bytes
 * go through the Windows code page of the locale. AnsiCodePage caches that page in an atomic,
 * AnsiCodePageOf finds it from a locale name, and Iconv::Decode converts with it. DecodeTextFile
 * adds UTF-16 with a byte-order mark and refuses NUL and control characters, giving the reason
 * through an optional pointer. ReloadAnsiCodePage replaces the cached page.
 */
#include "TextCodec.h"

#include "Iconv.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <atomic>
#include <initializer_list>

bool IsValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned int lowest;
        // Lead bytes 0xC0 and 0xC1 can only start overlong forms, bytes 0xF5 and above lead past
        // U+10FFFF, and 0x80 to 0xBF cannot lead at all; all of them reach the final else.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            lowest = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            lowest = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            lowest = 0x10000;
        } else {
            return false;
        }
        // The last byte of the sequence sits at i+extra and must be inside the text: with n=2, i=0
        // and extra=2, 2>=2 refuses.
        if (i + extra >= n)
            return false;
        // The lead's payload bits: 0x3F>>1 is 0x1F for two bytes, 0x0F for three, 0x07 for four.
        unsigned int cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // E0 80 80 gives 0, below 0x800, so it is overlong; ED A0 80 gives the surrogate D800; F4
        // 90 80 80 gives 0x110000. All three are refused.
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

constexpr int kFirstCodePage = 1250;
constexpr int kLastCodePage = 1258;

// Relaxed order is enough for a single int. Two first calls at the same time may each read the
// environment, and the later store stays.
std::atomic<int> g_ansiCodePage{0}; // 0: not read yet

int CodePageFromEnvironment()
{
    // The first non-empty variable decides, even when it maps to 1252: with LC_ALL=C and
    // LANG=ru_RU, the result is 1252.
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return AnsiCodePageOf(value);
    }
    return 1252;
}

} // namespace

int AnsiCodePageOf(const QString &localeName)
{
    // language[_territory][.codeset][@modifier]; a '-' is taken for the '_'
    // of names written the other way ("sr-Latn").
    const QString name = localeName.trimmed().toLower();
    // Only the leading letters form the language: "ro_RO.UTF-8" gives "ro" and "sr-Latn" gives
    // "sr".
    qsizetype end = 0;
    while (end < name.size() && name.at(end).isLetter())
        ++end;
    const QString language = name.left(end);
    const qsizetype at = name.indexOf(u'@');
    // "sr_RS@latin" or "sr-Latn" counts as Latin and gives 1250, while "sr_RS" gives 1251.
    const bool latin = (at >= 0 && name.mid(at + 1).startsWith(QLatin1String("latin")))
                       || name.contains(QLatin1String("-latn")) || name.contains(QLatin1String("_latn"));
    struct Group
    {
        int CodePage;
        std::initializer_list<const char *> Languages;
    };
    static const Group groups[] = {
        {1250, {"bs", "cs", "hr", "hu", "pl", "ro", "sk", "sl", "sq"}},
        {1251, {"be", "bg", "kk", "mk", "ru", "uk"}},
        {1253, {"el"}},
        {1254, {"az", "tr"}},
        {1255, {"he"}},
        {1256, {"ar", "fa", "ur"}},
        {1257, {"et", "lt", "lv"}},
        {1258, {"vi"}},
    };
    // Serbian is tested before the table because its code page depends on the script, not only on
    // the language.
    if (language == QLatin1String("sr"))
        return latin ? 1250 : 1251;
    for (const Group &g : groups)
        for (const char *l : g.Languages)
            if (language == QLatin1String(l))
                return g.CodePage;
    return 1252;
}

int AnsiCodePage()
{
    int page = g_ansiCodePage.load(std::memory_order_relaxed);
    if (page == 0) {
        page = CodePageFromEnvironment();
        g_ansiCodePage.store(page, std::memory_order_relaxed);
    }
    return page;
}

void ReloadAnsiCodePage(const QString &localeName)
{
    const int page = localeName.isEmpty() ? CodePageFromEnvironment() : AnsiCodePageOf(localeName);
    g_ansiCodePage.store(page, std::memory_order_relaxed);
}

QString DecodeCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage < kFirstCodePage || codePage > kLastCodePage)
        codePage = 1252;
    // ASCII is the same in every one of them.
    bool ascii = true;
    // Bytes below 0x80 read the same in all nine pages, so pure ASCII never reaches iconv.
    for (const char c : bytes)
        ascii &= uchar(c) < 0x80;
    if (ascii)
        return QString::fromLatin1(bytes);
    static constexpr const char *names[] = {"WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252",
                                            "WINDOWS-1253", "WINDOWS-1254", "WINDOWS-1255",
                                            "WINDOWS-1256", "WINDOWS-1257", "WINDOWS-1258"};
    // The index is the offset from 1250, so 1252 picks names[2].
    return Iconv::Decode(bytes, names[codePage - kFirstCodePage]);
}

QString DecodeWindows1252(const QByteArray &bytes) { return DecodeCodePage(bytes, 1252); }

QString DecodeAnsi(const QByteArray &bytes) { return DecodeCodePage(bytes, AnsiCodePage()); }

QString DecodeText(const QByteArray &bytes)
{
    if (!IsValidUtf8(bytes))
        return DecodeAnsi(bytes);
    QByteArrayView view(bytes);
    // The byte-order mark is itself valid UTF-8, so it is removed only after the validity check
    // has passed.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return QString::fromUtf8(view);
}

QString NulByteProblem(const QByteArray &bytes)
{
    // The position is counted from 1: a NUL at index 11 is reported as "a NUL byte at byte 12".
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        return QStringLiteral("a NUL byte at byte %1").arg(nul + 1);
    return {};
}

std::optional<QString> DecodeTextFile(const QByteArray &bytes, QString *problem)
{
    // Stores the reason only when a place for it was given, and always yields no text.
    const auto refuse = [problem](const QString &why) -> std::optional<QString> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QString text;
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    // The two mark bytes are sliced off before decoding. An odd length, a decoder error or a lone
    // surrogate refuses the whole file.
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        text = decoder(QByteArrayView(bytes).sliced(2));
        if (bytes.size() % 2 != 0 || decoder.hasError() || !text.isValidUtf16())
            return refuse(QStringLiteral("the file is not valid UTF-16 text"));
    } else {
        if (const QString nul = NulByteProblem(bytes); !nul.isEmpty())
            return refuse(nul);
        text = DecodeText(bytes);
    }
    // Both paths reach this loop, so a NUL decoded from UTF-16 gets the NUL message here.
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\v' && u != u'\f' && u != u'\r' && u != 0x1A)
            return refuse(u == 0 ? QStringLiteral("a NUL character: the file is not text")
                                 : QStringLiteral("the control character 0x%1: the file is not text")
                                       .arg(int(u), 2, 16, QLatin1Char('0')));
    }
    return text;
}
