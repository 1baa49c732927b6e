/*
 * Paints a value, kept within its range, as a filled bar with its percentage. Every setter
 * schedules a repaint. paintEvent fills the background, then the share that is done, then writes
 * the text once for each coloured part, clipped to that part.
 */
#include "Gauge.h"

#include "Colors.h"

#include <QPainter>

#include <algorithm>
#include <utility>

TGauge::TGauge(QWidget *parent) : QWidget(parent) {}

void TGauge::SetRange(int minValue, int maxValue)
{
    m_min = minValue;
    // A maximum below the minimum is raised to it, and the progress is clamped again.
    m_max = std::max(minValue, maxValue);
    SetProgress(m_progress);
}

void TGauge::SetProgress(int progress)
{
    m_progress = std::clamp(progress, m_min, m_max);
    update();
}

int TGauge::PercentDone() const
{
    if (m_max <= m_min)
        return 0;
    // 64-bit arithmetic keeps wide ranges from overflowing. Progress 1 in 0 to 3 gives 33.
    return int((qint64(m_progress) - m_min) * 100 / (qint64(m_max) - m_min));
}

void TGauge::SetForeColor(const QColor &color)
{
    m_fore = color;
    update();
}

void TGauge::SetBackColor(const QColor &color)
{
    m_back = color;
    update();
}

void TGauge::SetShowText(bool show)
{
    m_showText = show;
    update();
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, m_back);
    QRect filled = area;
    filled.setWidth(int(qint64(area.width()) * PercentDone() / 100));
    painter.fillRect(filled, m_fore);
    if (m_showText) {
        // The text crosses both colours: each part of it is written in a
        // colour that can be read on what it stands on.
        const QString text = QString::number(PercentDone()) + QStringLiteral("%");
        const QColor ink = palette().color(QPalette::WindowText);
        QRect rest = area;
        // The rest starts just past the filled part's last column, so the two clips never overlap.
        rest.setLeft(filled.right() + 1);
        for (const auto &[part, colour] : {std::pair{filled, m_fore}, std::pair{rest, m_back}}) {
            if (part.isEmpty())
                continue;
            painter.save();
            painter.setClipRect(part);
            painter.setPen(ReadableTextColor(colour, ink));
            painter.drawText(area, Qt::AlignCenter, text);
            painter.restore();
        }
    }
}
