// Copy and paste of grid cells.

#include "CellGrid.h"
#include "Unit1.h"

// The active grid's selection, in the grid's own form and as plain text.
void TForm1::Copy1Click()
{
    if (ActiveGrid)
        ActiveGrid->CopyToClipboard();
}

// Pastes at the active grid's current cell. A grid without paste handlers
// would keep pasted values that never reach its table: it is left alone
// until it has them.
void TForm1::Paste1Click()
{
    if (ActiveGrid && ActiveGrid->OnPastePlainText)
        ActiveGrid->PasteFromClipboard();
}
