// Panel and part lists of 1,000, 10,000 and 100,000 rows in a temporary
// program folder: the program started as a user starts it (offscreen), a
// job open, and each list operation timed on its own. Every operation must
// grow linearly with the rows: the time per row printed with each case
// should stay about the same from 10,000 to 100,000 rows.
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "CellGrid.h"
#include "ColumnKind.h"
#include "Cutpanel.h"
#include "Lengths.h"
#include "Unit2.h"

#include <QApplication>
#include <QClipboard>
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
        ShowMainWindow();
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

    // A CSV file of `rows` part lines, written once per size.
    QString PartCsv(int rows)
    {
        const QString path = Home.filePath(QStringLiteral("parts%1.csv").arg(rows));
        if (!QFile::exists(path)) {
            std::ofstream out(path.toStdString(), std::ios::binary);
            for (int i = 0; i < rows; ++i)
                out << (i % 7 + 1) << ",PAL " << i % 5 << ',' << (i * 37) % 2500 + 10 << '.' << i % 10 << ','
                    << (i * 53) % 1200 + 10 << ',' << (i % 2 ? 'Y' : 'N') << ",part " << i << ",P" << i << "\r\n";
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

// A CSV file of n part lines read into a new part list of the open job.
void ImportCsv(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = Program->PartCsv(rows);
    for (auto _ : state) {
        DataModule2->PartsModified = false; // no question about the last list
        if (!Form1->ImportCsvFile(TListKind::Parts, path))
            state.SkipWithError("the file was not imported");
    }
    if (Parts()->RecordCount() != rows)
        state.SkipWithError("the list does not hold every line");
    Report(state);
}

// n tab-separated part lines pasted over the blank row of a new list: the
// first fills that row, the others are appended.
void PasteRows(benchmark::State &state)
{
    const int rows = int(state.range(0));
    TCellGrid *g = Form1->PartsGrid;
    QString text;
    for (int i = 0; i < rows; ++i) {
        const std::map<int, QString> byKind = {
            {ColumnKind::Quantity, QString::number(i % 7 + 1)},
            {ColumnKind::Material, QStringLiteral("PAL %1").arg(i % 5)},
            {ColumnKind::Length, QStringLiteral("%1.%2").arg((i * 37) % 2500 + 10).arg(i % 10)},
            {ColumnKind::Width, QString::number((i * 53) % 1200 + 10)},
            {ColumnKind::PartComment, QStringLiteral("part %1").arg(i)}};
        QStringList fields;
        for (int col = 1; col < g->ColCount(); ++col)
            {
            const auto it = byKind.find(g->ColumnKind(col));
            fields << (it == byKind.end() ? QString() : it->second);
        }
        text += fields.join(u'\t') + u'\n';
    }
    for (auto _ : state) {
        state.PauseTiming();
        DataModule2->PartsModified = false;
        Form1->NewPartList();
        QGuiApplication::clipboard()->setText(text);
        Form1->ActiveGrid = g;
        g->SetCurrentCell(1, 1);
        state.ResumeTiming();
        Form1->Paste1Click();
    }
    if (Parts()->RecordCount() != rows)
        state.SkipWithError("the rows were not pasted");
    Report(state);
}

// n tab-separated part lines pasted over the n rows of an open list: every
// cell goes through the write-back into its record, and the parts counter
// and the list's totals are brought up to date once.
void PasteOverRows(benchmark::State &state)
{
    const int rows = int(state.range(0));
    TCellGrid *g = Form1->PartsGrid;
    Program->Open(rows);
    const auto lines = [&](int round) {
        QString text;
        for (int i = 0; i < rows; ++i) {
            const std::map<int, QString> byKind = {
                {ColumnKind::Quantity, QString::number((i + round) % 7 + 1)},
                {ColumnKind::Material, QStringLiteral("PAL %1").arg((i + round) % 5)},
                {ColumnKind::Length, QStringLiteral("%1.%2").arg((i * 37 + round) % 2500 + 10).arg(i % 10)},
                {ColumnKind::Width, QString::number((i * 53 + round) % 1200 + 10)},
                {ColumnKind::PartComment, QStringLiteral("part %1 %2").arg(i).arg(round)}};
            QStringList fields;
            for (int col = 1; col < g->ColCount(); ++col) {
                const auto it = byKind.find(g->ColumnKind(col));
                fields << (it == byKind.end() ? QString() : it->second);
            }
            text += fields.join(u'\t') + u'\n';
        }
        return text;
    };
    // Two blocks in turn, so that every paste changes every cell.
    const QString texts[2] = {lines(0), lines(1)};
    int round = 0;
    Program->Answers.Clear();
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(texts[round++ % 2]);
        Form1->ActiveGrid = g;
        g->SetCurrentCell(1, 1);
        state.ResumeTiming();
        Form1->Paste1Click();
    }
    if (Parts()->RecordCount() != rows || !Program->Answers.Messages().isEmpty())
        state.SkipWithError(("the rows were not pasted over: " + Program->Answers.Messages().join(u'|').toStdString()).c_str());
    Report(state);
}

// A CSV file refused for one field of 1 MB: the short message comes at once.
void RefusedHugeCsvField(benchmark::State &state)
{
    const QString path = Program->Home.filePath(QStringLiteral("huge.csv"));
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << "5,PAL," << std::string(1 << 20, '7') << ",100\r\n";
    }
    for (auto _ : state) {
        DataModule2->PartsModified = false;
        if (Form1->ImportCsvFile(TListKind::Parts, path))
            state.SkipWithError("the file was taken");
        Program->Answers.Clear();
    }
}

