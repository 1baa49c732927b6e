#pragma once
// Delimited text: rows of fields, one row a line, fields split at one
// separator character (a tab for clipboard text, ',' for CSV files). Plain
// bytes, no Qt, so that it can be tested and fuzzed on its own.
//
// Reading, in one linear pass:
// - a line feed ends a row, so does a carriage return alone; CR LF is one
//   line end (older spreadsheets end their lines with CR alone);
// - a field beginning with '"' is quoted when a closing quote follows that is
//   itself followed by the separator, a line end or the end of the text:
//   inside, "" is one quote and separators and line breaks are text (a CR
//   alone or CR LF as one LF);
// - any other field, an unclosed quote included, is taken as it stands, up to
//   the next separator or line end, quotes and all (an inch mark stays);
// - the end of the text ends a last row without a line end; an empty text
//   has no rows, a line with nothing on it is a row of one empty field.
// Writing quotes a field that holds the separator or a line break or begins
// with '"', so that what is written reads back field for field.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace DelimitedText {

using TRow = std::vector<std::string>;

struct TTable
{
    std::vector<TRow> Rows;
    // The line (1-based, counted by line ends) on which each row begins.
    std::vector<size_t> Lines;
};

TTable Read(std::string_view text, char separator);

// Whether a field must be quoted to read back as itself.
bool NeedsQuotes(std::string_view field, char separator);
// The field as written: quoted when it needs it, else as it is.
std::string Field(std::string_view field, char separator);
// Every row, fields joined by the separator, each row ended by lineEnd.
std::string Write(const std::vector<TRow> &rows, char separator, std::string_view lineEnd);

} // namespace DelimitedText
