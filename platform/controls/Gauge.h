#pragma once
// A horizontal progress gauge: a bar in ForeColor over BackColor, filled in
// proportion to Progress between MinValue and MaxValue, with the percentage
// written over it unless ShowText is off.

#include <QColor>
#include <QWidget>

class TGauge : public QWidget
{
public:
    explicit TGauge(QWidget *parent = nullptr);

    int MinValue() const { return m_min; }
    int MaxValue() const { return m_max; }
    void SetRange(int minValue, int maxValue);
    int Progress() const { return m_progress; }
    // Kept within the range.
    void SetProgress(int progress);
    // 0 to 100, rounded down.
    int PercentDone() const;

    QColor ForeColor() const { return m_fore; }
    void SetForeColor(const QColor &color);
    QColor BackColor() const { return m_back; }
    void SetBackColor(const QColor &color);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool show);

    QSize sizeHint() const override { return {100, 15}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_progress = 0;
    QColor m_fore = Qt::black;
    QColor m_back = Qt::white;
    bool m_showText = true;
};
