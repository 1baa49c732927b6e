// The optimisation run: the checks of the lists, material by material the
// search of each step and the real cut with its bookings in the tables,
// Stop, and the end steps with the totals grids.

#include "Application.h"
#include "CellGrid.h"
#include "Clock.h"
#include "ColumnKind.h"
#include "FieldAccess.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "PrintPreviewUnit.h"
#include "ProgressUnit.h"
#include "RadioGroup.h"
#include "Search.h"
#include "Unit1.h"
#include "setari.h"

#include <QComboBox>
#include <QLabel>
#include "ProgressBar.h"
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>

using namespace DbfFields;

namespace {

int BarValue(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

// Lets events run while the run works: at once at the start of every step,
// and between, as stock types start and thresholds are tried, only once at
// least IntervalMs have passed since the events last ran. A pump costs
// microseconds even with nothing pending, which for a run of a hundred
// thousand thresholds and a thousand types is more than the search itself;
// no user can tell a message loop that runs every 5 ms from one that runs
// at every threshold, and Stop is still read at every threshold.
class TRunPump
{
public:
    static constexpr qint64 IntervalMs = 5;

    void Now()
    {
        TApplication::ProcessEvents();
        m_last = Clock().NowMs();
    }
    void WhenDue()
    {
        if (Clock().NowMs() - m_last >= IntervalMs)
            Now();
    }

private:
    qint64 m_last = 0;
};

// What the window gets back at every end of the run, an exception's too:
// the cursor, the busy flag, the commands and the update timer, which must
// not fire while the run lets events through.
class TRunScope
{
public:
    explicit TRunScope(TForm1 &form) : m_Form(form), m_TimerWasOn(form.TimerUpdate.Enabled())
    {
        form.setCursor(Qt::WaitCursor);
        form.Busy = true;
        form.TimerUpdate.SetEnabled(false);
        form.EnableCommands(false);
    }
    TRunScope(const TRunScope &) = delete;
    TRunScope &operator=(const TRunScope &) = delete;
    ~TRunScope()
    {
        if (m_Restored)
            return;
        // An exception is on its way to the application's handler.
        TApplication::Guard([this] {
            if (ProgressForm)
                ProgressForm->hide();
            Restore();
            m_Form.UpdateToolbarState();
        });
    }

    // Default cursor, commands on, not busy.
    void Restore()
    {
        m_Restored = true;
        m_Form.unsetCursor();
        m_Form.EnableCommands(true);
        m_Form.Busy = false;
        if (m_TimerWasOn)
            m_Form.TimerUpdate.SetEnabled(true);
    }
    // An early end: restored, and the tool bar follows.
    void EndEarly()
    {
        Restore();
        m_Form.UpdateToolbarState();
    }

private:
    TForm1 &m_Form;
    bool m_TimerWasOn;
    bool m_Restored = false;
};

// The run's bookkeeping in the two tables, written to their files together
// at Finish: a run posts every row at its reset, again at every panel that
// takes parts from it, and once more at the end, and a write of its own
// per post cost more than the search of a quick run. A run that ends by an
// exception still writes them, and a failure to do so is reported.
class TDeferredBookings
{
public:
    TDeferredBookings(TDbaseTable &panels, TDbaseTable &parts) : m_Tables{&panels, &parts}
    {
        for (TDbaseTable *t : m_Tables)
            t->BeginDeferredWrites();
    }
    TDeferredBookings(const TDeferredBookings &) = delete;
    TDeferredBookings &operator=(const TDeferredBookings &) = delete;
    ~TDeferredBookings()
    {
        if (!m_Finished)
            TApplication::Guard([this] { Finish(); });
    }

    // Raises the first failure, after both tables have been tried.
    void Finish()
    {
        m_Finished = true;
        std::exception_ptr failure;
        for (TDbaseTable *t : m_Tables) {
            try {
                t->EndDeferredWrites();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    TDbaseTable *m_Tables[2];
    bool m_Finished = false;
};

// Whether `table` holds a record with a zero length or width. Deleted
// records are left out: packing is about to remove them.
bool HasZeroSize(TDbaseTable &table, QStringList *materials = nullptr)
{
    bool zero = false;
    QSet<QString> seen; // the materials listed, as TForm1::MaterialKey
    for (table.First(); !table.Eof(); table.Next()) {
        if (table.IsDeleted())
            continue;
        if (Whole(table, "Length_") == 0 || Whole(table, "Width_") == 0)
            zero = true;
        if (materials) {
            const QString material = Text(table, "Material");
            const QString key = TForm1::MaterialKey(material);
            if (!seen.contains(key)) {
                seen.insert(key);
                *materials << material;
            }
        }
    }
    return zero;
}

// Numbers the records from 1 and starts their bookkeeping afresh; returns
// the sum of the quantities.
qint64 ResetBookkeeping(TDbaseTable &table)
{
    qint64 total = 0;
    qint64 number = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        const qint64 quantity = Whole(table, "Quantity");
        table.Edit();
        SetWhole(table, "Number", ++number);
        SetWhole(table, "UsedQuantity", 0);
        SetWhole(table, "RemainQuantity", quantity);
        table.Post();
        total += quantity;
    }
    return total;
}

// The materials of the panel rows, each once (whatever its case), in the
// order of a sorted list.
void FillRunMaterials(QComboBox &box, TDbaseTable &panels)
{
    box.clear();
    QStringList items;
    for (panels.First(); !panels.Eof(); panels.Next()) {
        const QString material = Text(panels, "Material");
        if (items.contains(material, Qt::CaseInsensitive))
            continue;
        const auto at = std::find_if(items.begin(), items.end(), [&](const QString &item) {
            return QString::compare(item, material, Qt::CaseInsensitive) > 0;
        });
        items.insert(at, material);
    }
    box.addItems(items);
}

// Where a table stood when the run's requests last agreed with it.
class TTableMark
{
public:
    void Set(const TDbaseTable &table)
    {
        m_Changes = table.Changes();
        m_Set = true;
    }
    // The table has not changed since.
    bool Holds(const TDbaseTable &table) const { return m_Set && table.Changes() == m_Changes; }

private:
    quint64 m_Changes = 0;
    bool m_Set = false;
};

// One row of a totals grid per record: value and custom data by the kind
// of each column; columns of other kinds are left as they are.
void FillTotalsGrid(TCellGrid &grid, TDbaseTable &table, int columns, bool parts)
{
    const TGridUpdate update(&grid); // the view hears of the new cells once
    grid.SetColCount(columns);
    grid.SetRowCount(std::max(2, table.RecordCount() + 1));
    grid.SetFixed(grid.FixedCols(), 1);
    int row = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        ++row;
        const qint64 number = Whole(table, "Number");
        grid.Set(0, row, QString::number(number), number);
        for (int col = 1; col < columns; ++col) {
            auto whole = [&](const char *field) {
                const qint64 value = Whole(table, field);
                grid.Set(col, row, QString::number(value), value);
            };
            auto text = [&](const char *field) {
                const QString value = Text(table, field);
                grid.Set(col, row, value, value);
            };
            auto length = [&](const char *field) {
                const qint64 value = Whole(table, field);
                grid.Set(col, row, FormatLength(static_cast<float>(value)), value);
            };
            switch (grid.ColumnKind(col)) {
            case ColumnKind::Quantity: whole("Quantity"); break;
            case ColumnKind::Material: text("Material"); break;
            case ColumnKind::Length: length("Length_"); break;
            case ColumnKind::Width: length("Width_"); break;
            case ColumnKind::Comment: text("Comment"); break;
            case ColumnKind::Partcode:
                if (parts)
                    text("Partcode");
                break;
            case ColumnKind::Used: whole("UsedQuantity"); break;
            case ColumnKind::Remaining: whole("RemainQuantity"); break;
            default: break;
            }
        }
    }
}

} // namespace

void TForm1::OptimizareF71Click()
{
    if (Busy)
        return;
    PageControl1->setCurrentWidget(TabSheet1);
    RunOptimization();
    if (PrintPreviewForm)
        PrintPreviewForm->BuildLabelsPrintout(false);
}

void TForm1::RunOptimization()
{
    // Events run while the run works: a second start waits for this one.
    if (Busy || !DataModule2 || !LangForm || !SettingsForm)
        return;
    TDbaseTable &panels = *DataModule2->Table1;
    TDbaseTable &parts = *DataModule2->Table2;
    const TLangForm &lang = *LangForm;
    TRunScope scope(*this);

    auto fail = [&](const QString &text, TMsgDlgType type) {
        MessageDlg(text, type, mbOK);
        scope.EndEarly();
    };

    // Checks. Only the packing (and with it the record numbers) and the
    // refilled list grids change before they pass.
    if (!panels.Active() || panels.RecordCount() == 0)
        return fail(lang.NoPanelsDefined, mtError);
    const int panelRow = PanelsGrid->Row();
    const bool panelZero = HasZeroSize(panels);
    panels.Pack();
    FillPanelsGrid(panelRow);
    if (panelZero)
        return fail(lang.IncompletePanels, mtError);

    if (!parts.Active() || parts.RecordCount() == 0)
        return fail(lang.NoPartsDefined, mtError);
    const int partRow = PartsGrid->Row();
    QStringList partMaterials;
    const bool partZero = HasZeroSize(parts, &partMaterials);
    parts.Pack();
    FillPartsGrid(partRow, PartsGrid->Col());
    if (partZero)
        return fail(lang.IncompleteParts, mtError);

    FillMaterialsList();
    const bool matching = std::any_of(partMaterials.cbegin(), partMaterials.cend(),
                                      [&](const QString &m) { return KnownMaterial(m); });
    if (!matching)
        return fail(lang.MismatchedMaterials, mtWarning);

    TDeferredBookings bookings(panels, parts);
    ResetBookkeeping(panels);
    const qint64 totalParts = ResetBookkeeping(parts);

    // Preparation.
    RawLayouts.clear();
    TProgressBar *partsBar = ProgressForm ? ProgressForm->ProgressBar1 : nullptr;
    TProgressBar *thresholdBar = ProgressForm ? ProgressForm->ProgressBar2 : nullptr;
    if (ProgressForm) {
        ProgressForm->Label1->setText(lang.Optimizing);
        ProgressForm->show();
        partsBar->SetRange(0, BarValue(totalParts));
        partsBar->SetPosition(0);
        thresholdBar->SetRange(0, 100);
        thresholdBar->SetPosition(0);
    }
    TRunPump pump;
    pump.Now();
    FillRunMaterials(*ComboBox6, panels);
    qint64 placed = 0;
    StopRequested = false;
    SettingsForm->OptimizationDirection = RadioGroup1->ItemIndex();
    SettingsForm->OptimizationType = RadioGroup2->ItemIndex();

    TSearchSettings search;
    search.Kerf = SettingsForm->SawWidth == std::numeric_limits<int32_t>::min()
                      ? std::numeric_limits<int32_t>::max()
                      : std::abs(SettingsForm->SawWidth);
    search.MinOffcutLength = SettingsForm->OffcutLength;
    search.MinOffcutWidth = SettingsForm->OffcutWidth;
    search.Direction = SettingsForm->OptimizationDirection;
    search.Full = SettingsForm->OptimizationType == 1;
    const TSpeedUps speedUps = TSpeedUps::All();

    // The material loop: steps of search, real cut and booking.
    bool loopFailed = false;
    try {
        for (int m = 0; m < ComboBox6->count() && !StopRequested; ++m) {
            const QString material = ComboBox6->itemText(m);
            // The requests are read from the tables at every step. While a
            // table holds nothing but the run's own last booking, reading it
            // again gives the list the run already has (the booked
            // quantities, the used-up requests dropped): it is kept.
            TTableMark partsRead, panelsRead;
            TMaterialEvents events;
            events.StepStarting = [&] {
                if (!partsRead.Holds(parts)) {
                    CollectParts(material);
                    partsRead.Set(parts);
                }
                pump.Now();
                if (!PartRequests.empty() && !StopRequested && !panelsRead.Holds(panels)) {
                    CollectStockPanels(material);
                    panelsRead.Set(panels);
                }
                return StopRequested;
            };
            events.TypeStarted = [&](size_t) {
                if (thresholdBar)
                    thresholdBar->SetPosition(0);
                pump.WhenDue();
            };
            events.ThresholdDone = [&](size_t, int32_t threshold) {
                if (thresholdBar)
                    thresholdBar->SetPosition(threshold);
                pump.WhenDue();
                return StopRequested;
            };
            events.PanelCut = [&](TPanelCut &cut) {
                // Whether the tables still read as when the requests were
                // read: then the booking keeps them in step.
                const bool partsHeld = partsRead.Holds(parts);
                const bool panelsHeld = panelsRead.Holds(panels);
                RawLayouts.push_back(std::move(cut.Panel));
                panels.SetRecNo(cut.StockRequest->RecNo);
                panels.Edit();
                SetWhole(panels, "UsedQuantity", Whole(panels, "UsedQuantity") + 1);
                SetWhole(panels, "RemainQuantity", Whole(panels, "RemainQuantity") - 1);
                panels.Post();
                // Only the rows the panel took parts from are written: the
                // others already hold their quantity left.
                for (const TQueryItem *r : cut.Taken) {
                    parts.SetRecNo(r->RecNo);
                    const qint64 remain = Whole(parts, "RemainQuantity");
                    if (remain == r->Quantity)
                        continue;
                    parts.Edit();
                    placed += remain - r->Quantity;
                    SetWhole(parts, "RemainQuantity", r->Quantity);
                    // Kept in step here, so that the end finds it set.
                    SetWhole(parts, "UsedQuantity", Whole(parts, "Quantity") - r->Quantity);
                    parts.Post();
                }
                if (partsBar)
                    partsBar->SetPosition(BarValue(placed));
                if (partsHeld)
                    partsRead.Set(parts);
                if (panelsHeld)
                    panelsRead.Set(panels);
            };
            RunMaterial(PartRequests, StockRequests, search, events, &speedUps);
        }
    } catch (...) {
        // The run goes on with what it has, but books nothing by itself.
        loopFailed = true;
        MessageDlg(TApplication::ErrorText(std::current_exception()), mtInformation, mbOK,
                   QStringLiteral("Error"));
    }

    // The end.
    if (ProgressForm)
        ProgressForm->hide();
    if (placed >= 1 && placed < totalParts)
        MessageDlg(lang.NotAllPartsFit, mtWarning, mbOK);
    // Every row's quantity used, also where the table was changed beside
    // the run's bookings; a row that already holds it is not posted again.
    for (parts.First(); !parts.Eof(); parts.Next()) {
        const qint64 used = Whole(parts, "Quantity") - Whole(parts, "RemainQuantity");
        if (Whole(parts, "UsedQuantity") == used)
            continue;
        parts.Edit();
        SetWhole(parts, "UsedQuantity", used);
        parts.Post();
    }
    try {
        bookings.Finish();
    } catch (...) {
        // The tables read as booked and keep the records pending for their
        // next write; the plan is shown, and nothing is booked by itself.
        loopFailed = true;
        MessageDlg(TApplication::ErrorText(std::current_exception()), mtInformation, mbOK,
                   QStringLiteral("Error"));
    }
    FillTotalsGrid(*StringGrid1, panels, 8, false);
    FillTotalsGrid(*StringGrid2, parts, 9, true);
    CurrentLayout = 0;

    if (RawLayouts.empty()) {
        MessageDlg(lang.NoLayouts, mtWarning, mbOK);
        // The views must not go on showing the previous plan beside the new totals.
        Layouts.clear();
        FillOffcutTotals();
        FillPlanGrids();
        GenerateLabels();
        FillStockAdjustGrids();
        RefreshPlanGridHeaders();
        if (PaintBox1)
            PaintBox1->update();
        return scope.EndEarly();
    }

    MergeIdenticalLayouts();
    FillOffcutTotals();
    FillPlanGrids();
    GenerateLabels();
    FillStockAdjustGrids();
    RefreshPlanGridHeaders();
    // Into the folder of the open job, never of whichever record the jobs
    // table's cursor stands on.
    if (!JobFolder().isEmpty())
        SavePlanAs(JobFolder() + QStringLiteral("/plan.pln"), QStringLiteral(".pln"));

    StopRequested = false;
    scope.Restore();
    PageControl1->setCurrentWidget(TabSheet2);
    if (!loopFailed) {
        if (SettingsForm->AutoExecutePanelsBooking)
            AdjustStockByNeededPanels();
        if (SettingsForm->AutoExecuteOffcutsBooking)
            AdjustStockByOffcuts();
    }
    SpeedButton49->setEnabled(true);
    SpeedButton50->setEnabled(true);
    UpdateToolbarState();
    SpeedButton51->setEnabled(false);
    SpeedButton52->setEnabled(false);
}
