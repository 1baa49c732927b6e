// Screen and printer fonts and the settings commands.

#include "Unit1.h"

// The font commands fill this: the screen font on every grid.
void TForm1::ApplyGridFont() {}

// The font and settings commands fill this: the settings dialog.
void TForm1::Setari1Click() {}

// The font commands fill this: the screen font dialog.
void TForm1::Font1Click() {}

// The font commands fill this: the printer font dialog.
void TForm1::Fontatprinter1Click() {}

// The settings commands fill this: settings from the part list.
void TForm1::SpeedButton21Click() {}

// The settings commands fill this: settings from the panel list.
void TForm1::SpeedButton23Click() {}
