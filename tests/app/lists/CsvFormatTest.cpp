// The CSV text of the lists without the tables: which field goes where.

#include "CsvFormat.h"

#include <gtest/gtest.h>

namespace {

using CsvFormat::TList;

// The slots of the first record as "slot=text@position" for the given slots.
std::string Mapped(TList list, const char *text)
{
    // Only the first record is mapped. A line of empty fields, as in the ",,," case, gives no
    // record, and "-" then stands for the result.
    const auto records = CsvFormat::Read(list, text);
    if (records.empty())
        return "-";
    std::string out;
    const char *names = "QMLWTCP";
    for (int s = 0; s < CsvFormat::SlotCount; ++s) {
        // Position 0 means the slot took no field, so it is left out. Otherwise Position is the
        // 1-based field number: "5,Oak" gives Q@1 M@2.
        if (records[0].Position[s] == 0)
            continue;
        out += names[s];
        out += '=' + records[0].Text[s] + '@' + std::to_string(records[0].Position[s]) + ' ';
    }
    return out;
}

TEST(CsvFormat, FieldsMapByPositionAndTheLastFieldOfALongLine)
{
    struct Case
    {
        TList List;
        const char *Text;
        const char *Mapped;
    };
    // On a long line the last slot takes the last field. For parts, "5,Oak,1,2,Y,c,p,q,r" puts r@9
    // in P, and p and q are dropped.
    const Case cases[] = {
        {TList::Panels, "5,Oak,1,2,c", "Q=5@1 M=Oak@2 L=1@3 W=2@4 C=c@5 "},
        {TList::Panels, "5,Oak,1,2,x,c", "Q=5@1 M=Oak@2 L=1@3 W=2@4 C=c@6 "},
        {TList::Panels, "5,Oak,1,2,c,,,", "Q=5@1 M=Oak@2 L=1@3 W=2@4 C=c@5 "},
        {TList::Panels, ",,,", "-"},
        {TList::Parts, "5,Oak,1,2", "Q=5@1 M=Oak@2 L=1@3 W=2@4 "},
        {TList::Parts, "5,Oak,1,2,Y,c", "Q=5@1 M=Oak@2 L=1@3 W=2@4 T=Y@5 C=c@6 "},
        {TList::Parts, "5,Oak,1,2,Y,c,p", "Q=5@1 M=Oak@2 L=1@3 W=2@4 T=Y@5 C=c@6 P=p@7 "},
        {TList::Parts, "5,Oak,1,2,Y,c,p,q,r", "Q=5@1 M=Oak@2 L=1@3 W=2@4 T=Y@5 C=c@6 P=r@9 "},
        {TList::Parts, ",Oak", "Q=@1 M=Oak@2 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Mapped(c.List, c.Text), c.Mapped) << c.Text;
}

TEST(CsvFormat, WritesQuotedWhereNeededWithEachListsLineEnd)
{
    CsvFormat::TRecord record;
    record.Text = {"1", "a,b", "10 mm", "5\"", "Y", "\"x\"", "p"};
    // Panels leave out T and P and end lines with LF, while parts end them with CR LF. The comma
    // and the leading quote force quoting, but 5" stays bare.
    EXPECT_EQ(CsvFormat::Write(TList::Panels, {record}), "1,\"a,b\",10 mm,5\",\"\"\"x\"\"\"\n");
    EXPECT_EQ(CsvFormat::Write(TList::Parts, {record}), "1,\"a,b\",10 mm,5\",Y,\"\"\"x\"\"\",p\r\n");
    const auto back = CsvFormat::Read(TList::Parts, CsvFormat::Write(TList::Parts, {record}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Text, record.Text);
    EXPECT_EQ(CsvFormat::Read(TList::Parts, "a\n\n\"b\nc\"\nd").back().Line, 5u);
}

} // namespace
