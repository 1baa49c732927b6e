/*
 * CutTexts walks every descendant widget of a window, skips those hidden relative to it, of zero
 * width or placed inside a scroll area, and passes each one to the checker for its kind. Every
 * checker appends readable lines to one shared vector, mostly through Check. A widget that is also
 * a TCellGrid has its titles checked as well. The edge test with Inside runs only for labels,
 * buttons and group boxes that have text, and only when their own checks added no line.
 */
#pragma once
// Whether a window shows its texts whole: every visible label, button,
// check box, radio button, group box title, tab and grid title is measured
// with its own font (QFontMetrics::horizontalAdvance, plus what the style
// takes around a text) and compared with the room the widget has, and the
// widget itself must lie inside its window, not cut off at an edge.

#include "CellGrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <string>
#include <vector>

namespace TextFit {

// Builds a path-like name from the widget's object name, or its class name when it has none. It is
// prefixed with the nearest named ancestor below the window whose name does not start with "qt_",
// for example "options/QLabel".
inline std::string NameOf(const QWidget *w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            name = p->objectName() + QLatin1Char('/') + name;
            break;
        }
    return name.toStdString();
}

// The text as drawn: without the '&' of an access key.
inline QString Shown(QString text)
{
    // A doubled ampersand stands for a literal '&', so it is parked as \x01 before single
    // ampersands are removed. For example, "Save && &Quit" becomes "Save \x01 &Quit", then "Save
    // \x01 Quit", then "Save & Quit".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

inline int Widest(const QFontMetrics &fm, const QString &text)
{
    int width = 0;
    // Multi-line text is as wide as its widest line, and each line is measured on its own.
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

// Inside a scrolled view a widget may be out of sight by design.
inline bool InScrolledView(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

// Whether the widget lies wholly inside every widget around it, up to its
// window.
inline bool Inside(const QWidget *w)
{
    // The rectangle is moved into each parent's coordinates in turn by adding the child's
    // position, then tested against that parent's own rect. The loop stops after the window, so
    // where the window sits on screen plays no part.
    QRect r = w->rect();
    const QWidget *child = w;
    for (const QWidget *p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
        r.translate(child->pos());
        if (!p->rect().contains(r))
            return false;
        if (p->isWindow())
            break;
    }
    return true;
}

inline void Check(std::vector<std::string> &cut, const QWidget *w, const QString &text, int need, int room)
{
    // Only a strict shortfall is reported, so text that needs exactly the room it has passes.
    if (need > room)
        cut.push_back(NameOf(w) + " \"" + text.toStdString() + "\" needs " + std::to_string(need) + " has " +
                      std::to_string(room));
}

inline void CheckLabel(std::vector<std::string> &cut, const QLabel *l)
{
    if (l->text().isEmpty() || l->wordWrap())
        return;
    const QFontMetrics fm(l->font());
    int indent = l->indent();
    // A negative indent means the label picks its own: half the advance of 'x' when it has a
    // frame, otherwise none.
    if (indent < 0)
        indent = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    // The room is the contents width less a margin on each side and the indent, for example 120 -
    // 2*2 - 0 = 116.
    const int room = l->contentsRect().width() - 2 * l->margin() - indent;
    // Only labels not in plain-text format have their access-key ampersands stripped before
    // measuring.
    const QString text = l->textFormat() == Qt::PlainText ? l->text() : Shown(l->text());
    Check(cut, l, text, Widest(fm, text), room);
}

inline void CheckButton(std::vector<std::string> &cut, const QAbstractButton *b)
{
    // Stripping comes before the emptiness test, so a text that is only "&" is skipped.
    const QString text = Shown(b->text());
    if (text.isEmpty())
        return;
    const QFontMetrics fm(b->font());
    const int advance = Widest(fm, text);
    QStyle *style = b->style();
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
        const bool check = qobject_cast<const QCheckBox *>(b) != nullptr;
        const QRect contents =
            style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, b);
        // An icon adds its width plus a 4-pixel gap to what the text needs.
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        // The text reaches no further than the widget's own right edge.
        Check(cut, b, text, advance + icon, std::min(contents.width(), b->width() - contents.left()));
        return;
    }
    if (auto *tool = qobject_cast<const QToolButton *>(b)) {
        // Icon-only tool buttons, and follow-style ones that have an icon, are not checked.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
            (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()))
            return;
        QStyleOptionToolButton opt;
        opt.initFrom(tool);
        opt.text = tool->text();
        opt.toolButtonStyle = tool->toolButtonStyle();
        opt.iconSize = tool->iconSize();
        // The content is the text's size, widened by the icon and a 4-pixel gap when the icon sits
        // beside the text.
        QSize contents(advance, fm.height());
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            contents = QSize(contents.width() + 4 + tool->iconSize().width(),
                             std::max(contents.height(), tool->iconSize().height()));
        // The style adds its own margins to the content size, and the resulting width is compared
        // with the whole button width.
        const int need = style->sizeFromContents(QStyle::CT_ToolButton, &opt, contents, tool).width();
        Check(cut, b, text, need, tool->width());
        return;
    }
    if (qobject_cast<const QPushButton *>(b)) {
        // Push buttons measure against the style's contents rectangle, which lies inside the
        // bevel.
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        Check(cut, b, text, advance + icon, contents.width());
    }
}

