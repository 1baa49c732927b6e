#pragma once
// The search of one step of the optimisation run and the loop over the
// steps of one material, without tables or windows.
//
// One step tries every stock panel type with every threshold from 1 to 100:
// the quick loop without and with turning and, at the full level, the
// extended loop without and with turning, each as a trial. The best trial of
// a type is kept by IsBetterTrial, applied in that order (it is not
// transitive); the type whose best trial uses strictly more area than every
// type before it is chosen, so equal figures keep the earlier type. After
// each threshold the caller is told (to move the bar, let events run and
// say whether Stop was pressed). After Stop the current type's thresholds
// end, the types not yet tried are tried with threshold 1 only, and the
// step's choice is still returned to be cut.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Cutpanel.h"

enum class TEngine : int32_t { Quick = 0, Extended = 1 };

// The figures a trial is scored by, as stored single-precision values.
struct TTrialFigures {
    float Used = -1.0f;
    float Offcut = -1.0f;
    float Largest = -1.0f;
};

// A trial replaces the best so far when it uses more area, or the same area
// with more offcut or a larger free rectangle.
bool IsBetterTrial(const TTrialFigures &trial, const TTrialFigures &best);

struct TTrialChoice {
    TTrialFigures Figures; // -1 each until a trial was made
    int32_t Threshold = 0;
    bool Turning = false;
    TEngine Engine = TEngine::Quick;
};

// What the run hands the search; nothing here is read from settings.
struct TSearchSettings {
    int32_t Kerf = 0; // the saw width as a positive value
    int32_t MinOffcutLength = 0;
    int32_t MinOffcutWidth = 0;
    int32_t Direction = CutAutomatic; // 0 along width, 1 along length, 2 automatic
    bool Full = false;                // also the extended loop
};

// Exact shortcuts of the search. Each gives the literal search's results
// (choices, layouts, figures, Stop behaviour and callback points) and can be
// switched off on its own for tests.
struct TSpeedUps {
    // A trial notes the thresholds for which every stop test of its strip
    // fills comes out the same; the trials of those thresholds reuse its
    // figures (still compared one by one, in order).
    bool ThresholdReuse = false;
    // A stock type with the sizes of an earlier one of the step gives the
    // same trials and cannot win: only its callbacks are made.
    bool SkipSameSizes = false;
    // When no part with a quantity left may turn, turning changes nothing:
    // the trials with turning reuse the figures of those without.
    bool SkipUselessTurning = false;
    // The extended loop with a fixed direction is one quick pass that joins
    // the cut lines at its first escalation.
    bool FixedDirectionQuickPass = false;
    // The extended loop's look-ahead starts from a copy of the decided
    // layout instead of replaying it, and takes the figures of the branch
    // that won the previous strip instead of running it again.
    bool LookAheadSnapshots = false;
    // Trials fill copies of the part requests without their texts.
    bool TextFreeTrials = false;
    // The strip choice of a trial keeps the scores of the free rectangles
    // that neither changed nor read a request whose quantity changed.
    bool KeepStripScores = false;
    // Strip fills skip the stop test while their best is unchanged, skip
    // counting requests that cannot beat it, and divide narrow.
    bool LeanStripFills = false;
    // Layout calls index the part requests by size and quantity left: strip
    // fills (lean ones) read only the requests that fit, and the merges take
    // the smallest size left from the index.
    bool IndexedRequests = false;
    // Merge passes pair only the free rectangles that qualify for them.
    bool LeanMerges = false;
    // The strip choice scores both directions of a free rectangle in one
    // pass over the part requests.
    bool PairedStripScores = false;
    // A strip cut places the strip its rectangle's score was made from
    // instead of reading the requests again.
    bool ReuseStripPicks = false;
    // Worker threads for the trials (0: one per core this process may use;
    // 1: none). The
    // comparison, the callbacks and Stop stay on the calling thread.
    int Threads = 1;

    static TSpeedUps All(int threads = 0);
};

// The cores this process may run on, which the worker threads are counted
// from: a process limited to some cores (a container, taskset) gains
// nothing from more threads than it has cores.
int UsableCores();

