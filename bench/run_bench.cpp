// Whole runs of the benchmark jobs at the quick and the full level, with the
// literal search and with every exact speed-up (on all cores and on two).
#include <benchmark/benchmark.h>

#include "BenchJobs.h"

namespace {

// Literal books with no speed-ups. The Fast modes differ only in the thread count given to
// TSpeedUps::All.
enum TMode { Literal, FastAllCores, FastTwoThreads, FastOneThread };

void WholeRun(benchmark::State &state, bench::TJob (*make)(), bool full, TMode mode)
{
    const bench::TJob job = make();
    // FastAllCores gives 0 and FastTwoThreads gives 2; any other mode gives 1. Literal ignores
    // this value and passes nullptr below.
    const TSpeedUps fast = TSpeedUps::All(mode == FastAllCores ? 0 : mode == FastTwoThreads ? 2 : 1);
    // Only the last run's result is kept, so the counters describe one run, not a sum.
    bench::TRunResult r;
    for (auto _ : state)
        r = bench::RunJob(job, full, mode == Literal ? nullptr : &fast);
    state.counters["panels"] = r.Panels;
    state.counters["placed"] = r.Placed;
    state.counters["steps"] = r.Steps;
}

} // namespace

// Six cases per job: quick and full, each literal, on all cores and on two threads. The full
// literal run is held to one iteration.
#define RUN_CASES(job, name)                                                                              \
    BENCHMARK_CAPTURE(WholeRun, name##_quick_literal, job, false, Literal)->Unit(benchmark::kMillisecond);  \
    BENCHMARK_CAPTURE(WholeRun, name##_quick_fast, job, false, FastAllCores)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(WholeRun, name##_quick_fast_2_threads, job, false, FastTwoThreads)                  \
        ->Unit(benchmark::kMillisecond);                                                                  \
    BENCHMARK_CAPTURE(WholeRun, name##_full_literal, job, true, Literal)->Unit(benchmark::kMillisecond)->Iterations(1); \
    BENCHMARK_CAPTURE(WholeRun, name##_full_fast, job, true, FastAllCores)->Unit(benchmark::kMillisecond);   \
    BENCHMARK_CAPTURE(WholeRun, name##_full_fast_2_threads, job, true, FastTwoThreads)                    \
        ->Unit(benchmark::kMillisecond);

// Each job is passed as a maker function and built once per case before the timed loop, so
// building it is not timed.
RUN_CASES(bench::CabinetJob, cabinet)
RUN_CASES(bench::LargeJob, large)
RUN_CASES(bench::Job543, pieces_543)
