#include "Canvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

TCanvas::TCanvas(int dpiX, int dpiY) : m_dpiX(dpiX > 0 ? dpiX : 96), m_dpiY(dpiY > 0 ? dpiY : 96) {}

void TCanvas::SetResolution(int dpiX, int dpiY)
{
    m_dpiX = dpiX > 0 ? dpiX : 96;
    m_dpiY = dpiY > 0 ? dpiY : 96;
    m_metricsFont.reset();
    m_metrics.reset();
}

const QFontMetrics &TCanvas::Metrics() const
{
    if (!m_metricsFont || !(*m_metricsFont == Font)) {
        m_metrics.emplace(QtFont());
        m_metricsFont = Font;
    }
    return *m_metrics;
}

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
    const QFontMetrics &m = Metrics();
    return QSize(m.horizontalAdvance(text), m.height());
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

TPainterCanvas::TPainterCanvas(QPaintDevice *device)
    : TCanvas(device->logicalDpiX(), device->logicalDpiY()), m_own(std::make_unique<QPainter>(device)),
      m_painter(m_own.get())
{
}

TPainterCanvas::TPainterCanvas(QPainter &painter)
    : TCanvas(painter.device() ? painter.device()->logicalDpiX() : 96,
              painter.device() ? painter.device()->logicalDpiY() : 96),
      m_painter(&painter)
{
}

TPainterCanvas::TPainterCanvas(QPainter &painter, int dpiX, int dpiY) : TCanvas(dpiX, dpiY), m_painter(&painter) {}

TPainterCanvas::~TPainterCanvas() = default;

void TPainterCanvas::Emit(const TDrawOp &op) { PaintOp(*m_painter, op, PixelsPerInchX(), PixelsPerInchY()); }
