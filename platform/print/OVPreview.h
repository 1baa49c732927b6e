#pragma once
// The page preview: the pages of a document one below the other on a grey
// ground, zoomed to the whole page, the page width, the page height or a
// zoom in per cent (100 % is the paper's real size on the screen). The
// preview keeps a share of its document, so the document lives as long as
// it is shown.

#include "OVPrintout.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <memory>

enum TZoomKind { zkWholePage, zkPageWidth, zkPageHeight, zkPercent };

class TOVPreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TOVPreview(QWidget *parent = nullptr);

    void SetOVPrintout(std::shared_ptr<TOVPrintout> printout);
    const std::shared_ptr<TOVPrintout> &OVPrintout() const { return m_printout; }

    TZoomKind ZoomKind() const { return m_zoomKind; }
    void SetZoomKind(TZoomKind kind);
    // The zoom in per cent: the chosen one, or what the zoom kind gives now.
    int Zoom() const;
    // Sets an absolute zoom (zoom kind per cent), at least 1 %.
    void SetZoom(int percent);
    // The size of one page on the screen as laid out now.
    QSize PageSizeOnScreen() const;

    int PageCount() const;
    // 1-based; 0 without pages.
    int CurrentPage() const { return m_current; }
    // Shows page n at the top of the view; clamped to the pages there are.
    void SetCurrentPage(int n);

    // Scrolls as the mouse wheel does; delta in eighths of a degree.
    void WheelScroll(int delta);

    QColor Background() const { return m_background; }
    void SetBackground(const QColor &color);

    // Lays the pages out again (after the document has changed).
    void UpdateLayout();

signals:
    // The current page changed by scrolling.
    void PageChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double Factor() const; // screen size / real size
    QSizeF RealPageSize() const; // the paper at 100 % in screen pixels
    int PageTop(int n) const;    // in content coordinates
    int PageAt(int contentY) const;

    std::shared_ptr<TOVPrintout> m_printout;
    TZoomKind m_zoomKind = zkWholePage;
    int m_percent = 100;
    int m_current = 0;
    bool m_settingPage = false;
    QColor m_background = QColor(128, 128, 128);
};
