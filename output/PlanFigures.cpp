/*
 * Reduces the used shares of a plan's layouts to one best and one mean figure, each kept at or
 * below the full share.
 */
#include "PlanFigures.h"

#include <algorithm>

namespace {
constexpr float kFullShare = 100.0f;
}

float MaxLayoutUsedPercent(const std::vector<std::unique_ptr<TCutPanel>> &layouts)
{
    // Starting at 0 gives 0 for an empty list, and no share at or below 0 can raise it.
    float best = 0.0f;
    for (const auto &layout : layouts) {
        const float used = layout->UsedAreaPercent();
        if (used > best)
            best = used;
    }
    return std::min(best, kFullShare);
}

float AverageLayoutUsedPercent(const std::vector<std::unique_ptr<TCutPanel>> &layouts)
{
    if (layouts.empty())
        return 0.0f;
    // Summed in single precision in list order, then divided once.
    float sum = 0.0f;
    for (const auto &layout : layouts)
        sum = sum + layout->UsedAreaPercent();
    const float average = sum / float(layouts.size());
    return std::min(average, kFullShare);
}
