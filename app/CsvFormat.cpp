/*
 * Turns list text into records and records back into text through DelimitedText with ',' as the
 * separator. Both directions take the field order from Slots, so a written file reads back into
 * the same slots. Read keeps each record's line and each field's 1-based position for error
 * messages. Write ignores Line and Position and writes every slot of the list's line, even when
 * its text is empty.
 */
#include "CsvFormat.h"

#include "DelimitedText.h"

namespace CsvFormat {

const std::vector<TSlot> &Slots(TList list)
{
    static const std::vector<TSlot> panels = {Quantity, Material, Length, Width, Comment};
    static const std::vector<TSlot> parts = {Quantity, Material, Length, Width, Turn, Comment, Partcode};
    return list == TList::Panels ? panels : parts;
}

std::vector<TRecord> Read(TList list, std::string_view text)
{
    const std::vector<TSlot> &lineSlots = Slots(list);
    DelimitedText::TTable table = DelimitedText::Read(text, ',');
    std::vector<TRecord> records;
    records.reserve(table.Rows.size());
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        DelimitedText::TRow &fields = table.Rows[r];
        // Dropping trailing empty fields first means "2,oak,,," counts as 2 fields, so it fills
        // Quantity and Material only, and a line of commas alone gives no record.
        while (!fields.empty() && fields.back().empty())
            fields.pop_back();
        if (fields.empty())
            continue;
        TRecord record;
        record.Line = table.Lines[r];
        const auto put = [&](TSlot slot, size_t index) {
            record.Text[slot] = std::move(fields[index]);
            record.Position[slot] = index + 1;
        };
        const size_t n = fields.size();
        // Example for a panel line "1,oak,600,400,x,y": its 6 fields are more than 5, so kept is
        // 4; Quantity to Width take positions 1 to 4, the Comment gets "y" at position 6, and "x"
        // is lost.
        if (n <= lineSlots.size()) {
            for (size_t i = 0; i < n; ++i)
                put(lineSlots[i], i);
        } else {
            // The last field is the comment of a panel, the part code of a part.
            const size_t kept = lineSlots.size() - 1;
            for (size_t i = 0; i < kept; ++i)
                put(lineSlots[i], i);
            put(lineSlots.back(), n - 1);
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::string Write(TList list, const std::vector<TRecord> &records)
{
    const std::vector<TSlot> &lineSlots = Slots(list);
    std::vector<DelimitedText::TRow> rows;
    rows.reserve(records.size());
    for (const TRecord &record : records) {
        DelimitedText::TRow row;
        for (const TSlot slot : lineSlots)
            row.push_back(record.Text[slot]);
        rows.push_back(std::move(row));
    }
    // Only the line end depends on the list; separator and quoting are the same for both.
    return DelimitedText::Write(rows, ',', list == TList::Panels ? "\n" : "\r\n");
}

} // namespace CsvFormat
