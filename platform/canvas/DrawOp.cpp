/*
 * Turns a recorded drawing operation into Qt painting at the resolution it was made in. PaintOp
 * picks the work by operation kind: lines and outlines get their pen from MakeQPen, rectangle
 * interiors go through PaintFill, and text gets its font from MakeQFont. PaintFill fills solid
 * brushes directly and hands hatch styles to PaintHatch. Dash lengths and hatch spacing are
 * counted in PatternUnit, so they grow with the dpi instead of shrinking to device pixels. MulDiv
 * does the rounded scaling for font heights and stretch.
 */
#include "DrawOp.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long num = static_cast<long long>(a) * b;
    const long long den = c;
    // Adding half the divisor before dividing rounds the magnitude half up, and the sign is put
    // back afterwards: 7 * 1 / 2 gives (14 + 2) / 4 = 4, and -7 * 1 / 2 gives -4.
    const long long absQ = (std::llabs(num) * 2 + std::llabs(den)) / (std::llabs(den) * 2);
    return static_cast<int>(((num < 0) != (den < 0)) ? -absQ : absQ);
}

QFont MakeQFont(const TFont &font, int dpiX, int dpiY)
{
    QFont f(font.Name);
    // A negative Size counts by its absolute value. The pixel height is never below 1: 10 pt at 96
    // dpi is 13.33, which rounds to 13 pixels.
    f.setPixelSize(std::max(1, MulDiv(std::abs(font.Size), dpiY, 72)));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    // Unhinted outlines scale linearly, so a text measured at one resolution
    // keeps its proportions when the page is painted at another.
    f.setHintingPreference(QFont::PreferNoHinting);
    // The height follows dpiY only, so unequal resolutions widen the glyphs by dpiX / dpiY in
    // percent: 600 by 300 dpi gives a stretch of 200. Qt accepts only 1 to 4000.
    if (dpiX > 0 && dpiY > 0 && dpiX != dpiY)
        f.setStretch(std::clamp(MulDiv(100, dpiX, dpiY), 1, 4000));
    return f;
}

