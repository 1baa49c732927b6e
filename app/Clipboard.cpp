// Copy and paste of grid cells.

#include "Unit1.h"

// The grid clipboard fills this: copies the active grid's selection.
void TForm1::Copy1Click() {}

// The grid clipboard fills this: pastes into the active grid.
void TForm1::Paste1Click() {}
