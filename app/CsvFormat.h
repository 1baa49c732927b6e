#pragma once
// The text of CSV files of panel and part lists, as plain UTF-8 bytes and
// without Qt, so that it can be tested and fuzzed on its own.
//
// No header line; fields separated by ',' and quoted where a text needs it
// (DelimitedText); a panel line is quantity, material, length, width and
// comment and ends with LF; a part line is quantity, material, length,
// width, turn ("Y" or "N"), comment and part code and ends with CR LF.
//
// Reading maps the fields of a line by position. Empty fields at the end of
// a line are dropped first, and a line left without fields is no record. A
// line of at most 5 (panels) or 7 (parts) fields gives each field the place
// of its position; a longer panel line keeps positions 1 to 4 and takes its
// last field as the comment, a longer part line keeps positions 1 to 6 and
// takes its last field as the part code.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace CsvFormat {

enum class TList { Panels, Parts };

enum TSlot { Quantity, Material, Length, Width, Turn, Comment, Partcode, SlotCount };

inline constexpr char kUnlimitedWord[] = "unlimited";

struct TRecord
{
    size_t Line = 0; // the line the record begins on, 1-based
    std::array<std::string, SlotCount> Text;
    // The 1-based field position each text came from; 0 when the line had none.
    std::array<size_t, SlotCount> Position{};
};

// The slots of a list's line, in the order of its fields.
const std::vector<TSlot> &Slots(TList list);

std::vector<TRecord> Read(TList list, std::string_view text);
// One line per record, with the list's line end.
std::string Write(TList list, const std::vector<TRecord> &records);

} // namespace CsvFormat
