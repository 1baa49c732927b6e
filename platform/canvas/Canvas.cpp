/*
 * Turns canvas calls into drawing operations: each builds a TDrawOp from the current pen, brush
 * and font and hands it to Emit, which TPainterCanvas paints at once on its QPainter. Text sizes
 * come from TMeasures, made once per font and resolution and kept in a small list shared by all
 * canvases; each caches the widths of the texts measured in it. A canvas holds the last one it
 * used and looks again when its font or resolution changes. A resolution of zero or less becomes
 * 96.
 */
#include "Canvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include "RecentlyUsed.h"

#include <unordered_map>
#include <vector>

TCanvas::TCanvas(int dpiX, int dpiY) : m_dpiX(dpiX > 0 ? dpiX : 96), m_dpiY(dpiY > 0 ? dpiY : 96) {}

// The metrics of one font at one resolution, with the width of every text
// measured in it. Documents lay out the same few texts again and again (a
// sheet of labels holds the same sizes, materials and words on every
// label), and measuring a text costs far more than finding it.
struct TCanvas::TMeasures
{
    TMeasures(const TFont &font, int dpiX, int dpiY)
        : Font(font), DpiX(dpiX), DpiY(dpiY), Metrics(MakeQFont(font, dpiX, dpiY)), Height(Metrics.height())
    {
    }
    // Only what shapes a text's extent counts: not its colour or turning.
    bool Measures(const TFont &font, int dpiX, int dpiY) const
    {
        return DpiX == dpiX && DpiY == dpiY && Font.Name == font.Name && Font.Size == font.Size &&
               Font.Bold == font.Bold && Font.Italic == font.Italic && Font.Underline == font.Underline &&
               Font.StrikeOut == font.StrikeOut;
    }
    int Width(const QString &text)
    {
        const auto known = Widths.find(text);
        if (known != Widths.end())
            return known->second;
        // A full cache is emptied at once rather than trimmed, then refilled as texts are measured
        // again.
        if (Widths.size() >= kWidths)
            Widths.clear();
        return Widths.emplace(text, Metrics.horizontalAdvance(text)).first->second;
    }

    TFont Font;
    int DpiX, DpiY;
    QFontMetrics Metrics;
    int Height;
    std::unordered_map<QString, int> Widths;

    static constexpr size_t kFonts = 8;
    static constexpr size_t kWidths = 1 << 14; // texts kept at most, per font

    // The measures of the font, most recently used first.
    static std::shared_ptr<TMeasures> Of(const TFont &font, int dpiX, int dpiY)
    {
        // The list is static, so all canvases share it; because it holds shared_ptrs, measures
        // that a canvas still holds stay alive after the list lets them go.
        static std::vector<std::shared_ptr<TMeasures>> kept;
        return RecentlyUsed(
            kept, kFonts, [&](const TMeasures &m) { return m.Measures(font, dpiX, dpiY); },
            [&] { return std::make_shared<TMeasures>(font, dpiX, dpiY); });
    }
};

void TCanvas::SetResolution(int dpiX, int dpiY)
{
    m_dpiX = dpiX > 0 ? dpiX : 96;
    m_dpiY = dpiY > 0 ? dpiY : 96;
    m_measures.reset();
}

TCanvas::TMeasures &TCanvas::Measures() const
{
    // Font is a public field that callers change freely, so the held measures are checked against
    // it on every use.
    if (!m_measures || !m_measures->Measures(Font, m_dpiX, m_dpiY))
        m_measures = TMeasures::Of(Font, m_dpiX, m_dpiY);
    return *m_measures;
}

const QFontMetrics &TCanvas::Metrics() const { return Measures().Metrics; }

void TCanvas::MoveTo(int x, int y) { m_penPos = QPoint(x, y); }

void TCanvas::LineTo(int x, int y)
{
    TDrawOp op;
    op.Type = TDrawOp::Line;
    op.Rect = {m_penPos.x(), m_penPos.y(), x, y};
    op.Pen = Pen;
    Emit(op);
    m_penPos = QPoint(x, y);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    TDrawOp op;
    op.Type = TDrawOp::Rectangle;
    // The corners are put in order: (10, 20, 0, 5) becomes (0, 5, 10, 20).
    op.Rect = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    op.Pen = Pen;
    op.Brush = Brush;
    Emit(op);
}

void TCanvas::FillRect(const TRect &r)
{
    TDrawOp op;
    op.Type = TDrawOp::Rectangle;
    op.Rect = r;
    op.Pen.Style = psClear;
    op.Brush = Brush;
    Emit(op);
}

QSize TCanvas::TextExtent(const QString &text) const
{
    TMeasures &m = Measures();
    return QSize(m.Width(text), m.Height);
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    TDrawOp op;
    op.Type = TDrawOp::Text;
    op.Origin = QPoint(x, y);
    op.Str = text;
    op.Font = Font;
    op.Brush = Brush;
    const QSize extent = TextExtent(text);
    QTransform turn;
    turn.translate(x, y);
    // Orientation 900 gives rotate(-90): a 50 by 12 text at (0, 0) maps to a box from x 0 to 12
    // and y -50 to 0. That box becomes op.Rect, rounded outward to whole pixels.
    turn.rotate(-Font.Orientation / 10.0);
    op.Rect = TRect::FromQRect(turn.mapRect(QRectF(QPointF(0, 0), QSizeF(extent))).toAlignedRect());
    Emit(op);
}

void TCanvas::StretchDraw(const TRect &r, const QImage &image)
{
    TDrawOp op;
    op.Type = TDrawOp::Image;
    op.Rect = r;
    op.Picture = image;
    Emit(op);
}

void TCanvas::SetClipRect(const TRect &r)
{
    TDrawOp op;
    op.Type = TDrawOp::Clip;
    op.Rect = r;
    op.ClipOn = true;
    Emit(op);
}

void TCanvas::ResetClip()
{
    TDrawOp op;
    op.Type = TDrawOp::Clip;
    Emit(op);
}

// m_own is declared before m_painter, so it is constructed first and m_painter takes the painter
// it holds.
TPainterCanvas::TPainterCanvas(QPaintDevice *device)
    : TCanvas(device->logicalDpiX(), device->logicalDpiY()), m_own(std::make_unique<QPainter>(device)),
      m_painter(m_own.get())
{
}

// A painter with no device is taken at 96 dpi.
TPainterCanvas::TPainterCanvas(QPainter &painter)
    : TCanvas(painter.device() ? painter.device()->logicalDpiX() : 96,
              painter.device() ? painter.device()->logicalDpiY() : 96),
      m_painter(&painter)
{
}

TPainterCanvas::TPainterCanvas(QPainter &painter, int dpiX, int dpiY) : TCanvas(dpiX, dpiY), m_painter(&painter) {}

TPainterCanvas::~TPainterCanvas() = default;

void TPainterCanvas::Emit(const TDrawOp &op) { PaintOp(*m_painter, op, PixelsPerInchX(), PixelsPerInchY()); }
