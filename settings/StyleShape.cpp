/*
 * Maps a plan style's brush index to a canvas brush and paints preview widgets that fill their
 * whole area with one rectangle in the stored pen and brush. Each setter stores its value and
 * schedules a repaint.
 */
#include "StyleShape.h"

#include "Canvas.h"

#include <array>

namespace {

// Brush of each PlanStyle::Brush index, in the plan-style dialog's order.
constexpr std::array<TBrushStyle, kBrushPatternCount> kBrushPatterns = {
    bsSolid, bsClear, bsBDiagonal, bsFDiagonal, bsCross, bsDiagCross, bsHorizontal, bsVertical,
};

} // namespace

TBrush PlanStyleBrush(const PlanStyle &style)
{
    // Indices outside 0 to kBrushPatternCount - 1, such as -1 or 8, keep the style's colour but
    // draw solid.
    const bool known = style.Brush >= 0 && style.Brush < kBrushPatternCount;
    return {style.BrushColor, known ? kBrushPatterns[size_t(style.Brush)] : bsSolid};
}

TStyleShape::TStyleShape(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TStyleShape::SetPen(const TPen &pen)
{
    Pen = pen;
    update();
}

void TStyleShape::SetBrush(const TBrush &brush)
{
    Brush = brush;
    update();
}

void TStyleShape::paintEvent(QPaintEvent *)
{
    TPainterCanvas canvas(this);
    canvas.Pen = Pen;
    canvas.Brush = Brush;
    canvas.Rectangle(0, 0, width(), height());
}
