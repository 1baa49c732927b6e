/*
 * Checks TOVPreview on a shown 500 by 700 widget holding a four-page document. It covers the
 * fitting zoom kinds against the viewport less its gaps, and percent zoom against the page's real
 * size at the screen's logical dpi. It also covers clamping of the current page, wheel scrolling
 * that moves between pages with one PageChange per move, and the preview keeping its document
 * alive.
 */
#include "OVPreview.h"
#include "PrintTestSupport.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<TOVPrintout> Pages(int count)
{
    auto doc = TestDocument();
    doc->BeginDoc();
    for (int i = 1; i <= count; ++i) {
        doc->BeginPage();
        doc->GetCanvas().TextOut(0, 0, QString("Page %1").arg(i));
    }
    doc->EndDoc();
    return doc;
}

class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        View.resize(500, 700);
        View.show();
        View.SetOVPrintout(Pages(4));
        // 20 pixels of the viewport are gaps around the page; what is left is the room a fitted
        // page gets.
        Width = View.viewport()->width() - 20;
        Height = View.viewport()->height() - 20;
    }
    TOVPreview View;
    int Width = 0, Height = 0; // the room for a page inside the gaps
};

TEST_F(Preview, ZoomKindsOnAKnownSize)
{
    // A4 is 210 x 297 mm.
    View.SetZoomKind(zkPageWidth);
    EXPECT_EQ(View.PageSizeOnScreen().width(), Width);
    EXPECT_NEAR(View.PageSizeOnScreen().height(), Width * 297.0 / 210.0, 1.5);

    View.SetZoomKind(zkPageHeight);
    EXPECT_EQ(View.PageSizeOnScreen().height(), Height);

    View.SetZoomKind(zkWholePage);
    const QSize whole = View.PageSizeOnScreen();
    EXPECT_LE(whole.width(), Width);
    EXPECT_LE(whole.height(), Height);
    EXPECT_TRUE(whole.width() == Width || whole.height() == Height);

    // 100 percent is real size: A4's 210 mm over 25.4, times the logical dpi. At 96 dpi that is
    // about 794 pixels, so a page-width fit into 460 pixels reads back as a zoom of 58. A zoom of
    // 0 is raised to 1.
    View.SetZoom(100);
    EXPECT_EQ(View.ZoomKind(), zkPercent);
    EXPECT_EQ(View.Zoom(), 100);
    EXPECT_NEAR(View.PageSizeOnScreen().width(), 210 / 25.4 * View.logicalDpiX(), 1.0);
    View.SetZoom(200);
    EXPECT_NEAR(View.PageSizeOnScreen().width(), 2 * 210 / 25.4 * View.logicalDpiX(), 1.0);
    View.SetZoom(0);
    EXPECT_EQ(View.Zoom(), 1);

    View.SetZoomKind(zkPageWidth);
    const double real = 210 / 25.4 * View.logicalDpiX();
    EXPECT_EQ(View.Zoom(), int(std::lround(Width / real * 100)));
}

TEST_F(Preview, CurrentPageAndScrolling)
{
    EXPECT_EQ(View.PageCount(), 4);
    EXPECT_EQ(View.CurrentPage(), 1);
    View.SetCurrentPage(3);
    EXPECT_EQ(View.CurrentPage(), 3);
    View.SetCurrentPage(99);
    EXPECT_EQ(View.CurrentPage(), 4);
    View.SetCurrentPage(-1);
    EXPECT_EQ(View.CurrentPage(), 1);

    View.SetZoomKind(zkPageWidth);
    View.SetCurrentPage(1);
    QSignalSpy changes(&View, &TOVPreview::PageChange);
    // -120 is one notch down. The loop turns up to 200 notches until page 2 shows, and that change
    // must raise PageChange exactly once.
    for (int i = 0; i < 200 && View.CurrentPage() == 1; ++i)
        View.WheelScroll(-120);
    EXPECT_EQ(View.CurrentPage(), 2);
    EXPECT_EQ(changes.count(), 1);
    for (int i = 0; i < 200 && View.CurrentPage() > 1; ++i)
        View.WheelScroll(120);
    EXPECT_EQ(View.CurrentPage(), 1);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(Preview, KeepsItsDocumentAlive)
{
    std::weak_ptr<TOVPrintout> watch;
    {
        auto doc = Pages(2);
        watch = doc;
        View.SetOVPrintout(doc);
    }
    // The preview still holds the document after the last outside pointer is gone, and gives it up
    // when set to nullptr.
    ASSERT_FALSE(watch.expired());
    const QImage shown = View.grab().toImage();
    EXPECT_FALSE(shown.isNull());
    View.SetOVPrintout(nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(View.PageCount(), 0);
    EXPECT_EQ(View.CurrentPage(), 0);
    View.grab(); // an empty preview paints its ground only
}

} // namespace
