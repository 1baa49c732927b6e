// A whole run of a benchmark job inside the program: the forms started as
// at a user's start in a temporary program folder (the main window left
// hidden), the job's rows written into the panel and part tables, and the
// optimise command timed from its start to the plan tab shown, with the
// table reads, the bookings, the folding and every view it fills.
#include "ProgramRun.h"
#include "BenchProgram.h"

#include "RadioGroup.h"
#include "Unit1.h"
#include "Unit2.h"
#include "setari.h"

#include <QTabWidget>

#include <chrono>

namespace bench {

namespace {

void AddRow(TDbaseTable &t, const std::string &material, int32_t quantity, int32_t length, int32_t width,
            bool allowTurn, int32_t rec)
{
    t.Append();
    t.Last();
    t.Edit();
    t.FieldByName("Quantity")->SetAsInteger(quantity);
    t.FieldByName("Length_")->SetAsInteger(length);
    t.FieldByName("Width_")->SetAsInteger(width);
    t.FieldByName("Material")->SetAsString(QString::fromStdString(material));
    t.FieldByName("RemainQuantity")->SetAsInteger(quantity);
    if (t.FindField("AllowTurn")) {
        // The texts the search-only runs give their requests.
        t.FieldByName("Comment")->SetAsString(QStringLiteral("part %1").arg(rec));
        t.FieldByName("Partcode")->SetAsString(QStringLiteral("P%1").arg(rec));
        t.FieldByName("AllowTurn")->SetAsString(allowTurn ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    t.Post();
}

} // namespace

struct TProgram::TState : TBenchProgram
{
};

TProgram::TProgram(bool shown) : m_state(std::make_unique<TState>())
{
    if (shown)
        TBenchProgram::ShowMainWindow();
}

TProgram::~TProgram() = default;

double TProgram::RunMs(const TJob &job, bool full, TProgramResult &result)
{
    TDbaseTable &panels = *DataModule2->Table1;
    TDbaseTable &parts = *DataModule2->Table2;
    panels.EmptyTable();
    parts.EmptyTable();
    for (const TMaterialJob &m : job.Materials) {
        int32_t rec = 0;
        for (const TStockKind &s : m.Stock)
            AddRow(panels, m.Material, s.Quantity, s.Length, s.Width, true, ++rec);
    }
    int32_t rec = 0;
    for (const TMaterialJob &m : job.Materials)
        for (const TPartKind &p : m.Parts)
            AddRow(parts, m.Material, p.Quantity, p.Length, p.Width, p.AllowTurn, ++rec);

    SettingsForm->SawWidth = job.Kerf;
    SettingsForm->XPanel = SettingsForm->YPanel = job.Trim;
    SettingsForm->XPart = SettingsForm->YPart = 0;
    SettingsForm->OffcutLength = 200 * Mm;
    SettingsForm->OffcutWidth = 100 * Mm;
    SettingsForm->AutoExecutePanelsBooking = false;
    SettingsForm->AutoExecuteOffcutsBooking = false;
    Form1->RadioGroup1->SetItemIndex(CutAutomatic);
    Form1->RadioGroup2->SetItemIndex(full ? 1 : 0);
    m_state->Answers.Clear();

    const auto start = std::chrono::steady_clock::now();
    Form1->OptimizareF71Click();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;

    result = {};
    result.PlanShown = Form1->PageControl1->currentWidget() == Form1->TabSheet2;
    for (const auto &layout : Form1->Layouts)
        result.Panels += layout->Count;
    for (parts.First(); !parts.Eof(); parts.Next())
        result.Placed += int32_t(parts.FieldByName("UsedQuantity")->AsInteger());
    return took.count();
}

} // namespace bench
