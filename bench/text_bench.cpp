// The delimited text reader on large inputs: a CSV part list of 100,000
// lines, and a text of unclosed quotes, which must stay linear.
#include "DelimitedText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string PartLines(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += std::to_string(i % 9 + 1) + ",\"MDF, white\",1234;5 mm,500 mm,Y,door " + std::to_string(i)
                + ",P-" + std::to_string(i) + "\r\n";
    return text;
}

void ReadPartLines(benchmark::State &state)
{
    const std::string text = PartLines(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DelimitedText::Read(text, ','));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(ReadPartLines)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every field opens a quote that never closes: each scan for a closing
// quote must not run to the end of the text again.
void ReadUnclosedQuotes(benchmark::State &state)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += "\"open,\"\"x\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(DelimitedText::Read(text, ','));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(ReadUnclosedQuotes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
