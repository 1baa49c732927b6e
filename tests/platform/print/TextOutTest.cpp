/*
 * Tests OVPrintout::TextOutEx and TextOutExInt on a recording canvas: wrapping at blanks, breaking
 * words wider than the rectangle, line breaks and a length limit, measuring without drawing, empty
 * text, horizontal, last-line and vertical alignment, vertical text and tabs. Each test reads the
 * recorded Text ops back as lines with their rectangles and checks them against the same canvas's
 * TextHeight and TextWidth. Besides placement, the tests check the extent the call returns and the
 * edge of the rectangle it moves, Bottom for horizontal text and Right for vertical text.
 */
#include "TextOut.h"

#include <gtest/gtest.h>

using namespace OVPrintout;

namespace {

struct TLineSeen
{
    QString Text;
    int Left, Right, Top, Bottom;
};

// Keeps only the text ops, in the order they were drawn, so lines[0] is the first line put down.
std::vector<TLineSeen> Lines(const TRecordingCanvas &canvas)
{
    std::vector<TLineSeen> lines;
    for (const TDrawOp &op : canvas.Ops)
        if (op.Type == TDrawOp::Text)
            lines.push_back({op.Str, op.Rect.Left, op.Rect.Right, op.Rect.Top, op.Rect.Bottom});
    return lines;
}

// A 600 dpi canvas, as on the test printer.
class TextOutTest : public ::testing::Test
{
protected:
    TRecordingCanvas Canvas{600, 600};
    // The tests expect consecutive lines to be exactly this far apart.
    int LineHeight() { return Canvas.TextHeight("Wg"); }
    int Width(const QString &s) { return Canvas.TextWidth(s); }
};

TEST_F(TextOutTest, WrapsAtBlanks)
{
    // Room for "Saw width: 4" but not for "Saw width: 4 mm".
    const int room = Width("Saw width: 4") + Width(" m") / 2;
    // Zero height on purpose: the call sets Bottom to Top plus the height the text took.
    TRect r{100, 200, 100 + room, 200};
    const int extent = TextOutEx(Canvas, r, "Saw width: 4 mm", -1, tmDraw, taStart, taStart, taStart);
    const auto lines = Lines(Canvas);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, "Saw width: 4");
    EXPECT_EQ(lines[1].Text, "mm");
    EXPECT_EQ(lines[0].Top, 200);
    EXPECT_EQ(lines[1].Top, 200 + LineHeight());
    EXPECT_EQ(extent, 2 * LineHeight());
    EXPECT_EQ(r.Bottom, 200 + 2 * LineHeight());
}

TEST_F(TextOutTest, BreaksAWordWiderThanTheRectangleAtACharacter)
{
    const QString word = "Panelmarginlength";
    // Only "Panelm" fits on a line, so the 17-letter word must be cut into at least three pieces
    // that each fit and that join back into the word.
    TRect r{0, 0, Width("Panelm"), 0};
    TextOutEx(Canvas, r, word, -1, tmDraw, taStart, taStart, taStart);
    QString joined;
    for (const TLineSeen &line : Lines(Canvas)) {
        EXPECT_LE(line.Right - line.Left, r.Width()) << line.Text.toStdString();
        EXPECT_FALSE(line.Text.isEmpty());
        joined += line.Text;
    }
    EXPECT_EQ(joined, word);
    EXPECT_GE(Lines(Canvas).size(), 3u);
}

TEST_F(TextOutTest, EvenARectangleWithoutWidthEnds)
{
    // Nothing fits in no width, yet the call must still finish; the test expects four lines from
    // the four letters.
    TRect r{0, 0, 0, 0};
    TextOutEx(Canvas, r, "ab cd", -1, tmDraw, taStart, taStart, taStart);
    EXPECT_EQ(Lines(Canvas).size(), 4u);
}

