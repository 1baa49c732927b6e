/*
 * Hands each paint a painter for OnPaint under the application's guard.
 */
#include "PaintBox.h"

#include "Application.h"

#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent *)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    TApplication::Guard([&] { OnPaint(painter); });
}
