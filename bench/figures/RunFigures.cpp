// Prints the run times of the benchmark jobs: literal search and fast
// search (one thread, all cores, two threads), quick and full level, the
// ratios and what the second thread gains;
// then the same jobs run inside the program with its window hidden or shown (tables,
// bookings and views included). Checks on the way that the fast runs cut
// the same layouts and that the program cuts as many panels and places as
// many parts.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>

#include <sys/resource.h>

#include "BenchJobs.h"
#include "ProgramRun.h"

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
    // --once <job> <quick|full> [threads] [runs]: fast runs on one thread
    // (or as many as asked) and nothing else, for instruction counts
    // (valgrind --tool=callgrind) and CPU time against wall time (perf stat).
    if ((argc >= 4 && argc <= 6) && std::strcmp(argv[1], "--once") == 0) {
        const TSpeedUps one = TSpeedUps::All(argc > 4 ? std::atoi(argv[4]) : 1);
        const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 1;
        for (bench::TJob (*make)() : {bench::CabinetJob, bench::LargeJob, bench::Job543}) {
            const bench::TJob job = make();
            if (job.Name.rfind(argv[2], 0) != 0)
                continue;
            bench::TRunResult r;
            for (int i = 0; i < runs; ++i)
                r = bench::RunJob(job, std::strcmp(argv[3], "full") == 0, &one);
            std::printf("%s %s: %d panels, %d placed\n", job.Name.c_str(), argv[3], r.Panels, r.Placed);
            return 0;
        }
        return 1;
    }
    // --fast-only skips the slow literal runs, --program-only every run
    // outside the program; after --program-only a job's name and a level
    // run that job alone (to profile one F7). --shown, last, runs the
    // program with its main window on screen.
    const bool shown = argc > 1 && std::strcmp(argv[argc - 1], "--shown") == 0;
    if (shown)
        --argc;
    const bool fastOnly = argc > 1 && std::strcmp(argv[1], "--fast-only") == 0;
    const bool programOnly = argc > 1 && std::strcmp(argv[1], "--program-only") == 0;
    const char *onlyJob = programOnly && argc > 2 ? argv[2] : nullptr;
    const char *onlyLevel = programOnly && argc > 3 ? argv[3] : nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TSpeedUps allCores = TSpeedUps::All(0);
    const TSpeedUps one = TSpeedUps::All(1);
    const TSpeedUps two = TSpeedUps::All(2);
    std::printf("cores: %d\n", UsableCores());
    std::printf("%-12s %-6s %7s %7s %12s %12s %12s %12s %9s %9s %9s\n", "job", "level", "panels", "placed",
                "literal ms", "fast 1t ms", "fast ms", "fast 2t ms", "ratio", "ratio 2t", "2t/1t");
    bool same = true;
    for (bench::TJob (*make)() : {bench::CabinetJob, bench::LargeJob, bench::Job543}) {
        if (programOnly)
            break;
        const bench::TJob job = make();
        for (bool full : {false, true}) {
            bench::TRunResult lit, fast, fast2;
            const double tLit = fastOnly ? 0.0 : Milliseconds(job, full, nullptr, lit, 1);
            bench::TRunResult fast1;
            const double tOne = Milliseconds(job, full, &one, fast1, 3);
            const double tFast = Milliseconds(job, full, &allCores, fast, 3);
            const double tTwo = Milliseconds(job, full, &two, fast2, 3);
            if ((!fastOnly && lit.Records != fast.Records) || fast.Records != fast2.Records ||
                fast.Records != fast1.Records)
                same = false;
            std::printf("%-12s %-6s %7d %7d %12.1f %12.1f %12.1f %12.1f %9.1f %9.1f %9.2f\n", job.Name.c_str(),
                        full ? "full" : "quick", fast.Panels, fast.Placed, tLit, tOne, tFast, tTwo,
                        fastOnly ? 0.0 : tLit / tFast, fastOnly ? 0.0 : tLit / tTwo, tOne / tTwo);
            std::fflush(stdout);
        }
    }
    std::printf(same ? "layouts: identical\n" : "layouts: DIFFERENT\n");

    // The optimise command in the program: from its start to the plan shown.
    std::printf("\nin the program (window %s, F7 to the plan shown):\n", shown ? "shown" : "hidden");
    std::printf("%-12s %-6s %7s %7s %12s %12s %9s\n", "job", "level", "panels", "placed", "program ms", "search ms",
                "ratio");
    bool agrees = true;
    {
        bench::TProgram program(shown);
        for (bench::TJob (*make)() : {bench::CabinetJob, bench::LargeJob, bench::Job543}) {
            const bench::TJob job = make();
            if (onlyJob && job.Name.rfind(onlyJob, 0) != 0)
                continue;
            for (bool full : {false, true}) {
                if (onlyLevel && std::strcmp(onlyLevel, full ? "full" : "quick") != 0)
                    continue;
                bench::TRunResult search;
                const double tSearch = Milliseconds(job, full, &allCores, search, 3);
                double best = 1e300;
                bench::TProgramResult r;
                for (int i = 0; i < 3; ++i)
                    best = std::min(best, program.RunMs(job, full, r));
                if (!r.PlanShown || r.Panels != search.Panels || r.Placed != search.Placed)
                    agrees = false;
                std::printf("%-12s %-6s %7d %7d %12.1f %12.1f %9.2f\n", job.Name.c_str(), full ? "full" : "quick",
                            r.Panels, r.Placed, best, tSearch, best / tSearch);
                std::fflush(stdout);
            }
        }
    }
    std::printf(agrees ? "program: same panels and parts\n" : "program: DIFFERENT panels or parts\n");
    // The whole process, jobs and their results included.
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::printf("peak resident size: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return same && agrees ? 0 : 1;
}