TEST_F(TextOutTest, LineBreaksStartParagraphsAndLengthCutsTheText)
{
    TRect r{0, 0, 5000, 0};
    // The length of 12 counts "Panels" (6), "\r\n" (2) and "Part" (4), so "s" and "Offcuts" are
    // never seen, and "\r\n" makes one break, not two.
    TextOutEx(Canvas, r, "Panels\r\nParts\nOffcuts", 12, tmDraw, taStart, taStart, taStart);
    const auto lines = Lines(Canvas);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, "Panels");
    EXPECT_EQ(lines[1].Text, "Part");
}

TEST_F(TextOutTest, MeasureModeDrawsNothingAndGivesTheSameBottom)
{
    const QString text = "One or more items could not be printed on the page.";
    // The measured width is narrower than the sentence, so it wraps over several lines; measuring
    // justified and drawing left-aligned must still give the same Bottom.
    TRect measured{0, 50, Width("One or more items"), 50};
    TRect drawn = measured;
    TextOutEx(Canvas, measured, text, -1, tmMeasure, taJustify, taStart, taStart);
    EXPECT_TRUE(Canvas.Ops.empty());
    TextOutEx(Canvas, drawn, text, -1, tmDraw, taStart, taStart, taStart);
    EXPECT_EQ(measured.Bottom, drawn.Bottom);
    EXPECT_GT(measured.Bottom, 50 + LineHeight());
}

TEST_F(TextOutTest, EmptyTextTakesNoRoom)
{
    TRect r{0, 10, 100, 90};
    // No text gives an extent of 0 and leaves Bottom at Top, not at the rectangle's old bottom.
    EXPECT_EQ(TextOutEx(Canvas, r, "", -1, tmDraw, taStart, taStart, taStart), 0);
    EXPECT_EQ(r.Bottom, 10);
}

// One alignment case: the three alignment codes passed to TextOutEx, the expected place of the
// first and last lines, and the vertical place of the block.
struct AlignCase
{
    const char *Name;
    int HAlign, LastLineAlign, VAlign;
    // Where the lines should stand: 's' start, 'c' centre, 'e' end, 'f' full width.
    const char *FirstLine;
    const char *LastLine;
    char Vertical; // 't' top, 'm' middle, 'b' bottom
};

class Alignments : public TextOutTest, public ::testing::WithParamInterface<AlignCase>
{
};

TEST_P(Alignments, PlaceEveryLine)
{
    const AlignCase c = GetParam();
    // Two lines: "Best usage: 87.50 %;" then "Average".
    const QString text = "Best usage: 87.50 %; Average";
    // Wide enough for the first line plus "Avera", so " Average" cannot join it and the text wraps
    // into exactly two lines.
    const int room = Width("Best usage: 87.50 %;") + Width("Avera");
    // Ten lines tall, so middle and bottom placement have room to move the two lines.
    const TRect box{1000, 1000, 1000 + room, 1000 + 10 * LineHeight()};
    TRect r = box;
    TextOutEx(Canvas, r, text, -1, tmDraw, c.HAlign, c.LastLineAlign, c.VAlign);

    // Gather the words of each line (justified lines are drawn word by word).
    std::map<int, std::pair<int, int>> spans; // top -> (left, right)
    // Keyed by Top, so the map orders lines downwards: begin() is the first line and rbegin() the
    // last.
    for (const TLineSeen &w : Lines(Canvas)) {
        auto it = spans.find(w.Top);
        if (it == spans.end())
            spans[w.Top] = {w.Left, w.Right};
        else
            it->second = {std::min(it->second.first, w.Left), std::max(it->second.second, w.Right)};
    }
    ASSERT_EQ(spans.size(), 2u);
    auto check = [&](const std::pair<int, int> &span, char where) {
        const int centre = (span.first + span.second) / 2;
        switch (where) {
        case 's': EXPECT_EQ(span.first, box.Left); break;
        // A pixel of slack for rounding at the end edge, two for the centre, which halves a sum.
        case 'e': EXPECT_NEAR(span.second, box.Right, 1); break;
        case 'c': EXPECT_NEAR(centre, (box.Left + box.Right) / 2, 2); break;
        case 'f':
            EXPECT_EQ(span.first, box.Left);
            EXPECT_NEAR(span.second, box.Right, 1);
            break;
        }
    };
    check(spans.begin()->second, c.FirstLine[0]);
    check(spans.rbegin()->second, c.LastLine[0]);

    const int height = 2 * LineHeight();
    const int top = spans.begin()->first;
    switch (c.Vertical) {
    case 't': EXPECT_EQ(top, box.Top); break;
    // Middle: the two lines start (10 − 2) / 2 = 4 line heights below the top.
    case 'm': EXPECT_EQ(top, box.Top + (box.Height() - height) / 2); break;
    case 'b': EXPECT_EQ(top, box.Bottom - height); break;
    }
    // Bottom follows the text as placed, not the box, so with bottom alignment it equals
    // box.Bottom.
    EXPECT_EQ(r.Bottom, top + height);
}

