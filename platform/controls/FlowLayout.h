#pragma once
// A layout that sets its items side by side, in their order, and starts a
// new line where the next item would pass the right edge: a tool bar that
// stays whole on a narrow screen or at a large font instead of pushing the
// window wider than the screen. Each item is as wide as it asks to be (no
// wider than a line) and centred in the height of its line.

#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout
{
public:
    explicit TFlowLayout(QWidget *parent = nullptr);
    ~TFlowLayout() override;
    TFlowLayout(const TFlowLayout &) = delete;
    TFlowLayout &operator=(const TFlowLayout &) = delete;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // One line of every item.
    QSize sizeHint() const override;
    // As wide as the widest item and as high as the highest; the height at
    // a given width is heightForWidth's.
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

    // The number of lines the items take at the layout's present width.
    int LineCount() const { return m_lines; }

private:
    // Lays the items out in `rect` (moving them when `apply`); returns the
    // height taken, margins included.
    int Arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    mutable int m_lines = 0;
};
