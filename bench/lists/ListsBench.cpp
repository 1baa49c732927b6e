// Panel and part lists of 1,000, 10,000 and 100,000 rows in a temporary
// program folder: the program started as a user starts it (offscreen), a
// job open, and each list operation timed on its own. Every operation must
// grow linearly with the rows: the time per row printed with each case
// should stay about the same from 10,000 to 100,000 rows.
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "CellGrid.h"
#include "Lengths.h"
#include "Unit2.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using TListKind = TForm1::TListKind;

// The program with its folders, started once for all cases.
struct TProgram : TBenchProgram
{
    TProgram()
    {
        SetLocaleDecimalSeparator('.');
        Form1->resize(1200, 800);
        Form1->show();
        QApplication::processEvents();
        Form1->EnsureStartJob();
        Answers.Clear();
    }

    // A part list file of `rows` rows, written once per size.
    QString PartFile(int rows)
    {
        const QString path = Home.filePath(QStringLiteral("parts%1.pie").arg(rows));
        if (!QFile::exists(path)) {
            std::ofstream out(path.toStdString(), std::ios::binary);
            out << "v.2.5#\n";
            for (int i = 0; i < rows; ++i)
                out << (i % 7 + 1) << '#' << (i * 37) % 250000 + 1000 << '#' << (i * 53) % 120000 + 1000
                    << "##part " << i << "#PAL " << i % 5 << "####" << (i % 2 ? 'Y' : 'N') << "#P" << i << '#'
                    << i + 1 << "#\n";
        }
        return path;
    }

    void Open(int rows)
    {
        Form1->MergeMode = false;
        if (!Form1->LoadPartList(PartFile(rows)))
            std::fprintf(stderr, "the list of %d rows was not read\n", rows);
        QApplication::processEvents();
    }
};

TProgram *Program = nullptr;

TDbaseTable *Parts() { return DataModule2->Table2; }

void Report(benchmark::State &state)
{
    state.counters["rows"] = double(state.range(0));
    state.counters["per_row"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The list file read into the part table and grid.
void OpenList(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Program->PartFile(rows);
    for (auto _ : state)
        Program->Open(rows);
    if (Parts()->RecordCount() != rows)
        state.SkipWithError("the list does not hold every row");
    Report(state);
}

void SaveList(benchmark::State &state)
{
    Program->Open(int(state.range(0)));
    for (auto _ : state)
        if (!Form1->SavePartList())
            state.SkipWithError("the list was not saved");
    Report(state);
}

// 1,000 rows added to the list (as a paste of 1,000 lines adds them) and
// written: the cost is that of the list they join.
void AddThousandRows(benchmark::State &state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Program->Open(rows);
        Form1->PartsGrid->SetCurrentCell(1, rows / 2);
        state.ResumeTiming();
        Form1->AddListRows(TListKind::Parts, 1000);
    }
    if (Parts()->RecordCount() != rows + 1000)
        state.SkipWithError("the rows were not added");
    Report(state);
}

void DeleteEveryRow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    TCellGrid *g = Form1->PartsGrid;
    for (auto _ : state) {
        state.PauseTiming();
        Program->Open(rows);
        g->SelectRange(1, 1, g->ColCount() - 1, g->RowCount() - 1);
        state.ResumeTiming();
        Form1->DeleteListRows(TListKind::Parts);
    }
    if (Parts()->RecordCount() != 1)
        state.SkipWithError("the rows were not deleted");
    Report(state);
}

void CheckAll(benchmark::State &state)
{
    Program->Open(int(state.range(0)));
    bool on = true;
    for (auto _ : state) {
        Form1->SetAllTurns(on);
        on = !on;
    }
    Report(state);
}

void Pack(benchmark::State &state)
{
    Program->Open(int(state.range(0)));
    for (auto _ : state)
        Parts()->Pack();
    Report(state);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK(OpenList)->Apply(Sizes);
BENCHMARK(SaveList)->Apply(Sizes);
BENCHMARK(AddThousandRows)->Apply(Sizes);
BENCHMARK(DeleteEveryRow)->Apply(Sizes);
BENCHMARK(CheckAll)->Apply(Sizes);
BENCHMARK(Pack)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        TProgram program;
        Program = &program;
        benchmark::RunSpecifiedBenchmarks();
        Program = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