// A paste refused for one cell of 1 MB in a quantity column.
void RefusedHugePasteCell(benchmark::State &state)
{
    TCellGrid *g = Form1->PartsGrid;
    DataModule2->PartsModified = false;
    Form1->NewPartList();
    int col = 1;
    for (int c = 1; c < g->ColCount(); ++c)
        if (g->ColumnKind(c) == ColumnKind::Quantity)
            col = c;
    QGuiApplication::clipboard()->setText(QString(1 << 20, u'7'));
    for (auto _ : state) {
        Form1->ActiveGrid = g;
        g->SetCurrentCell(col, 1);
        Form1->Paste1Click();
        Program->Answers.Clear();
    }
    if (Parts()->RecordCount() != 1 || Parts()->FieldByName(QStringLiteral("Quantity"))->AsInteger() != 0)
        state.SkipWithError("the cell was pasted");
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

// The job's totals (area and count of the parts) written to its record.
void JobTotals(benchmark::State &state)
{
    Program->Open(int(state.range(0)));
    for (auto _ : state)
        Form1->UpdateJobTotals();
    Report(state);
}

// The run's requests of one material (a fifth of the rows): read from the
// table, then ordered by area.
void CollectParts(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Program->Open(rows);
    TDbaseTable *t = Parts();
    for (int i = 1; i <= t->RecordCount(); ++i) {
        t->SetRecNo(i);
        t->Edit();
        t->FieldByName(QStringLiteral("RemainQuantity"))->SetAsInteger(t->FieldByName(QStringLiteral("Quantity"))->AsInteger());
        t->Post();
    }
    for (auto _ : state)
        Form1->CollectParts(QStringLiteral("PAL 0"));
    if (Form1->PartRequests.size() != size_t(rows / 5))
        state.SkipWithError("not every part of the material was collected");
    Report(state);
}

// The offcut totals of a plan whose layouts leave `rows` offcuts of
// different sizes.
void OffcutTotals(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Form1->Layouts.clear();
    for (int i = 0; i < rows; ++i) {
        auto layout = std::make_unique<TCutPanel>(0, 0, 280000, 207000, 0, 0, 0, "PAL " + std::to_string(i % 5), "");
        layout->FreeRects.clear(); // the whole panel, free while nothing is cut
        auto rect = std::make_unique<TCutSubPanel>();
        rect->Length = 200000 + i % 50000;
        rect->Width = 100000 + i / 50000;
        layout->FreeRects.push_back(std::move(rect));
        Form1->Layouts.push_back(std::move(layout));
    }
    for (auto _ : state)
        Form1->FillOffcutTotals();
    if (Form1->StringGrid4->RowCount() != rows + 1)
        state.SkipWithError("not every offcut has its row");
    Form1->Layouts.clear();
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
BENCHMARK(ImportCsv)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(PasteRows)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(PasteOverRows)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(RefusedHugeCsvField)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(RefusedHugePasteCell)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(CheckAll)->Apply(Sizes);
BENCHMARK(Pack)->Apply(Sizes);
BENCHMARK(JobTotals)->Apply(Sizes);
BENCHMARK(CollectParts)->Apply(Sizes);
BENCHMARK(OffcutTotals)->Apply(Sizes);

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
