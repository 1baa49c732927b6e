// The optimisation run: material by material, with progress and Stop.

#include "Unit1.h"

// The optimisation run fills this: checks, material loop, folding, plan file.
void TForm1::OptimizareF71Click() {}
