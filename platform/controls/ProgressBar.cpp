#include "ProgressBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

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
    // A hidden bar takes its position when it is shown. One shown but not
    // yet painted takes it at once, at no cost of a paint: it must not
    // start with the position the last run left.
    if (!m_painted) {
        if (isVisible())
            ShowPosition();
        return;
    }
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
    m_painted = false;
    ShowPosition();
    QProgressBar::showEvent(event);
}

void TProgressBar::hideEvent(QHideEvent *event)
{
    m_painted = false;
    QProgressBar::hideEvent(event);
}

void TProgressBar::ShowPosition()
{
    m_pending.stop();
    setValue(m_position);
    m_shown.restart();
}

void TProgressBar::paintEvent(QPaintEvent *event)
{
    m_painted = true;
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const bool empty = option.progress == option.minimum;
    const bool full = option.progress == option.maximum;
    // A bar without a range is drawn busy, moving with time.
    if ((!empty && !full) || option.minimum == option.maximum) {
        QProgressBar::paintEvent(event);
        return;
    }
    TLook look;
    look.Size = option.rect.size();
    look.Minimum = option.minimum;
    look.Maximum = option.maximum;
    look.Progress = option.progress;
    look.State = int(option.state);
    look.Direction = int(option.direction);
    look.TextVisible = option.textVisible;
    look.Inverted = option.invertedAppearance;
    look.Text = option.text;
    look.Palette = option.palette.cacheKey();
    look.Font = font().key();
    look.Ratio = devicePixelRatioF();
    look.Style = style();
    TPicture &kept = empty ? m_empty : m_full;
    if (kept.Picture.isNull() || !(kept.Look == look)) {
        QPixmap picture((QSizeF(look.Size) * look.Ratio).toSize());
        picture.setDevicePixelRatio(look.Ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setFont(font());
        painter.setLayoutDirection(layoutDirection());
        option.rect = QRect(QPoint(0, 0), look.Size);
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        painter.end();
        kept = {look, picture};
    }
    QPainter painter(this);
    painter.drawPixmap(rect().topLeft(), kept.Picture);
}
