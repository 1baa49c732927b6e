#pragma once
// The two figures of a whole plan: the best and the average used share of
// its distinct layouts. Each distinct layout counts once, whatever its
// repeat count; both are capped at 100 %.

#include "Cutpanel.h"

#include <memory>
#include <vector>

// The greatest used share, 0 for no layouts.
float MaxLayoutUsedPercent(const std::vector<std::unique_ptr<TCutPanel>> &layouts);
// The mean used share, 0 for no layouts.
float AverageLayoutUsedPercent(const std::vector<std::unique_ptr<TCutPanel>> &layouts);
