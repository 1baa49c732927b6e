/*
 * Checks the '#'-separated text record of a panel and of its parts, cuts and free rectangles. The
 * panel header is followed, for each nested record, by its length in characters, a '#' and the
 * record itself, in the order parts, cuts, free rectangles. Blank is the empty panel a reader
 * fills, so loaded records are its only content. The cases cover the round trip, blank texts, the
 * excluded flag, part records without a part code, refusal of malformed input, records kept before
 * a fault and reading into a panel that already has content.
 */
#include <gtest/gtest.h>

#include "OptimiserTestSupport.h"

namespace {

// A panel to be filled from a record, as the plan reader makes one.
TCutPanel Blank()
{
    // The constructor makes one free rectangle; clearing it keeps the lists empty before a record
    // is read.
    TCutPanel panel(0, 0, 0, 0, 0, 0, 0, "", "");
    panel.FreeRects.clear();
    return panel;
}

} // namespace

TEST(LayoutRecord, PanelHeaderAndNestedRecords)
{
    TCutPanel panel(0, 0, 280000, 208000, 400, 500, 500, "MDF 18", "");
    panel.Count = 2;
    panel.FreeRects.clear();
    AddPart(panel, 0, 0, 60000, 40000, 3, "door");
    AddCutLine(panel, 50500, 0, 50500, 207000);
    AddFree(panel, 60400, 0, 218600, 207000);
    const std::string part = "60000#40000#3#0#0#0#0#MDF#door##";
    const std::string cut = "50500#0#50500#207000#";
    const std::string free = "400#218600#207000#0#0#60400#0#0#0#0#0##";
    // The header holds the usable sizes, 208000 - 2 x 500 = 207000, and the reader adds the trims
    // back to get 280000 by 208000. The empty panel comment is written as a single space, and the
    // last three header fields are the counts of parts, cuts and free rectangles.
    EXPECT_EQ(panel.SaveToString(), "400#279000#207000#2#500#500#0#0#MDF 18# #1#1#1#" +
                                        std::to_string(part.size()) + "#" + part +
                                        std::to_string(cut.size()) + "#" + cut +
                                        std::to_string(free.size()) + "#" + free);
    // Saving writes the space into the panel's own Comment as well, not only into the text.
    EXPECT_EQ(panel.Comment, " ");

    TCutPanel read = Blank();
    ASSERT_TRUE(read.LoadFromString(panel.SaveToString()));
    EXPECT_EQ(read.Length, 280000);
    EXPECT_EQ(read.Width, 208000);
    EXPECT_EQ(read.Count, 2);
    EXPECT_EQ(read.Comment, " ");
    ASSERT_EQ(read.Parts.size(), 1u);
    EXPECT_EQ(read.Parts[0]->Comment, "door");
    EXPECT_EQ(read.Parts[0]->PartCode, "");
    EXPECT_EQ(read.Cuts[0]->To, (TPoint{50500, 207000}));
    EXPECT_EQ(read.FreeRects[0]->Length, 218600);
    // Writing the read panel again gives the same text, so the round trip loses nothing.
    EXPECT_EQ(read.SaveToString(), panel.SaveToString());
}

TEST(LayoutRecord, EmptyPanelIsItsHeaderOnly)
{
    TCutPanel panel = Blank();
    // An empty material is saved as a space too, while Count keeps its starting value of 1 and all
    // three record counts are 0.
    EXPECT_EQ(panel.SaveToString(), "0#0#0#1#0#0#0#0# # #0#0#0#");
    EXPECT_EQ(panel.Material, " ");
    TCutPanel read = Blank();
    ASSERT_TRUE(read.LoadFromString(panel.SaveToString()));
    EXPECT_EQ(read.Material, " ");
    EXPECT_TRUE(read.Parts.empty() && read.Cuts.empty() && read.FreeRects.empty());
}

TEST(LayoutRecord, FreeRectangleExcludedFlagAndTexts)
{
    TCutSubPanel r(-100, -2, 300, 400, 4);
    r.Excluded = true;
    r.OffcutNumber = 7;
    r.ReservedPoint1 = {1, -1};
    r.Text = "keep";
    // The free rectangle fields run kerf, length, width, offcut number, excluded flag, X, Y, the
    // two coordinates of ReservedPoint1, two more numbers and the text.
    EXPECT_EQ(r.SaveToString(), "4#300#400#7#1#-100#-2#1#-1#0#0#keep#");

    TCutSubPanel read;
    // The reader takes any nonzero flag, here -5, as excluded, and a record without the text field
    // leaves Text empty.
    ASSERT_TRUE(read.LoadFromString("4#300#400#7#-5#-100#-2#1#-1#0#0#"));
    EXPECT_TRUE(read.Excluded);
    EXPECT_EQ(read.X, -100);
    EXPECT_EQ(read.Text, "");
    ASSERT_TRUE(read.LoadFromString("4#300#400#7#0#-100#-2#1#-1#0#0#t#"));
    EXPECT_FALSE(read.Excluded);
    EXPECT_EQ(read.Text, "t");
}

