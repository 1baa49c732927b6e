/*
 * Draws one cutting layout onto a canvas, scaled into a given pixel space. DrawFittedLayout first
 * builds a TLayoutFit, which turns layout lengths into whole millimetres and works out one
 * reduction percentage plus a vertical stretch for narrow panels. When that fit is drawable, a
 * TLayoutPainter paints the panel with its trims, then the parts, then the optional cut lines,
 * then the offcuts. Part and offcut captions are placed by TCutPanel::DrawPartCaption and
 * DrawOffcutCaption, which shrink fonts one point at a time through SearchFontSize until the text
 * fits. TCutPanel::Draw uses the screen's client area, while Print writes a heading and a
 * statistics line first and gives the drawing the space below them.
 */
#include "LayoutDrawing.h"

#include "Canvas.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "OVPrintout.h"
#include "PercentText.h"
#include "StyleShape.h"
#include "TextOut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

// Pixels kept between a caption and the edges of its rectangle; the sizes below are starting
// points in points, and the font search goes no lower than kSmallestFontSize.
constexpr float kCaptionMargin = 5;
constexpr int kNumberFontSize = 12;
constexpr int kPartTextFontSize = 12;
constexpr int kCommentFontSize = 10;
constexpr int kOffcutFontSize = 10;
constexpr int kSmallestFontSize = 4;
constexpr int kUpwards = 900; // tenths of a degree

// A fitted value as a pixel coordinate: truncated towards zero, and held
// inside a range no drawing reaches so that no conversion can overflow.
int Pixel(float v)
{
    // std::clamp passes NaN through unchanged, and converting NaN to int is undefined, so NaN is
    // mapped to 0 before clamping.
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, -1.0e9f, 1.0e9f));
}

// Assigns a whole new TFont, so any attribute not set here, such as Underline, takes a
// default-constructed TFont's value rather than the canvas's previous one.
void SetCaptionFont(TCanvas &canvas, const TPlanDrawOptions &options, int32_t color, int size, bool bold,
                    int orientation)
{
    TFont font;
    font.Name = options.FontName;
    font.Size = size;
    font.Bold = bold;
    font.Color = color;
    font.Orientation = orientation;
    canvas.Font = font;
}

// Tries the canvas font at `start` points and then one point less each
// time, stopping at the first size at which the text fits or at the
// smallest size. The canvas font keeps the size reached.
bool SearchFontSize(TCanvas &canvas, int start, const std::function<bool()> &fits)
{
    // A start below the smallest size is raised to it. Example: with start 12 and text that first
    // fits at 9, sizes 12, 11, 10 and 9 are tried and true is returned with Font.Size 9; if
    // nothing fits, false is returned with Font.Size left at 4.
    for (int size = std::max(start, kSmallestFontSize);; --size) {
        canvas.Font.Size = size;
        if (fits())
            return true;
        if (size <= kSmallestFontSize)
            return false;
    }
}

