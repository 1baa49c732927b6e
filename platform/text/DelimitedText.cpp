#include "DelimitedText.h"

#include <unordered_map>

namespace DelimitedText {

namespace {

constexpr size_t kNone = std::string_view::npos;

// Finds where quoted fields close. A scan inside quotes is fixed by the
// first quote it meets, so every quote met on the way shares the scan's
// result: remembering it keeps a text full of unclosed quotes linear, since
// no stretch of the text is scanned twice.
class TQuoteCloser
{
public:
    TQuoteCloser(std::string_view text, char separator) : m_text(text), m_separator(separator) {}

    // The position of the quote that closes the field opened at `open`, or
    // kNone when the field is not a quoted one.
    size_t CloseOf(size_t open)
    {
        m_chain.clear();
        size_t from = open + 1;
        size_t result = kNone;
        for (;;) {
            const size_t quote = m_text.find('"', from);
            if (quote == kNone)
                break;
            if (const auto known = m_known.find(quote); known != m_known.end()) {
                result = known->second;
                break;
            }
            m_chain.push_back(quote);
            if (quote + 1 < m_text.size() && m_text[quote + 1] == '"') {
                from = quote + 2; // "" is one quote inside
                continue;
            }
            if (EndsField(quote + 1))
                result = quote;
            break; // closed, or a lone quote inside: not a quoted field
        }
        for (const size_t quote : m_chain)
            m_known.emplace(quote, result);
        return result;
    }

private:
    bool EndsField(size_t pos) const
    {
        if (pos >= m_text.size())
            return true;
        const char c = m_text[pos];
        return c == m_separator || c == '\n' || c == '\r';
    }

    std::string_view m_text;
    char m_separator;
    std::unordered_map<size_t, size_t> m_known;
    std::vector<size_t> m_chain;
};

} // namespace

TTable Read(std::string_view text, char separator)
{
    TTable table;
    TQuoteCloser closer(text, separator);
    TRow row;
    std::string field;
    bool atFieldStart = true;
    bool rowOpen = false; // something of a row was read since the last line end
    size_t line = 1;
    size_t rowLine = 1;

    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // CR LF is one line end, the LF's; a CR alone ends a line too.
        const bool crlf = text[i] == '\r' && i + 1 < n && text[i + 1] == '\n';
        if (crlf) {
            ++i;
            continue;
        }
        const char c = text[i] == '\r' ? '\n' : text[i];
        if (!rowOpen) {
            rowOpen = true;
            rowLine = line;
        }
        if (atFieldStart && c == '"') {
            atFieldStart = false;
            const size_t close = closer.CloseOf(i);
            if (close != kNone) {
                for (size_t k = i + 1; k < close; ++k) {
                    if (text[k] == '\r' && k + 1 < close && text[k + 1] == '\n')
                        continue;
                    const char q = text[k] == '\r' ? '\n' : text[k];
                    if (q == '\n')
                        ++line;
                    field += q;
                    if (q == '"')
                        ++k; // the second quote of ""
                }
                i = close + 1;
                continue;
            }
        }
        if (c == separator) {
            row.push_back(std::move(field));
            field.clear();
            atFieldStart = true;
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            table.Rows.push_back(std::move(row));
            table.Lines.push_back(rowLine);
            row.clear();
            atFieldStart = true;
            rowOpen = false;
            ++line;
        } else {
            field += c;
            atFieldStart = false;
        }
        ++i;
    }
    if (rowOpen) {
        row.push_back(std::move(field));
        table.Rows.push_back(std::move(row));
        table.Lines.push_back(rowLine);
    }
    return table;
}

bool NeedsQuotes(std::string_view field, char separator)
{
    if (!field.empty() && field.front() == '"')
        return true;
    for (const char c : field)
        if (c == separator || c == '\n' || c == '\r')
            return true;
    return false;
}

std::string Field(std::string_view field, char separator)
{
    if (!NeedsQuotes(field, separator))
        return std::string(field);
    std::string out;
    out.reserve(field.size() + 2);
    out += '"';
    for (const char c : field) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

std::string Write(const std::vector<TRow> &rows, char separator, std::string_view lineEnd)
{
    std::string out;
    for (const TRow &row : rows) {
        for (size_t f = 0; f < row.size(); ++f) {
            if (f > 0)
                out += separator;
            out += Field(row[f], separator);
        }
        out += lineEnd;
    }
    return out;
}

} // namespace DelimitedText
