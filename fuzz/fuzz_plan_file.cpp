// Feeds any text to the plan file reader. A text it accepts must hold
// totals whose number cells are numbers and layouts that measure
// themselves; written out again it must read back and give the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PlanFileFormat.h"

namespace {

void Check(const TPlanFileData &plan)
{
    for (const auto *totals : {&plan.Panels, &plan.Parts})
        for (const auto &block : totals->Blocks)
            if (block.size() + 1 != size_t(totals->RowCount))
                std::abort();
    for (const auto &layout : plan.Layouts)
        for (float f : {layout->UsedAreaPercent(), layout->OffcutAreaPercent(), layout->ScrapAreaPercent()})
            if (std::isnan(f) || f < 0.0f)
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TPlanFileData plan;
    if (!ReadPlanFile(std::string_view(reinterpret_cast<const char *>(data), size), plan))
        return 0;
    Check(plan);

    const std::string text = PlanFileText(plan.Panels, plan.Parts, plan.Layouts);
    if (text.find_first_of("\r\n") != std::string::npos)
        std::abort();
    TPlanFileData again;
    if (!ReadPlanFile(text, again))
        std::abort();
    if (PlanFileText(again.Panels, again.Parts, again.Layouts) != text)
        std::abort();
    return 0;
}
