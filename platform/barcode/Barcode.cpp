#include "Barcode.h"

#include <zint.h>

#include <QHash>

#include <memory>
#include <mutex>

namespace Barcode {

namespace {

// The longest code the encoder takes for full-ASCII Code 39.
constexpr int kMaxLength = 85;

struct TSymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

std::vector<bool> Encode(const QString &code)
{
    std::vector<bool> modules;
    if (code.isEmpty() || code.size() > kMaxLength)
        return modules;
    QByteArray bytes;
    bytes.reserve(code.size());
    for (const QChar c : code) {
        if (c.unicode() > 127)
            return modules;
        bytes.append(char(c.unicode()));
    }
    const std::unique_ptr<zint_symbol, TSymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return modules;
    symbol->symbology = BARCODE_EXCODE39;
    symbol->option_2 = 0; // no check digit
    symbol->show_hrt = 0;
    symbol->input_mode = DATA_MODE;
    const int result =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    if (result >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1 || symbol->width > 144 * 8)
        return modules;
    // Row 0 holds the modules, eight to a byte, lowest bit first.
    modules.resize(size_t(symbol->width));
    for (int c = 0; c < symbol->width; ++c)
        modules[size_t(c)] = ((symbol->encoded_data[0][c >> 3] >> (c & 7)) & 1) != 0;
    return modules;
}

} // namespace

std::vector<bool> Code39Modules(const QString &code)
{
    static std::mutex lock;
    static QHash<QString, std::vector<bool>> rows;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = rows.constFind(code);
    if (found != rows.constEnd())
        return *found;
    // A bound on what is kept; a new sheet starts the cache over.
    if (rows.size() > 100000)
        rows.clear();
    return *rows.insert(code, Encode(code));
}

} // namespace Barcode
