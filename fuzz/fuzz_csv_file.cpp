// Feeds any bytes to the delimited text reader with both separators and to
// the CSV reader of both lists. What is read must write back into a text
// that reads as the same fields.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CsvFormat.h"
#include "DelimitedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    for (const char separator : {',', '\t'}) {
        const DelimitedText::TTable table = DelimitedText::Read(bytes, separator);
        if (table.Lines.size() != table.Rows.size())
            std::abort();
        const std::string text = DelimitedText::Write(table.Rows, separator, "\r\n");
        if (DelimitedText::Read(text, separator).Rows != table.Rows)
            std::abort();
    }
    for (const CsvFormat::TList list : {CsvFormat::TList::Panels, CsvFormat::TList::Parts}) {
        const std::vector<CsvFormat::TRecord> records = CsvFormat::Read(list, bytes);
        const std::vector<CsvFormat::TRecord> again = CsvFormat::Read(list, CsvFormat::Write(list, records));
        if (again.size() != records.size())
            std::abort();
        for (size_t i = 0; i < records.size(); ++i)
            for (const CsvFormat::TSlot slot : CsvFormat::Slots(list))
                if (again[i].Text[slot] != records[i].Text[slot])
                    std::abort();
    }
    return 0;
}
