#pragma once
// A whole run of a benchmark job inside the program, its window hidden.
#include <memory>

#include "BenchJobs.h"

namespace bench {

struct TProgramResult {
    int32_t Panels = 0;     // cut panels, the folded layouts counted with their repeats
    int32_t Placed = 0;     // parts booked as used
    bool PlanShown = false; // the run ended on the plan tab
};

// The program's forms, started once in temporary folders and destroyed
// with the object. Needs a QApplication.
class TProgram {
public:
    // With `shown`, the main window is on screen as a user has it: the run
    // then also repaints it, lays out the label sheet of the chosen style
    // and writes the open job's plan file (a window never shown has no
    // label style chosen and no job open).
    explicit TProgram(bool shown = false);
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    // Writes the job into the tables and times the optimise command.
    double RunMs(const TJob &job, bool full, TProgramResult &result);

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

} // namespace bench