// The scale of one drawing: the reduction r in per cent (negative enlarges)
// and the vertical stretch k of a narrow panel, both whole numbers as the
// layout's whole millimetres are.
class TLayoutFit
{
public:
    // Any failing check returns early and leaves m_drawable false, so Fit and Stretch are then
    // never used by DrawFittedLayout.
    TLayoutFit(const TCutPanel &panel, int aw, int ah)
    {
        const int64_t scale = panel.Scale;
        if (scale <= 0 || aw <= 0 || ah <= 0 || panel.UsableLength < 0 || panel.UsableWidth < 0 ||
            panel.TrimX < 0 || panel.TrimY < 0)
            return;
        // Integer division by Scale gives whole millimetres of the usable size plus both trims;
        // the 64-bit sums keep large layout values from overflowing.
        const int64_t fullLength = (int64_t(panel.UsableLength) + 2 * int64_t(panel.TrimX)) / scale;
        const int64_t fullWidth = (int64_t(panel.UsableWidth) + 2 * int64_t(panel.TrimY)) / scale;
        if (fullLength <= 0 || fullWidth <= 0)
            return;
        m_scale = int32_t(scale);
        // Panels under 100 mm wide are stretched vertically by a whole factor: 40 mm gives 200 /
        // 40 = 5, 99 mm gives 2, and 100 mm or more gives 1.
        m_stretch = fullWidth < 100 ? int(200 / fullWidth) : 1;
        // A stretched panel is fitted by its stretched height, so that it
        // stays inside the space however narrow the space is.
        int64_t drawnWidth = fullWidth;
        if (m_stretch > 1)
            drawnWidth = std::max(drawnWidth, 2 * (panel.TrimY / scale) + m_stretch * (panel.UsableWidth / scale));
        // Integer per cent. Example: aw 500 and fullLength 2800 give 100 - 17 = 83; a space larger
        // than the panel gives a negative value, which enlarges the drawing.
        const int64_t rx = 100 - (int64_t(aw) * 100) / fullLength;
        const int64_t ry = 100 - (int64_t(ah) * 100) / drawnWidth;
        // The larger reduction is taken so that the drawing fits in both directions.
        const int64_t r = std::max(rx, ry);
        // At a reduction of 100 nothing is left to draw; above it the
        // drawing would turn over.
        if (r >= 100)
            return;
        m_reduction = float(r);
        m_drawable = true;
    }

    bool Drawable() const { return m_drawable; }
    float Stretch() const { return float(m_stretch); }
    // Whole millimetres of a layout length, as a floating value.
    float Mm(int32_t length) const { return float(length / m_scale); }
    // Example: at a reduction of 83, 100 mm becomes 100 - 83 = 17 pixels; at -50 it becomes 150.
    float Fit(float mm) const { return mm - mm * 0.01f * m_reduction; }

private:
    bool m_drawable = false;
    int32_t m_scale = 100;
    int m_stretch = 1;
    float m_reduction = 0;
};

// A rectangle already in canvas pixels, kept as floats until it is drawn; Length runs along x and
// Width along y.
struct TDrawnRect
{
    float X = 0;
    float Y = 0;
    float Length = 0;
    float Width = 0;

    void Draw(TCanvas &canvas) const
    {
        canvas.Rectangle(Pixel(X), Pixel(Y), Pixel(X + Length), Pixel(Y + Width));
    }
};

// Holds references to the layout, canvas, fit and options for one Paint call; DrawFittedLayout
// keeps them alive by using the painter only as a temporary.
class TLayoutPainter
{
public:
    // m_originX and m_originY read m_trimX and m_trimY; this works only because those members are
    // declared before the origin members, so reordering the declarations would read them
    // uninitialized.
    TLayoutPainter(const TCutPanel &panel, TCanvas &canvas, int left, int top, const TLayoutFit &fit,
                   const TPlanDrawOptions &options)
        : m_panel(panel), m_canvas(canvas), m_fit(fit), m_options(options), m_left(left), m_top(top),
          m_usableLength(fit.Mm(panel.UsableLength)), m_usableWidth(fit.Mm(panel.UsableWidth)),
          m_trimX(fit.Fit(fit.Mm(panel.TrimX))), m_trimY(fit.Fit(fit.Mm(panel.TrimY))),
          m_originX(float(left + Pixel(m_trimX))), m_originY(float(top + Pixel(m_trimY)))
    {
        const float kerf = fit.Mm(panel.Kerf);
        // On paper the kerf is at least 4 mm before fitting. Example: a 3 mm kerf at a reduction
        // of 83 is drawn as Fit(4) = 0.68 pixels.
        m_kerf = fit.Fit(std::max(kerf, options.Printer ? 4.0f : 0.0f));
    }

