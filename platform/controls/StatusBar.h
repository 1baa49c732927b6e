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
    // The last panel is at least that wide and takes the rest of the bar.
    void SetPanelWidths(const std::vector<int> &widths);
    int PanelCount() const { return int(m_panels.size()); }
    // The width the panel was given.
    int PanelWidth(int index) const;
    // Panels outside the bar read empty and ignore writes.
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);

private:
    std::vector<QLabel *> m_panels;
    std::vector<int> m_widths;
};
