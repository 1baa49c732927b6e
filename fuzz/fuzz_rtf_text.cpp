// Feeds any bytes to the RTF reader. It must end, and give valid UTF-8 of
// at most a few bytes for every byte read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "RtfText.h"

namespace {

bool ValidUtf8(const std::string &s)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::string text = RtfText::ToText(bytes);
    if (!ValidUtf8(text) || text.size() > 3 * size + 4)
        std::abort();
    (void)RtfText::IsRtf(bytes);
    return 0;
}
