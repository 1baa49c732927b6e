#pragma once
// A captioned group of radio buttons read by the index of the chosen item.

#include <QGroupBox>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QVBoxLayout;

class TRadioGroup : public QGroupBox
{
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    // Replaces the items; none is chosen afterwards.
    void SetItems(const QStringList &items);
    QStringList Items() const { return m_items; }
    // -1 when none is chosen; an index outside the items chooses none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Runs when the user chooses an item (not when ItemIndex is set).
    std::function<void()> OnClick;

private:
    QStringList m_items;
    QButtonGroup *m_buttons;
    QVBoxLayout *m_layout;
};
