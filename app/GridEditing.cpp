// The editing and drawing families shared by every grid.

#include "Unit1.h"

// The grid editing rules fill this: moves the row highlight.
void TForm1::HighlightSelectedRow(TCellGrid *, int) {}

// The grid editing rules fill this: the row showing that number.
void TForm1::SelectRowByNumber(TCellGrid *, int) {}
