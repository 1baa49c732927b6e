// The labels of the large job (2,500 pieces) run once at the quick level
// inside the program (its window hidden) and folded as the run folds it:
// the three label lists with every kind wanted, a Label View 1 sheet of
// every label in the "Barcodes" style (the barcode font is not installed,
// so the codes are bars), the Label View 2 sheet and the label report. The
// test printer; Qt on the offscreen platform.
#include "BenchJobs.h"
#include "ProgramRun.h"
#include "QtBenchMain.h"

#include "OVPrintout.h"
#include "PrintPreviewUnit.h"
#include "Unit1.h"
#include "setari.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TLabelsJob
{
    bench::TProgram Program;
    bench::TProgramResult Result;

    TLabelsJob()
    {
        // Shown as at a user's start: the showing sets up the grids' columns
        // and the style list.
        Form1->show();
        QApplication::processEvents();
        Program.RunMs(bench::LargeJob(), false, Result);
        for (QCheckBox *kind : {Form1->CheckBox1, Form1->CheckBox2, Form1->CheckBox3})
            kind->setChecked(true);
        // Every label on the sheet, without the question.
        SettingsForm->MaxLabels = 0;
        const int barcodes = Form1->LabelsComboBox->findText(QStringLiteral("Barcodes"));
        Form1->LabelsComboBox->setCurrentIndex(barcodes);
        Form1->LabelsComboBoxChange();
        Form1->CuttingLayoutOrder = true;
        Form1->GenerateLabels();
    }
};

// Made after the application and dropped before it: the forms need it.
std::unique_ptr<TLabelsJob> g_job;

TLabelsJob &Job()
{
    if (!g_job)
        g_job = std::make_unique<TLabelsJob>();
    return *g_job;
}

void Lists(benchmark::State &state)
{
    state.counters["panels"] = double(Job().Result.Panels);
    state.counters["layout_order"] = double(Form1->LabelList.size());
    state.counters["entries"] = double(Form1->LabelEntries.size());
    state.counters["pieces"] = double(Form1->LabelPieces.size());
}

void Pages(benchmark::State &state)
{
    state.counters["pages"] = PrintPreviewForm->Printout ? double(PrintPreviewForm->Printout->PageCount()) : 0.0;
}

// The three lists as the labels tab builds them after a run or an option
// click: in cutting-layout order, and the entries and pieces in report
// order.
void BM_GenerateLabels(benchmark::State &state)
{
    Job();
    for (auto _ : state)
        Form1->GenerateLabels();
    Lists(state);
}

void BM_LayoutOrderList(benchmark::State &state)
{
    Job();
    for (auto _ : state)
        Form1->BuildLabelList();
    Lists(state);
}

void BM_ReportOrderLists(benchmark::State &state)
{
    Job();
    for (auto _ : state)
        Form1->BuildLabelItems();
    Lists(state);
}

void BM_LabelView1Sheet(benchmark::State &state)
{
    Job();
    Form1->LabelView = true;
    Form1->LabelViewType = 1;
    for (auto _ : state)
        PrintPreviewForm->BuildLabelView1Printout(false);
    state.counters["labels"] = double(Form1->LabelList.size());
    Pages(state);
}

void BM_LabelView2Sheet(benchmark::State &state)
{
    Job();
    Form1->LabelView = true;
    Form1->LabelViewType = 2;
    for (auto _ : state)
        PrintPreviewForm->BuildLabelView2Printout();
    state.counters["labels"] = double(Form1->LabelEntries.size());
    Pages(state);
}

void BM_ReportView(benchmark::State &state)
{
    Job();
    Form1->LabelView = false;
    for (auto _ : state)
        PrintPreviewForm->BuildReportViewPrintout();
    state.counters["rows"] = double(Form1->LabelEntries.size());
    Pages(state);
}

BENCHMARK(BM_GenerateLabels)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LayoutOrderList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReportOrderLists)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LabelView1Sheet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LabelView2Sheet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReportView)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv, [] { g_job.reset(); });
}
