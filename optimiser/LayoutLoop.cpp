// The layout loops: strip after strip until nothing more fits.
//
// Everything a call needs lives in one TLayoutRun on the stack, so a fill
// depends only on the panel, the requests and the arguments: trials can be
// run in any order and any number of times.
#include <algorithm>
#include <string>
#include <vector>

#include "Cutpanel.h"

TCutPanel::TStripChoice TCutPanel::ChooseStrip(TQueryList &requests, int32_t threshold, bool rotate) const
{
    // Every rectangle offers its better score, width winning an equal score;
    // an earlier rectangle keeps the choice on an equal score.
    TStripChoice choice;
    TCutPartList none;
    int32_t ex = 0, ey = 0;
    float best = 0.0f;
    TCutSubPanel::TFillNotes notes = FillNotes();
    // No fill here changes a quantity.
    if (Index)
        notes.FirstLeft = Index->FirstLeft();
    for (const auto &r : FreeRects) {
        TCutSubPanel::TScoreCache &kept = r->Scores;
        if (!KeepScores || !kept.Valid) {
            if (Index) {
                if (!kept.FitKept) {
                    kept.Fit = Index->Fitting(r->Length, r->Width);
                    kept.FitKept = true;
                }
                notes.Fit = &kept.Fit;
            }
            kept.Tests.Start(notes.Lean);
            notes.Tests = &kept.Tests;
            if (PairedScores) {
                r->ScoreBoth(requests, threshold, rotate, notes, kept.Length, kept.Width);
                kept.Read = notes.Read;
            } else {
                const float length = r->Fill(true, requests, ex, ey, threshold, rotate, true, none, &notes);
                kept.Length = {length, notes.Chosen, notes.Count, notes.Turned};
                kept.Read = notes.Read;
                const float width = r->Fill(false, requests, ex, ey, threshold, rotate, true, none, &notes);
                kept.Width = {width, notes.Chosen, notes.Count, notes.Turned};
                kept.Read = std::max(kept.Read, notes.Read);
            }
            // Kept in step with the requests for the strip cut too.
            kept.Valid = KeepScores || ReusePicks;
        }
        const float lengthScore = kept.Length.Score;
        const float widthScore = kept.Width.Score;
        if (widthScore != -1.0f && widthScore >= lengthScore) {
            if (widthScore > best) {
                best = widthScore;
                choice = {r.get(), true};
            }
        } else if (lengthScore != -1.0f && lengthScore > best) {
            best = lengthScore;
            choice = {r.get(), false};
        }
    }
    return choice;
}

bool TCutPanel::CutStrip(TCutSubPanel *rect, bool alongWidth, TQueryList &requests, int32_t threshold,
                         bool rotate)
{
    return alongWidth ? CutStripAlongWidth(rect, requests, threshold, rotate)
                      : CutStripAlongLength(rect, requests, threshold, rotate);
}

namespace {

// The quantities of the requests as they were when taken, to be set back:
// with an index, where its log stood (the index logs every quantity a run
// changes and sets back only those); without one, a copy of them all.
class TQuantityMark {
public:
    void Take(const TRequestIndex *index, const TQueryList &requests)
    {
        if (index) {
            Mark = index->Mark();
            return;
        }
        Quantities.resize(requests.size());
        for (size_t i = 0; i < requests.size(); ++i)
            Quantities[i] = requests[i]->Quantity;
    }
    void SetBack(TRequestIndex *index, TQueryList &requests) const
    {
        if (index) {
            index->Rewind(requests, Mark);
            return;
        }
        for (size_t i = 0; i < requests.size() && i < Quantities.size(); ++i)
            requests[i]->Quantity = Quantities[i];
    }

private:
    std::vector<int32_t> Quantities;
    size_t Mark = 0;
};

} // namespace

