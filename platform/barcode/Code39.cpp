/*
 * Encodes a text as the module row of a full-ASCII Code 39 symbol through libzint. Empty, overlong
 * or non-ASCII text is refused before the library is called. A failed create, an error result or a
 * width beyond one row of encoded_data also gives an empty row. The deleter frees the symbol on
 * every return.
 */
#include "Code39.h"

#include <zint.h>

#include <memory>

namespace Barcode {

namespace {

struct TSymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

std::vector<bool> EncodeCode39(const std::string &text)
{
    std::vector<bool> modules;
    if (text.empty() || text.size() > kCode39MaxLength)
        return modules;
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 127)
            return modules;
    const std::unique_ptr<zint_symbol, TSymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return modules;
    symbol->symbology = BARCODE_EXCODE39;
    symbol->option_2 = 0; // no check digit
    symbol->show_hrt = 0;
    symbol->input_mode = DATA_MODE;
    const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(text.data()),
                                       static_cast<int>(text.size()));
    constexpr int kMaxWidth = int(sizeof(symbol->encoded_data[0]) * 8);
    if (result >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1 || symbol->width > kMaxWidth)
        return modules;
    // Row 0 holds the modules, eight to a byte, lowest bit first.
    modules.resize(static_cast<size_t>(symbol->width));
    for (int c = 0; c < symbol->width; ++c)
        modules[static_cast<size_t>(c)] = ((symbol->encoded_data[0][c >> 3] >> (c & 7)) & 1) != 0;
    return modules;
}

} // namespace Barcode
