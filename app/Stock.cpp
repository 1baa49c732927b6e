// The stock tab and the stock bookings.

#include "Unit1.h"

// The stock tab fills this: the stock grid from the stock table.
void TForm1::FillStockGrid(int) {}

// The stock tab fills this: the date of the last stock change.
void TForm1::ShowLatestStockUpdate() {}

// The stock picker fills this: adds panels from the stock.
void TForm1::Adaugaredinstoc1Click() {}

// The stock picker fills this: adds panels from the stock.
void TForm1::Adaugadinstoc1Click() {}

// The materials editor fills this: shows the editor.
void TForm1::Materiale1Click() {}
