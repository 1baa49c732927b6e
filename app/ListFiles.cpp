// List files (.plc, .pie): writing and reading panel and part lists.

#include "Unit1.h"

// The list files fill this: writes the panel list into the job folder.
void TForm1::SavePanelList() {}

// The list files fill this: writes the part list into the job folder.
void TForm1::SavePartList() {}

// The list files fill this: reads a panel list file.
void TForm1::LoadPanelList(const QString &) {}

// The list files fill this: reads a part list file.
void TForm1::LoadPartList(const QString &) {}

// The list files fill this: opens a panel list file.
void TForm1::Deschide1Click() {}

// The list files fill this: opens a part list file.
void TForm1::Deschide2Click() {}

// The list files fill this: adds a panel list file.
void TForm1::Adauga1Click() {}

// The list files fill this: adds a part list file.
void TForm1::Adauga2Click() {}

// The list files fill this: saves the panel list as.
void TForm1::Salveazaca1Click() {}

// The list files fill this: saves the part list as.
void TForm1::MenuItem3Click() {}
