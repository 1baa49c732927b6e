#pragma once
// The sample areas of the style previews: a rectangle drawn through the
// canvas with a pen and a brush, as the plan drawing draws its areas.

#include "DrawOp.h"
#include "setari.h"

#include <QWidget>

// The brush of a plan style; a pattern index outside the list draws solid.
TBrush PlanStyleBrush(const PlanStyle &style);

class TStyleShape : public QWidget
{
public:
    explicit TStyleShape(QWidget *parent = nullptr);

    TPen Pen;
    TBrush Brush;
    void SetPen(const TPen &pen);
    void SetBrush(const TBrush &brush);

protected:
    void paintEvent(QPaintEvent *event) override;
};
