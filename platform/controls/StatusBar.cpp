#include "StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

TStatusBar::TStatusBar(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch(1);
}

void TStatusBar::SetPanelWidths(const std::vector<int> &widths)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    while (m_panels.size() > widths.size()) {
        delete m_panels.back();
        m_panels.pop_back();
    }
    while (m_panels.size() < widths.size()) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        row->insertWidget(int(m_panels.size()), label);
        m_panels.push_back(label);
    }
    for (size_t i = 0; i < widths.size(); ++i)
        m_panels[i]->setFixedWidth(std::max(0, widths[i]));
}

int TStatusBar::PanelWidth(int index) const
{
    return index >= 0 && index < PanelCount() ? m_panels[index]->width() : 0;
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
