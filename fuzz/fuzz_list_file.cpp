// Feeds any bytes to the list file reader. Whatever it reads must write
// back into a file that reads as the same records.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ListFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    for (const bool panels : {false, true}) {
        const ListFormat::TListFile file = ListFormat::Parse(bytes, panels);
        for (const ListFormat::TFields &fields : file.Records)
            for (const std::string &field : fields)
                if (field.find_first_of("#\n\r") != std::string::npos)
                    std::abort();
        const std::string text = ListFormat::Build(file.Records);
        const ListFormat::TListFile again = ListFormat::Parse(text, panels);
        if (again.OldLengths || again.Records != file.Records)
            std::abort();
    }
    return 0;
}
