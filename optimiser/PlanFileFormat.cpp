#include "PlanFileFormat.h"

#include "FieldText.h"

using FieldText::Put;
using FieldText::PutNested;
using FieldText::TFieldReader;

namespace {

// Column kinds of the totals grids (the codes in their header cells).
constexpr int32_t kRowNumber = 0, kQuantity = 1, kMaterial = 2, kLength = 3, kWidth = 4, kComment = 5,
                  kPartCode = 7, kUsed = 10, kRemaining = 11;

bool ReadTotals(TFieldReader &reader, int32_t blockCount, int32_t rowCount,
                const std::vector<TPlanBlock> &blocks, TPlanTotals &totals)
{
    if (blockCount < 1 || size_t(blockCount) > blocks.size() || rowCount < 1)
        return false;
    // Every cell takes at least its '#': a count the rest of the text cannot
    // hold is refused before anything is read.
    const uint64_t rows = uint64_t(rowCount) - 1;
    if (uint64_t(blockCount) * rows > reader.Remaining())
        return false;
    totals.RowCount = rowCount;
    totals.Blocks.assign(size_t(blockCount), {});
    for (int32_t b = 0; b < blockCount; ++b) {
        std::vector<std::string> &cells = totals.Blocks[size_t(b)];
        cells.reserve(rows);
        for (uint64_t row = 0; row < rows; ++row) {
            std::string_view field;
            int32_t number = 0;
            if (!reader.Next(field))
                return false;
            if (blocks[size_t(b)].Type != TPlanCellType::Text && !TFieldReader::ParseNumber(field, number))
                return false;
            cells.emplace_back(field);
        }
    }
    return true;
}

// A text as the file can hold it.
std::string Storable(std::string text)
{
    for (char &c : text)
        if (c == '#' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

} // namespace

const std::vector<TPlanBlock> &PanelTotalsBlocks()
{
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
        std::vector<TPlanBlock> parts = PanelTotalsBlocks();
        parts.push_back({kPartCode, TPlanCellType::Text});
        return parts;
    }();
    return blocks;
}

bool ReadPlanFile(std::string_view text, TPlanFileData &plan)
{
    TFieldReader reader(text);
    if (!reader.Text(plan.Version))
        return false;
    int32_t panelBlocks = 0, panelRows = 0, partBlocks = 0, partRows = 0, layouts = 0;
    if (!(reader.Number(panelBlocks) && reader.Number(panelRows) && reader.Number(partBlocks) &&
          reader.Number(partRows) && reader.Number(layouts)))
        return false;
    if (!ReadTotals(reader, panelBlocks, panelRows, PanelTotalsBlocks(), plan.Panels) ||
        !ReadTotals(reader, partBlocks, partRows, PartTotalsBlocks(), plan.Parts))
        return false;
    if (layouts < 0 || size_t(layouts) > reader.Remaining())
        return false;
    for (int32_t i = 0; i < layouts; ++i) {
        int32_t length = 0;
        std::string_view record;
        if (!reader.Number(length) || length < 0 || !reader.Take(size_t(length), record))
            return false;
        auto layout = std::make_unique<TCutPanel>(0, 0, 0, 0, 0, 0, 0, "", "");
        // Its free rectangles are exactly those of the record.
        layout->FreeRects.clear();
        if (!layout->LoadFromString(std::string(record)))
            return false;
        plan.Layouts.push_back(std::move(layout));
    }
    return reader.Remaining() == 0;
}

std::string PlanFileText(const TPlanTotals &panels, const TPlanTotals &parts, TCutPanelList &layouts)
{
    std::string out;
    Put(out, PlanFileVersion);
    for (const TPlanTotals *totals : {&panels, &parts}) {
        Put(out, static_cast<int32_t>(totals->Blocks.size()));
        Put(out, totals->RowCount);
    }
    Put(out, static_cast<int32_t>(layouts.size()));
    for (const TPlanTotals *totals : {&panels, &parts})
        for (const auto &block : totals->Blocks)
            for (const std::string &cell : block)
                Put(out, cell.empty() ? std::string(" ") : Storable(cell));
    for (auto &layout : layouts) {
        ForEachLayoutText(*layout, [](std::string &t) { t = Storable(std::move(t)); });
        PutNested(out, layout->SaveToString());
    }
    return out;
}

void ForEachLayoutText(TCutPanel &layout, const std::function<void(std::string &)> &visit)
{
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
