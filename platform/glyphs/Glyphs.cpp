/*
 * Draws every TGlyph from a few shape helpers on a 24-unit grid and serves the drawings as icons.
 * Each TGlyphEngine renders its glyph into a square image scaled to the size it is asked for.
 * Before drawing, it sets the ink and dark steel to suit the tool bar's colour, and it restores
 * them afterwards. A disabled picture is then greyed and faded pixel by pixel. The last four
 * pictures are kept, keyed by size, mode and tool-bar colour. GlyphIcon hands a new engine to a
 * QIcon.
 */
#include "Glyphs.h"

#include "Colors.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QtMath>

#include <vector>

namespace {

// Every glyph is drawn on a grid of 24 x 24 units.
constexpr qreal kGrid = 24.0;

// The outlines and line drawings: dark on a light tool bar; on a dark one
// the same blue-grey made light enough to stand out.
const QColor kInk(0x30, 0x38, 0x40);
// Fill colours: unlike the ink and dark steel, these stay the same whatever the tool bar's colour.
const QColor kBlue(0x2f, 0x6d, 0xb5);
const QColor kGreen(0x2e, 0x9e, 0x44);
const QColor kRed(0xc8, 0x37, 0x2d);
const QColor kSteel(0x8f, 0x9a, 0xa4);
const QColor kDarkSteel(0x5a, 0x65, 0x70);
const QColor kPale(0xd8, 0xde, 0xe4);
const QColor kFolderBack(0xc9, 0x9a, 0x2e);
const QColor kFolder(0xe8, 0xb8, 0x4a);
const QColor kWood(0xd9, 0xa8, 0x66);
const QColor kDarkWood(0x8a, 0x5a, 0x2b);

// The ink of the picture being drawn, and the steel of the gear and the
// printer: the lighter steel where the darker one would sink into a dark
// tool bar (pictures are drawn one at a time, on the user-interface thread).
QColor g_ink = kInk;
QColor g_darkSteel = kDarkSteel;

// Round caps and joins give rounded line ends and corners at every scale.
QPen Line(const QColor &color, qreal width = 1.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An invalid outline, such as a default QColor(), draws the fill alone. The default outline is
// g_ink as it stands when the call is made, so it follows the ink that Render set.
void Shape(QPainter &p, const QPainterPath &path, const QColor &fill, const QColor &outline = g_ink, qreal width = 1.0)
{
    p.setPen(outline.isValid() ? Line(outline, width) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
}

// The path is closed, so the last point joins the first.
void Polygon(QPainter &p, const QPolygonF &points, const QColor &fill, const QColor &outline = g_ink)
{
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    Shape(p, path, fill, outline);
}

void Box(QPainter &p, const QRectF &r, const QColor &fill, const QColor &outline = g_ink, qreal radius = 0)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    Shape(p, path, fill, outline);
}

QPainterPath Circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A gear of the given outer radius around `centre`.
void Gear(QPainter &p, QPointF centre, qreal radius)
{
    // With radius 10, the body has radius 7.2, each tooth is 3.8 wide and reaches from 5 to 10
    // out, and the hub hole has radius 3. Every part is united and the hole is cut out, so the
    // gear is outlined once.
    QPainterPath gear = Circle(centre, radius * 0.72);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        // The tooth is made pointing up around the origin. The transform rotates it first and then
        // moves it to the centre.
        tooth.addRect(QRectF(-radius * 0.19, -radius, radius * 0.38, radius * 0.5));
        gear = gear.united(QTransform().translate(centre.x(), centre.y()).rotate(i * 45.0).map(tooth));
    }
    gear = gear.subtracted(Circle(centre, radius * 0.3));
    Shape(p, gear, g_darkSteel);
}

// A sheet of paper with its corner folded.
void Page(QPainter &p, const QRectF &r)
{
    // The corner is cut by 30% of the width, 3.9 for a 13-wide page, and the fold's triangle is
    // then filled pale.
    const qreal fold = r.width() * 0.3;
    Polygon(p, {r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(), r.bottomLeft()},
            Qt::white);
    Polygon(p, {{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}, kPale);
}

void Printer(QPainter &p)
{
    // The paint order matters. The body covers the lower part of the top sheet, and the output
    // sheet then covers the front of the body.
    Box(p, QRectF(7, 3, 10, 7), Qt::white);
    Box(p, QRectF(3, 9, 18, 8), g_darkSteel, g_ink, 1.5);
    Box(p, QRectF(7, 14, 10, 7), Qt::white);
    p.setPen(Line(kSteel));
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.drawLine(QPointF(9, 19), QPointF(13.5, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // A green lamp on the body.
    p.drawEllipse(QPointF(18, 11.5), 1, 1);
}

// Boards stacked, the lowest at `bottom`.
void Boards(QPainter &p, qreal left, qreal bottom, qreal width)
{
    // Each board is 3.2 high, 3.6 above the last and one unit further right. With a bottom of
    // 21.5, the tops are at 18.3, 14.7 and 11.1.
    for (int i = 0; i < 3; ++i)
        Box(p, QRectF(left + i, bottom - 3.2 - i * 3.6, width, 3.2), kWood, kDarkWood);
}

void Plus(QPainter &p, QPointF centre, qreal size, const QColor &colour)
{
    // Each bar is 0.32 of the size thick; for a size of 17 that is 5.44 across. Winding fill keeps
    // the crossing filled, and simplified() merges the bars into one outline.
    const qreal arm = size / 2;
    const qreal thick = size * 0.16;
    QPainterPath plus;
    plus.addRect(QRectF(centre.x() - thick, centre.y() - arm, 2 * thick, size));
    plus.addRect(QRectF(centre.x() - arm, centre.y() - thick, size, 2 * thick));
    plus.setFillRule(Qt::WindingFill);
    Shape(p, plus.simplified(), colour);
}

// An arrow along x from `from` to `to` at height y, its head at `to`.
void Arrow(QPainter &p, qreal from, qreal to, qreal y, const QColor &colour)
{
    // The sign of dir turns the head either way. The shaft is 3.2 thick, and the head is 10 across
    // and 5.5 long. Import runs from 23 to 8, so its head points left and its base is at 13.5.
    const qreal dir = to > from ? 1 : -1;
    const qreal head = 5.5 * dir;
    QPainterPath arrow;
    arrow.moveTo(from, y - 1.6);
    arrow.lineTo(to - head, y - 1.6);
    arrow.lineTo(to - head, y - 5);
    arrow.lineTo(to, y);
    arrow.lineTo(to - head, y + 5);
    arrow.lineTo(to - head, y + 1.6);
    arrow.lineTo(from, y + 1.6);
    arrow.closeSubpath();
    Shape(p, arrow, colour);
}

// Four lines of text set to one side or centred (0 left, 1 centre, 2 right).
void TextLines(QPainter &p, int side)
{
    const qreal widths[] = {16, 10, 16, 10};
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i];
        const qreal x = side == 0 ? 4 : side == 1 ? 12 - w / 2 : 20 - w;
        Box(p, QRectF(x, 4.5 + i * 4.2, w, 2.2), g_ink, QColor());
    }
}

void Draw(QPainter &p, TGlyph glyph)
{
    switch (glyph) {
    case TGlyph::Settings: Gear(p, {12, 12}, 10); break;
    case TGlyph::Optimize: Polygon(p, {{6, 3.5}, {20.5, 12}, {6, 20.5}}, kGreen); break;
    case TGlyph::Preview:
        Page(p, QRectF(3, 2, 13, 18));
        p.setPen(Line(g_ink, 3));
        p.drawLine(QPointF(17.8, 17.8), QPointF(21.5, 21.5));
        p.setPen(Line(kBlue, 2));
        // The translucent lens lets the page show through it.
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(14.5, 14.5), 4.6, 4.6);
        break;
    case TGlyph::Save:
        Box(p, QRectF(3, 3, 18, 18), kBlue, g_ink, 1.5);
        Box(p, QRectF(7, 3, 10, 6.5), kPale);
        Box(p, QRectF(13.5, 4.2, 2, 4), kDarkSteel, QColor());
        Box(p, QRectF(6, 12.5, 12, 8.5), Qt::white);
        break;
    case TGlyph::Open:
        Polygon(p, {{2, 5}, {9, 5}, {11, 7.5}, {20, 7.5}, {20, 19}, {2, 19}}, kFolderBack);
        Polygon(p, {{5, 10.5}, {23, 10.5}, {20, 19}, {2, 19}}, kFolder);
        break;
    case TGlyph::Print: Printer(p); break;
    case TGlyph::PrinterSetup:
        // The scale shrinks the printer toward the top-left corner, which leaves the bottom right
        // for a full-size gear after the restore.
        p.save();
        p.scale(0.8, 0.8);
        Printer(p);
        p.restore();
        Gear(p, {17.5, 17.5}, 6);
        break;
    case TGlyph::First:
        Box(p, QRectF(4.5, 5, 2.8, 14), kBlue);
        Polygon(p, {{18.5, 5}, {8.5, 12}, {18.5, 19}}, kBlue);
        break;
    case TGlyph::Previous: Polygon(p, {{16.5, 5}, {6.5, 12}, {16.5, 19}}, kBlue); break;
    case TGlyph::Next: Polygon(p, {{7.5, 5}, {17.5, 12}, {7.5, 19}}, kBlue); break;
    case TGlyph::Last:
        Polygon(p, {{5.5, 5}, {15.5, 12}, {5.5, 19}}, kBlue);
        Box(p, QRectF(16.7, 5, 2.8, 14), kBlue);
        break;
    case TGlyph::Add: Plus(p, {12, 12}, 17, kGreen); break;
    case TGlyph::Delete: {
        // The plus is turned 45 degrees about the centre of the grid to make a cross.
        p.save();
        p.translate(12, 12);
        p.rotate(45);
        p.translate(-12, -12);
        Plus(p, {12, 12}, 19, kRed);
        p.restore();
        break;
    }
    case TGlyph::Help: {
        Shape(p, Circle({12, 12}, 10), kBlue);
        QPainterPath mark;
        const QRectF bow(8.6, 5.2, 6.8, 6.8);
        // The bow's centre is (12, 8.6) and its radius 3.4. The hook starts at 160 degrees and
        // sweeps 250 degrees clockwise over the top to the bow's bottom at (12, 12), then drops
        // straight to 14.6.
        mark.arcMoveTo(bow, 160);
        mark.arcTo(bow, 160, -250);
        mark.lineTo(12, 14.6);
        p.setPen(Line(Qt::white, 2.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mark);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 18.2), 1.5, 1.5);
        break;
    }
    case TGlyph::Exit:
        Box(p, QRectF(3, 2.5, 11, 19), kWood, kDarkWood);
        p.setPen(Qt::NoPen);
        p.setBrush(g_ink);
        p.drawEllipse(QPointF(11.5, 12.5), 1, 1);
        // The arrow runs from the door's edge out past it.
        Arrow(p, 10, 23, 12, kGreen);
        break;
    case TGlyph::NewList: Page(p, QRectF(5, 2, 14, 20)); break;
    case TGlyph::AddFromStock:
        Boards(p, 1.5, 21.5, 14);
        Plus(p, {17.5, 7}, 10, kGreen);
        break;
    case TGlyph::Import:
        Page(p, QRectF(2, 2, 12, 20));
        Arrow(p, 23, 8, 13, kGreen);
        break;
    case TGlyph::Export:
        Page(p, QRectF(2, 2, 12, 20));
        Arrow(p, 8, 23, 13, kGreen);
        break;
    case TGlyph::Font: {
        QPainterPath a;
        a.moveTo(4, 21);
        a.lineTo(12, 3);
        a.lineTo(20, 21);
        a.moveTo(7.4, 14.5);
        a.lineTo(16.6, 14.5);
        p.setPen(Line(g_ink, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(a);
        break;
    }
    case TGlyph::Menu: Polygon(p, {{5, 8.5}, {19, 8.5}, {12, 16.5}}, g_ink, QColor()); break;
    case TGlyph::Refresh: {
        const QRectF ring(5, 5, 14, 14);
        p.setPen(Line(kGreen, 3));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree. The ring starts at 80 degrees and runs 290
        // counter-clockwise, ending at 370, that is 10 degrees, where the head goes.
        p.drawArc(ring, 80 * 16, 290 * 16);
        const qreal end = qDegreesToRadians(80.0 + 290.0);
        const QPointF at(12 + 7 * qCos(end), 12 - 7 * qSin(end));
        const QPointF along(-qSin(end), -qCos(end)); // the way the arc runs
        const QPointF out(qCos(end), -qSin(end));
        // The head's tip lies 4.5 ahead along the arc, and its base is 8 across the ring.
        Polygon(p, {at + along * 4.5, at + out * 4, at - out * 4}, kGreen, QColor());
        break;
    }
    case TGlyph::Book:
        Boards(p, 10, 21.5, 11.5);
        Arrow(p, 1.5, 13, 8, kGreen);
        break;
    case TGlyph::Stop: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees gives flat top and bottom edges. The minus sign turns
            // upward angles into the painter's downward y.
            const qreal a = qDegreesToRadians(22.5 + i * 45.0);
            octagon << QPointF(12 + 10.5 * qCos(a), 12 - 10.5 * qSin(a));
        }
        Polygon(p, octagon, kRed);
        Box(p, QRectF(6.5, 10.4, 11, 3.2), Qt::white, QColor());
        break;
    }
    case TGlyph::Up: Polygon(p, {{12, 3}, {21, 12}, {15, 12}, {15, 21}, {9, 21}, {9, 12}, {3, 12}}, kBlue); break;
    case TGlyph::Down: Polygon(p, {{12, 21}, {21, 12}, {15, 12}, {15, 3}, {9, 3}, {9, 12}, {3, 12}}, kBlue); break;
    case TGlyph::AlignLeft: TextLines(p, 0); break;
    case TGlyph::AlignCenter: TextLines(p, 1); break;
    case TGlyph::AlignRight: TextLines(p, 2); break;
    }
}

