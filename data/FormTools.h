#pragma once
// The tool buttons and menu items of the stock picker and the materials
// editor, each under its component name so that the language texts and
// the tests find it.
#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace FormTools {

inline QToolButton *Tool(QToolBar *bar, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setIcon(bar->style()->standardIcon(icon));
    bar->addWidget(b);
    return b;
}

inline QAction *Item(QMenu *menu, const char *name, const char *caption)
{
    QAction *a = menu->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace FormTools
