#include "DelimitedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows as "field|field" lines, joined by " / ", so a table of cases reads.
std::string Shape(const DelimitedText::TTable &table)
{
    std::string out;
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        if (r > 0)
            out += " / ";
        for (size_t f = 0; f < table.Rows[r].size(); ++f) {
            if (f > 0)
                out += '|';
            out += table.Rows[r][f];
        }
    }
    return out;
}

} // namespace

TEST(DelimitedText, ReadsFieldsAndRows)
{
    struct Case
    {
        const char *Text;
        const char *Rows;
    };
    const Case cases[] = {
        {"", ""},
        {"a,b\nc,d\n", "a|b / c|d"},
        {"a,b\r\nc,d\r\n", "a|b / c|d"},
        {"a,b\nc,d", "a|b / c|d"},                       // no last line end
        {"a,b\rc,d\r", "a|b / c|d"},                     // CR alone ends a line
        {"a\r,b\rc\n", "a / |b / c"},
        {"a\r\r\nb", "a /  / b"},
        {"\"two\rlines\"\r3\r", "two\nlines / 3"},
        {"\"x,y\",z\n", "x,y|z"},                        // quoted separator
        {"\"say \"\"hi\"\"\",2\n", "say \"hi\"|2"},      // "" is one quote
        {"\"two\nlines\",3\n", "two\nlines|3"},          // line break inside quotes
        {"\"two\r\nlines\"\r\n", "two\nlines"},
        {"12\",5\n", "12\"|5"},                          // an inch mark stays
        {"\"open,b\nc\n", "\"open|b / c"},               // unclosed quote: as it stands
        {"\"a\"b,c\n", "\"a\"b|c"},                      // quote not followed by an end
        {"x\"y\",z\n", "x\"y\"|z"},                      // quote not at the field start
        {"\"\",\"\"\"\"\n", "|\""},
        {",,\n", "||"},
        {"\n\n", " / "},
        {"a\n\r", "a / "},
        {"\"end\"", "end"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shape(DelimitedText::Read(c.Text, ',')), c.Rows) << c.Text;
    EXPECT_EQ(Shape(DelimitedText::Read("a\tb,c\n", '\t')), "a|b,c");
}

TEST(DelimitedText, RowsKnowTheirFirstLine)
{
    const auto table = DelimitedText::Read("a\n\"b\nc\"\nd", ',');
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Lines, (std::vector<size_t>{1, 2, 4}));
    // Every kind of line end counts one line, inside quotes too.
    EXPECT_EQ(DelimitedText::Read("a\rb\r\nc\nd\r\"e\rf\"\rg", ',').Lines, (std::vector<size_t>{1, 2, 3, 4, 5, 7}));
}

TEST(DelimitedText, WritesWhatReadsBack)
{
    const std::vector<DelimitedText::TRow> rows = {
        {"plain", "with,comma", "\"starts quoted", "mid\"quote"},
        {"two\nlines", "", "12\""},
        {""},
    };
    for (const char separator : {',', '\t'}) {
        const std::string text = DelimitedText::Write(rows, separator, "\r\n");
        EXPECT_EQ(DelimitedText::Read(text, separator).Rows, rows) << text;
    }
    EXPECT_EQ(DelimitedText::Write(rows, ',', "\n"),
              "plain,\"with,comma\",\"\"\"starts quoted\",mid\"quote\n\"two\nlines\",,12\"\n\n");
    EXPECT_EQ(DelimitedText::Field("a\tb", ','), "a\tb");
    EXPECT_EQ(DelimitedText::Field("a\tb", '\t'), "\"a\tb\"");
}