class TGlyphEngine : public QIconEngine
{
public:
    explicit TGlyphEngine(TGlyph glyph) : m_glyph(glyph) {}

    // The pixmap is asked for in device pixels: a 24 by 24 rect at ratio 1.5 gets a 36 by 36
    // picture.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        if (picture.devicePixelRatio() != ratio) // a kept picture is not copied for nothing
            picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    // Every paint of a button asks for its picture again, and drawing it
    // smooth costs more than the rest of the paint: the last few pictures
    // are kept, for the tool bars' colour they were drawn for.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // The bar's colour is part of the key, so a palette change draws new pictures rather than
        // reusing ones made for the old colour.
        const QColor bar = ToolBarColor();
        for (const TKept &k : m_kept)
            if (k.Size == size && k.Mode == mode && k.Bar == bar.rgb())
                return k.Picture;
        const QPixmap picture = Render(size, mode, bar);
        // The oldest picture drawn is dropped first; a picture found again keeps its place.
        if (m_kept.size() == kKept)
            m_kept.erase(m_kept.begin());
        m_kept.push_back({size, mode, bar.rgb(), picture});
        return picture;
    }

    // The clone starts with no kept pictures.
    QIconEngine *clone() const override { return new TGlyphEngine(m_glyph); }
    QString key() const override { return QStringLiteral("TGlyphEngine"); }

