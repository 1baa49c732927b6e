#pragma once
// The tool buttons and menu items of the stock picker and the materials
// editor, each under its component name so that the language texts and
// the tests find it, and the window bounds both read from the registry.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "Glyphs.h"
#include "UserRegistry.h"
#include "WindowFit.h"

namespace FormTools {

inline QToolButton *Tool(QToolBar *bar, const char *name, TGlyph glyph)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setIcon(GlyphIcon(glyph));
    bar->addWidget(b);
    return b;
}

inline QAction *Item(QMenu *menu, const char *name, const char *caption)
{
    QAction *a = menu->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(name));
    return a;
}

// Gives the window each of the four stored values that exists as its left,
// top, width or height, kept on the screen: values saved on a larger
// screen, or on one no longer attached, never put it out of reach.
inline void ApplyStoredBounds(QWidget *window, const QString &left, const QString &top, const QString &width,
                              const QString &height)
{
    const TUserRegistry reg;
    int value = 0;
    if (reg.ReadInteger(left, value))
        window->move(value, window->y());
    if (reg.ReadInteger(top, value))
        window->move(window->x(), value);
    if (reg.ReadInteger(width, value))
        window->resize(value, window->height());
    if (reg.ReadInteger(height, value))
        window->resize(window->width(), value);
    WindowFit::KeepOnScreen(window);
}

} // namespace FormTools
