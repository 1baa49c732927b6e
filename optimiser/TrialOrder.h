#pragma once
// The trials of one search step, shared by the literal and the fast search:
// the thresholds tried and, for each threshold, the engine and turning of
// each trial in the order they are compared.
#include <cstdint>

#include "Search.h"

namespace TrialOrder {

constexpr int32_t FirstThreshold = 1;
constexpr int32_t LastThreshold = 100;

struct TCombo {
    TEngine Engine;
    bool Turning;
};
constexpr TCombo Combos[] = {
    {TEngine::Quick, false}, {TEngine::Quick, true}, {TEngine::Extended, false}, {TEngine::Extended, true}};
constexpr int MaxCombos = 4;

// The quick level makes the first two trials, the full level all four.
constexpr int ComboCount(bool full) { return full ? 4 : 2; }

} // namespace TrialOrder
