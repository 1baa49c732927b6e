/*
 * Lays out text in a rectangle, for drawing or only for measuring. TWrapper cuts the text into
 * paragraphs at line breaks and each paragraph into words, noting whether a blank or a tab stood
 * before each word, and places the words on lines no wider than the rectangle. TextOutExInt then
 * picks each line's alignment, spreads justified lines with Justify and hands them to DrawLine,
 * which draws horizontally or upwards. In measure mode the same layout is made, and only the
 * rectangle's far side and the extent come back.
 */
#include "TextOut.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace OVPrintout {

namespace {

enum TSeparator { sepNone, sepSpace, sepTab };

struct TWord
{
    TSeparator Sep = sepNone; // what stands before the word
    QString Text;
    int X = 0; // from the start of the line
    int Width = 0;
};

struct TLine
{
    std::vector<TWord> Words;
    int Width = 0;
    bool LastOfParagraph = false;
};

class TWrapper
{
public:
    // A negative width counts as zero, which puts one character on each line; the tab width is at
    // least 1, so the division in Advance never divides by zero.
    TWrapper(const TCanvas &canvas, int maxWidth)
        : m_canvas(canvas), m_max(std::max(0, maxWidth)), m_space(canvas.TextWidth(QStringLiteral(" "))),
          m_tab(std::max(1, canvas.Metrics().averageCharWidth() * 8))
    {
    }

    // Both \r\n and a lone \r become \n, so each kind of break starts one paragraph; every
    // paragraph adds at least one line, even an empty one, so "a\n\nb" gives three lines.
    std::vector<TLine> Wrap(const QString &text)
    {
        QString normal = text;
        normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString &paragraph : normal.split(QLatin1Char('\n')))
            WrapParagraph(paragraph);
        return std::move(m_lines);
    }

private:
    void WrapParagraph(const QString &paragraph)
    {
        m_lines.emplace_back();
        TSeparator sep = sepNone;
        QString word;
        // Each blank or tab places the word before it and becomes the next word's separator; two
        // blanks in a row place an empty word, so the second blank still takes a blank's width.
        auto flush = [&](TSeparator next) {
            Place(sep, word);
            word.clear();
            sep = next;
        };
        for (QChar c : paragraph) {
            if (c == QLatin1Char(' '))
                flush(sepSpace);
            else if (c == QLatin1Char('\t'))
                flush(sepTab);
            else
                word += c;
        }
        if (!word.isEmpty()) // blanks at the end of a paragraph take no room
            Place(sep, word);
        m_lines.back().LastOfParagraph = true;
    }

    // A tab moves to the next multiple of the tab width and always moves forward: with a tab width
    // of 64, x 100 goes to 128 and x 128 goes to 192.
    int Advance(TSeparator sep, int x) const
    {
        if (sep == sepSpace)
            return x + m_space;
        if (sep == sepTab)
            return (x / m_tab + 1) * m_tab;
        return x;
    }

    void Place(TSeparator sep, QString word)
    {
        TLine *line = &m_lines.back();
        // A separator at the start of a paragraph indents it; one at a break
        // is dropped.
        if (sep == sepNone && word.isEmpty())
            return;
        int width = m_canvas.TextWidth(word);
        int x = Advance(sep, line->Width);
        if (!line->Words.empty() && x + width > m_max) {
            NewLine();
            line = &m_lines.back();
            sep = sepNone;
            x = 0;
        }
        // A word too wide for an empty line is broken at a character; at
        // least one character goes on every line, so this always ends.
        while (width > m_max - x && word.size() > 1) {
            // The head grows while the next prefix still fits, but it always leaves at least one
            // character for the rest; with room 100 and 30 per character, "abcd" gives "abc" here
            // and "d" on the next line.
            int fit = 1;
            while (fit + 1 < word.size() && m_canvas.TextWidth(word.left(fit + 1)) <= m_max - x)
                ++fit;
            if (word[fit - 1].isHighSurrogate() && fit + 1 < word.size())
                ++fit; // never split a character made of two code units
            const QString head = word.left(fit);
            line->Words.push_back({sep, head, x, m_canvas.TextWidth(head)});
            line->Width = x + line->Words.back().Width;
            word = word.mid(fit);
            width = m_canvas.TextWidth(word);
            NewLine();
            line = &m_lines.back();
            sep = sepNone;
            x = 0;
        }
        line->Words.push_back({sep, word, x, width});
        line->Width = x + width;
    }

    void NewLine() { m_lines.emplace_back(); }

    const TCanvas &m_canvas;
    int m_max;
    int m_space;
    int m_tab;
    std::vector<TLine> m_lines;
};

