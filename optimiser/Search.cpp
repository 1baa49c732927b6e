/*
 * Runs one search step and the loop of steps for a material. Each stock type gets one panel; every
 * trial fills that panel and resets it afterwards. Each type keeps its best trial, and the step
 * keeps the best type. RunMaterial repeats the search, cuts the chosen trial for real with
 * CutForReal, reports the cut and drops used-up requests before the next step. CutForReal switches
 * the panel's layout shortcuts on for the real fill and off again afterwards.
 */
#include "Search.h"
#include "TrialOrder.h"

#include <algorithm>
#include <utility>

using namespace TrialOrder;

namespace {

// Sends one fill to the quick or extended layout loop with the same arguments; the extended call
// here passes no shortcuts.
void Fill(TCutPanel &panel, TQueryList &parts, TEngine engine, bool trial, int32_t threshold, bool turning,
          int32_t direction)
{
    if (engine == TEngine::Extended)
        panel.OptimizeExtended(parts, trial, threshold, turning, direction);
    else
        panel.Optimize(parts, trial, threshold, turning, direction);
}

// Gives the three figures in the order IsBetterTrial compares them: used area first, then offcut,
// then the largest free area.
TTrialFigures Measure(const TCutPanel &panel)
{
    return {panel.UsedAreaPercent(), panel.OffcutAreaPercent(), panel.LargestFreeAreaPercent()};
}

// A type without usable area takes nothing and is never chosen.
bool Choosable(const TCutPanel &panel)
{
    return panel.UsableLength > 0 && panel.UsableWidth > 0;
}

} // namespace

// Offcut and largest area are joined by "or", so {50, 10, 5} beats {50, 12, 3} on the largest area
// even though it has less offcut; that is why the comparison order matters.
bool IsBetterTrial(const TTrialFigures &trial, const TTrialFigures &best)
{
    return trial.Used > best.Used ||
           (trial.Used == best.Used && (trial.Offcut > best.Offcut || trial.Largest > best.Largest));
}

// The panel starts at the origin with the stock's full size, kerf, margins, material and comment;
// the minimum offcut sizes are set after it is made.
std::unique_ptr<TCutPanel> NewStockPanel(const TQueryItem &stock, const TSearchSettings &settings)
{
    auto panel = std::make_unique<TCutPanel>(0, 0, stock.Length, stock.Width, settings.Kerf, stock.MarginX,
                                             stock.MarginY, stock.Material, stock.Comment);
    panel->MinOffcutLength = settings.MinOffcutLength;
    panel->MinOffcutWidth = settings.MinOffcutWidth;
    return panel;
}

void UseLayoutSpeedUps(TCutPanel &panel, const TSpeedUps *speedUps)
{
    // With nullptr a default TSpeedUps is used, and all its flags default to false, so every
    // shortcut is switched off.
    const TSpeedUps none;
    const TSpeedUps &s = speedUps ? *speedUps : none;
    panel.KeepStripScores(s.KeepStripScores);
    panel.LeanStripFills(s.LeanStripFills);
    panel.IndexRequests(s.IndexedRequests);
    panel.LeanMerges(s.LeanMerges);
    panel.PairedStripScores(s.PairedStripScores);
    panel.ReuseStripPicks(s.ReuseStripPicks);
}

TExtendedShortcuts ExtendedShortcutsOf(const TSpeedUps &speedUps)
{
    // Only the two flags of the extended loop are carried over; the panel-level flags go through
    // UseLayoutSpeedUps.
    TExtendedShortcuts shortcuts;
    shortcuts.FixedDirectionQuickPass = speedUps.FixedDirectionQuickPass;
    shortcuts.LookAheadSnapshots = speedUps.LookAheadSnapshots;
    return shortcuts;
}

void CutForReal(TCutPanel &panel, TQueryList &parts, const TTrialChoice &choice, const TSearchSettings &settings,
                const TSpeedUps *speedUps)
{
    // A real fill takes the same path as its trial up to the end, where it
    // keeps the quantities and trims the cut lines instead.
    UseLayoutSpeedUps(panel, speedUps);
    const TExtendedShortcuts shortcuts = speedUps ? ExtendedShortcutsOf(*speedUps) : TExtendedShortcuts();
    // Only the extended engine takes the shortcuts; the quick engine's call has no such argument.
    if (choice.Engine == TEngine::Extended)
        panel.OptimizeExtended(parts, false, choice.Threshold, choice.Turning, settings.Direction, shortcuts);
    else
        panel.Optimize(parts, false, choice.Threshold, choice.Turning, settings.Direction);
    // The panel leaves the search: its index and shortcuts are of no more use.
    UseLayoutSpeedUps(panel, nullptr);
}