    // Returns the pixel row just below the usable area.
    int Paint()
    {
        // Resets the pen left by any earlier drawing; PaintNetOutline and PaintCutLines change
        // parts of it and restore only some of them.
        m_canvas.Pen = TPen{clBlack, 1, psSolid};
        // The row returned to the caller comes from the panel's usable rectangle, not from any
        // part or caption.
        const int bottom = PaintPanel();
        PaintParts();
        if (m_options.CuttingLines)
            PaintCutLines();
        PaintOffcuts();
        return bottom;
    }

private:
    int PaintPanel()
    {
        const float k = m_fit.Stretch();
        const float x = float(m_left) + m_fit.Fit(m_fit.Mm(m_panel.X));
        const float y = float(m_top) + m_fit.Fit(m_fit.Mm(m_panel.Y));
        const float length = m_fit.Fit(m_usableLength);
        const float width = m_fit.Fit(m_usableWidth) * k;
        m_canvas.Brush = TBrush{clWhite, bsSolid};
        // The outer white rectangle covers the usable area plus both trims; the trims themselves
        // are fitted but never stretched.
        TDrawnRect{x, y, length + 2 * m_trimX, width + 2 * m_trimY}.Draw(m_canvas);
        m_canvas.Brush = PlanStyleBrush(m_options.PanelStyle);
        // The usable rectangle is inset by the truncated trims, the same offset that m_originX and
        // m_originY use, so parts line up with it.
        const TDrawnRect usable{x + float(Pixel(m_trimX)), y + float(Pixel(m_trimY)), length, width};
        usable.Draw(m_canvas);
        return Pixel(usable.Y + usable.Width);
    }

    // A part's or offcut's drawn rectangle from its millimetres: fitted, the
    // kerf taken off where it does not span the panel, stretched.
    TDrawnRect Place(float x, float y, float length, float width) const
    {
        float l = m_fit.Fit(length);
        float w = m_fit.Fit(width);
        // A piece that spans the whole usable length or width has no cut along that side, so the
        // kerf is taken off only when the piece is shorter.
        if (m_usableLength > l)
            l -= m_kerf;
        if (m_usableWidth > w)
            w -= m_kerf;
        const float k = m_fit.Stretch();
        // Only y and the width are stretched; a kerf larger than the piece leaves a zero size
        // rather than a negative one.
        return {m_originX + m_fit.Fit(x), m_originY + m_fit.Fit(y) * k, std::max(l, 0.0f), std::max(w, 0.0f) * k};
    }

    void PaintParts()
    {
        const TBrush brush = PlanStyleBrush(m_options.PartStyle);
        for (const auto &part : m_panel.Parts) {
            const float x = m_fit.Mm(part->X);
            const float y = m_fit.Mm(part->Y);
            float length = m_fit.Mm(part->Length);
            float width = m_fit.Mm(part->Width);
            // Parts are clipped to the usable area. Example: with a usable length of 2800, a part
            // at x 2700 with length 200 is drawn 100 long.
            if (x + length > m_usableLength)
                length = m_usableLength - x;
            if (y + width > m_usableWidth)
                width = m_usableWidth - y;
            if (length <= 0 || width <= 0)
                continue; // wholly outside the usable area
            const TDrawnRect r = Place(x, y, length, width);
            m_canvas.Brush = brush;
            r.Draw(m_canvas);
            PaintNetOutline(*part, r);
            m_panel.DrawPartCaption(m_canvas, *part, r.X, r.Y, r.Length, r.Width, m_options);
        }
    }

    // A dotted outline inset by the margins marks the net part.
    void PaintNetOutline(const TCutPart &part, const TDrawnRect &r)
    {
        const float mx = m_fit.Mm(part.MarginX);
        const float my = m_fit.Mm(part.MarginY);
        // Returns when neither margin is positive, so zero or negative margins draw nothing.
        if (!(mx > 0 || my > 0))
            return;
        const float insetX = m_fit.Fit(mx);
        const float insetY = m_fit.Fit(my) * m_fit.Stretch();
        if (r.Length <= 2 * insetX || r.Width <= 2 * insetY)
            return; // no net part left to mark
        m_canvas.Pen.Style = psDot;
        // The brush is left clear afterwards; PaintParts reassigns the brush before each part, and
        // DrawPartCaption sets its own.
        m_canvas.Brush.Style = bsClear;
        TDrawnRect{r.X + insetX, r.Y + insetY, r.Length - 2 * insetX, r.Width - 2 * insetY}.Draw(m_canvas);
        m_canvas.Pen.Style = psSolid;
    }

