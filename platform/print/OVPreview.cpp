/*
 * Shows the pages of a TOVPrintout stacked top to bottom in a scroll area, each scaled by a zoom
 * factor that either fits the viewport or is a fixed percent. UpdateLayout sizes the scroll bars
 * from the on-screen page size, and paintEvent asks the printout to render every page that crosses
 * the damaged area. The current page follows the scroll position and is reported by PageChange.
 * m_settingPage keeps scroll changes made by the widget itself from reporting one.
 */
#include "OVPreview.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int Gap = 10; // around and between pages, in screen pixels
}

TOVPreview::TOVPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
}

void TOVPreview::SetOVPrintout(std::shared_ptr<TOVPrintout> printout)
{
    m_printout = std::move(printout);
    m_current = PageCount() > 0 ? 1 : 0;
    UpdateLayout();
    SetCurrentPage(m_current);
}

int TOVPreview::PageCount() const { return m_printout ? m_printout->PageCount() : 0; }

QSizeF TOVPreview::RealPageSize() const
{
    if (!m_printout)
        return QSizeF();
    const QSize paper = m_printout->PaperSize();
    // Paper pixels converted to screen pixels of the same physical size. For example, 4960 pixels
    // at 600 dpi shown at 96 dpi gives 793.6.
    return QSizeF(paper.width() * double(logicalDpiX()) / m_printout->PixelsPerInchX(),
                  paper.height() * double(logicalDpiY()) / m_printout->PixelsPerInchY());
}

double TOVPreview::Factor() const
{
    const QSizeF real = RealPageSize();
    if (real.isEmpty())
        return 1.0;
    // The viewport less a Gap on each side. For example, a width of 1000 and a page of 793.6 gives
    // 980 / 793.6, about 1.23.
    const double fitWidth = std::max(1, viewport()->width() - 2 * Gap) / real.width();
    const double fitHeight = std::max(1, viewport()->height() - 2 * Gap) / real.height();
    switch (m_zoomKind) {
    case zkWholePage: return std::min(fitWidth, fitHeight);
    case zkPageWidth: return fitWidth;
    case zkPageHeight: return fitHeight;
    case zkPercent: break;
    }
    return m_percent / 100.0;
}

QSize TOVPreview::PageSizeOnScreen() const
{
    const QSizeF real = RealPageSize();
    const double f = Factor();
    return QSize(int(std::lround(real.width() * f)), int(std::lround(real.height() * f)));
}

// In fit modes this reports the factor the fit currently gives, for example 123.
int TOVPreview::Zoom() const { return m_zoomKind == zkPercent ? m_percent : int(std::lround(Factor() * 100)); }

void TOVPreview::SetZoomKind(TZoomKind kind)
{
    m_zoomKind = kind;
    // Changing the factor moves every page top, so the current page is scrolled to again after the
    // layout changes.
    const int page = m_current;
    UpdateLayout();
    SetCurrentPage(page);
}

void TOVPreview::SetZoom(int percent)
{
    m_percent = std::clamp(percent, 1, 10000);
    SetZoomKind(zkPercent);
}

void TOVPreview::SetBackground(const QColor &color)
{
    m_background = color;
    viewport()->update();
}

// Pages are numbered from 1, and page 1 starts one Gap below the top of the content.
int TOVPreview::PageTop(int n) const { return Gap + (n - 1) * (PageSizeOnScreen().height() + Gap); }

int TOVPreview::PageAt(int contentY) const
{
    const int step = PageSizeOnScreen().height() + Gap;
    if (PageCount() == 0 || step <= 0)
        return 0;
    // The inverse of PageTop. For example, with a page height of 1100 (step 1110), contentY 1500
    // gives 1490/1110+1 = 2. Positions in the gaps or beyond the ends are clamped to a page.
    return std::clamp((contentY - Gap) / step + 1, 1, PageCount());
}

void TOVPreview::UpdateLayout()
{
    const QSize page = PageSizeOnScreen();
    const int n = PageCount();
    const int contentWidth = n > 0 ? page.width() + 2 * Gap : 0;
    const int contentHeight = n > 0 ? n * (page.height() + Gap) + Gap : 0;
    // Setting a range can clamp the scroll value and so call scrollContentsBy. Doing so here must
    // not count as the user moving to another page.
    m_settingPage = true;
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    m_settingPage = false;
    viewport()->update();
}

void TOVPreview::SetCurrentPage(int n)
{
    const int count = PageCount();
    m_current = count == 0 ? 0 : std::clamp(n, 1, count);
    if (m_current > 0) {
        m_settingPage = true;
        // Puts the page's top gap at the top of the view. PageChange is not emitted for this move.
        verticalScrollBar()->setValue(PageTop(m_current) - Gap);
        m_settingPage = false;
    }
    viewport()->update();
}

void TOVPreview::WheelScroll(int delta)
{
    const int lines = QApplication::wheelScrollLines();
    // 120 is one wheel notch. For example, 3 lines and a single step of 55 move 165 pixels per
    // notch, and turning the wheel forward scrolls up.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta * lines * verticalScrollBar()->singleStep() / 120);
}

void TOVPreview::scrollContentsBy(int dx, int dy)
{
    // paintEvent places everything from the scroll bar values, so the deltas are not needed.
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    viewport()->update();
    if (m_settingPage)
        return;
    // The page in the middle of the view is the current one.
    const int page = PageAt(verticalScrollBar()->value() + viewport()->height() / 2);
    if (page != m_current) {
        m_current = page;
        emit PageChange();
    }
}

void TOVPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // In fit modes the factor depends on the viewport size, so the layout is redone and the
    // current page kept in view.
    const int page = m_current;
    UpdateLayout();
    SetCurrentPage(page);
}

void TOVPreview::wheelEvent(QWheelEvent *event)
{
    WheelScroll(event->angleDelta().y());
    event->accept();
}

void TOVPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_background);
    const int n = PageCount();
    if (n == 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize page = PageSizeOnScreen();
    const int contentWidth = page.width() + 2 * Gap;
    // A page narrower than the viewport is centred; otherwise it follows the horizontal scroll
    // bar.
    const int left = contentWidth < viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                        : Gap - horizontalScrollBar()->value();
    const int scroll = verticalScrollBar()->value();
    // Starts one page before the one at the top of the damaged area, because PageAt can land on
    // the next page while in a gap.
    for (int i = std::max(1, PageAt(scroll + event->rect().top()) - 1); i <= n; ++i) {
        const int top = PageTop(i) - scroll;
        if (top > event->rect().bottom())
            break;
        const QRect sheet(left, top, page.width(), page.height());
        if (!sheet.intersects(event->rect()))
            continue;
        painter.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        // The clip keeps RenderPage within its sheet.
        painter.setClipRect(sheet);
        m_printout->RenderPage(painter, i, QRectF(sheet));
        painter.restore();
    }
}
