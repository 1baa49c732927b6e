#pragma once
// A progress bar whose position a long computation may set as often as it
// likes. The position is taken at once (Position, PositionChanged); the bar
// on screen follows at most once a frame, since painting it on every step
// of a run that sets it thousands of times a second would cost far more
// than the run itself.

#include <QElapsedTimer>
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

private:
    void ShowPosition();

    int m_position = 0;
    QElapsedTimer m_shown;
    QTimer m_pending;
};