    void PaintCutLines()
    {
        const TColor saved = m_canvas.Pen.Color;
        // On paper the pen is 50/2540 of an inch, which is half a millimetre, in device pixels; on
        // screen it is 2 pixels.
        const int width = m_options.Printer ? MulDiv(50, m_canvas.PixelsPerInchX(), 2540) : 2;
        m_canvas.Pen = TPen{m_options.CutLineColor, width, psSolid};
        const float k = m_fit.Stretch();
        for (const auto &cut : m_panel.Cuts) {
            const float x1 = m_fit.Mm(cut->From.x);
            const float y1 = m_fit.Mm(cut->From.y);
            // Ends are clipped to the usable area, and cuts that start outside it are skipped
            // below.
            const float x2 = std::min(m_fit.Mm(cut->To.x), m_usableLength);
            const float y2 = std::min(m_fit.Mm(cut->To.y), m_usableWidth);
            if (!(x1 < m_usableLength && y1 < m_usableWidth))
                continue;
            int px1 = Pixel(m_originX + m_fit.Fit(x1));
            int py1 = Pixel(m_originY + m_fit.Fit(y1) * k);
            int px2 = Pixel(m_originX + m_fit.Fit(x2));
            int py2 = Pixel(m_originY + m_fit.Fit(y2) * k);
            // A line stands at the far side of its kerf: on screen the
            // 2-pixel pen is moved back onto the kerf.
            if (!m_options.Printer) {
                // Exact float comparison holds here because both coordinates are whole millimetres
                // converted the same way.
                if (x1 == x2) {
                    px1 -= 2;
                    px2 -= 2;
                } else if (y1 == y2) {
                    py1 -= 2;
                    py2 -= 2;
                }
            }
            m_canvas.MoveTo(px1, py1);
            m_canvas.LineTo(px2, py2);
        }
        // Width and colour are restored, and the pen style is left solid.
        m_canvas.Pen.Width = 1;
        m_canvas.Pen.Color = saved;
    }

    void PaintOffcuts()
    {
        const TBrush brush = PlanStyleBrush(m_options.OffcutStyle);
        // Offcut minimums go through the same whole-millimetre conversion as the offcut sizes, so
        // the comparison below is made in millimetres.
        const float minLength = m_fit.Mm(m_panel.MinOffcutLength);
        const float minWidth = m_fit.Mm(m_panel.MinOffcutWidth);
        for (const auto &rect : m_panel.FreeRects) {
            const float length = m_fit.Mm(rect->Length);
            const float width = m_fit.Mm(rect->Width);
            if (rect->Excluded || length < minLength || width < minWidth || length <= 0 || width <= 0)
                continue; // scrap shows the panel's style
            // Offcuts use the same origin and kerf rule as parts, but they are not clipped to the
            // usable area.
            const TDrawnRect r = Place(m_fit.Mm(rect->X), m_fit.Mm(rect->Y), length, width);
            m_canvas.Brush = brush;
            r.Draw(m_canvas);
            m_panel.DrawOffcutCaption(m_canvas, *rect, r.X, r.Y, r.Length, r.Width, m_options);
        }
    }

    const TCutPanel &m_panel;
    TCanvas &m_canvas;
    const TLayoutFit &m_fit;
    const TPlanDrawOptions &m_options;
    const int m_left;
    const int m_top;
    const float m_usableLength; // whole millimetres, not fitted
    const float m_usableWidth;
    const float m_trimX; // fitted
    const float m_trimY;
    // Corner of the usable area: everything inside it counts from here.
    const float m_originX;
    const float m_originY;
    float m_kerf = 0; // fitted
};

} // namespace

