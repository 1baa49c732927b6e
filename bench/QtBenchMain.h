#pragma once
// The start of a benchmark program that needs Qt: an application on the
// offscreen platform, the benchmarks, then `beforeQuit` (which drops what
// needs the application) before the application goes.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

inline int RunQtBenchmarks(int argc, char **argv, const std::function<void()> &beforeQuit)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}
