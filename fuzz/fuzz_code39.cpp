// Feeds any bytes to the barcode encoder: a text gives a symbol or a
// refusal, and a symbol starts and ends with a bar.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Code39.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::vector<bool> modules = Barcode::EncodeCode39(text);
    bool ascii = !text.empty() && text.size() <= Barcode::kCode39MaxLength;
    for (const char c : text)
        ascii = ascii && static_cast<unsigned char>(c) <= 127;
    if (!ascii && !modules.empty())
        std::abort();
    if (!modules.empty() && (!modules.front() || !modules.back()))
        std::abort();
    return 0;
}
