// Prints the run times of the benchmark jobs: literal search and fast
// search (all cores, two threads), quick and full level, and the ratios.
// Checks on the way that the fast runs cut the same layouts.
#include <chrono>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>

#include "BenchJobs.h"

namespace {

double Milliseconds(const bench::TJob &job, bool full, const TSpeedUps *speedUps, bench::TRunResult &r, int repeat)
{
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        r = bench::RunJob(job, full, speedUps, true);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    // --fast-only skips the slow literal runs.
    const bool fastOnly = argc > 1 && std::strcmp(argv[1], "--fast-only") == 0;
    const TSpeedUps allCores = TSpeedUps::All(0);
    const TSpeedUps two = TSpeedUps::All(2);
    std::printf("cores: %d\n", UsableCores());
    std::printf("%-12s %-6s %7s %7s %12s %12s %12s %9s %9s\n", "job", "level", "panels", "placed", "literal ms",
                "fast ms", "fast 2t ms", "ratio", "ratio 2t");
    bool same = true;
    for (bench::TJob (*make)() : {bench::CabinetJob, bench::LargeJob, bench::Job543}) {
        const bench::TJob job = make();
        for (bool full : {false, true}) {
            bench::TRunResult lit, fast, fast2;
            const double tLit = fastOnly ? 0.0 : Milliseconds(job, full, nullptr, lit, 1);
            const double tFast = Milliseconds(job, full, &allCores, fast, 3);
            const double tTwo = Milliseconds(job, full, &two, fast2, 3);
            if ((!fastOnly && lit.Records != fast.Records) || fast.Records != fast2.Records)
                same = false;
            std::printf("%-12s %-6s %7d %7d %12.1f %12.1f %12.1f %9.1f %9.1f\n", job.Name.c_str(),
                        full ? "full" : "quick", fast.Panels, fast.Placed, tLit, tFast, tTwo,
                        fastOnly ? 0.0 : tLit / tFast, fastOnly ? 0.0 : tLit / tTwo);
            std::fflush(stdout);
        }
    }
    std::printf(same ? "layouts: identical\n" : "layouts: DIFFERENT\n");
    // The whole process, jobs and their results included.
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::printf("peak resident size: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return same ? 0 : 1;
}