// The private state of one call of a layout loop.
class TCutPanel::TLayoutRun {
public:
    TLayoutRun(TCutPanel &panel, TQueryList &requests, int32_t threshold, bool rotate,
               int32_t direction)
        : Panel(panel), Requests(requests), Threshold(threshold), Rotate(rotate),
          Direction(direction >= CutAlongWidth && direction <= CutAutomatic ? direction : CutAutomatic)
    {
        // Scores kept from an earlier call were made with other arguments.
        panel.ForgetScores();
        if (panel.UseIndex) {
            if (!panel.IndexStore)
                panel.IndexStore = std::make_shared<TRequestIndex>();
            if (panel.IndexStore->Prepare(requests))
                panel.Index = panel.IndexStore.get();
        }
        Start.Take(panel.Index, requests);
    }
    TLayoutRun(const TLayoutRun &) = delete;
    TLayoutRun &operator=(const TLayoutRun &) = delete;
    ~TLayoutRun() { Panel.Index = nullptr; }

    void RestoreQuantities() { Start.SetBack(Panel.Index, Requests); }

    void MergeFree(bool force)
    {
        Panel.MergeFreeAtWidthEnd(Requests, force);
        Panel.MergeFreeAtLengthEnd(Requests, force);
    }

    // Cuts the chosen strip in the direction the setting asks for (the
    // look-ahead's or the score's when automatic). False when it placed
    // nothing: a fixed direction can refuse a rectangle chosen by the
    // other direction's score.
    bool Cut(const TStripChoice &choice, bool alongWidth)
    {
        if (Direction == CutAlongWidth)
            alongWidth = true;
        else if (Direction == CutAlongLength)
            alongWidth = false;
        return Panel.CutStrip(choice.Rect, alongWidth, Requests, Threshold, Rotate);
    }

    // One stage per empty step: forced merges, then turning, then the end.
    // False when the loop ends.
    bool Escalate(bool joinCutLines)
    {
        ++Stage;
        if (Stage == 1) {
            bool left = false;
            for (const auto &q : Requests)
                left = left || q->Quantity >= 1;
            if (joinCutLines)
                Panel.JoinCutLines();
            MergeFree(left);
            return true;
        }
        if (Stage == 2) {
            Rotate = true;
            Panel.ForgetScores();
            return true;
        }
        return false;
    }

    void Finish(bool trial)
    {
        if (trial)
            RestoreQuantities();
        else
            Panel.TrimCutLines();
    }

    TCutPanel &Panel;
    TQueryList &Requests;
    const int32_t Threshold;
    bool Rotate;
    const int32_t Direction;

private:
    TQuantityMark Start; // the quantities when the run began
    int Stage = 0;
};

void TCutPanel::Optimize(TQueryList &requests, bool trial, int32_t threshold, bool rotate,
                         int32_t direction)
{
    TLayoutRun run(*this, requests, threshold, rotate, direction);
    if (HasUsableArea())
        QuickLoop(run, false);
    run.Finish(trial);
}

void TCutPanel::QuickLoop(TLayoutRun &run, bool joinAtFirstEscalation)
{
    for (;;) {
        run.MergeFree(false);
        const TStripChoice choice = ChooseStrip(run.Requests, run.Threshold, run.Rotate);
        if (choice.Rect && run.Cut(choice, choice.AlongWidth))
            continue;
        if (!run.Escalate(joinAtFirstEscalation))
            break;
    }
}

// The extended loop decides the direction of each strip in turn: with the
// directions decided so far replayed from `decided` ('1' width, '0'
// length), it finishes the layout once with the next strip along the width
// (run A) and once along the length (run B), the others by score, and keeps
// the direction whose layout used more area (on a tie the larger free
// rectangle decides, run A winning a full tie). The look-ahead runs end at
// the first empty step; the final run escalates.
void TCutPanel::OptimizeExtended(TQueryList &requests, bool trial, int32_t threshold, bool rotate,
                                 int32_t direction)
{
    TLayoutRun run(*this, requests, threshold, rotate, direction);
    if (HasUsableArea())
        ExtendedLoop(run);
    run.Finish(trial);
}

