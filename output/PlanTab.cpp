// The cutting-plan tab: the drawing of the current layout.

#include "Unit1.h"

// The plan tab fills this: draws the current layout.
void TForm1::PaintBox1Paint(QPainter &) {}

// The plan tab fills this: shows the plan tab.
void TForm1::Vizualizare1Click() {}
