#pragma once
// A progress bar whose position a long computation may set as often as it
// likes. The position is taken at once (Position, PositionChanged); the bar
// on screen follows at most once a frame, since painting it on every step
// of a run that sets it thousands of times a second would cost far more
// than the run itself.

#include <QElapsedTimer>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

class TProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit TProgressBar(QWidget *parent = nullptr);

    int Position() const { return m_position; }
    // Kept within the range.
    void SetPosition(int position);
    // The position moves into the new range at once.
    void SetRange(int minimum, int maximum);

    // The shortest time between two paints of a new position.
    static constexpr int FrameMs = 20;

signals:
    void PositionChanged(int position);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // An empty or a full bar is drawn from a picture of itself: every run
    // shows its bars empty first, and the style takes longer to draw one
    // than a short run takes to work through a step.
    void paintEvent(QPaintEvent *event) override;

private:
    void ShowPosition();

    // What the style draws a bar from, and the picture it drew.
    struct TLook
    {
        QSize Size;
        int Minimum = 0, Maximum = 0, Progress = 0;
        int State = 0, Direction = 0;
        bool TextVisible = false, Inverted = false;
        QString Text;
        qint64 Palette = 0;
        QString Font;
        qreal Ratio = 1;
        const QStyle *Style = nullptr;
        bool operator==(const TLook &) const = default;
    };
    struct TPicture
    {
        TLook Look;
        QPixmap Picture;
    };
    TPicture m_empty, m_full;

    int m_position = 0;
    bool m_painted = false; // since the bar was last shown
    QElapsedTimer m_shown;
    QTimer m_pending;
};
