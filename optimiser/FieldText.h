#pragma once
// Texts of '#'-terminated fields, as the layout record and the plan file
// hold them: a reader that accepts any text whatsoever (a malformed text
// makes it return false, never read beyond the text or overflow) and the
// writers of one field.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace FieldText {

// Reads '#'-terminated fields from a text, front to back.
class TFieldReader {
public:
    explicit TFieldReader(std::string_view text) : Rest(text) {}

    // The next field; false when no '#' is left.
    bool Next(std::string_view &field)
    {
        const size_t end = Rest.find('#');
        if (end == std::string_view::npos)
            return false;
        field = Rest.substr(0, end);
        Rest.remove_prefix(end + 1);
        return true;
    }

    bool Text(std::string &value)
    {
        std::string_view field;
        if (!Next(field))
            return false;
        value.assign(field);
        return true;
    }

    bool Number(int32_t &value)
    {
        std::string_view field;
        return Next(field) && ParseNumber(field, value);
    }

    // The next `count` characters, as a nested record.
    bool Take(size_t count, std::string_view &record)
    {
        if (count > Rest.size())
            return false;
        record = Rest.substr(0, count);
        Rest.remove_prefix(count);
        return true;
    }

    // The characters not read yet.
    size_t Remaining() const { return Rest.size(); }

    // A strict signed decimal integer in the range of int32.
    static bool ParseNumber(std::string_view field, int32_t &value)
    {
        if (field.empty() || field.front() == '+')
            return false;
        int32_t parsed = 0;
        const char *end = field.data() + field.size();
        const auto result = std::from_chars(field.data(), end, parsed, 10);
        if (result.ec != std::errc() || result.ptr != end)
            return false;
        value = parsed;
        return true;
    }

private:
    std::string_view Rest;
};

inline void Put(std::string &out, int32_t value)
{
    out += std::to_string(value);
    out += '#';
}

inline void Put(std::string &out, std::string_view value)
{
    out += value;
    out += '#';
}

// A nested record: its character count, '#' and the record itself.
inline void PutNested(std::string &out, const std::string &record)
{
    Put(out, static_cast<int32_t>(record.size()));
    out += record;
}

} // namespace FieldText
