// The printed cutting plan of the large job at the quick level, folded into
// its distinct layouts with its offcuts numbered as the totals number them:
// building the document in details mode and at seven layouts a page, and
// writing each as a PDF. One core; Qt on the offscreen platform.
#include "BenchJobs.h"
#include "QtBenchMain.h"
#include "OutputTestSupport.h"

#include "Cutpanel.h"
#include "PlanGridCells.h"
#include "PrintPreviewUnit.h"

#include <QApplication>
#include <QCheckBox>

#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

namespace {

struct TPrintJob
{
    TOutputEnvironment Env;
    TLayoutList Layouts;
    std::unique_ptr<TPrintPreviewForm> Form;

    TPrintJob()
    {
        SettingsForm->OffcutLength = 200 * bench::Mm;
        SettingsForm->OffcutWidth = 100 * bench::Mm;
        SettingsForm->SurfaceInfo = true;
        SettingsForm->ScrapInfo = true;
        SettingsForm->LayoutsPerPage = 7;

        const bench::TRunResult run = bench::RunJob(bench::LargeJob(), false, nullptr, true);
        for (const std::string &record : run.Records) {
            auto layout = std::make_unique<TCutPanel>(0, 0, 0, 0, 0, 0, 0, "", "");
            if (!layout->LoadFromString(record) || layout->Parts.empty())
                continue;
            layout->Count = 1;
            auto same = std::find_if(Layouts.begin(), Layouts.end(),
                                     [&](const auto &q) { return q->SameLayoutAs(*layout); });
            if (same != Layouts.end())
                ++(*same)->Count;
            else
                Layouts.push_back(std::move(layout));
        }
        // One number per group of equal length, width and material, in
        // the order the groups first appear.
        std::map<std::tuple<int32_t, int32_t, std::string>, int> groups;
        for (const auto &layout : Layouts)
            for (const auto &rect : layout->FreeRects) {
                rect->OffcutNumber = 0;
                if (PlanCells::IsUsableOffcut(*rect))
                    rect->OffcutNumber =
                        groups.try_emplace({rect->Length, rect->Width, layout->Material}, int(groups.size()) + 1)
                            .first->second;
            }

        TPrintPreviewHost host;
        host.ActiveTab = [] { return int(tabCuttingPlan); };
        host.MaterialsEditorVisible = [] { return false; };
        host.Busy = [] { return false; };
        host.HelpContext = [] { return 1002; };
        host.ShowHelpTopic = [](int) {};
        host.ShowSettingsDialog = [](int) {};
        host.Layouts = [this] { return &Layouts; };
        host.JobName = [] { return QStringLiteral("Large job"); };
        host.JobDescription = [] { return QStringLiteral("Benchmark"); };
        Form = std::make_unique<TPrintPreviewForm>(nullptr, host);
    }
};

// Made after the application and dropped before it: the window needs it.
std::unique_ptr<TPrintJob> g_job;

TPrintJob &Job()
{
    if (!g_job)
        g_job = std::make_unique<TPrintJob>();
    return *g_job;
}

void Build(benchmark::State &state, bool details)
{
    TPrintJob &job = Job();
    job.Form->PanelDetails = details;
    for (auto _ : state) {
        job.Form->BuildCuttingPlansPrintout();
        benchmark::DoNotOptimize(job.Form->Printout.get());
    }
    state.counters["layouts"] = double(job.Layouts.size());
    state.counters["pages"] = double(job.Form->Printout->PageCount());
}

void Pdf(benchmark::State &state, bool details)
{
    TPrintJob &job = Job();
    job.Form->PanelDetails = details;
    job.Form->BuildCuttingPlansPrintout();
    const QString file = job.Env.Home() + "plan.pdf";
    for (auto _ : state) {
        QString error;
        if (!job.Form->Printout->ExportPdf(file, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["pages"] = double(job.Form->Printout->PageCount());
}

void BM_BuildDetails(benchmark::State &state) { Build(state, true); }
void BM_BuildSevenPerPage(benchmark::State &state) { Build(state, false); }
void BM_PdfDetails(benchmark::State &state) { Pdf(state, true); }
void BM_PdfSevenPerPage(benchmark::State &state) { Pdf(state, false); }

BENCHMARK(BM_BuildDetails)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuildSevenPerPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PdfDetails)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfSevenPerPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv, [] { g_job.reset(); });
}
