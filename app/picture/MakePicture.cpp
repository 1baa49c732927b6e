// Draws the program's picture (429 x 284: stock panels with parts, their
// cut lines and the program's name) and writes it as a JPEG file. Run at
// build time; the picture is compiled into the program.

#include "Jpeg.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Position and size of a part as fractions of its board's width and height.
struct TPart
{
    double X, Y, W, H;
};

// One panel of the picture: a board with parts cut from it in strips.
void DrawPanel(QPainter &p, const QRectF &board, const std::initializer_list<TPart> &parts, const QColor &wood)
{
    p.setPen(QPen(QColor(90, 70, 50), 1.5));
    p.setBrush(QColor(215, 215, 210));
    p.drawRect(board);
    for (const TPart &part : parts) {
        // For example, part {0.55, 0, 0.3, 0.4} on board (26, 40, 190, 120) becomes the rectangle
        // x 130.5, y 40, w 57, h 48.
        const QRectF r(board.x() + part.X * board.width(), board.y() + part.Y * board.height(),
                       part.W * board.width(), part.H * board.height());
        p.setPen(QPen(QColor(80, 60, 40), 1));
        p.setBrush(wood);
        p.drawRect(r);
        // The grain of the part.
        p.setPen(QPen(wood.darker(115), 0.8));
        // Grain lines start 4 px below the top, repeat every 6 px and stop 2 px above the bottom,
        // each slanting 1.5 px down; a part 6 px tall or less gets none.
        for (double y = r.top() + 4; y < r.bottom() - 2; y += 6)
            p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y + 1.5));
    }
    // The saw's cuts along the strips.
    QPen cut(QColor(200, 30, 30), 1.2, Qt::DashLine);
    p.setPen(cut);
    for (const TPart &part : parts) {
        // Each cut is a full-width dashed line at a part's bottom edge, so parts sharing a bottom
        // draw the same line twice; on the first board a 0.4 edge gives y = 40 + 48 = 88.
        const double y = board.y() + (part.Y + part.H) * board.height();
        p.drawLine(QPointF(board.left(), y), QPointF(board.right(), y));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets this run without a display, but a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exactly one argument, the output path, is required; anything else prints usage and exits
    // with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <picture.jpg>\n", argv[0]);
        return 2;
    }

    QImage image(429, 284, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 284);
    sky.setColorAt(0, QColor(38, 70, 110));
    sky.setColorAt(1, QColor(12, 28, 52));
    p.fillRect(image.rect(), sky);

    DrawPanel(p, QRectF(26, 40, 190, 120),
              {{0, 0, 0.55, 0.4}, {0.55, 0, 0.3, 0.4}, {0, 0.4, 0.35, 0.35}, {0.35, 0.4, 0.35, 0.35},
               {0, 0.75, 0.8, 0.25}},
              QColor(222, 184, 135));
    DrawPanel(p, QRectF(236, 64, 166, 104),
              {{0, 0, 0.45, 0.5}, {0.45, 0, 0.45, 0.5}, {0, 0.5, 0.6, 0.3}, {0, 0.8, 0.3, 0.2}},
              QColor(196, 150, 100));

    // The saw blade.
    p.setPen(QPen(QColor(230, 230, 235), 2));
    p.setBrush(QColor(170, 175, 185));
    // The blade sits between the two boards, below their lower edges, with a dark hub of radius 4.
    p.drawEllipse(QPointF(218, 172), 16, 16);
    p.setBrush(QColor(60, 60, 70));
    p.drawEllipse(QPointF(218, 172), 4, 4);

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    // The title fills the band from y 188 to 238, and the subtitle below overlaps it from 232 to
    // 252.
    p.drawText(QRectF(0, 188, 429, 50), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Brivanto Pro"));
    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(QColor(190, 205, 225));
    p.drawText(QRectF(0, 232, 429, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Cutting plans for panel saws"));
    // The painter is ended before encoding, so all drawing has reached the image.
    p.end();

    const QByteArray jpeg = EncodeJpeg(image, 92);
    QFile out(QString::fromLocal8Bit(argv[1]));
    // Exit code 1 covers an empty encoding, a file that cannot be opened, or a short write.
    if (jpeg.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