// Styles and cut line colour follow the printer flag, while the font name and size always come
// from the printer settings.
TPlanDrawOptions PlanDrawOptions(const TSettingsForm &settings, bool printer)
{
    TPlanDrawOptions options;
    options.Printer = printer;
    options.PanelStyle = printer ? settings.PrinterPanelStyle : settings.ScreenPanelStyle;
    options.PartStyle = printer ? settings.PrinterPartStyle : settings.ScreenPartStyle;
    options.OffcutStyle = printer ? settings.PrinterOffcutStyle : settings.ScreenOffcutStyle;
    options.CutLineColor = printer ? settings.PrinterCutLineColor : settings.ScreenCutLineColor;
    options.CuttingLines = settings.CuttingLines;
    options.FontName = settings.PrinterFontName;
    options.FontSize = settings.PrinterFontSize;
    return options;
}

int DrawFittedLayout(const TCutPanel &panel, TCanvas &canvas, int left, int top, int aw, int ah,
                     const TPlanDrawOptions &options)
{
    const TLayoutFit fit(panel, aw, ah);
    // top is returned unchanged, so a printed page continues right where the drawing would have
    // started.
    if (!fit.Drawable())
        return top;
    return TLayoutPainter(panel, canvas, left, top, fit, options).Paint();
}

void TCutPanel::Draw(TCanvas &canvas, int clientWidth, int clientHeight, const TPlanDrawOptions &options) const
{
    // The returned bottom row is not needed on screen and is discarded.
    DrawFittedLayout(*this, canvas, 0, 0, clientWidth - kLayoutSpaceMargin, clientHeight - kLayoutSpaceMargin,
                     options);
}

void TCutPanel::Print(int number, TOVPrintout &printout, int top, int height, int &bottom) const
{
    using namespace OVPrintout;
    TCanvas &canvas = printout.GetCanvas();
    // Without SettingsForm the default options are used; Printer is forced to true either way.
    TPlanDrawOptions options;
    if (SettingsForm)
        options = PlanDrawOptions(*SettingsForm, true);
    options.Printer = true;
    canvas.Font.Name = options.FontName;
    canvas.Font.Size = options.FontSize;
    // Saved after the base name and size are set, so the restore at the end leaves the canvas with
    // that base font.
    const TFont saved = canvas.Font;
    const int width = printout.PageWidth();

    canvas.Font.Size = options.FontSize + 2;
    canvas.Font.Bold = true;
    canvas.Font.Underline = true;
    const QString heading = LayoutHeadingText(*this, number);
    TRect headingRect{0, top, width, top};
    // Each text is measured and then drawn on the same rectangle; the code afterwards reads the
    // rectangle's Bottom to place what follows.
    printout.TextOutEx(headingRect, heading, -1, tmMeasure, taStart, taStart, taStart);
    printout.TextOutEx(headingRect, heading, -1, tmDraw, taStart, taStart, taStart);

    canvas.Font.Size = options.FontSize;
    canvas.Font.Underline = false;
    const int statisticsTop = headingRect.Bottom + 10;
    // With no LangForm the statistics line is empty.
    const QString statistics = LangForm ? LayoutStatisticsText(*this, *LangForm) : QString();
    TRect statisticsRect{0, statisticsTop, width, statisticsTop};
    printout.TextOutEx(statisticsRect, statistics, -1, tmMeasure, taStart, taStart, taStart);
    printout.TextOutEx(statisticsRect, statistics, -1, tmDraw, taStart, taStart, taStart);
    const int h = statisticsRect.Bottom - statisticsTop;

    const int drawingTop = statisticsRect.Bottom + 50;
    // The drawing space loses the margin, the statistics height h and the 50-pixel gap.
    bottom = DrawFittedLayout(*this, canvas, 0, drawingTop, width - kLayoutSpaceMargin,
                              height - kLayoutSpaceMargin - h - 50, options);
    canvas.Font = saved;
}

