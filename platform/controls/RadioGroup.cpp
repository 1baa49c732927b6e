/*
 * A group box holding one radio button per item, laid out vertically and joined in an exclusive
 * button group whose ids are the item indexes, so the checked id is the chosen index.
 */
#include "RadioGroup.h"

#include "Application.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent), m_buttons(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    // idClicked comes from the user's clicks, not from setChecked in SetItemIndex, so OnClick runs
    // only for a choice the user made.
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick)
            TApplication::Guard(OnClick);
    });
}

void TRadioGroup::SetItems(const QStringList &items)
{
    for (QAbstractButton *button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_buttons->addButton(button, i);
        m_layout->addWidget(button);
    }
}

int TRadioGroup::ItemIndex() const { return m_buttons->checkedId(); }

void TRadioGroup::SetItemIndex(int index)
{
    // A valid index checks its button, and exclusivity unchecks the rest.
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot be emptied while exclusive.
    m_buttons->setExclusive(false);
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}