namespace {

// One "screen pixel" of the resolution: patterns are made of these, so a
// page at 600 dpi shows the same hatch and dashes as the screen at 96 dpi.
double PatternUnit(int dpi) { return std::max(1.0, dpi / 96.0); }

QPen MakeQPen(const TPen &pen, int dpi)
{
    const int width = std::max(1, pen.Width);
    QPen p(ColorToQColor(pen.Color));
    p.setWidth(width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    std::vector<double> lengths;
    switch (pen.Style) {
    case psDash: lengths = {18, 6}; break;
    case psDot: lengths = {3, 3}; break;
    case psDashDot: lengths = {9, 6, 3, 6}; break;
    case psDashDotDot: lengths = {9, 3, 3, 3, 3, 3}; break;
    default: break;
    }
    if (!lengths.empty()) {
        // Qt counts dash lengths in pen widths.
        const double unit = std::max(PatternUnit(dpi), double(width)) / width;
        // The unit is never below one pen width. With a 1-pixel pen at 96 dpi a dash of 18 is 18
        // pixels. With a 3-pixel pen the unit is 3 / 3 = 1, so the dash is 18 widths, or 54
        // pixels.
        QList<qreal> pattern;
        for (double l : lengths)
            pattern.append(l * unit);
        p.setDashPattern(pattern);
    }
    return p;
}

// Hatch lines in the brush colour on a transparent background, anchored to
// the origin of the coordinates so that neighbouring areas line up.
void PaintHatch(QPainter &painter, const TRect &r, const TBrush &brush, int dpiX, int dpiY)
{
    // Diagonal hatches use sx as their spacing in both directions.
    const double sx = 8 * PatternUnit(dpiX);
    const double sy = 8 * PatternUnit(dpiY);
    QPen pen(ColorToQColor(brush.Color));
    pen.setWidthF(std::max(1.0, std::round(PatternUnit(dpiX))));
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setClipRect(r.ToQRect(), Qt::IntersectClip);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const bool horizontal = brush.Style == bsHorizontal || brush.Style == bsCross;
    const bool vertical = brush.Style == bsVertical || brush.Style == bsCross;
    const bool falling = brush.Style == bsFDiagonal || brush.Style == bsDiagCross;
    const bool rising = brush.Style == bsBDiagonal || brush.Style == bsDiagCross;
    // Each family of lines starts at the first multiple of the spacing inside the rectangle, so a
    // line's place depends only on the coordinate. The half pixel puts 1-pixel lines on pixel
    // centres.
    if (horizontal)
        for (double y = std::ceil(r.Top / sy) * sy; y < r.Bottom; y += sy)
            painter.drawLine(QLineF(r.Left, y + 0.5, r.Right, y + 0.5));
    if (vertical)
        for (double x = std::ceil(r.Left / sx) * sx; x < r.Right; x += sx)
            painter.drawLine(QLineF(x + 0.5, r.Top, x + 0.5, r.Bottom));
    // Each c is a multiple of the spacing between the top-left and bottom-right sums. The line is
    // drawn from where it meets the top edge to where it meets the bottom edge, and the clip trims
    // it to the rectangle.
    if (rising) // x + y = c
        for (double c = std::floor((r.Left + r.Top) / sx) * sx; c <= r.Right + r.Bottom; c += sx)
            painter.drawLine(QLineF(c - r.Top, r.Top, c - r.Bottom, r.Bottom));
    // Here x = y - c, with c running from Top - Right to Bottom - Left, so every falling line that
    // crosses the rectangle is drawn.
    if (falling) // y - x = c
        for (double c = std::floor((r.Top - r.Right) / sx) * sx; c <= r.Bottom - r.Left; c += sx)
            painter.drawLine(QLineF(r.Top - c, r.Top, r.Bottom - c, r.Bottom));
    painter.restore();
}

void PaintFill(QPainter &painter, const TRect &r, const TBrush &brush, int dpiX, int dpiY)
{
    // Empty or inverted rectangles and clear brushes paint nothing.
    if (r.Width() <= 0 || r.Height() <= 0 || brush.Style == bsClear)
        return;
    if (brush.Style == bsSolid)
        painter.fillRect(r.ToQRect(), ColorToQColor(brush.Color));
    else
        PaintHatch(painter, r, brush, dpiX, dpiY);
}

} // namespace

void PaintOp(QPainter &painter, const TDrawOp &op, int dpiX, int dpiY)
{
    switch (op.Type) {
    case TDrawOp::Line:
        if (op.Pen.Style == psClear)
            return;
        // The pen pattern is scaled by the horizontal resolution only.
        painter.setPen(MakeQPen(op.Pen, dpiX));
        // The half pixel moves both ends to pixel centres, so a 1-pixel line covers whole pixels
        // instead of blurring across two.
        painter.drawLine(QPointF(op.Rect.Left + 0.5, op.Rect.Top + 0.5),
                         QPointF(op.Rect.Right + 0.5, op.Rect.Bottom + 0.5));
        return;
    case TDrawOp::Rectangle: {
        PaintFill(painter, op.Rect, op.Brush, dpiX, dpiY);
        if (op.Pen.Style == psClear || op.Rect.Width() <= 0 || op.Rect.Height() <= 0)
            return;
        // The outline lies inside the shape, so nothing spills past it.
        const double w = std::max(1, op.Pen.Width);
        // The stroke is centred on its path, so the path is inset by half the width: a 10-wide
        // rectangle with a 2-pixel pen gets a path from Left + 1, 8 wide, whose stroke covers Left
        // to Left + 10.
        const double inW = std::max(0.0, op.Rect.Width() - w);
        const double inH = std::max(0.0, op.Rect.Height() - w);
        painter.setPen(MakeQPen(op.Pen, dpiX));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(op.Rect.Left + w / 2, op.Rect.Top + w / 2, inW, inH));
        return;
    }
    case TDrawOp::Text: {
        const QFont font = MakeQFont(op.Font, dpiX, dpiY);
        const QFontMetrics metrics(font);
        painter.save();
        painter.translate(op.Origin);
        // Qt turns positive angles clockwise on the screen, hence the sign: 900 becomes -90, which
        // reads upwards.
        painter.rotate(-op.Font.Orientation / 10.0);
        // The solid background covers the advance width and the full line height, in the turned
        // coordinates.
        if (op.Brush.Style == bsSolid)
            painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(op.Str), metrics.height()),
                             ColorToQColor(op.Brush.Color));
        painter.setFont(font);
        painter.setPen(ColorToQColor(op.Font.Color));
        // drawText places the baseline, so the text is moved down by the ascent to put its top at
        // the origin.
        painter.drawText(QPoint(0, metrics.ascent()), op.Str);
        painter.restore();
        return;
    }
    case TDrawOp::Image:
        if (!op.Picture.isNull())
            painter.drawImage(op.Rect.ToQRect(), op.Picture);
        return;
    case TDrawOp::Clip:
        // The new clip replaces any earlier clip instead of intersecting with it.
        if (op.ClipOn)
            painter.setClipRect(op.Rect.ToQRect());
        else
            painter.setClipping(false);
        return;
    }
}
