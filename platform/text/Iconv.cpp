#include "Iconv.h"

#include <QList>
#include <QVarLengthArray>

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {

// The C library's wide characters, UCS-4 in the machine's byte order: its
// own form, so that a single-byte code page converts in one step.
constexpr const char *kWide = "WCHAR_T";
static_assert(sizeof(wchar_t) == sizeof(char32_t));

const iconv_t kNone = iconv_t(-1);

// The descriptors one thread has opened, by target and source; a code page
// that iconv does not know is remembered as such, so it is asked once. A
// descriptor is handed back in its initial state: every conversion ends by
// writing out the state, or resets it.
class TDescriptors
{
public:
    TDescriptors() = default;
    TDescriptors(const TDescriptors &) = delete;
    TDescriptors &operator=(const TDescriptors &) = delete;
    ~TDescriptors()
    {
        for (const TEntry &e : m_Open)
            if (e.Handle != kNone)
                iconv_close(e.Handle);
    }

    iconv_t Get(const char *to, const char *from)
    {
        for (const TEntry &e : m_Open)
            if (e.To == to && e.From == from)
                return e.Handle;
        m_Open.push_back({to, from, iconv_open(to, from)});
        return m_Open.back().Handle;
    }

private:
    struct TEntry
    {
        QByteArray To, From;
        iconv_t Handle;
    };
    std::vector<TEntry> m_Open;
};

thread_local TDescriptors t_Descriptors;

void Reset(iconv_t cd) { iconv(cd, nullptr, nullptr, nullptr, nullptr); }

// UTF-16 of wide characters (QString::fromUcs4 goes through a general
// decoder, several times slower for short values).
QString FromWide(const wchar_t *wide, qsizetype count)
{
    QString text(count, Qt::Uninitialized);
    QChar *d = text.data();
    qsizetype i = 0;
    for (; i < count && !QChar::requiresSurrogates(char32_t(wide[i])); ++i)
        d[i] = QChar(char16_t(wide[i]));
    if (i == count)
        return text;
    // Characters beyond the first plane take two units each.
    text.truncate(i);
    for (; i < count; ++i) {
        const char32_t c = char32_t(wide[i]);
        if (QChar::requiresSurrogates(c))
            text += QChar(QChar::highSurrogate(c)), text += QChar(QChar::lowSurrogate(c));
        else
            text += QChar(char16_t(c));
    }
    return text;
}

} // namespace

QString Iconv::Decode(const QByteArray &bytes, const char *codePage)
{
    const iconv_t cd = t_Descriptors.Get(kWide, codePage);
    if (cd == kNone)
        return QString::fromLatin1(bytes);
    // Code pages give at most one character a byte; more room is made when
    // one needs it.
    QVarLengthArray<wchar_t, 256> out(bytes.size() + 8);
    qsizetype written = 0;
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    // Code pages with combining marks (Windows-1255, 1258) hold back the
    // last letter until they see what follows: it is written out before a
    // byte that is taken as it is, and at the end.
    bool flushing = false;
    bool byteAfterFlush = false;
    for (;;) {
        char *dst = reinterpret_cast<char *>(out.data() + written);
        size_t dstLeft = size_t(out.size() - written) * sizeof(wchar_t);
        const size_t rc = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft) : iconv(cd, &in, &inLeft, &dst, &dstLeft);
        const int error = errno;
        written = reinterpret_cast<wchar_t *>(dst) - out.data();
        if (rc == size_t(-1) && error == E2BIG) {
            out.resize(out.size() * 2 + 8);
            continue;
        }
        if (flushing) {
            if (!byteAfterFlush || inLeft == 0)
                break;
            if (written == out.size())
                out.resize(out.size() * 2 + 8);
            out[written++] = wchar_t(uchar(*in));
            ++in;
            --inLeft;
            flushing = byteAfterFlush = false;
            continue;
        }
        if (rc == size_t(-1) && error != EILSEQ && error != EINVAL) {
            // No error that bytes of a code page make: keep the rest as it is.
            Reset(cd);
            return FromWide(out.constData(), written) + QString::fromLatin1(in, qsizetype(inLeft));
        }
        flushing = true;
        byteAfterFlush = rc == size_t(-1);
    }
    return FromWide(out.constData(), written);
}

bool Iconv::Encode(const QString &text, const char *codePage, QByteArray &out)
{
    const iconv_t cd = t_Descriptors.Get(codePage, kWide);
    if (cd == kNone)
        return false;
    if (!text.isValidUtf16())
        return false; // a lone surrogate is no character of any code page
    const QList<uint> wide = text.toUcs4();
    out = QByteArray(wide.size() * 2 + 8, Qt::Uninitialized);
    qsizetype written = 0;
    char *in = reinterpret_cast<char *>(const_cast<uint *>(wide.constData()));
    size_t inLeft = size_t(wide.size()) * sizeof(uint);
    bool flushing = false;
    for (;;) {
        char *dst = out.data() + written;
        size_t dstLeft = size_t(out.size() - written);
        const size_t rc = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft) : iconv(cd, &in, &inLeft, &dst, &dstLeft);
        const int error = errno;
        written = dst - out.data();
        if (rc == size_t(-1) && error == E2BIG) {
            out.resize(out.size() * 2 + 8);
            continue;
        }
        if (rc == size_t(-1)) {
            Reset(cd);
            return false;
        }
        if (flushing)
            break;
        flushing = true;
    }
    out.truncate(written);
    return true;
}