INSTANTIATE_TEST_SUITE_P(Cases, Alignments,
                         ::testing::Values(AlignCase{"start", taStart, taStart, taStart, "s", "s", 't'},
                                           AlignCase{"centre", taCenter, taStart, taStart, "c", "c", 't'},
                                           AlignCase{"end", taEnd, taStart, taStart, "e", "e", 't'},
                                           AlignCase{"justifyStart", taJustify, taStart, taStart, "f", "s", 't'},
                                           AlignCase{"justifyCentre", taJustify, taCenter, taStart, "f", "c", 't'},
                                           AlignCase{"justifyEnd", taJustify, taEnd, taStart, "f", "e", 't'},
                                           AlignCase{"middle", taStart, taStart, taCenter, "s", "s", 'm'},
                                           AlignCase{"bottom", taEnd, taEnd, taEnd, "e", "e", 'b'}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(TextOutTest, TextTallerThanItsRectangleStartsAtTheTop)
{
    // Ten pixels is less than one line; rather than start above the rectangle, end and bottom
    // alignment fall back to the top edge.
    TRect r{0, 100, 5000, 110};
    TextOutEx(Canvas, r, "Page: 1 of 7", -1, tmDraw, taEnd, taEnd, taEnd);
    ASSERT_EQ(Lines(Canvas).size(), 1u);
    EXPECT_EQ(Lines(Canvas)[0].Top, 100);
    EXPECT_EQ(r.Bottom, 100 + LineHeight());
}

TEST_F(TextOutTest, VerticalTextRunsUpwardsAndStacksRightwards)
{
    // The rectangle is tall enough for "1200" but not "1200 x 600".
    const int along = Width("1200 x") + Width("6") / 2;
    // For vertical text the rectangle's height is the room along each line; the first line starts
    // at the bottom-left corner and runs up, the next one line height to its right, and the call
    // moves Right instead of Bottom.
    TRect r{300, 1000, 2000, 1000 + along};
    const int extent = TextOutExInt(Canvas, r, "1200 x 600", -1, tmDraw, taStart, taStart, taStart, toVertical);
    ASSERT_EQ(Canvas.Ops.size(), 2u);
    for (const TDrawOp &op : Canvas.Ops)
        EXPECT_EQ(op.Font.Orientation, 900);
    EXPECT_EQ(Canvas.Ops[0].Str, "1200 x");
    EXPECT_EQ(Canvas.Ops[0].Origin, QPoint(300, 1000 + along));
    EXPECT_EQ(Canvas.Ops[1].Origin, QPoint(300 + LineHeight(), 1000 + along));
    EXPECT_EQ(extent, 2 * LineHeight());
    EXPECT_EQ(r.Right, 300 + 2 * LineHeight());
    EXPECT_EQ(Canvas.Font.Orientation, 0); // the canvas font is left as it was
}

TEST_F(TextOutTest, TabsAdvanceToTheNextStop)
{
    TRect r{0, 0, 5000, 0};
    // The tab splits the text into two ops, the second starting to the right of where the first
    // ends.
    TextOutEx(Canvas, r, "Shelf\t-A12-", -1, tmDraw, taStart, taStart, taStart);
    const auto lines = Lines(Canvas);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, "Shelf");
    EXPECT_EQ(lines[1].Text, "-A12-");
    EXPECT_GT(lines[1].Left, lines[0].Right);
}

} // namespace
