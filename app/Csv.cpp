// CSV files of panel and part lists.

#include "Unit1.h"

// The CSV files fill this: imports panels.
void TForm1::Importa1Click() {}

// The CSV files fill this: exports panels.
void TForm1::Exporta1Click() {}

// The CSV files fill this: imports parts.
void TForm1::Importa2Click() {}

// The CSV files fill this: exports parts.
void TForm1::Exporta2Click() {}
