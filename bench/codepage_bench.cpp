// Text in the code pages of older desktops: 100,000 short values decoded
// one by one, as a list file or a table is read, and a table of 100,000
// records whose text fields are read whole, in UTF-8 (the program's own
// tables), in a marked Windows-1250 table and in an unmarked one.
#include "Dbf.h"
#include "DbfBytes.h"
#include "TextCodec.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kValues = 100000;

std::vector<QByteArray> Values(const QByteArray &stem)
{
    std::vector<QByteArray> values;
    values.reserve(kValues);
    for (int i = 0; i < kValues; ++i)
        values.push_back(stem + QByteArray::number(i % 97));
    return values;
}

void DecodeCodePageValues(benchmark::State &state)
{
    const std::vector<QByteArray> values = Values("Pal U\xBA\xE3 Sertar \xFE" "esut ");
    for (auto _ : state)
        for (const QByteArray &v : values)
            benchmark::DoNotOptimize(DecodeCodePage(v, 1250));
    state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
}
BENCHMARK(DecodeCodePageValues)->Unit(benchmark::kMillisecond);

void DecodeAsciiValues(benchmark::State &state)
{
    const std::vector<QByteArray> values = Values("MDF white 18 mm ");
    for (auto _ : state)
        for (const QByteArray &v : values)
            benchmark::DoNotOptimize(DecodeCodePage(v, 1250));
    state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
}
BENCHMARK(DecodeAsciiValues)->Unit(benchmark::kMillisecond);

// A table of 100,000 records with two text fields; reads every value.
void ReadTable(benchmark::State &state, const QByteArray &material, const QByteArray &comment,
               unsigned char languageDriver)
{
    QTemporaryDir dir;
    std::vector<QByteArray> records;
    records.reserve(kValues);
    for (int i = 0; i < kValues; ++i)
        records.push_back(" " + (material + QByteArray::number(i % 97)).leftJustified(50, ' ')
                          + (comment + QByteArray::number(i)).leftJustified(100, ' '));
    DbfBytes::Write(dir.filePath("t.db"),
                    DbfBytes::Make({{"MATERIAL", 'C', 50}, {"COMMENT", 'C', 100}}, records, 0x03, languageDriver));
    TDbaseTable t;
    t.SetFilePath(dir.path());
    t.SetTableName("t.db");
    t.SetExclusive(true);
    t.Open();
    for (auto _ : state) {
        int64_t chars = 0;
        for (t.First(); !t.Eof(); t.Next())
            chars += t.Fields(0)->AsString().size() + t.Fields(1)->AsString().size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
}

void ReadUtf8Table(benchmark::State &state)
{
    ReadTable(state, "Pal U\xC5\x9F\xC4\x83 ", "Sertar \xC5\xA3" "esut ", 0);
}
BENCHMARK(ReadUtf8Table)->Unit(benchmark::kMillisecond);

void ReadMarkedWindows1250Table(benchmark::State &state)
{
    ReadTable(state, "Pal U\xBA\xE3 ", "Sertar \xFE" "esut ", 0xC8);
}
BENCHMARK(ReadMarkedWindows1250Table)->Unit(benchmark::kMillisecond);

void ReadUnmarkedWindows1250Table(benchmark::State &state)
{
    ReadTable(state, "Pal U\xBA\xE3 ", "Sertar \xFE" "esut ", 0);
}
BENCHMARK(ReadUnmarkedWindows1250Table)->Unit(benchmark::kMillisecond);

} // namespace