private:
    // The colour the buttons stand on: the window colour of the palette.
    static QColor ToolBarColor() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Window); }

    QPixmap Render(const QSize &size, QIcon::Mode mode, const QColor &bar) const
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // An empty size returns before a painter is opened on an image with no pixels.
        if (size.isEmpty())
            return QPixmap::fromImage(image);
        {
            // The painter ends at the closing brace, so drawing is finished before the pixels are
            // read below.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Square and centred in what is asked for.
            const qreal side = std::min(size.width(), size.height());
            // A 32 by 24 request gives a side of 24, a shift of (4, 0) and a scale of 1.
            p.translate((size.width() - side) / 2, (size.height() - side) / 2);
            p.scale(side / kGrid, side / kGrid);
            // Ink and steel are set for this drawing only and restored right after it, so the next
            // picture starts from the defaults.
            g_ink = ReadableTextColor(bar, kInk);
            // 3:1, what a shape needs to be made out.
            g_darkSteel = ContrastRatio(kDarkSteel, bar) >= 3.0 ? kDarkSteel : kSteel;
            Draw(p, m_glyph);
            g_ink = kInk;
            g_darkSteel = kDarkSteel;
        }
        if (mode == QIcon::Disabled) {
            // Grey and faint, as a disabled button's picture is.
            for (int y = 0; y < image.height(); ++y) {
                // Each pixel can be read as one QRgb, since the format has 32 bits per pixel.
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = line[x];
                    // Scaling grey and alpha by the same 2/5 keeps each channel no larger than
                    // alpha, as premultiplied pixels must be. An opaque pixel of grey 100 becomes
                    // grey 40 at alpha 102.
                    const int alpha = qAlpha(c) * 2 / 5;
                    const int grey = qGray(c) * 2 / 5;
                    line[x] = qRgba(grey, grey, grey, alpha);
                }
            }
        }
        return QPixmap::fromImage(image);
    }

    struct TKept
    {
        QSize Size;
        QIcon::Mode Mode;
        QRgb Bar; // the tool bars' colour it was drawn for
        QPixmap Picture;
    };
    static constexpr size_t kKept = 4; // normal, disabled, active, selected at one size
    TGlyph m_glyph;
    std::vector<TKept> m_kept;
};

} // namespace

// The QIcon takes ownership of the engine.
QIcon GlyphIcon(TGlyph glyph) { return QIcon(new TGlyphEngine(glyph)); }
