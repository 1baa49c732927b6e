// What the run calls in other concerns of the main window: the
// stock-adjustment grids and the stock bookings. Each
// concern replaces its body here with its own when it is filled.

#include "Unit1.h"

// The stock bookings fill this: the two stock-adjustment grids.
void TForm1::FillStockAdjustGrids() {}

// The stock bookings fill this: books the used panels out of the stock.
void TForm1::AdjustStockByNeededPanels() {}

// The stock bookings fill this: books the offcuts into the stock.
void TForm1::AdjustStockByOffcuts() {}
