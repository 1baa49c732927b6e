/*
 * Places items left to right in lines that wrap. Arrange is the one pass behind both
 * heightForWidth, which only measures, and setGeometry, which also moves the items and records the
 * line count. Each item is measured against the line width and added to the current line until the
 * next one would not fit. Each finished line is then flushed: it is as high as its tallest item,
 * and its items are centred in it. Items that report themselves empty take no space.
 */
#include "FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The gap between two items, and between two lines.
int Gap(const QLayout &layout) { return layout.spacing() >= 0 ? layout.spacing() : 2; }

struct TPlaced
{
    QLayoutItem *Item;
    int Width;
    int Height;
};

// The size of an item on a line `room` wide.
TPlaced Measure(QLayoutItem *item, int room)
{
    const QSize hint = item->sizeHint();
    const QSize least = item->minimumSize();
    // The width is the hint capped at the room, but it stays within the item's minimum and
    // maximum. An item wider than a line still overflows: hint 300, room 200 and minimum 250 give
    // 250.
    int width = std::max(std::min(hint.width(), room), least.width());
    width = std::min(width, item->maximumSize().width());
    // An item that wraps itself is as high as it is at that width.
    const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : std::max(hint.height(), least.height());
    return {item, width, height};
}

} // namespace

TFlowLayout::TFlowLayout(QWidget *parent) : QLayout(parent) {}

TFlowLayout::~TFlowLayout()
{
    // The layout owns its items. takeAt returns null once none are left, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *TFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *TFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int TFlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize TFlowLayout::sizeHint() const
{
    const int gap = Gap(*this);
    int width = 0;
    int height = 0;
    bool first = true;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
        width += (first ? 0 : gap) + hint.width();
        height = std::max(height, hint.height());
        first = false;
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize TFlowLayout::minimumSize() const
{
    QSize least;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            least = least.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return least.expandedTo(QSize(0, 0)) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = Gap(*this);
    // A width of zero or less counts as 1, which puts each item on a line of its own.
    const int room = std::max(area.width(), 1);
    std::vector<TPlaced> line;
    int lineWidth = 0;
    int top = area.top();
    int lines = 0;
    auto flush = [&] {
        if (line.empty())
            return;
        int height = 0;
        for (const TPlaced &p : line)
            height = std::max(height, p.Height);
        if (apply) {
            int left = area.left();
            for (const TPlaced &p : line) {
                // An odd leftover height is halved downwards, so the spare pixel ends up below the
                // item.
                p.Item->setGeometry(QRect(left, top + (height - p.Height) / 2, p.Width, p.Height));
                left += p.Width + gap;
            }
        }
        top += height + gap;
        ++lines;
        line.clear();
        lineWidth = 0;
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const TPlaced placed = Measure(item, room);
        // A line is broken only when it already holds an item, so an item wider than the room gets
        // a line of its own and no empty line is left before it.
        if (!line.empty() && lineWidth + gap + placed.Width > room)
            flush();
        lineWidth += (line.empty() ? 0 : gap) + placed.Width;
        line.push_back(placed);
    }
    flush();
    // Only a real layout updates the count, so heightForWidth queries at other widths leave
    // LineCount unchanged.
    if (apply)
        m_lines = lines;
    const QMargins m = contentsMargins();
    const int used = lines > 0 ? top - gap - area.top() : 0;
    return used + m.top() + m.bottom();
}