// Spreads the free width over the blanks of the line.
void Justify(TLine &line, int maxWidth)
{
    int gaps = 0;
    for (const TWord &w : line.Words) {
        if (w.Sep == sepTab)
            return; // tab stops keep their places
        if (w.Sep == sepSpace)
            ++gaps;
    }
    const int extra = maxWidth - line.Width;
    if (gaps == 0 || extra <= 0)
        return;
    int seen = 0;
    for (TWord &w : line.Words) {
        if (w.Sep == sepSpace)
            ++seen;
        // Each word moves by the spare width of the gaps before it, and the remainder goes one
        // unit each to the first gaps: 10 spare over 3 gaps shifts the words after them by 4, 7
        // and 10, so the last word ends at maxWidth.
        w.X += extra / gaps * seen + std::min(seen, extra % gaps);
    }
    line.Width = maxWidth;
}

// The runs of one line drawn as single texts: whole stretches between tabs,
// or each word of a justified line.
void DrawLine(TCanvas &canvas, const TLine &line, bool wordByWord, int along, int across, const TRect &rect,
              TTextOrientation orientation)
{
    // Unless drawing word by word, a run joins words up to the next tab-led word, with one blank
    // for each space separator, and starts at the first word's X; vertical runs go up from the
    // rectangle's bottom.
    size_t i = 0;
    while (i < line.Words.size()) {
        const int x = line.Words[i].X;
        QString run = line.Words[i].Text;
        size_t j = i + 1;
        if (!wordByWord)
            for (; j < line.Words.size() && line.Words[j].Sep != sepTab; ++j)
                run += (line.Words[j].Sep == sepSpace ? QStringLiteral(" ") : QString()) + line.Words[j].Text;
        if (!run.isEmpty()) {
            if (orientation == toVertical)
                canvas.TextOut(rect.Left + across, rect.Bottom - (along + x), run);
            else
                canvas.TextOut(rect.Left + along + x, rect.Top + across, run);
        }
        i = j;
    }
}

} // namespace

int TextOutExInt(TCanvas &canvas, TRect &rect, const QString &text, int length, int mode, int hAlign,
                 int lastLineAlign, int vAlign, TTextOrientation orientation)
{
    const bool vertical = orientation == toVertical;
    const int savedOrientation = canvas.Font.Orientation;
    // The font is turned only for this call and set back before returning, so the caller's canvas
    // keeps its orientation.
    canvas.Font.Orientation = vertical ? 900 : 0;

    const int lineLength = vertical ? rect.Height() : rect.Width();
    const int stackRoom = vertical ? rect.Width() : rect.Height();
    const QString shown = length < 0 ? text : text.left(length);
    std::vector<TLine> lines = shown.isEmpty() ? std::vector<TLine>() : TWrapper(canvas, lineLength).Wrap(shown);
    const int lineHeight = canvas.TextHeight(QStringLiteral("Wg"));
    const int extent = int(lines.size()) * lineHeight;

    int start = 0;
    // Text taller than the room starts at 0; with room 100 and three lines of height 20, centring
    // starts at 20 and end alignment at 40.
    if (extent < stackRoom) {
        if (vAlign == taCenter)
            start = (stackRoom - extent) / 2;
        else if (vAlign == taEnd)
            start = stackRoom - extent;
    }

    if (mode == tmDraw) {
        int across = start;
        for (TLine &line : lines) {
            // Justification gives way to the last-line alignment on a paragraph's final line; a
            // justified line fills the width, so its offset stays 0.
            int align = hAlign;
            if (hAlign == taJustify && line.LastOfParagraph)
                align = lastLineAlign;
            bool wordByWord = false;
            if (align == taJustify) {
                Justify(line, lineLength);
                wordByWord = true;
            } else if (std::none_of(line.Words.begin(), line.Words.end(),
                                    [](const TWord &w) { return w.Sep == sepTab; })) {
                // Drawn as one text: align what that text measures.
                QString whole;
                for (const TWord &w : line.Words)
                    whole += (w.Sep == sepSpace ? QStringLiteral(" ") : QString()) + w.Text;
                // Measuring the joined text, rather than adding up the words, keeps centred and
                // end-aligned lines where DrawLine's single text really ends.
                line.Width = canvas.TextWidth(whole);
            }
            int along = 0;
            if (align == taCenter)
                along = (lineLength - line.Width) / 2;
            else if (align == taEnd)
                along = lineLength - line.Width;
            DrawLine(canvas, line, wordByWord, along, across, rect, orientation);
            across += lineHeight;
        }
    }

    // In both modes the far side includes the gap above centred or end-aligned text.
    if (vertical)
        rect.Right = rect.Left + start + extent;
    else
        rect.Bottom = rect.Top + start + extent;
    canvas.Font.Orientation = savedOrientation;
    return extent;
}

int TextOutEx(TCanvas &canvas, TRect &rect, const QString &text, int length, int mode, int hAlign,
              int lastLineAlign, int vAlign)
{
    return TextOutExInt(canvas, rect, text, length, mode, hAlign, lastLineAlign, vAlign, toHorizontal);
}

} // namespace OVPrintout