TEST(LayoutRecord, OlderPartRecordWithoutPartCode)
{
    TCutPart part;
    // This part record has nine fields, length, width, number, X, Y, MarginX, MarginY, material
    // and comment, with no part code, and still loads.
    ASSERT_TRUE(part.LoadFromString("60000#40000#3#-10#20#5#6#MDF#door#"));
    EXPECT_EQ(part.PartCode, "");
    EXPECT_EQ(part.X, -10);
    EXPECT_EQ(part.MarginY, 6);
    EXPECT_EQ(part.Comment, "door");

    TCutPart empty(0, 0, 10, 20, 1, 0, 0, "MDF", "", "");
    const std::string text = empty.SaveToString();
    // Unlike the panel header, empty part texts are written as empty fields, not as spaces.
    EXPECT_EQ(text.substr(text.size() - 6), "MDF###");
    ASSERT_TRUE(part.LoadFromString(text));
    EXPECT_EQ(part.Comment, "");
    EXPECT_EQ(part.PartCode, "");
}

TEST(LayoutRecord, MalformedRecordsAreRefused)
{
    const std::string header = "400#1000#1000#1#0#0#0#0#M#C#";
    const std::string cut = "0#0#0#10#"; // 9 characters
    const char *cases[] = {
        "",
        "400#1000#1000#1#0#0#0#0#M#C#0#0#",          // 12 header fields
        "400#1000#1000#1#0#0#0#0#M#C#0#0#0",         // last field unterminated
        "4x0#1000#1000#1#0#0#0#0#M#C#0#0#0#",         // not a number
        "#1000#1000#1#0#0#0#0#M#C#0#0#0#",            // empty number
        "+400#1000#1000#1#0#0#0#0#M#C#0#0#0#",        // sign other than minus
        " 400#1000#1000#1#0#0#0#0#M#C#0#0#0#",        // blank
        "4294967696#1000#1000#1#0#0#0#0#M#C#0#0#0#",  // beyond 32 bits
        "400#2147483647#1000#1#1#0#0#0#M#C#0#0#0#",   // full length beyond 32 bits
        "400#1000#1000#1#0#0#0#0#M#C#0#-1#0#",        // negative count
        "400#1000#1000#1#0#0#0#0#M#C#0#1#0#10#0#0#0#10#",  // count past the end
        "400#1000#1000#1#0#0#0#0#M#C#0#2#0#9#0#0#0#10#",   // second record missing
        "400#1000#1000#1#0#0#0#0#M#C#0#1#0#x#0#0#0#10#",   // count not a number
        "400#1000#1000#1#0#0#0#0#M#C#0#1#0#8#0#0#0#10",    // cut with 3 fields
        "400#1000#1000#1#0#0#0#0#M#C#1#0#0#8#1#2#3#4#",    // part with 4 fields
        "400#1000#1000#1#0#0#0#0#M#C#0#0#1#8#1#2#3#4#",    // free rectangle with 4 fields
        "400#1000#1000#1#0#0#0#0#M#C#2147483647#0#0#",     // huge count, no records
        "400#-1000#1000#1#0#0#0#0#M#C#0#0#0#",             // negative usable length
        "-4#1000#1000#1#0#0#0#0#M#C#0#0#0#",               // negative kerf
        "400#1000#1000#1#0#0#0#0#M#C#1#0#0#20#-5#21#0#0#0#0#0#a#b#",  // part of negative length
        "400#1000#1000#1#0#0#0#0#M#C#0#0#1#25#4#10#-10#0#0#0#0#0#0#0#0#",  // free rectangle of negative width
    };
    // Each malformed text must make LoadFromString return false.
    for (const char *text : cases) {
        TCutPanel panel = Blank();
        EXPECT_FALSE(panel.LoadFromString(text)) << text;
    }
    TCutPanel good = Blank();
    // Text after the last counted record is ignored.
    EXPECT_TRUE(good.LoadFromString(header + "0#1#0#9#" + cut + "ignored"));
    EXPECT_EQ(good.Cuts.size(), 1u);
}

TEST(LayoutRecord, RecordsReadBeforeAFaultStay)
{
    TCutPanel panel = Blank();
    // The second cut claims 9 characters but only 6 remain; the load fails yet the first cut,
    // ending at y 10, is kept.
    EXPECT_FALSE(panel.LoadFromString("400#1000#1000#1#0#0#0#0#M#C#0#2#0#9#0#0#0#10#9#0#0#0#"));
    ASSERT_EQ(panel.Cuts.size(), 1u);
    EXPECT_EQ(panel.Cuts[0]->To.y, 10);
}

TEST(LayoutRecord, ReaderAppendsToTheLists)
{
    TCutPanel panel(0, 0, 1000, 1000, 4, 0, 0, "MDF", "");
    const std::string free = TCutSubPanel(0, 0, 10, 10, 4).SaveToString();
    // Loaded records are appended, so the panel's own free rectangle stays next to the one read.
    ASSERT_TRUE(panel.LoadFromString("4#1000#1000#1#0#0#0#0#MDF# #0#0#1#" + std::to_string(free.size()) + "#" + free));
    EXPECT_EQ(panel.FreeRects.size(), 2u);
}
