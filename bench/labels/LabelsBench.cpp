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

// Times `build` with every list in place; the lists' sizes as counters.
template <class Build> void ListsBench(benchmark::State &state, Build build)
{
    Job();
    for (auto _ : state)
        build();
    state.counters["panels"] = double(Job().Result.Panels);
    state.counters["layout_order"] = double(Form1->LabelList.size());
    state.counters["entries"] = double(Form1->LabelEntries.size());
    state.counters["pieces"] = double(Form1->LabelPieces.size());
}

// Times a label document in a view (`type` 0 for the label report) of
// `labels` labels or rows.
template <class Build>
void DocumentBench(benchmark::State &state, int type, TEtichetaList TForm1::*labels, Build build)
{
    Job();
    Form1->LabelView = type != 0;
    Form1->LabelViewType = type;
    for (auto _ : state)
        build();
    state.counters["labels"] = double((Form1->*labels).size());
    state.counters["pages"] = PrintPreviewForm->Printout ? double(PrintPreviewForm->Printout->PageCount()) : 0.0;
}

// The three lists as the labels tab builds them after a run or an option
// click: in cutting-layout order, and the entries and pieces in report
// order.
void BM_GenerateLabels(benchmark::State &state)
{
    ListsBench(state, [] { Form1->GenerateLabels(); });
}

void BM_LayoutOrderList(benchmark::State &state)
{
    ListsBench(state, [] { Form1->BuildLabelList(); });
}

void BM_ReportOrderLists(benchmark::State &state)
{
    ListsBench(state, [] { Form1->BuildLabelItems(); });
}

// Label View 1 in cutting-layout order: one label per piece.
void BM_LabelView1Sheet(benchmark::State &state)
{
    DocumentBench(state, 1, &TForm1::LabelList, [] { PrintPreviewForm->BuildLabelView1Printout(false); });
}

void BM_LabelView2Sheet(benchmark::State &state)
{
    DocumentBench(state, 2, &TForm1::LabelEntries, [] { PrintPreviewForm->BuildLabelView2Printout(); });
}

void BM_ReportView(benchmark::State &state)
{
    DocumentBench(state, 0, &TForm1::LabelEntries, [] { PrintPreviewForm->BuildReportViewPrintout(); });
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
