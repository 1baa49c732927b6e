// The cutting-plan tab: the drawing of the current layout.

#include "Unit1.h"

// The plan tab fills this: draws the current layout.
void TForm1::PaintBox1Paint(QPainter &) {}

// The plan tab fills this: shows the plan tab.
void TForm1::Vizualizare1Click() {}

// The plan grids fill this: the offcut totals over all layouts.
void TForm1::FillOffcutTotals() {}

// The plan grids fill this: the three grids of the current layout.
void TForm1::FillPlanGrids() {}
