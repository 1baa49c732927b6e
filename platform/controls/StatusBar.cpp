/*
 * Numbered panels are sunken plain-text labels in a horizontal row, which SetPanelWidths creates
 * or deletes to match the widths it is given. m_widths keeps each width as set, with negatives
 * read as 0. The accessors check the index and treat panels outside the bar as absent.
 */
#include "StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

TStatusBar::TStatusBar(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
}

void TStatusBar::SetPanelWidths(const std::vector<int> &widths)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    // Panels are removed from the end, so the first ones keep their texts.
    while (m_panels.size() > widths.size()) {
        delete m_panels.back();
        m_panels.pop_back();
    }
    while (m_panels.size() < widths.size()) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // New labels go after the existing panels, ahead of any other item in the row.
        row->insertWidget(int(m_panels.size()), label);
        m_panels.push_back(label);
    }
    m_widths.clear();
    for (size_t i = 0; i < widths.size(); ++i) {
        const int width = std::max(0, widths[i]);
        m_widths.push_back(width);
        QLabel *panel = m_panels[i];
        // The last panel reaches to the end of the bar, so that a text
        // longer than its width is not cut while there is room for it.
        const bool last = i + 1 == widths.size();
        panel->setMinimumWidth(width);
        // Every panel but the last is fixed at exactly its width; the last has its width as a
        // minimum, the Ignored policy and the stretch. With widths {80, 120}, the first is 80 and
        // the second at least 120 plus the rest of the bar.
        panel->setMaximumWidth(last ? QWIDGETSIZE_MAX : width);
        panel->setSizePolicy(last ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->setStretchFactor(panel, last ? 1 : 0);
    }
}

int TStatusBar::PanelWidth(int index) const
{
    return index >= 0 && index < PanelCount() ? m_widths[size_t(index)] : 0;
}

QString TStatusBar::PanelText(int index) const
{
    return index >= 0 && index < PanelCount() ? m_panels[index]->text() : QString();
}

void TStatusBar::SetPanelText(int index, const QString &text)
{
    if (index >= 0 && index < PanelCount())
        m_panels[index]->setText(text);
}
