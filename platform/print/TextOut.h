#pragma once
// Word-wrapped text in a rectangle, on any canvas.
//
// Lines break at blanks and tabs; a line break in the text starts a new
// paragraph; a word wider than the rectangle is broken at a character.
// Alignments: 0 start, 1 centre, 2 end, 3 justify. The last-line
// alignment is used for the last line of each paragraph of justified text
// (justified text otherwise fills the width). Vertically, start is the top
// and end the bottom of the rectangle; text taller than the rectangle
// starts at its top.
//
// In both modes the rectangle's far side across the lines (Bottom for
// horizontal text, Right for vertical text) becomes the end of the text laid
// out; the result is the extent of the lines across the text direction.

#include "Canvas.h"

#include <QString>

namespace OVPrintout {

enum TTextAlign { taStart = 0, taCenter = 1, taEnd = 2, taJustify = 3 };
enum TTextMode { tmDraw = 0, tmMeasure = 1 };
// Vertical text is turned 90 degrees and reads upwards: its lines run from
// the rectangle's bottom to its top and follow each other from left to right.
enum TTextOrientation { toHorizontal = 0, toVertical = 1 };

// length -1: the whole text; otherwise its first `length` characters.
int TextOutEx(TCanvas &canvas, TRect &rect, const QString &text, int length, int mode, int hAlign,
              int lastLineAlign, int vAlign);
int TextOutExInt(TCanvas &canvas, TRect &rect, const QString &text, int length, int mode, int hAlign,
                 int lastLineAlign, int vAlign, TTextOrientation orientation);

} // namespace OVPrintout