void TCutPanel::ExtendedLoop(TLayoutRun &run)
{
    TQueryList &requests = run.Requests;
    const int32_t threshold = run.Threshold;
    std::string decided;
    size_t step = 0;   // position in `decided` of the step being replayed (from 1)
    size_t placed = 0; // steps that placed a strip since the last restart
    int phase = 0;     // 0 none, 1 trying width (run A), 2 trying length (run B)
    float usedA = 0.0f, largestA = 0.0f;

    for (;;) {
        run.MergeFree(false);
        const TStripChoice choice = ChooseStrip(requests, threshold, run.Rotate);
        const bool chosen = choice.Rect != nullptr;

        size_t nextStep = step;
        int nextPhase = phase;
        bool alongWidth = choice.AlongWidth;
        if (phase == 0)
            ++nextStep;
        if (decided.size() >= nextStep) {
            alongWidth = decided[nextStep - 1] == '1';
            if (phase == 1)
                ++nextStep;
        } else if (chosen && nextStep == decided.size() + 1 && nextStep == placed + 1 && phase < 2) {
            // Every step so far placed a strip and this is the first
            // undecided one. (Once run B has begun, placed + 1 has passed
            // the step, so phase 2 never gets here.)
            nextPhase = phase + 1;
            alongWidth = nextPhase == 1;
        }
        step = nextStep;
        phase = nextPhase;

        if (chosen && run.Cut(choice, alongWidth)) {
            ++placed;
            continue;
        }

        // Nothing fits, or the strip asked for placed nothing: the step is
        // an empty one.
        if (phase == 1) {
            usedA = UsedAreaPercent();
            largestA = LargestFreeAreaPercent();
            Reset();
            run.RestoreQuantities();
            if (!decided.empty())
                step = 1;
            placed = 0;
        } else if (phase == 2) {
            const float usedB = UsedAreaPercent();
            const float largestB = LargestFreeAreaPercent();
            if (usedA != usedB)
                decided += usedA > usedB ? '1' : '0';
            else
                decided += largestA >= largestB ? '1' : '0';
            Reset();
            run.RestoreQuantities();
            phase = 0;
            step = 0;
            placed = 0;
        } else if (!run.Escalate(true)) {
            break;
        }
    }
}

// ------------------------------------------------------------ shortcuts

void TCutPanel::OptimizeExtended(TQueryList &requests, bool trial, int32_t threshold, bool rotate,
                                 int32_t direction, const TExtendedShortcuts &shortcuts)
{
    TLayoutRun run(*this, requests, threshold, rotate, direction);
    // The loop's look-ahead restarts from an empty panel, so a shortcut
    // that starts from the current layout holds only on a fresh one.
    if (HasUsableArea()) {
        const bool fresh = IsFresh();
        if (fresh && shortcuts.FixedDirectionQuickPass && run.Direction != CutAutomatic)
            QuickLoop(run, true);
        else if (fresh && shortcuts.LookAheadSnapshots && run.Direction == CutAutomatic)
            ExtendedBySnapshots(run);
        else
            ExtendedLoop(run);
    }
    run.Finish(trial);
}

bool TCutPanel::IsFresh() const
{
    if (FreeRects.size() != 1 || !Parts.empty() || !Cuts.empty())
        return false;
    const TCutSubPanel &r = *FreeRects.front();
    const TCutSubPanel fresh(X, Y, UsableLength, UsableWidth, Kerf);
    return r.X == fresh.X && r.Y == fresh.Y && r.Length == fresh.Length && r.Width == fresh.Width &&
           r.Kerf == fresh.Kerf && r.OffcutNumber == 0 && r.ReservedPoint1 == fresh.ReservedPoint1 &&
           r.ReservedPoint2 == fresh.ReservedPoint2 && !r.Excluded && !r.MergedAtWidthEnd &&
           !r.MergedAtLengthEnd && !r.KerfSliver && r.Text.empty();
}

namespace {

// Makes `to` an element-by-element copy of `from`, reusing its objects and
// keeping those left over.
template <class T>
void CopyList(std::vector<std::unique_ptr<T>> &to, const std::vector<std::unique_ptr<T>> &from, TRecycler<T> &spare)
{
    spare.KeepTail(to, from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        if (i == to.size())
            to.push_back(spare.Copy(*from[i]));
        else
            *to[i] = *from[i];
    }
}

} // namespace

