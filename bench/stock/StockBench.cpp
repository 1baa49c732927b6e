// The stock tab with 5,000 stock records: the grid filled from the table,
// and a booking of 200 offcut rows that match no record, so that every row
// adds a record behind the last row of the stock grid. The program's forms
// are started in a temporary program folder; Qt on the offscreen platform.
#include "BenchProgram.h"
#include "CellGrid.h"
#include "ColumnKind.h"
#include "Lengths.h"
#include "PlanGridCells.h"
#include "QtBenchMain.h"
#include "Unit2.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The booking check below expects exactly kRecords + kOffcuts records afterwards.
constexpr int kRecords = 5000;
constexpr int kOffcuts = 200;

// The main window is shown before the stock is filled, since filling ends by filling the window's
// stock grid.
struct TProgram : TBenchProgram
{
    TProgram()
    {
        ShowMainWindow();
        ResetStock();
    }

    // The filter is cleared and the table emptied and packed first, so repeated calls always start
    // from the same records. Record i = 1 gets quantity 2, material "MDF 13", length 100037 and
    // width 50011.
    static void ResetStock()
    {
        TDbaseTable *t = DataModule2->Table6;
        t->SetFilter(QString());
        t->SetFiltered(false);
        t->EmptyTable();
        t->Pack();
        // Record lengths run from 100037 upward, while the offcut lengths run from 30013 to 32600.
        // No offcut can match a record, so every booking adds one.
        for (int i = 1; i <= kRecords; ++i) {
            t->Append();
            t->Last();
            t->Edit();
            t->FieldByName("PARTNO")->SetAsString(QStringLiteral("P%1").arg(i));
            t->FieldByName("QUANTITY")->SetAsInteger(1 + i % 9);
            t->FieldByName("MATERIAL")->SetAsString(QStringLiteral("MDF %1").arg(i % 7 + 12));
            t->FieldByName("LENGTH_")->SetAsInteger(100000 + 37 * i);
            t->FieldByName("WIDTH_")->SetAsInteger(50000 + 11 * i);
            t->FieldByName("COMMENT")->SetAsString(QStringLiteral("Rack %1").arg(i % 40));
            t->FieldByName("SORTORDER")->SetAsInteger(i);
            t->FieldByName("UPDATED")->SetAsDateTime(45000 + i % 300);
            t->Post();
        }
        Form1->FillStockGrid(1);
    }

    // 200 offcuts of sizes no stock record has.
    static void SetOffcutRows()
    {
        TCellGrid *g = Form1->StringGrid8;
        // Columns are looked up by kind rather than by a fixed position.
        const auto col = [g](int kind) { return PlanCells::KindColumn(*g, kind); };
        // Row 0 is the heading, so 200 data rows need 201 rows.
        g->SetRowCount(kOffcuts + 1);
        for (int r = 1; r <= kOffcuts; ++r) {
            const int length = 30000 + 13 * r;
            const int width = 20000 + 7 * r;
            g->Set(0, r, QString::number(r), r);
            // Each cell gets both a display text and a value; the quantity cycles through 2, 3 and
            // 1.
            g->Set(col(ColumnKind::Quantity), r, QString::number(1 + r % 3), 1 + r % 3);
            g->Set(col(ColumnKind::Material), r, QStringLiteral("MDF 18"), QStringLiteral("MDF 18"));
            g->Set(col(ColumnKind::Length), r, FormatLength(float(length)), length);
            g->Set(col(ColumnKind::Width), r, FormatLength(float(width)), width);
            g->Set(col(ColumnKind::Comment), r, QStringLiteral("from the plan"), QStringLiteral("from the plan"));
        }
    }
};

// The program is created on first use, after the application exists.
std::unique_ptr<TProgram> g_program;

TProgram &Program()
{
    if (!g_program)
        g_program = std::make_unique<TProgram>();
    return *g_program;
}

void BM_FillStockGrid(benchmark::State &state)
{
    Program();
    for (auto _ : state)
        Form1->FillStockGrid(-1);
    // The heading row is left out of the row count.
    state.counters["rows"] = double(Form1->StocGrid->RowCount() - 1);
}

void BM_BookUnmatchedOffcuts(benchmark::State &state)
{
    TProgram &program = Program();
    for (auto _ : state) {
        // Resetting the stock, filling the offcut rows and queueing an OK press as the next dialog
        // answer are kept out of the timing.
        state.PauseTiming();
        TProgram::ResetStock();
        TProgram::SetOffcutRows();
        program.Answers.Queue(TDialogAnswer::Press(mrOK));
        state.ResumeTiming();
        Form1->AdjustStockByOffcuts();
    }
    // Every round resets the table first, so after the last round it should hold 5000 + 200 = 5200
    // records.
    if (DataModule2->Table6->RecordCount() != kRecords + kOffcuts)
        state.SkipWithError("the offcuts were not booked as new records");
    state.counters["records"] = double(DataModule2->Table6->RecordCount());
}

BENCHMARK(BM_FillStockGrid)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BookUnmatchedOffcuts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv, [] { g_program.reset(); });
}