struct TSearchEvents {
    // A stock type's thresholds begin (the threshold bar goes to 0).
    std::function<void(size_t stock)> TypeStarted;
    // The trials of one threshold of one type are done: move the bar, let
    // events run; return true when Stop has been requested. Once it has
    // returned true the step stays stopped.
    std::function<bool(size_t stock, int32_t threshold)> ThresholdDone;
};

struct TTypeResult {
    TTrialChoice Best;
    int32_t Thresholds = 0;  // thresholds tried, from 1
    bool Skipped = false;    // same sizes as an earlier type: no trials made
};

struct TStepResult {
    int32_t Stock = -1; // position of the chosen type in the stock list; -1 when none
    TTrialChoice Best;
    std::unique_ptr<TCutPanel> Panel; // the chosen type's panel, still empty
    bool Stopped = false;
    std::vector<TTypeResult> Types; // one per stock type, in list order
};

// The search exactly as the run describes it, trial by trial; the
// reference for every speed-up. `parts` is changed during trials only.
TStepResult SearchStepLiteral(TQueryList &parts, const TQueryList &stock, const TSearchSettings &settings,
                              const TSearchEvents &events);
// The same search with the speed-ups asked for.
TStepResult SearchStep(TQueryList &parts, const TQueryList &stock, const TSearchSettings &settings,
                       const TSearchEvents &events, const TSpeedUps &speedUps);

// A panel of a stock type as the run makes one.
std::unique_ptr<TCutPanel> NewStockPanel(const TQueryItem &stock, const TSearchSettings &settings);
// Fills `panel` with the chosen trial for real: the part quantities fall.
// With speed-ups its layout calls take their shortcuts (the same layout).
void CutForReal(TCutPanel &panel, TQueryList &parts, const TTrialChoice &choice,
                const TSearchSettings &settings, const TSpeedUps *speedUps = nullptr);
// Switches the panel's own layout shortcuts as `speedUps` asks (all off
// with nullptr), and the extended loop's shortcuts they ask for.
void UseLayoutSpeedUps(TCutPanel &panel, const TSpeedUps *speedUps);
TExtendedShortcuts ExtendedShortcutsOf(const TSpeedUps &speedUps);

// --- request lists ---

// Inserts a request before the first one whose area is less than or equal
// to its own, or at the end: falling area, and among equal areas a later
// record before an earlier one.
void InsertByArea(TQueryList &list, std::unique_ptr<TQueryItem> request);
// Orders requests given in record order as InsertByArea would have placed them.
void OrderByArea(TQueryList &list);

// --- the steps of one material ---

// One panel cut for real, for the caller to book.
struct TPanelCut {
    std::unique_ptr<TCutPanel> Panel; // the caller takes it
    size_t Stock = 0;                 // position of its type in the stock list
    const TQueryItem *StockRequest = nullptr; // quantity already lowered by one
    const TQueryList *Parts = nullptr; // every part request of the step, quantities after the cut
    std::vector<const TQueryItem *> Taken; // those of them the cut lowered, in the same order
    TTrialChoice Choice;
    int32_t Placed = 0; // parts on the panel
};

struct TMaterialEvents : TSearchEvents {
    // Before each step, where the run collects the part requests and lets
    // events run; return true when Stop has been requested.
    std::function<bool()> StepStarting;
    // A panel was cut and holds parts.
    std::function<void(TPanelCut &cut)> PanelCut;
};

struct TMaterialResult {
    int32_t Panels = 0;
    int32_t Placed = 0;
    bool Stopped = false; // the remaining materials are to be skipped
};

// Repeats search and real cut until the parts or stock panels run out, the
// chosen panel takes nothing or Stop was requested. Between steps the
// requests whose quantity has run out are dropped, which is what collecting
// them again from the booked tables gives (the order does not depend on the
// quantities). Without speed-ups the literal search is used.
TMaterialResult RunMaterial(TQueryList &parts, TQueryList &stock, const TSearchSettings &settings,
                            const TMaterialEvents &events, const TSpeedUps *speedUps = nullptr);
