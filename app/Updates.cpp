// The update check and download.

#include "Unit1.h"

// The update check fills this: asks once, then checks.
void TForm1::TimerUpdateTimer() {}

// The update check fills this: checks on request.
void TForm1::Updates1Click() {}
