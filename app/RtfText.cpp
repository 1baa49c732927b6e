#include "RtfText.h"

#include <cstdint>
#include <vector>

namespace {

// Windows-1252 characters 0x80 to 0x9F (the rest equal Latin-1); 0 for the
// five unassigned bytes.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t FromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        const char32_t c = kCp1252High[byte - 0x80];
        // An unassigned byte such as 0x81 finds 0 in the table and becomes U+FFFD.
        return c ? c : 0xFFFD;
    }
    return byte;
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Groups whose whole content is not text.
bool SkippedDestination(const std::string &word)
{
    static const char *const names[] = {"fonttbl", "colortbl", "stylesheet", "info",   "pict",
                                        "object",  "header",   "footer",     "listtable", "listoverridetable",
                                        "themedata", "colorschememapping", "datastore", "latentstyles"};
    for (const char *name : names)
        if (word == name)
            return true;
    return false;
}

// Control words that stand for one character.
char32_t SymbolOf(const std::string &word)
{
    static const struct
    {
        const char *Word;
        char32_t Char;
    } symbols[] = {
        {"par", U'\n'},        {"line", U'\n'},       {"sect", U'\n'},         {"page", U'\n'},
        {"row", U'\n'},        {"tab", U'\t'},        {"cell", U'\t'},         {"emdash", 0x2014},
        {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},      {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},     {"enspace", 0x2002},
    };
    for (const auto &s : symbols)
        if (word == s.Word)
            return s.Char;
    return 0;
}

struct TGroup
{
    // Set only by \* or a listed destination word right after '{'; nested groups inherit it
    // because '{' copies the parent.
    bool Skip = false;
    int Uc = 1; // stand-in characters after each \uN
};

class TReader
{
public:
    // The base group is pushed here and never popped, so Group() always has an element and a stray
    // '}' is ignored.
    explicit TReader(const std::string &in) : m_in(in) { m_groups.push_back({}); }

    std::string Run()
    {
        while (m_at < m_in.size()) {
            const char c = m_in[m_at++];
            switch (c) {
            case '{':
                m_groups.push_back(m_groups.back());
                m_groupStart = true;
                m_pendingSkip = 0;
                continue;
            case '}':
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                m_groupStart = false;
                m_pendingSkip = 0;
                continue;
            case '\\':
                ControlSymbol();
                break;
            case '\r':
            case '\n':
                continue; // raw line ends are not text
            default:
                Char(FromCp1252(static_cast<unsigned char>(c)));
                break;
            }
            // Any token except a brace or a raw line end clears the group-start mark, so "{\r\n\*"
            // still counts as a group start.
            m_groupStart = false;
        }
        // A high surrogate left unpaired at the end of input becomes U+FFFD.
        FlushSurrogate();
        return m_out;
    }

private:
    TGroup &Group() { return m_groups.back(); }

    void Char(char32_t c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (Group().Skip)
            return;
        if (c >= 0xDC00 && c <= 0xDFFF && m_highSurrogate) {
            AppendUtf8(m_out, 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (c - 0xDC00));
            m_highSurrogate = 0;
            return;
        }
        FlushSurrogate();
        if (c >= 0xD800 && c <= 0xDBFF) {
            m_highSurrogate = c;
            return;
        }
        AppendUtf8(m_out, c);
    }

    void FlushSurrogate()
    {
        if (m_highSurrogate && !Group().Skip)
            AppendUtf8(m_out, 0xFFFD);
        m_highSurrogate = 0;
    }

    void ControlSymbol()
    {
        if (m_at >= m_in.size())
            return;
        const char c = m_in[m_at];
        if (IsLetter(c)) {
            ControlWord();
            return;
        }
        ++m_at;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Char(char32_t(c));
            break;
        case '~':
            Char(0x00A0);
            break;
        case '_':
            Char(0x2011);
            break;
        case '\r':
        case '\n':
            Char(U'\n');
            break;
        case '*':
            if (m_groupStart)
                Group().Skip = true;
            break;
        case '\'': {
            // Two hex digits form one byte, so \'e9 gives 0xE9, which is é.
            const int hi = m_at < m_in.size() ? HexValue(m_in[m_at]) : -1;
            const int lo = m_at + 1 < m_in.size() ? HexValue(m_in[m_at + 1]) : -1;
            if (hi >= 0 && lo >= 0) {
                m_at += 2;
                Char(FromCp1252(static_cast<unsigned char>(hi * 16 + lo)));
            } else if (hi >= 0) {
                // With one hex digit only, that digit is consumed and nothing is output.
                ++m_at; // half an escape: dropped
            }
            break;
        }
        default:
            break; // \- (optional hyphen), \| and the rest show nothing
        }
    }

    void ControlWord()
    {
        std::string word;
        // At most 32 letters are kept, so a longer word matches no known name.
        while (m_at < m_in.size() && IsLetter(m_in[m_at]) && word.size() < 32)
            word += m_in[m_at++];
        while (m_at < m_in.size() && IsLetter(m_in[m_at]))
            ++m_at; // an overlong word is read whole and ignored
        bool negative = false;
        bool hasParam = false;
        int64_t param = 0;
        if (m_at < m_in.size() && m_in[m_at] == '-') {
            negative = true;
            ++m_at;
        }
        while (m_at < m_in.size() && IsDigit(m_in[m_at])) {
            hasParam = true;
            // Accumulation stops near 10^11, so a long digit run cannot overflow; its remaining
            // digits are still consumed.
            if (param < 100000000000LL)
                param = param * 10 + (m_in[m_at] - '0');
            ++m_at;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter and not text.
        if (m_at < m_in.size() && m_in[m_at] == ' ')
            ++m_at;

        const bool groupStart = m_groupStart;
        m_groupStart = false;
        if (groupStart && SkippedDestination(word)) {
            Group().Skip = true;
            return;
        }
        if (word == "bin") {
            // Binary data of that many bytes: never text.
            const uint64_t n = hasParam && param > 0 ? uint64_t(param) : 0;
            // Compared against the bytes left rather than adding first, so a huge count cannot
            // wrap size_t; it simply ends the input.
            m_at = n >= m_in.size() - m_at ? m_in.size() : m_at + size_t(n);
            return;
        }
        if (word == "uc") {
            Group().Uc = hasParam && param >= 0 && param <= 10 ? int(param) : 1;
            return;
        }
        if (word == "u" && hasParam) {
            int64_t code = param;
            if (code < 0)
                code += 65536;
            if (code >= 0 && code <= 0xFFFF) {
                const int skip = Group().Uc;
                m_pendingSkip = 0;
                Char(char32_t(code));
                m_pendingSkip = skip;
            }
            return;
        }
        if (const char32_t symbol = SymbolOf(word)) {
            Char(symbol);
            return;
        }
    }

    const std::string &m_in;
    size_t m_at = 0;
    std::vector<TGroup> m_groups;
    std::string m_out;
    bool m_groupStart = false;
    int m_pendingSkip = 0;
    char32_t m_highSurrogate = 0;
};

} // namespace

// True only when the bytes begin with "{\rtf" at offset 0.
bool RtfText::IsRtf(const std::string &bytes) { return bytes.rfind("{\\rtf", 0) == 0; }

std::string RtfText::ToText(const std::string &rtf) { return TReader(rtf).Run(); }