void TCutPanel::CopyLayoutFrom(const TCutPanel &other)
{
    CopyList(FreeRects, other.FreeRects, SpareRects);
    CopyList(Parts, other.Parts, SpareParts);
    CopyList(Cuts, other.Cuts, SpareCuts);
}

// A look-ahead run after its first strip: every strip by score, to the first
// step where nothing is placed, without escalation.
void TCutPanel::RunToFirstEmptyStep(TQueryList &requests, int32_t threshold, bool rotate)
{
    for (;;) {
        MergeFreeAtWidthEnd(requests, false);
        MergeFreeAtLengthEnd(requests, false);
        const TStripChoice choice = ChooseStrip(requests, threshold, rotate);
        if (!choice.Rect || !CutStrip(choice.Rect, choice.AlongWidth, requests, threshold, rotate))
            return;
    }
}

// The extended loop (automatic direction) without replays. This panel holds
// the decided strips, as the loop's replay would rebuild them. At each step
// the two look-ahead runs start from a copy of it; the run whose first strip
// goes the way the score goes continues exactly as the previous strip's
// winning run did after that strip, so its figures are the winner's. When
// the step offers no strip, or the decided strip places nothing, the final
// run escalates from here as the loop's last replay does.
void TCutPanel::ExtendedBySnapshots(TLayoutRun &run)
{
    TQueryList &requests = run.Requests;
    // The branch panel is kept from call to call with the objects it has
    // dropped: a trial makes thousands of look-ahead runs.
    if (!Branch || Branch->X != X || Branch->Y != Y || Branch->Length != Length || Branch->Width != Width ||
        Branch->Kerf != Kerf || Branch->TrimX != TrimX || Branch->TrimY != TrimY)
        Branch = std::make_unique<TCutPanel>(X, Y, Length, Width, Kerf, TrimX, TrimY, std::string(), std::string());
    TCutPanel &branch = *Branch;
    branch.MinOffcutLength = MinOffcutLength;
    branch.MinOffcutWidth = MinOffcutWidth;
    branch.Thresholds = Thresholds;
    branch.KeepScores = KeepScores;
    branch.LeanFills = LeanFills;
    branch.Index = Index;
    branch.LeanMerge = LeanMerge;
    branch.PairedScores = PairedScores;
    branch.ReusePicks = ReusePicks;
    struct TFigures {
        float Used = 0.0f;
        float Largest = 0.0f;
    };
    TFigures winner;
    bool haveWinner = false;
    TQuantityMark quantities;

    for (;;) {
        run.MergeFree(false);
        const TStripChoice choice = ChooseStrip(requests, run.Threshold, run.Rotate);
        if (!choice.Rect)
            break;
        size_t at = 0;
        while (FreeRects[at].get() != choice.Rect)
            ++at;
        // Each branch starts from the quantities of this step.
        quantities.Take(Index, requests);

        TFigures runs[2]; // [1] the strip along the width (run A), [0] along the length (run B)
        for (const bool alongWidth : {true, false}) {
            if (haveWinner && alongWidth == choice.AlongWidth) {
                runs[alongWidth] = winner;
                continue;
            }
            branch.CopyLayoutFrom(*this);
            if (branch.CutStrip(branch.FreeRects[at].get(), alongWidth, requests, run.Threshold, run.Rotate))
                branch.RunToFirstEmptyStep(requests, run.Threshold, run.Rotate);
            runs[alongWidth] = {branch.UsedAreaPercent(), branch.LargestFreeAreaPercent()};
            quantities.SetBack(Index, requests);
        }
        const TFigures &a = runs[1], &b = runs[0];
        const bool alongWidth = a.Used != b.Used ? a.Used > b.Used : a.Largest >= b.Largest;
        winner = runs[alongWidth];
        haveWinner = true;
        if (!run.Cut(choice, alongWidth))
            break;
    }
    // Nothing of this call stays pointed to from the kept branch.
    branch.Index = nullptr;
    branch.Thresholds = nullptr;
    // The final run: escalations from the first empty step, then strips by score.
    if (run.Escalate(true))
        QuickLoop(run, true);
}
