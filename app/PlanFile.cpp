// Plan files (.pln) and the plan text export.

#include "Unit1.h"

// The plan file fills this: reads a plan.
void TForm1::LoadPlanFile(const QString &) {}

// The plan file fills this: writes a plan or its text export.
void TForm1::SavePlanAs(const QString &, const QString &) {}
