// The screen font put on every grid of the program while the part list
// holds 5,000 rows: the fonts and the column sizing of all fourteen grids.
// The program's forms are started in a temporary program folder; Qt on
// the offscreen platform.
#include "BenchProgram.h"
#include "CellGrid.h"
#include "QtBenchMain.h"
#include "LangUnit.h"
#include "Unit2.h"
#include "setari.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParts = 5000;

struct TProgram : TBenchProgram
{
    TProgram()
    {
        Form1->show();
        QApplication::processEvents();

        TDbaseTable *t = DataModule2->Table2;
        t->EmptyTable();
        t->Pack();
        for (int i = 1; i <= kParts; ++i) {
            t->Append();
            t->Last();
            t->Edit();
            t->FieldByName("QUANTITY")->SetAsInteger(1 + i % 7);
            t->FieldByName("LENGTH_")->SetAsInteger(10000 + 37 * i);
            t->FieldByName("WIDTH_")->SetAsInteger(5000 + 11 * i);
            t->FieldByName("MATERIAL")->SetAsString(QStringLiteral("MDF 18"));
            t->FieldByName("COMMENT")->SetAsString(QStringLiteral("Part number %1").arg(i));
            t->FieldByName("ALLOWTURN")->SetAsString(i % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
            t->FieldByName("SORTORDER")->SetAsInteger(i);
            t->Post();
        }
        Form1->FillPartsGrid(-1, 1);
    }
};

std::unique_ptr<TProgram> g_program;

void BM_ApplyGridFont(benchmark::State &state)
{
    if (!g_program)
        g_program = std::make_unique<TProgram>();
    int size = 8;
    for (auto _ : state) {
        // A new size each time, so every grid measures again.
        SettingsForm->ScreenFontSize = size;
        size = size == 16 ? 8 : size + 1;
        Form1->ApplyGridFont();
    }
    state.counters["part rows"] = double(Form1->PartsGrid->RowCount() - 1);
}

BENCHMARK(BM_ApplyGridFont)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv, [] { g_program.reset(); });
}
