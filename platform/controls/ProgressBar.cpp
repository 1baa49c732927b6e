#include "ProgressBar.h"

#include <algorithm>

TProgressBar::TProgressBar(QWidget *parent) : QProgressBar(parent)
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, [this] { ShowPosition(); });
    m_position = value();
}

void TProgressBar::SetRange(int minimum, int maximum)
{
    setRange(minimum, maximum);
    const int position = std::clamp(m_position, this->minimum(), this->maximum());
    if (position != m_position) {
        m_position = position;
        emit PositionChanged(position);
    }
    ShowPosition();
}

void TProgressBar::SetPosition(int position)
{
    position = std::clamp(position, minimum(), maximum());
    if (position == m_position)
        return;
    m_position = position;
    emit PositionChanged(position);
    // With a paint already due, the timer shows this position too: no
    // clock is read, which for a run that sets the bar a hundred thousand
    // times costs more than the rest of this.
    if (m_pending.isActive())
        return;
    const qint64 elapsed = m_shown.isValid() ? m_shown.elapsed() : FrameMs;
    if (elapsed >= FrameMs)
        ShowPosition();
    else
        m_pending.start(int(std::max<qint64>(1, FrameMs - elapsed)));
}

void TProgressBar::showEvent(QShowEvent *event)
{
    ShowPosition();
    QProgressBar::showEvent(event);
}

void TProgressBar::ShowPosition()
{
    m_pending.stop();
    setValue(m_position);
    m_shown.restart();
}
