// Label items: the label lists built from a plan.

#include "Unit1.h"

// The label items fill this: builds the three label lists.
void TForm1::GenerateLabels() {}

// The label items fill this: shows the progress window of a long build.
void TForm1::TimerLabelsTimer() {}