TStepResult SearchStepLiteral(TQueryList &parts, const TQueryList &stock, const TSearchSettings &settings,
                              const TSearchEvents &events)
{
    TStepResult result;
    // The type comparison below is strict, so a later type with the same used area does not
    // replace an earlier one.
    float stepBest = -1.0f;
    for (size_t s = 0; s < stock.size(); ++s) {
        std::unique_ptr<TCutPanel> panel = NewStockPanel(*stock[s], settings);
        if (events.TypeStarted)
            events.TypeStarted(s);
        TTypeResult type;
        // Once result.Stopped is set it is never cleared, so every later type stops after
        // threshold 1, but its ThresholdDone call is still made.
        for (int32_t t = FirstThreshold; t <= LastThreshold; ++t) {
            for (int c = 0; c < ComboCount(settings.Full); ++c) {
                Fill(*panel, parts, Combos[c].Engine, true, t, Combos[c].Turning, settings.Direction);
                const TTrialFigures figures = Measure(*panel);
                if (IsBetterTrial(figures, type.Best.Figures))
                    type.Best = {figures, t, Combos[c].Turning, Combos[c].Engine};
                // Resetting after each trial lets the same panel serve all trials, and the panel
                // handed to the caller is empty.
                panel->Reset();
            }
            // Thresholds run from 1, so the last threshold tried is also the number tried.
            type.Thresholds = t;
            if (events.ThresholdDone && events.ThresholdDone(s, t))
                result.Stopped = true;
            if (result.Stopped)
                break;
        }
        // A type that is not choosable is still listed in Types. The panels of types that are not
        // chosen are destroyed at the end of the iteration.
        if (Choosable(*panel) && type.Best.Figures.Used > stepBest) {
            stepBest = type.Best.Figures.Used;
            result.Stock = static_cast<int32_t>(s);
            result.Best = type.Best;
            result.Panel = std::move(panel);
        }
        result.Types.push_back(type);
    }
    return result;
}

// Every shortcut is switched on; the default of 0 threads means one per usable core.
TSpeedUps TSpeedUps::All(int threads)
{
    TSpeedUps s;
    s.ThresholdReuse = true;
    s.SkipSameSizes = true;
    s.SkipUselessTurning = true;
    s.FixedDirectionQuickPass = true;
    s.LookAheadSnapshots = true;
    s.TextFreeTrials = true;
    s.KeepStripScores = true;
    s.LeanStripFills = true;
    s.IndexedRequests = true;
    s.LeanMerges = true;
    s.PairedStripScores = true;
    s.ReuseStripPicks = true;
    s.Threads = threads;
    return s;
}

// ---------------------------------------------------------------- requests

void InsertByArea(TQueryList &list, std::unique_ptr<TQueryItem> request)
{
    const float area = request->Area;
    // The request goes before the first one with an equal or smaller area. In the areas 5, 3, 3,
    // 1, a new 3 lands at position 1, ahead of the older 3s.
    auto at = std::find_if(list.begin(), list.end(), [area](const auto &q) { return q->Area <= area; });
    list.insert(at, std::move(request));
}

void OrderByArea(TQueryList &list)
{
    // The order InsertByArea gives item by item, in n log n: the largest
    // area first and, of equal areas, the later item first.
    std::reverse(list.begin(), list.end());
    // Records A(2), B(3), C(2) reverse to C, B, A, and the stable sort gives B, C, A. Inserting A,
    // B and C one by one also gives B, C, A.
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a->Area > b->Area; });
}

// ---------------------------------------------------------------- material

namespace {

void DropUsedUp(TQueryList &list)
{
    // Items with a quantity of zero or less are destroyed, so pointers given out in an earlier
    // TPanelCut to them no longer point to live objects.
    std::erase_if(list, [](const auto &q) { return q->Quantity <= 0; });
}

} // namespace

TMaterialResult RunMaterial(TQueryList &parts, TQueryList &stock, const TSearchSettings &settings,
                            const TMaterialEvents &events, const TSpeedUps *speedUps)
{
    TMaterialResult result;
    std::vector<int32_t> quantities; // of the parts before a real cut
    for (;;) {
        DropUsedUp(parts);
        // StepStarting is called before the empty check, so it also runs once when every part is
        // already used up.
        const bool stop = events.StepStarting && events.StepStarting();
        if (parts.empty() || stop) {
            result.Stopped = stop;
            break;
        }
        DropUsedUp(stock);
        if (stock.empty())
            break;

        // Without speed-ups the literal search is used.
        TStepResult step = speedUps ? SearchStep(parts, stock, settings, events, *speedUps)
                                    : SearchStepLiteral(parts, stock, settings, events);
        result.Stopped = step.Stopped;
        // When no type is chosable no type is chosen, and the material ends.
        if (step.Stock < 0)
            break;
        // What the cut lowers, so that a caller books those requests alone.
        quantities.resize(parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            quantities[i] = parts[i]->Quantity;
        CutForReal(*step.Panel, parts, step.Best, settings, speedUps);
        // A panel that took nothing, or a figure that is not a number, ends the material; the
        // stock quantity is not lowered and the panel is discarded.
        if (!(step.Panel->UsedAreaPercent() > 0.0f))
            break;

        TQueryItem &chosen = *stock[static_cast<size_t>(step.Stock)];
        // The stock type loses one panel only after a cut that holds parts.
        --chosen.Quantity;
        TPanelCut cut;
        cut.Placed = static_cast<int32_t>(step.Panel->Parts.size());
        cut.Panel = std::move(step.Panel);
        cut.Stock = static_cast<size_t>(step.Stock);
        cut.StockRequest = &chosen;
        cut.Parts = &parts;
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i]->Quantity != quantities[i])
                cut.Taken.push_back(parts[i].get());
        cut.Choice = step.Best;
        ++result.Panels;
        result.Placed += cut.Placed;
        if (events.PanelCut)
            events.PanelCut(cut);
        // When Stop came during the search, the step's choice is still cut and reported, and then
        // the loop ends.
        if (step.Stopped)
            break;
    }
    return result;
}