void TCutPanel::DrawPartCaption(TCanvas &canvas, const TCutPart &part, float x, float y, float l, float w,
                                const TPlanDrawOptions &options) const
{
    using namespace OVPrintout;
    const PlanStyle &style = options.PartStyle;
    const float m = kCaptionMargin;
    // Every caption text below is written on a solid box of the style's background colour.
    canvas.Brush = TBrush{style.FontBgColor, bsSolid}; // every text on an opaque box
    const QString number = QString::number(part.Number);
    const QString lengthText = FormatLength(float(part.Length));
    const QString widthText = FormatLength(float(part.Width));
    const QString comment = QString::fromStdString(part.Comment);

    // The number, centred.
    SetCaptionFont(canvas, options, style.FontColor, kNumberFontSize, true, 0);
    // The result is ignored, so the number is written even when it does not fit, at the smallest
    // size.
    SearchFontSize(canvas, kNumberFontSize, [&] {
        const QSize e = canvas.TextExtent(number);
        return e.width() < l - m && e.height() < w - m;
    });
    const int numberSize = canvas.Font.Size;
    const QSize numberExtent = canvas.TextExtent(number);
    // Extents are halved in integer arithmetic before the conversion to float.
    const float nx = x + l / 2 - float(numberExtent.width() / 2);
    const float ny = y + w / 2 - float(numberExtent.height() / 2) + 1;
    // The number is written only later, because the size texts change the canvas font and the
    // comment area may replace the number altogether.
    auto writeNumber = [&] {
        SetCaptionFont(canvas, options, style.FontColor, numberSize, true, 0);
        canvas.TextOut(Pixel(nx), Pixel(ny), number);
    };

    // The length along the top, above the number.
    SetCaptionFont(canvas, options, style.FontColor, kPartTextFontSize, false, 0);
    const bool lengthFits = SearchFontSize(canvas, kPartTextFontSize, [&] {
        const QSize e = canvas.TextExtent(lengthText);
        // The length text must fit in the part's length and in the space above the number, less
        // two margins.
        return e.width() < l - m && e.height() < (ny - y) - 2 * m;
    });
    const int lengthSize = canvas.Font.Size;
    QSize lengthExtent = canvas.TextExtent(lengthText);

    // The width up the left side; it keeps below the length text when the
    // two would meet in the top left corner.
    auto widthRun = [&](const QSize &widthExtent) {
        const float lengthLeft = x + l / 2 - float(lengthExtent.width() / 2);
        // When the centred length text leaves less room to its left than the width text's height
        // plus two margins, the width text's run is shortened by the length text's height so the
        // two do not meet.
        if (lengthLeft - m - x < float(widthExtent.height()) + 2 * m)
            return w - float(lengthExtent.height()) - 2 * m;
        return w;
    };
    SetCaptionFont(canvas, options, style.FontColor, kPartTextFontSize, false, kUpwards);
    const bool widthFits = SearchFontSize(canvas, kPartTextFontSize, [&] {
        const QSize e = canvas.TextExtent(widthText);
        // The upward width text must fit along its run and within the space left of the number.
        return e.width() < widthRun(e) - m && e.height() < (nx - x) - 2 * m;
    });
    const int widthSize = canvas.Font.Size;
    QSize widthExtent = canvas.TextExtent(widthText);

    // Both sizes or neither, at one common size.
    const bool sizesShown = lengthFits && widthFits;
    if (sizesShown) {
        // Both size texts use the smaller of the two sizes found, so they always appear at one
        // size.
        const int size = std::min(lengthSize, widthSize);
        SetCaptionFont(canvas, options, style.FontColor, size, false, 0);
        lengthExtent = canvas.TextExtent(lengthText);
        canvas.TextOut(Pixel(x + l / 2 - float(lengthExtent.width() / 2)), Pixel(y + m), lengthText);
        SetCaptionFont(canvas, options, style.FontColor, size, false, kUpwards);
        widthExtent = canvas.TextExtent(widthText);
        const float run = widthRun(widthExtent);
        // Upward text rises from its starting point, so starting at the run's centre plus half the
        // text length centres it in the bottom run pixels of the part.
        canvas.TextOut(Pixel(x + m), Pixel(y + w - run / 2 + float(widthExtent.width() / 2)), widthText);
    }

    // Without a comment only the number is added.
    if (comment.trimmed().isEmpty()) {
        writeNumber();
        return;
    }

    // The comment, or the whole description when the sizes had no room,
    // goes into the larger free area towards the bottom right corner.
    bool numberWritten = false;
    QString text;
    // Area A lies below the number across the part, less the width text's column; area B lies
    // right of the number, below the length text.
    float sA, hA, hB, sB;
    if (sizesShown) {
        writeNumber();
        numberWritten = true;
        text = comment;
        sA = l - float(widthExtent.height()) - 2 * m;
        hA = (y + w) - ny - float(numberExtent.height()) - 2 * m;
        hB = w - float(lengthExtent.height()) - 2 * m;
        sB = (x + l) - nx - float(numberExtent.width()) - 2 * m;
    } else {
        // With no room for the sizes, the area holds the sizes and number as one text, in the form
        // "length x width (number)".
        text = lengthText + QStringLiteral(" x ") + widthText + QStringLiteral(" (") + number + QStringLiteral(")");
        sA = sB = l - 2 * m;
        hA = hB = w - 2 * m;
    }
    // Horizontal text in A is chosen only when A's two sides add up to at least B's and the part
    // is not taller than it is long.
    const bool horizontal = sA + hA >= hB + sB && l >= w;
    const float areaLength = horizontal ? sA : sB;
    const float areaHeight = horizontal ? hA : hB;
    // Areas smaller than this on either side get no text: 100 pixels on paper and 10 on screen.
    const float smallest = options.Printer ? 100 : 10;
    bool areaWritten = false;
    if (areaLength >= smallest && areaHeight >= smallest) {
        // The area is anchored to the bottom right corner, inside the margins.
        const TRect area{Pixel(x + l - m - areaLength), Pixel(y + w - m - areaHeight), Pixel(x + l - m),
                         Pixel(y + w - m)};
        const TTextOrientation orientation = horizontal ? toHorizontal : toVertical;
        // The measured value is compared with hA for horizontal text and with sB for vertical
        // text.
        const float room = horizontal ? hA : sB;
        auto fits = [&](const QString &t) {
            TRect r = area;
            return float(TextOutExInt(canvas, r, t, -1, tmMeasure, taCenter, taCenter, taCenter, orientation)) <
                   room;
        };
        SetCaptionFont(canvas, options, style.FontColor, kCommentFontSize, false, 0);
        if (SearchFontSize(canvas, kCommentFontSize, [&] { return fits(text); })) {
            const int found = canvas.Font.Size;
            // The part code is appended only if the text still fits at a size no larger than the
            // one found; otherwise the font size is set back to it.
            if (!QString::fromStdString(part.PartCode).trimmed().isEmpty()) {
                const QString withCode =
                    text + QStringLiteral("  -") + QString::fromStdString(part.PartCode) + QStringLiteral("-");
                if (SearchFontSize(canvas, found, [&] { return fits(withCode); }))
                    text = withCode;
                else
                    canvas.Font.Size = found;
            }
            TRect r = area;
            TextOutExInt(canvas, r, text, -1, tmDraw, taCenter, taCenter, taCenter, orientation);
            areaWritten = true;
        }
    }
    // The number is written here only when nothing else has shown it.
    if (!areaWritten && !numberWritten)
        writeNumber();
}

