#pragma once
// A drawing surface with a pen, a brush and a font, in device pixels. The
// same drawing code runs on a widget, a picture or a printout page: only
// where the operations go differs (painted at once, or recorded).
//
// Shapes follow the usual device rules: Rectangle(x1, y1, x2, y2) covers
// x1..x2-1 and y1..y2-1, its outline drawn with the pen inside it and its
// inside filled with the brush. A solid brush also gives every text an
// opaque box of its colour; a clear or hatched brush leaves the ground
// showing through (hatch lines are drawn in the brush colour only).

#include "DrawOp.h"

#include <QFontMetrics>
#include <QPoint>
#include <QSize>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

class TCanvas
{
public:
    TCanvas(int dpiX, int dpiY);
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    int PixelsPerInchX() const { return m_dpiX; }
    int PixelsPerInchY() const { return m_dpiY; }

    QPoint PenPos() const { return m_penPos; }
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect &r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // The brush alone, no outline.
    void FillRect(const TRect &r);
    // The text with the top left of its (unturned) box at (x, y); a font
    // with an orientation turns it around that point.
    void TextOut(int x, int y, const QString &text);
    // Extents of the text in the current font, turning ignored.
    QSize TextExtent(const QString &text) const;
    int TextWidth(const QString &text) const { return TextExtent(text).width(); }
    int TextHeight(const QString &text) const { return TextExtent(text).height(); }
    void StretchDraw(const TRect &r, const QImage &image);
    // Drawing is limited to the rectangle until ResetClip.
    void SetClipRect(const TRect &r);
    void ResetClip();

    // The current font as Qt makes it for this canvas's resolution.
    QFont QtFont() const { return MakeQFont(Font, m_dpiX, m_dpiY); }
    const QFontMetrics &Metrics() const;

protected:
    virtual void Emit(const TDrawOp &op) = 0;
    void SetResolution(int dpiX, int dpiY);

private:
    struct TMeasures;
    TMeasures &Measures() const;

    int m_dpiX;
    int m_dpiY;
    QPoint m_penPos;
    mutable std::shared_ptr<TMeasures> m_measures; // of the last font measured, at this resolution
};

// Paints on a QPainter at once: a widget in its paint event, a QImage, a
// printer.
class TPainterCanvas : public TCanvas
{
public:
    // Opens its own painter on the device for the canvas's lifetime.
    explicit TPainterCanvas(QPaintDevice *device);
    // Uses a painter that is already open, at the resolution of its device.
    explicit TPainterCanvas(QPainter &painter);
    // Uses a painter whose coordinates stand for the given resolution.
    TPainterCanvas(QPainter &painter, int dpiX, int dpiY);
    ~TPainterCanvas() override;

    QPainter &Painter() { return *m_painter; }

protected:
    void Emit(const TDrawOp &op) override;

private:
    std::unique_ptr<QPainter> m_own;
    QPainter *m_painter;
};

// Keeps every operation in order, for tests and for later painting.
class TRecordingCanvas : public TCanvas
{
public:
    TRecordingCanvas(int dpiX = 96, int dpiY = 96) : TCanvas(dpiX, dpiY) {}
    std::vector<TDrawOp> Ops;

protected:
    void Emit(const TDrawOp &op) override { Ops.push_back(op); }
};
