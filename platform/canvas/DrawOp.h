#pragma once
// The drawing state of a canvas (pen, brush, font) and one drawing operation
// as a value. A screen canvas paints each operation at once; a printout page
// keeps them in a list, so tests can read every text with its position and a
// page can be painted again at any resolution.

#include "Colors.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// a * b / c rounded to the nearest whole number (halves away from zero),
// computed without overflow; -1 when c is 0.
int MulDiv(int a, int b, int c);

// A rectangle as the drawing code counts it: Right and Bottom lie just past
// the last pixel, so Width() = Right - Left.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect FromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    bool operator==(const TRect &) const = default;
};

enum TPenStyle { psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psClear = 5 };

// In this order, so that a stored style number keeps its meaning.
enum TBrushStyle {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4, // lines falling from left to right
    bsBDiagonal = 5, // lines rising from left to right
    bsCross = 6,
    bsDiagCross = 7
};

struct TPen
{
    TColor Color = clBlack;
    int Width = 1; // device pixels; 0 counts as 1
    TPenStyle Style = psSolid;
    bool operator==(const TPen &) const = default;
};

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush &) const = default;
};

struct TFont
{
    QString Name = QStringLiteral("Arial");
    int Size = 10; // points; the pixel height follows from the vertical resolution
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clBlack;
    int Orientation = 0; // tenths of a degree counter-clockwise; 900 reads upwards
    bool operator==(const TFont &) const = default;
};

// The Qt font for a canvas of the given resolution: its pixel height is the
// point size scaled by the vertical resolution, so one size has one physical
// height on every device.
QFont MakeQFont(const TFont &font, int dpiX, int dpiY);

struct TDrawOp
{
    enum Kind { Line, Rectangle, Text, Image, Clip };
    Kind Type = Line;

    // Line: from (Left, Top) to (Right, Bottom). Rectangle: the shape.
    // Text: the box the text covers (turned with the text). Image: the
    // target. Clip: the clip rectangle, when ClipOn.
    TRect Rect;
    TPen Pen;          // Line, Rectangle
    TBrush Brush;      // Rectangle; Text: its background when solid
    TFont Font;        // Text
    QString Str;       // Text
    QPoint Origin;     // Text: the reference point (top left of the unturned text)
    QImage Picture;    // Image
    bool ClipOn = false;
};

// Paints one operation. dpiX and dpiY are the resolution of the coordinates
// the operation was made in: hatch spacing, dash lengths and font heights
// are scaled by them, so a page looks the same on the screen and on paper.
void PaintOp(QPainter &painter, const TDrawOp &op, int dpiX, int dpiY);
