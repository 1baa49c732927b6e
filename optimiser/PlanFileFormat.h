#pragma once
// The plan file (.pln): one line of text, every field followed by '#': the
// version, the column and row counts of the panel and part totals, the
// number of layouts, the totals column block by column block, then each
// layout as its record's character count, '#' and the layout record.
//
// No widgets here: the reader turns a text into a TPlanFileData, checked
// as a whole, which the main window then shows; the writer builds the
// text from the same structure.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Cutpanel.h"

using TCutPanelList = std::vector<std::unique_ptr<TCutPanel>>;

// What each column block of a totals grid holds.
enum class TPlanCellType { Number, Length, Text };

// One column block of the totals: the grid column of this kind gets it
// (kind 0: column 0, the row number).
struct TPlanBlock {
    int32_t Kind;
    TPlanCellType Type;
};

// The blocks of the panel totals (8) and of the part totals (9), in the
// order the file holds them.
const std::vector<TPlanBlock> &PanelTotalsBlocks();
const std::vector<TPlanBlock> &PartTotalsBlocks();

// One totals grid as the file holds it: Blocks[block][row - 1], one text
// per data row. A file may hold fewer blocks than the grid has kinds (older
// files have no part codes), never more.
struct TPlanTotals {
    int32_t RowCount = 1; // header row included
    std::vector<std::vector<std::string>> Blocks;
};

struct TPlanFileData {
    std::string Version;
    TPlanTotals Panels;
    TPlanTotals Parts;
    TCutPanelList Layouts;
};

inline constexpr const char *PlanFileVersion = "v.2.5";

// Where a text stops being a whole plan, and why.
struct TPlanFault {
    enum TPlace {
        Header,       // Index: the field, 1 (version) to 6 (layouts)
        PanelTotals,  // Index: the block; Row: the data row, from 1
        PartTotals,   // likewise
        LayoutLength, // Index: the layout, from 1; its record's character count
        Layout,       // Index: the layout, from 1; its record
        AfterLayouts, // what follows the last counted layout
    };
    enum TReason {
        Missing,      // the text ends before the field
        NotANumber,   // not a decimal integer
        OutOfRange,   // a count no plan can have
        BeyondText,   // a count of more than the rest of the text holds
        NotALayout,   // a layout record that does not load
        Trailing,     // text after the last layout
    };
    TPlace Place = Header;
    int32_t Index = 0;
    int32_t Row = 0;
    TReason Reason = Missing;
    std::string Value; // the field, record or trailing text, at most 64 bytes of it
};

// Reads a plan file. False when the text is not a whole plan: a count or
// number that is not a decimal integer, counts that do not match the
// fields that follow or that the text cannot hold, a number block cell
// that is not a number, a layout record that does not load, or text after
// the last layout other than line ends and blanks (which a text editor
// leaves). `plan.Version` holds the first field whenever the text has one,
// also on failure (the caller words its message by it); `fault`, when
// given, gets the first fault.
bool ReadPlanFile(std::string_view text, TPlanFileData &plan, TPlanFault *fault = nullptr);

// The text of a plan file. The column counts written are the numbers of
// blocks. An empty cell is written as " ". A '#', carriage return or line
// feed in a cell or in a text of a layout cannot be stored; each becomes a
// blank, in the layouts themselves as well (as the layout record does with
// an empty material or comment).
std::string PlanFileText(const TPlanTotals &panels, const TPlanTotals &parts, TCutPanelList &layouts);

// Every text a layout holds: its material and comment, its parts' material,
// comment and part code, and its free rectangles' texts.
void ForEachLayoutText(TCutPanel &layout, const std::function<void(std::string &)> &visit);
