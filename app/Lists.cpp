// The panel and part lists of the current job.

#include "Unit1.h"

// The lists fill this: makes the panel grid active.
void TForm1::PanelsGridEnter() {}

// The lists fill this: makes the part grid active.
void TForm1::PartsGridEnter() {}

// The lists fill this: appends panel rows.
void TForm1::AddPanelRow(int) {}

// The lists fill this: appends part rows.
void TForm1::AddPartRow(int) {}

// The lists fill this: deletes the selected panel rows.
void TForm1::DeletePanelRows() {}

// The lists fill this: deletes the selected part rows.
void TForm1::DeletePartRows() {}

// The lists fill this: a new panel list.
void TForm1::Listanoua1Click() {}

// The lists fill this: a new part list.
void TForm1::MenuItem1Click() {}

// The lists fill this: closes the panel list, offering to save it.
void TForm1::Sterge1Click() {}

// The lists fill this: closes the part list, offering to save it.
void TForm1::MenuItem4Click() {}

// The lists fill this: saves the panel list.
void TForm1::Salveaza1Click() {}

// The lists fill this: saves the part list.
void TForm1::Salveaza2Click() {}

// The lists fill this: checks every turn box.
void TForm1::Selecteazatoate1Click() {}

// The lists fill this: unchecks every turn box.
void TForm1::Deselecteazatoate1Click() {}
