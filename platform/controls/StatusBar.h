#pragma once
// A status bar of numbered panels with fixed widths, each showing one plain
// text.

#include <QFrame>

#include <vector>

class QLabel;

class TStatusBar : public QFrame
{
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    // Sets the panels, one per width (pixels); texts already set are kept.
    void SetPanelWidths(const std::vector<int> &widths);
    int PanelCount() const { return int(m_panels.size()); }
    int PanelWidth(int index) const;
    // Panels outside the bar read empty and ignore writes.
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);

private:
    std::vector<QLabel *> m_panels;
};
