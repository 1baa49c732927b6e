#pragma once
// Window sizes on the user's desktop. The sizes the windows were designed
// with hold at the designed font; at a larger font or scale a window grows
// to what its layout needs, so that every text shows whole, and it never
// grows past the screen it is on, nor shrinks below its designed size.

#include <QRect>
#include <QSize>

class QFont;
class QScreen;
class QWidget;

namespace WindowFit {

// `designed` grown to `needed`, then kept inside `available` (no side
// below the designed one unless the screen itself is smaller).
QSize GrownSize(const QSize &designed, const QSize &needed, const QSize &available);

// Bounds moved and shrunk onto `available`: no narrower or lower than
// `least` while the screen has room for it, no larger than the screen, and
// wholly on it.
QRect OnScreen(const QRect &bounds, const QRect &available, const QSize &least);

// The screen a window is mostly on, else the one it belongs to, else the
// primary screen; null without any screen.
QScreen *ScreenOf(const QWidget *window);
// The available area of that screen (empty without a screen).
QRect AvailableArea(const QWidget *window);

// A fixed-size window: its fixed size becomes `designed` grown to what its
// layout needs at the font in force, within the screen. Call it before the
// window shows (and again when its texts or font change).
void FitFixedWindow(QWidget *window, const QSize &designed);

// Keeps a fixed-size window fitted as above each time it shows, before it
// is placed, and whenever its layout asks for other room while it is shown
// (a text or the font changed).
void KeepFitted(QWidget *window, const QSize &designed);

// Moves and shrinks a top-level window onto its screen's available area.
void KeepOnScreen(QWidget *window);

// Maximises a window: the available area of its screen, also where no
// window manager maximises it.
void Maximize(QWidget *window);

} // namespace WindowFit
