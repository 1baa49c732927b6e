#include "DbfCodec.h"

#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace {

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

class Iconv
{
public:
    Iconv(const char *to, const char *from) : m_Handle(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(m_Handle);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool ok() const { return m_Handle != iconv_t(-1); }
    iconv_t get() const { return m_Handle; }

private:
    iconv_t m_Handle;
};

// Decodes through iconv; a byte that the code page does not define is taken
// as the Latin-1 character of the same value rather than dropped.
QString DecodeWith(const char *codePage, const QByteArray &bytes)
{
    Iconv cd("UTF-8", codePage);
    if (!cd.ok())
        return QString::fromLatin1(bytes);
    QByteArray out;
    QByteArray buffer(qMax<qsizetype>(16, bytes.size() * 4), '\0');
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char *dst = buffer.data();
        size_t dstLeft = size_t(buffer.size());
        const size_t rc = iconv(cd.get(), &in, &inLeft, &dst, &dstLeft);
        out.append(buffer.constData(), buffer.size() - qsizetype(dstLeft));
        if (rc == size_t(-1) && (errno == EILSEQ || errno == EINVAL)) {
            out.append(QString(QChar(uchar(*in))).toUtf8());
            ++in;
            --inLeft;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        } else if (rc == size_t(-1) && errno != E2BIG) {
            break;
        }
    }
    return QString::fromUtf8(out);
}

bool EncodeWith(const char *codePage, const QString &text, QByteArray &out)
{
    Iconv cd(codePage, "UTF-8");
    if (!cd.ok())
        return false;
    QByteArray utf8 = text.toUtf8();
    out = QByteArray(qMax<qsizetype>(16, utf8.size() * 4), '\0');
    char *in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    if (iconv(cd.get(), &in, &inLeft, &dst, &dstLeft) == size_t(-1))
        return false;
    if (iconv(cd.get(), nullptr, nullptr, &dst, &dstLeft) == size_t(-1))
        return false;
    out.truncate(out.size() - qsizetype(dstLeft));
    return true;
}

} // namespace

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
    if (!m_CodePage.isEmpty())
        return DecodeWith(m_CodePage.constData(), bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWith("CP1252", bytes);
}

bool TDbfCodec::Encode(const QString &text, int maxBytes, QByteArray &out) const
{
    // Every character takes at least one byte, a surrogate pair at least
    // two, so more than 2 * maxBytes UTF-16 units can never fit.
    QString rest = text;
    if (rest.size() > 2 * qsizetype(maxBytes)) {
        qsizetype keep = 2 * qsizetype(maxBytes);
        if (keep > 0 && rest.at(keep - 1).isHighSurrogate())
            --keep;
        rest.truncate(keep);
    }
    for (;;) {
        if (m_CodePage.isEmpty())
            out = rest.toUtf8();
        else if (!EncodeWith(m_CodePage.constData(), rest, out))
            return false;
        if (out.size() <= maxBytes)
            return true;
        // Too long: cut whole characters (a surrogate pair is one character).
        qsizetype cut = rest.size() - 1;
        if (cut > 0 && rest.at(cut).isLowSurrogate())
            --cut;
        rest.truncate(cut);
    }
}
