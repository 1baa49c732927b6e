/*
 * Checks the conversion from RTF to plain UTF-8 text against a table of documents. The table
 * covers paragraphs, skipped groups, code-page escapes and Unicode escapes, as well as cut,
 * unbalanced and oversized input. Separate tests cover very deep nesting and the rule that only
 * input beginning exactly with the RTF header counts as RTF.
 */
#include "RtfText.h"

#include <gtest/gtest.h>

TEST(RtfTextTest, TheTextOfADocument)
{
    // Each case pairs RTF input with the expected UTF-8 output; Name labels a failing case.
    const struct
    {
        const char *Name;
        std::string Rtf;
        std::string Text;
    } cases[] = {
        {"paragraphs and lines", "{\\rtf1 One\\par Two\\line Three}", "One\nTwo\nThree"},
        {"formatting dropped", "{\\rtf1\\ansi\\deff0 \\b Bold\\b0  and {\\i italic}\\plain .}", "Bold and italic."},
        {"tables of fonts, colours and styles",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}{\\author A}}Text}",
         "Text"},
        {"pictures and objects", "{\\rtf1 A{\\pict\\pngblip 89504e470d0a}B{\\object{\\objdata 0102}}C}", "ABC"},
        {"starred destinations", "{\\rtf1 A{\\*\\generator Riched20;}B{\\*\\unknown{nested}text}C}", "ABC"},
        {"Windows-1252 bytes", "{\\rtf1 caf\\'e9 \\'80 \\'93q\\'94}", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        {"unicode with stand-ins", "{\\rtf1 \\u8364?\\uc2\\u233xy!\\uc0\\u-4064 }", "\xE2\x82\xAC\xC3\xA9!\xEF\x80\xA0"},
        {"a pair of surrogates", "{\\rtf1\\uc1\\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80"},
        {"a lone surrogate", "{\\rtf1\\u-10179?x}", "\xEF\xBF\xBDx"},
        {"escaped symbols", "{\\rtf1 \\{braces\\} \\\\ a\\~b c\\-d\\tab e}", "{braces} \\ a\xC2\xA0" "b cd\te"},
        {"raw line ends are not text", "{\\rtf1 one\r\ntwo\\\nthree}", "onetwo\nthree"},
        {"binary data skipped", "{\\rtf1 a\\bin4 {}\\}b}", "ab"},
        {"binary longer than the rest", "{\\rtf1 a\\bin99999999999 xyz", "a"},
        {"cut in a control word", "{\\rtf1 Hello\\pa", "Hello"},
        {"cut in a hex escape", "{\\rtf1 Hello\\'e", "Hello"},
        {"cut after a backslash", "{\\rtf1 Hello\\", "Hello"},
        {"never closed", "{\\rtf1 {{{deep", "deep"},
        {"closed too often", "{\\rtf1 a}}}b}", "ab"},
        {"cut inside a skipped group", "{\\rtf1 shown{\\fonttbl{\\f0 Arial", "shown"},
        {"a huge parameter", "{\\rtf1 \\u99999999999999999999 x\\uc99999999999 y}", "xy"},
        {"an overlong word", "{\\rtf1 \\" + std::string(100, 'a') + " z}", "z"},
        {"empty", "", ""},
    };
    // Every case runs even after a failure, and its name appears in the failure message.
    for (const auto &c : cases)
        EXPECT_EQ(RtfText::ToText(c.Rtf), c.Text) << c.Name;
}

TEST(RtfTextTest, DeepNestingNeedsNoStack)
{
    // One letter sits inside 200000 nested groups and must come back alone, a depth at which
    // recursing once per group would risk the call stack.
    const std::string deep = "{\\rtf1 " + std::string(200000, '{') + "x" + std::string(200000, '}') + "}";
    EXPECT_EQ(RtfText::ToText(deep), "x");
}

TEST(RtfTextTest, OnlyADocumentThatStartsAsRtfIsRtf)
{
    EXPECT_TRUE(RtfText::IsRtf("{\\rtf1\\ansi}"));
    // A single leading space is enough for refusal, and so is a header cut short before "rtf" is
    // complete.
    EXPECT_FALSE(RtfText::IsRtf(" {\\rtf1}"));
    EXPECT_FALSE(RtfText::IsRtf("Plain text"));
    EXPECT_FALSE(RtfText::IsRtf("{\\rt"));
}
