#pragma once
// The text of panel lists (.plc) and part lists (.pie), as plain bytes and
// without Qt, so that the reader can be tested and fuzzed on its own.
//
// A file is the header "v.2.5#" and a line feed, then one line per list
// row holding the row's fields from the record's second field on, each
// followed by '#', every line ended by a single line feed. Files whose
// header holds "v.1." keep lengths in whole millimetres.

#include <string>
#include <vector>

namespace ListFormat {

inline constexpr char kHeader[] = "v.2.5#\n";
// An unlimited stock panel quantity, and how panel files write it.
inline constexpr char kUnlimitedNumber[] = "9999999";
inline constexpr char kUnlimitedWord[] = "unlimited";

using TFields = std::vector<std::string>; // position 1 first
using TRecords = std::vector<TFields>;

struct TListFile
{
    bool OldLengths = false; // a "v.1." header
    TRecords Records;        // one per line after the header
    // The line of the file that Records[i] stands on is FirstLine + i: 2,
    // unless the header's seven bytes do not end its line.
    size_t FirstLine = 2;
};

// Reads the lines of a list file. The header is the first seven bytes (a
// byte-order mark before it and the line feed of a CR LF header after it
// are skipped too). A line ends with LF, CR LF or a lone CR. A field is the
// text before each '#'; what follows the last '#' of a line is dropped, and
// a missing line end after the last line is no error. In an old file fields
// 2 and 3 (length and width) get "00" appended; with unlimitedWord a field
// that reads "unlimited" becomes "9999999".
TListFile Parse(const std::string &bytes, bool unlimitedWord);

// The whole text of a list file: the header, then one line per record.
// Fields are written as they are: clean texts with CleanField first.
std::string Build(const TRecords &records);

// A text as a list file can keep it: every '#', carriage return and line
// feed becomes a blank, since the reader splits at them.
std::string CleanField(std::string text);

} // namespace ListFormat
