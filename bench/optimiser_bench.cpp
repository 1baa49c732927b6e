// Speed of the layout loops: one panel filled by many part kinds, and all
// trials of one step of the run (every threshold, turning off and on, for
// every stock panel type).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "Arithmetic.h"
#include "Cutpanel.h"

namespace {

constexpr int32_t Kerf = 440;
constexpr int32_t Trim = 1000;

// A reproducible part list, largest net area first as the run orders it.
TQueryList PartList(int kinds, unsigned seed)
{
    std::mt19937 rng(seed);
    auto mm = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng) * 100; };
    TQueryList list;
    for (int i = 0; i < kinds; ++i) {
        auto q = std::make_unique<TQueryItem>(mm(100, 1200), mm(60, 800), mm(1, 10) / 100, i + 1,
                                              mm(0, 4) != 0, 0, 0, "MDF", "", "");
        q->Area = Arithmetic::RequestArea(q->Length, q->Width);
        list.push_back(std::move(q));
    }
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a->Area > b->Area; });
    return list;
}

void Fill(TCutPanel &panel, TQueryList &requests, bool extended, int32_t threshold, bool rotate)
{
    panel.Reset();
    if (extended)
        panel.OptimizeExtended(requests, true, threshold, rotate, CutAutomatic);
    else
        panel.Optimize(requests, true, threshold, rotate, CutAutomatic);
}

void OnePanel(benchmark::State &state, bool extended)
{
    TQueryList requests = PartList(30, 7);
    TCutPanel panel(0, 0, 280000, 207000, Kerf, Trim, Trim, "MDF", "");
    for (auto _ : state) {
        Fill(panel, requests, extended, 100, true);
        benchmark::DoNotOptimize(panel.UsedAreaPercent());
    }
    state.counters["parts"] = double(panel.Parts.size());
    state.counters["used%"] = panel.UsedAreaPercent();
}

// All trials of one step: for each of three stock panel types, every
// threshold with turning off and on, with the quick loop and (when asked)
// the extended one; the best trial by used area is remembered.
void OneStep(benchmark::State &state, bool extended)
{
    TQueryList requests = PartList(40, 11);
    const int32_t sizes[][2] = {{280000, 207000}, {305000, 125000}, {244000, 122000}};
    std::vector<TCutPanel> panels;
    for (auto [l, w] : sizes)
        panels.emplace_back(0, 0, l, w, Kerf, Trim, Trim, "MDF", "");
    float best = 0.0f;
    int64_t trials = 0;
    for (auto _ : state) {
        best = 0.0f;
        for (TCutPanel &panel : panels)
            for (bool ext : {false, true}) {
                if (ext && !extended)
                    continue;
                for (bool rotate : {false, true})
                    for (int32_t threshold = 1; threshold <= 100; ++threshold) {
                        Fill(panel, requests, ext, threshold, rotate);
                        best = std::max(best, panel.UsedAreaPercent());
                        benchmark::DoNotOptimize(panel.OffcutAreaPercent());
                        benchmark::DoNotOptimize(panel.LargestFreeAreaPercent());
                        ++trials;
                    }
            }
    }
    state.counters["trials/step"] = extended ? 3 * 400 : 3 * 200;
    state.counters["trials/s"] = benchmark::Counter(double(trials), benchmark::Counter::kIsRate);
    state.counters["best used%"] = best;
}

} // namespace

BENCHMARK_CAPTURE(OnePanel, quick_30_kinds, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnePanel, extended_30_kinds, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneStep, 200_trials_x3_panels_40_kinds, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneStep, 400_trials_x3_panels_40_kinds, true)->Unit(benchmark::kMillisecond);