int TCutPanel::DrawOffcutCaption(TCanvas &canvas, const TCutSubPanel &offcut, float x, float y, float l, float w,
                                 const TPlanDrawOptions &options) const
{
    // Offcuts without a positive number get no caption; -1 is returned, and 0 is returned after a
    // caption.
    if (offcut.OffcutNumber <= 0)
        return -1;
    const PlanStyle &style = options.OffcutStyle;
    const float m = kCaptionMargin;
    canvas.Brush = TBrush{style.FontBgColor, bsSolid};
    const QString number = QStringLiteral("R") + QString::number(offcut.OffcutNumber);
    const QString size =
        FormatLength(float(offcut.Length)) + QStringLiteral(" x ") + FormatLength(float(offcut.Width));

    SetCaptionFont(canvas, options, style.FontColor, kOffcutFontSize, true, 0);
    // As with parts, the number is written even when no size fits.
    SearchFontSize(canvas, kOffcutFontSize, [&] {
        const QSize e = canvas.TextExtent(number);
        return e.width() < l - m && e.height() < w - m;
    });
    const QSize numberExtent = canvas.TextExtent(number);
    const float nx = x + l / 2 - float(numberExtent.width() / 2);
    const float ny = y + w / 2 - float(numberExtent.height() / 2) + 1;
    canvas.TextOut(Pixel(nx), Pixel(ny), number);

    // The size goes below the number (A) or, turned, right of it (B).
    const float aA = l - 2 * m;
    const float hA = (y + w) - ny - float(numberExtent.height()) - 2 * m;
    const float aB = w - 2 * m;
    const float tB = (x + l) - nx - float(numberExtent.width()) - 2 * m;
    // Area B must beat A by half again. Example: A gives 90 + 20 = 110 and B gives (200 + 40) * 2
    // / 3 = 160, so B is used.
    const bool areaB = (aB + tB) * 2 / 3 > aA + hA;
    SetCaptionFont(canvas, options, style.FontColor, kOffcutFontSize, false, areaB ? kUpwards : 0);
    const bool fits = SearchFontSize(canvas, kOffcutFontSize, [&] {
        const QSize e = canvas.TextExtent(size);
        return areaB ? e.width() < aB && e.height() < tB : e.width() < aA && e.height() < hA;
    });
    if (fits) {
        const QSize e = canvas.TextExtent(size);
        // The size text is placed 5 pixels right of the number, turned upward and centred
        // vertically, or 5 pixels below it and centred horizontally.
        if (areaB)
            canvas.TextOut(Pixel(nx + float(numberExtent.width()) + 5), Pixel(y + w / 2 + float(e.width() / 2)), size);
        else
            canvas.TextOut(Pixel(x + l / 2 - float(e.width() / 2)), Pixel(ny + float(numberExtent.height()) + 5), size);
    }
    return 0;
}

