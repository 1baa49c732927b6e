/*
 * Reads and writes the plan file text through the FieldText reader and writer. ReadPlanFile walks
 * the six header fields, reads the panel totals and then the part totals through ReadTotals, and
 * then reads each layout as a counted record. It stops at the first fault, which TFaults copies
 * into the caller's TPlanFault when one is given. PlanFileText writes the same fields in the same
 * order, so each count it writes is the one the reader checks against the fields after it.
 */
#include "PlanFileFormat.h"

#include "FieldText.h"

using FieldText::Put;
using FieldText::PutNested;
using FieldText::TFieldReader;

namespace {

// Column kinds of the totals grids (the codes in their header cells).
constexpr int32_t kRowNumber = 0, kQuantity = 1, kMaterial = 2, kLength = 3, kWidth = 4, kComment = 5,
                  kPartCode = 7, kUsed = 10, kRemaining = 11;

// Caps the bytes of a faulty value copied into TPlanFault::Value: a 200-byte layout record keeps
// only its first 64 bytes.
constexpr size_t kFaultValueBytes = 64;

// Records the first fault and fails.
struct TFaults {
    TPlanFault *Out;
    bool Fail(TPlanFault::TPlace place, int32_t index, int32_t row, TPlanFault::TReason reason,
              std::string_view value = {}) const
    {
        // With no fault record given, reading still stops at the first fault; only its details are
        // lost.
        if (Out) {
            Out->Place = place;
            Out->Index = index;
            Out->Row = row;
            Out->Reason = reason;
            // substr clamps to the view's length, so a shorter value is copied whole.
            Out->Value.assign(value.substr(0, kFaultValueBytes));
        }
        return false;
    }
};

// One number field: missing, not a number, or read.
bool ReadNumber(TFieldReader &reader, const TFaults &faults, TPlanFault::TPlace place, int32_t index,
                int32_t &value)
{
    std::string_view field;
    if (!reader.Next(field))
        return faults.Fail(place, index, 0, TPlanFault::Missing);
    if (!TFieldReader::ParseNumber(field, value))
        return faults.Fail(place, index, 0, TPlanFault::NotANumber, field);
    return true;
}

// Reads one totals grid of blockCount blocks by rowCount - 1 data rows, block after block.
// `blocks` gives each block's cell type, and its size is the most blocks a file may hold. A bad
// count is faulted at its header field (blocksField or rowsField); a bad cell is faulted at
// `place` with its block and data row.
bool ReadTotals(TFieldReader &reader, int32_t blockCount, int32_t rowCount, const std::vector<TPlanBlock> &blocks,
                TPlanTotals &totals, const TFaults &faults, TPlanFault::TPlace place, int32_t blocksField,
                int32_t rowsField)
{
    if (blockCount < 1 || size_t(blockCount) > blocks.size())
        return faults.Fail(TPlanFault::Header, blocksField, 0, TPlanFault::OutOfRange, std::to_string(blockCount));
    if (rowCount < 1)
        return faults.Fail(TPlanFault::Header, rowsField, 0, TPlanFault::OutOfRange, std::to_string(rowCount));
    // Every cell takes at least its '#': a count the rest of the text cannot
    // hold is refused before anything is read.
    const uint64_t rows = uint64_t(rowCount) - 1;
    // For example, 8 blocks of 101 rows need at least 800 more characters. Two 32-bit counts
    // multiplied in 64 bits cannot overflow.
    if (uint64_t(blockCount) * rows > reader.Remaining())
        return faults.Fail(TPlanFault::Header, rowsField, 0, TPlanFault::BeyondText, std::to_string(rowCount));
    totals.RowCount = rowCount;
    // assign drops any blocks that a reused TPlanTotals already held.
    totals.Blocks.assign(size_t(blockCount), {});
    for (int32_t b = 0; b < blockCount; ++b) {
        std::vector<std::string> &cells = totals.Blocks[size_t(b)];
        cells.reserve(rows);
        for (uint64_t row = 0; row < rows; ++row) {
            std::string_view field;
            int32_t number = 0;
            if (!reader.Next(field))
                return faults.Fail(place, b, int32_t(row + 1), TPlanFault::Missing);
            // Length blocks, like Number blocks, must hold decimal integers; only Text blocks take
            // any field.
            if (blocks[size_t(b)].Type != TPlanCellType::Text && !TFieldReader::ParseNumber(field, number))
                return faults.Fail(place, b, int32_t(row + 1), TPlanFault::NotANumber, field);
            // The cell keeps its text; the number parsed for the check is dropped.
            cells.emplace_back(field);
        }
    }
    return true;
}

// Where the text after the last layout stops being line ends and blanks
// (which a text editor leaves after the last line); npos when it never does.
size_t NotALineEnd(std::string_view rest) { return rest.find_first_not_of(" \t\r\n"); }

// A text as the file can hold it.
std::string Storable(std::string text)
{
    // A '#' would end the field early and a line end would break the one-line file, so each
    // becomes a blank; the text keeps its length.
    for (char &c : text)
        if (c == '#' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

} // namespace

const std::vector<TPlanBlock> &PanelTotalsBlocks()
{
    // Built once, on the first call. The order is the order of the blocks in the file, not of the
    // column kinds: quantity, kind 1, comes fifth.
    static const std::vector<TPlanBlock> blocks = {
        {kRowNumber, TPlanCellType::Number}, {kMaterial, TPlanCellType::Text},
        {kLength, TPlanCellType::Length},    {kWidth, TPlanCellType::Length},
        {kQuantity, TPlanCellType::Number},  {kUsed, TPlanCellType::Number},
        {kRemaining, TPlanCellType::Number}, {kComment, TPlanCellType::Text},
    };
    return blocks;
}

const std::vector<TPlanBlock> &PartTotalsBlocks()
{
    static const std::vector<TPlanBlock> blocks = [] {
        // The 8 panel blocks plus the part code block, so a file with only the first 8 blocks
        // still passes ReadTotals' block count check.
        std::vector<TPlanBlock> parts = PanelTotalsBlocks();
        parts.push_back({kPartCode, TPlanCellType::Text});
        return parts;
    }();
    return blocks;
}

bool ReadPlanFile(std::string_view text, TPlanFileData &plan, TPlanFault *fault)
{
    const TFaults faults{fault};
    TFieldReader reader(text);
    // The version is read before anything is checked, so it is set even when the rest fails.
    if (!reader.Text(plan.Version))
        return faults.Fail(TPlanFault::Header, 1, 0, TPlanFault::Missing);
    int32_t panelBlocks = 0, panelRows = 0, partBlocks = 0, partRows = 0, layouts = 0;
    if (!(ReadNumber(reader, faults, TPlanFault::Header, 2, panelBlocks) &&
          ReadNumber(reader, faults, TPlanFault::Header, 3, panelRows) &&
          ReadNumber(reader, faults, TPlanFault::Header, 4, partBlocks) &&
          ReadNumber(reader, faults, TPlanFault::Header, 5, partRows) &&
          ReadNumber(reader, faults, TPlanFault::Header, 6, layouts)))
        return false;
    // The layout count (field 6) is read before the totals but checked only after them, against
    // the text left once they are read.
    if (!ReadTotals(reader, panelBlocks, panelRows, PanelTotalsBlocks(), plan.Panels, faults,
                    TPlanFault::PanelTotals, 2, 3) ||
        !ReadTotals(reader, partBlocks, partRows, PartTotalsBlocks(), plan.Parts, faults, TPlanFault::PartTotals,
                    4, 5))
        return false;
    if (layouts < 0)
        return faults.Fail(TPlanFault::Header, 6, 0, TPlanFault::OutOfRange, std::to_string(layouts));
    // Each layout takes at least the '#' after its count, so more layouts than remaining
    // characters cannot all be present.
    if (size_t(layouts) > reader.Remaining())
        return faults.Fail(TPlanFault::Header, 6, 0, TPlanFault::BeyondText, std::to_string(layouts));
    for (int32_t i = 0; i < layouts; ++i) {
        int32_t length = 0;
        std::string_view record;
        if (!ReadNumber(reader, faults, TPlanFault::LayoutLength, i + 1, length))
            return false;
        if (length < 0)
            return faults.Fail(TPlanFault::LayoutLength, i + 1, 0, TPlanFault::OutOfRange, std::to_string(length));
        if (!reader.Take(size_t(length), record))
            return faults.Fail(TPlanFault::LayoutLength, i + 1, 0, TPlanFault::BeyondText, std::to_string(length));
        // An empty panel that LoadFromString fills from the record.
        auto layout = std::make_unique<TCutPanel>(0, 0, 0, 0, 0, 0, 0, "", "");
        // Its free rectangles are exactly those of the record.
        layout->FreeRects.clear();
        if (!layout->LoadFromString(std::string(record)))
            return faults.Fail(TPlanFault::Layout, i + 1, 0, TPlanFault::NotALayout, record);
        plan.Layouts.push_back(std::move(layout));
    }
    // The part of the text the reader has not consumed; Remaining() counts the characters from its
    // position to the end.
    const std::string_view rest = text.substr(text.size() - reader.Remaining());
    if (const size_t other = NotALineEnd(rest); other != std::string_view::npos)
        return faults.Fail(TPlanFault::AfterLayouts, layouts, 0, TPlanFault::Trailing, rest.substr(other));
    return true;
}

std::string PlanFileText(const TPlanTotals &panels, const TPlanTotals &parts, TCutPanelList &layouts)
{
    std::string out;
    // The field order must match ReadPlanFile: version, panel blocks and rows, part blocks and
    // rows, layout count, cells, then layouts.
    Put(out, PlanFileVersion);
    for (const TPlanTotals *totals : {&panels, &parts}) {
        Put(out, static_cast<int32_t>(totals->Blocks.size()));
        // RowCount is written as held, not taken from the block sizes, and the reader expects
        // RowCount - 1 cells in each block.
        Put(out, totals->RowCount);
    }
    Put(out, static_cast<int32_t>(layouts.size()));
    for (const TPlanTotals *totals : {&panels, &parts})
        for (const auto &block : totals->Blocks)
            for (const std::string &cell : block)
                Put(out, cell.empty() ? std::string(" ") : Storable(cell));
    for (auto &layout : layouts) {
        // The layouts themselves are changed, which is why the list is taken by non-const
        // reference.
        ForEachLayoutText(*layout, [](std::string &t) { t = Storable(std::move(t)); });
        // The record is preceded by its character count, which the reader consumes with ReadNumber
        // and Take.
        PutNested(out, layout->SaveToString());
    }
    return out;
}

void ForEachLayoutText(TCutPanel &layout, const std::function<void(std::string &)> &visit)
{
    // The visiting order is the layout's two texts, then each part's three, then each free
    // rectangle's text.
    visit(layout.Material);
    visit(layout.Comment);
    for (auto &part : layout.Parts) {
        visit(part->Material);
        visit(part->Comment);
        visit(part->PartCode);
    }
    for (auto &rect : layout.FreeRects)
        visit(rect->Text);
}
