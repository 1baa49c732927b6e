/*
 * Sizes and places windows within the available area of their screen. GrownSize and OnScreen are
 * pure rectangle arithmetic, while ScreenOf and AvailableArea choose the screen and its area.
 * FitFixedWindow measures the layout and fixes the window's size; KeepFitted repeats that through
 * an event filter. KeepOnScreen corrects a window's geometry with the system frame taken into
 * account, and Maximize maximises a window.
 */
#include "WindowFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowFit {

QSize GrownSize(const QSize &designed, const QSize &needed, const QSize &available)
{
    // Designed 400x300 and needed 450x280 give 450x300; with a 420-wide available size, that
    // becomes 420x300.
    QSize size = designed.expandedTo(needed);
    // An invalid or empty available size, as when there is no screen, leaves the grown size
    // unbounded.
    if (available.isValid() && !available.isEmpty())
        size = size.boundedTo(available);
    return size;
}

QRect OnScreen(const QRect &bounds, const QRect &available, const QSize &least)
{
    if (available.isEmpty())
        return bounds;
    // The lower bound is least but no more than the screen, so clamp's low end never exceeds its
    // high end: 1000 wide with least 900 on an 800-wide screen gives 800.
    const int w = std::clamp(bounds.width(), std::min(least.width(), available.width()), available.width());
    const int h = std::clamp(bounds.height(), std::min(least.height(), available.height()), available.height());
    // Keeps the right edge on the screen: with the area at left 0, width 800 and w 300, left
    // ranges from 0 to 500.
    const int left = std::clamp(bounds.left(), available.left(), available.left() + available.width() - w);
    const int top = std::clamp(bounds.top(), available.top(), available.top() + available.height() - h);
    return {left, top, w, h};
}

QScreen *ScreenOf(const QWidget *window)
{
    if (!window)
        return QGuiApplication::primaryScreen();
    const QWidget *top = window->window();
    // The screen under the window's centre; a window centred off every screen falls back to its
    // own screen.
    if (QScreen *screen = QGuiApplication::screenAt(top->geometry().center()))
        return screen;
    if (QScreen *screen = top->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

QRect AvailableArea(const QWidget *window)
{
    const QScreen *screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// The window frame the system draws around the window, once it is known.
QMargins FrameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    // Only a shown window's frame counts; before that, the margins are taken as zero.
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

// The room the screen leaves for the window's own area.
QSize Room(const QWidget *window)
{
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return {};
    return area.marginsRemoved(FrameOf(window)).size();
}

} // namespace

void FitFixedWindow(QWidget *window, const QSize &designed)
{
    QSize needed;
    if (QLayout *layout = window->layout()) {
        // Activated so that the hints reflect the current texts and font.
        layout->activate();
        needed = layout->totalSizeHint().expandedTo(layout->totalMinimumSize());
        // Wrapping layouts need their height at the width the window will actually get, the larger
        // of designed and needed.
        if (layout->hasHeightForWidth()) {
            const int width = std::max(designed.width(), needed.width());
            needed.setHeight(std::max(needed.height(), layout->totalHeightForWidth(width)));
        }
    }
    const QSize size = GrownSize(designed, needed, Room(window));
    // A size that is already fixed is not set again.
    if (window->minimumSize() != size || window->maximumSize() != size)
        window->setFixedSize(size);
}

namespace {

class TFitKeeper : public QObject
{
public:
    // Parented to the window, so the filter is destroyed with it.
    TFitKeeper(QWidget *window, const QSize &designed) : QObject(window), m_window(window), m_designed(designed) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show arrives before the window is placed; layout requests count only while it is shown,
        // since a hidden window is refitted at its next Show anyway.
        if (watched == m_window &&
            (event->type() == QEvent::Show || (event->type() == QEvent::LayoutRequest && m_window->isVisible())))
            FitFixedWindow(m_window, m_designed);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    QSize m_designed;
};

} // namespace

void KeepFitted(QWidget *window, const QSize &designed)
{
    window->installEventFilter(new TFitKeeper(window, designed));
}

void KeepOnScreen(QWidget *window)
{
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return;
    const QMargins frame = FrameOf(window);
    // The window's own area, inside the frame that is drawn around it.
    const QRect room = area.marginsRemoved(frame);
    // geometry() excludes the frame, so it is fitted inside the area less the frame, at no less
    // than the window's minimum size.
    const QRect fitted = OnScreen(window->geometry(), room, window->minimumSize());
    if (fitted.size() != window->size())
        window->resize(fitted.size());
    if (fitted.topLeft() != window->geometry().topLeft())
        window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

void Maximize(QWidget *window)
{
    // Where no window manager maximises the window, its own bounds already
    // are the available area; where one does, they are what it restores to.
    const QRect area = AvailableArea(window);
    // Only a hidden window's geometry is set, so a shown window keeps the bounds it restores to.
    if (!area.isEmpty() && !window->isVisible())
        window->setGeometry(area);
    // Full screen is cleared and the other state flags are kept.
    window->setWindowState((window->windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
}

} // namespace WindowFit