QString LayoutHeadingText(const TCutPanel &panel, int number)
{
    QString text = QString::number(number) + QStringLiteral(").   ") + FormatLength(float(panel.Length)) +
                   QStringLiteral(" x ") + FormatLength(float(panel.Width));
    const QString material = QString::fromStdString(panel.Material);
    // A material made only of whitespace is left out.
    if (!material.trimmed().isEmpty())
        text += QStringLiteral(" / ") + material;
    return text;
}

QString LayoutStatisticsText(const TCutPanel &panel, const TLangForm &texts)
{
    // Each label comes from the language texts, joined with "; " in a fixed order.
    const QString kerfText = KerfShareText(panel.KerfAreaPercent());
    return texts.PanelsNeeded + QStringLiteral(": ") + QString::number(panel.Count) + QStringLiteral("; ") +
           texts.SawWidth + QStringLiteral(": ") + FormatLength(float(panel.Kerf)) + kerfText +
           QStringLiteral("; ") + texts.Usage + QStringLiteral(": ") + PercentText(panel.UsedAreaPercent()) +
           QStringLiteral("; ") + texts.Offcut + QStringLiteral(": ") + PercentText(panel.OffcutAreaPercent()) +
           QStringLiteral("; ") + texts.Scrap + QStringLiteral(": ") + PercentText(panel.ScrapAreaPercent());
}
