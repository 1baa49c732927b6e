// The layout loops: strip after strip until nothing more fits.
//
// Everything a call needs lives in one TLayoutRun on the stack, so a fill
// depends only on the panel, the requests and the arguments: trials can be
// run in any order and any number of times.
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
    for (const auto &r : FreeRects) {
        const float lengthScore = r->FillAlongLength(requests, ex, ey, threshold, rotate, true, none);
        const float widthScore = r->FillAlongWidth(requests, ex, ey, threshold, rotate, true, none);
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

// The private state of one call of a layout loop.
class TCutPanel::TLayoutRun {
public:
    TLayoutRun(TCutPanel &panel, TQueryList &requests, int32_t threshold, bool rotate,
               int32_t direction)
        : Panel(panel), Requests(requests), Threshold(threshold), Rotate(rotate),
          Direction(direction >= CutAlongWidth && direction <= CutAutomatic ? direction : CutAutomatic)
    {
        Quantities.reserve(requests.size());
        for (const auto &q : requests)
            Quantities.push_back(q->Quantity);
    }

    void RestoreQuantities()
    {
        for (size_t i = 0; i < Requests.size() && i < Quantities.size(); ++i)
            Requests[i]->Quantity = Quantities[i];
    }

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
    std::vector<int32_t> Quantities;
    int Stage = 0;
};

void TCutPanel::Optimize(TQueryList &requests, bool trial, int32_t threshold, bool rotate,
                         int32_t direction)
{
    TLayoutRun run(*this, requests, threshold, rotate, direction);
    if (HasUsableArea()) {
        for (;;) {
            run.MergeFree(false);
            const TStripChoice choice = ChooseStrip(requests, threshold, run.Rotate);
            if (choice.Rect && run.Cut(choice, choice.AlongWidth))
                continue;
            if (!run.Escalate(false))
                break;
        }
    }
    run.Finish(trial);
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
    if (!HasUsableArea()) {
        run.Finish(trial);
        return;
    }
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
    run.Finish(trial);
}
