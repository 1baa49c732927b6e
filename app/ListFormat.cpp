/*
 * Splits a list file's bytes into records of '#'-ended fields and joins records back into that
 * text. Parse reads the bytes once after the seven-byte header, collecting each field in token and
 * each line's fields in fields. Build writes kHeader, then each field followed by '#' and each
 * record followed by LF.
 */
#include "ListFormat.h"

namespace ListFormat {

TListFile Parse(const std::string &bytes, bool unlimitedWord)
{
    TListFile file;
    size_t pos = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    // Shorter than a header: no records, with OldLengths false.
    if (bytes.size() < pos + 7)
        return file;
    file.OldLengths = bytes.substr(pos, 7).find("v.1.") != std::string::npos;
    pos += 7;
    // Skips the LF of a CR LF header, which would otherwise close an empty first record.
    if (bytes[pos - 1] == '\r' && pos < bytes.size() && bytes[pos] == '\n')
        ++pos;
    if (bytes[pos - 1] != '\n' && bytes[pos - 1] != '\r')
        file.FirstLine = 1;
    if (pos >= bytes.size())
        return file;

    TFields fields;
    std::string token;
    for (size_t i = pos; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '#') {
            // Positions count from 1, so an old "25" in position 2 becomes "2500".
            const size_t position = fields.size() + 1;
            if (file.OldLengths && (position == 2 || position == 3))
                token += "00";
            if (unlimitedWord && token == kUnlimitedWord)
                token = kUnlimitedNumber;
            fields.push_back(std::move(token));
            token.clear();
        } else if (c == '\n' || c == '\r') {
            // CR LF, a lone CR and a lone LF each end one line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            // A line end that only closes the last line starts no record.
            if (i + 1 < bytes.size()) {
                file.Records.push_back(std::move(fields));
                fields.clear();
            }
            token.clear();
        } else {
            token += c;
        }
    }
    // Keeps the last line's fields whether or not a line end closed it, so a text ending in two
    // line ends gets an empty last record.
    file.Records.push_back(std::move(fields));
    return file;
}

std::string Build(const TRecords &records)
{
    std::string text = kHeader;
    for (const TFields &fields : records) {
        for (const std::string &field : fields) {
            text += field;
            text += '#';
        }
        text += '\n';
    }
    return text;
}

// Bytes are replaced in place, so the length never changes and UTF-8 characters of several bytes
// are left alone.
std::string CleanField(std::string text)
{
    for (char &c : text)
        if (c == '#' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

} // namespace ListFormat
