#pragma once
// Barcodes as rows of modules, so that a document can draw them as bars
// whatever fonts the machine has. One symbology: full-ASCII Code 39, the
// start and stop characters added by the encoder (the code is given alone).

#include <QString>

#include <vector>

namespace Barcode {

// The modules of the symbol for `code`, left to right, true for a bar;
// empty when the code cannot be a symbol (empty, not ASCII, too long).
// Rows are kept by code, so a sheet of many labels encodes each code once.
std::vector<bool> Code39Modules(const QString &code);

} // namespace Barcode