inline void CheckGroupBox(std::vector<std::string> &cut, const QGroupBox *g)
{
    if (g->title().isEmpty())
        return;
    const QString text = Shown(g->title());
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    // The frame sub-control is requested with the label so the style lays the title out as it
    // would when painting the box.
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = g->alignment();
    option.lineWidth = 1;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    // The label's right edge plus one is the first pixel past the title, so a label spanning x 8
    // to 107 needs 108.
    Check(cut, g, text, label.right() + 1, g->width());
}

inline void CheckTabBar(std::vector<std::string> &cut, const QTabBar *bar)
{
    const QFontMetrics fm(bar->font());
    // The style's horizontal tab padding is added to each tab text's advance.
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    // Scroll arrows are shown when the tabs need more room than the bar has.
    const QWidget *room = bar->parentWidget() ? bar->parentWidget() : bar;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        const QString text = Shown(bar->tabText(i));
        Check(cut, bar, text, fm.horizontalAdvance(text) + space, tab.width());
        // Each tab's rect is mapped into the room widget's coordinates so its right end can be
        // compared with that widget's width. The suffix tells this report apart from the one
        // above.
        const QRect inWindow(bar->mapTo(room, tab.topLeft()), tab.size());
        Check(cut, bar, text + " (right edge)", inWindow.right() + 1, room->width());
    }
}

// The titles of a grid: its header row and its fixed columns.
inline void CheckGrid(std::vector<std::string> &cut, const TCellGrid *g)
{
    for (int c = 0; c < g->ColCount(); ++c) {
        // Columns of zero or negative width are skipped.
        if (g->ColWidth(c) <= 0)
            continue;
        for (int r = 0; r < g->RowCount(); ++r) {
            // Only fixed cells are titles. In a non-fixed column, reaching the first non-fixed row
            // ends that column's scan, while fixed columns are scanned through every row.
            if (r >= g->FixedRows() && c >= g->FixedCols())
                break;
            const TDrawState state = g->DrawState(c, r);
            if (state.Text.isEmpty())
                continue;
            // 8 pixels of padding are added, and the drawn text is measured as given, without
            // stripping.
            const int need = QFontMetrics(state.Font).horizontalAdvance(state.Text) + 8;
            if (need > g->ColWidth(c))
                cut.push_back(NameOf(g) + " column " + std::to_string(c) + " row " + std::to_string(r) + " \"" +
                              state.Text.toStdString() + "\" needs " + std::to_string(need) + " has " +
                              std::to_string(g->ColWidth(c)));
        }
    }
}

// Every text of `window` that does not show whole, one line each.
inline std::vector<std::string> CutTexts(const QWidget *window)
{
    std::vector<std::string> cut;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // Widgets hidden relative to the window, of zero width or inside a scroll area are left
        // out.
        if (!w->isVisibleTo(window) || w->width() <= 0 || InScrolledView(w))
            continue;
        // The count before the checks shows afterwards whether this widget added any line.
        const size_t before = cut.size();
        if (auto *l = qobject_cast<const QLabel *>(w))
            CheckLabel(cut, l);
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            CheckButton(cut, b);
        else if (auto *g = qobject_cast<const QGroupBox *>(w))
            CheckGroupBox(cut, g);
        else if (auto *t = qobject_cast<const QTabBar *>(w))
            CheckTabBar(cut, t);
        // This is a separate test, not another else branch, so a grid is checked even when it
        // matched one of the kinds above.
        if (auto *grid = dynamic_cast<const TCellGrid *>(w))
            CheckGrid(cut, grid);
        QString text;
        if (auto *l = qobject_cast<const QLabel *>(w))
            text = l->text();
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            text = b->text();
        else if (auto *g = qobject_cast<const QGroupBox *>(w))
            text = g->title();
        // Only texted widgets whose own checks found nothing get the edge test, so a clipped text
        // is not reported twice.
        if (!text.isEmpty() && cut.size() == before && !Inside(w))
            cut.push_back(NameOf(w) + " lies partly outside its window");
    }
    return cut;
}

} // namespace TextFit
