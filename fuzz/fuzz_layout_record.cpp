// Feeds any text to the layout record reader. A text it accepts must give
// a panel that measures, compares and writes itself, and whose record reads
// back to the same record.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Cutpanel.h"

namespace {

TCutPanel Blank()
{
    TCutPanel panel(0, 0, 0, 0, 0, 0, 0, "", "");
    panel.FreeRects.clear();
    return panel;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    TCutPanel panel = Blank();
    if (!panel.LoadFromString(text))
        return 0;

    for (float f : {panel.UsedAreaPercent(), panel.LargestFreeAreaPercent(), panel.OffcutAreaPercent(),
                    panel.ScrapAreaPercent(), panel.KerfAreaPercent()})
        if (std::isnan(f) || f < 0.0f)
            std::abort();

    const std::string record = panel.SaveToString();
    TCutPanel again = Blank();
    if (!again.LoadFromString(record) || again.SaveToString() != record || !again.SameLayoutAs(panel))
        std::abort();
    return 0;
}
