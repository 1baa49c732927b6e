// The button pictures: each glyph draws a picture of its own at every size,
// and a grey one when disabled, with no icon theme at all.
#include "Glyphs.h"

#include "Colors.h"
#include "DarkPalette.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<TGlyph> &AllGlyphs()
{
    static const std::vector<TGlyph> all = {
        TGlyph::Settings,  TGlyph::Optimize,    TGlyph::Preview,      TGlyph::Save,      TGlyph::Open,
        TGlyph::Print,     TGlyph::PrinterSetup, TGlyph::First,       TGlyph::Previous,  TGlyph::Next,
        TGlyph::Last,      TGlyph::Add,         TGlyph::Delete,       TGlyph::Help,      TGlyph::Exit,
        TGlyph::NewList,   TGlyph::AddFromStock, TGlyph::Import,      TGlyph::Export,    TGlyph::Font,
        TGlyph::Menu,      TGlyph::Refresh,     TGlyph::Book,         TGlyph::Stop,      TGlyph::Up,
        TGlyph::Down,      TGlyph::AlignLeft,   TGlyph::AlignCenter,  TGlyph::AlignRight};
    return all;
}

// The share of pixels that are not transparent.
double Covered(const QImage &image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0;
    return double(covered) / (image.width() * image.height());
}

TEST(Glyphs, EachDrawsAPictureOfItsOwnAtEverySize)
{
    QIcon::setThemeName(QString());
    QIcon::setThemeSearchPaths({});
    std::vector<QImage> seen;
    for (TGlyph glyph : AllGlyphs()) {
        const QIcon icon = GlyphIcon(glyph);
        ASSERT_FALSE(icon.isNull());
        for (int size : {16, 24, 48}) {
            const QImage image = icon.pixmap(size, size).toImage();
            ASSERT_EQ(image.size(), QSize(size, size));
            const double covered = Covered(image);
            EXPECT_GT(covered, 0.08) << int(glyph) << " at " << size;
            EXPECT_LT(covered, 0.95) << int(glyph) << " at " << size;
        }
        const QImage picture = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NE(picture, seen[i]) << int(glyph) << " looks like " << i;
        seen.push_back(picture);
    }
}

TEST(Glyphs, DisabledPicturesAreGrey)
{
    const QIcon icon = GlyphIcon(TGlyph::Add); // green
    const QImage normal = icon.pixmap(24, 24, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = icon.pixmap(24, 24, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb middle = normal.pixel(12, 12);
    EXPECT_GT(qGreen(middle), qRed(middle) + 40);
    bool drawn = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const QRgb c = disabled.pixel(x, y);
            EXPECT_EQ(qRed(c), qGreen(c));
            EXPECT_EQ(qGreen(c), qBlue(c));
            EXPECT_LE(qAlpha(c), qAlpha(normal.pixel(x, y)));
            drawn = drawn || qAlpha(c) > 0;
        }
    EXPECT_TRUE(drawn);
}

// The share of a glyph's pixels that stand out from the tool bar it is
// drawn on (3:1, the contrast a graphic needs to be made out).
double StandsOut(TGlyph glyph, const QColor &bar, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(bar);
    {
        QPainter p(&image);
        GlyphIcon(glyph).paint(&p, QRect(0, 0, size, size));
    }
    int seen = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            seen += ContrastRatio(QColor(image.pixel(x, y)), bar) >= 3.0;
    return double(seen) / (size * size);
}

TEST(Glyphs, StayVisibleOnADarkToolBar)
{
    // Before: the drop-down triangle, the letter of the font button, the
    // lines of the alignment buttons and every outline were dark ink on the
    // dark bar.
    const TDarkPaletteScope dark;
    const QColor bar = QApplication::palette().color(QPalette::Window);
    ASSERT_LT(RelativeLuminance(bar), 0.05);
    for (TGlyph glyph : AllGlyphs())
        for (int size : {16, 24})
            EXPECT_GT(StandsOut(glyph, bar, size), 0.05) << int(glyph) << " at " << size;
    // The gear's steel is the lighter one there.
    QImage gear(24, 24, QImage::Format_RGB32);
    gear.fill(bar);
    {
        QPainter p(&gear);
        GlyphIcon(TGlyph::Settings).paint(&p, QRect(0, 0, 24, 24));
    }
    EXPECT_GE(ContrastRatio(QColor(gear.pixel(12, 7)), bar), 3.0);
    // The line drawings are drawn in ink that reads as text would.
    const QImage menu = GlyphIcon(TGlyph::Menu).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor ink(menu.pixel(12, 11));
    EXPECT_GE(ContrastRatio(ink, bar), kMinTextContrast) << ink.name().toStdString();
}

TEST(Glyphs, KeepTheirDarkInkOnALightToolBar)
{
    const QImage menu = GlyphIcon(TGlyph::Menu).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(QColor(menu.pixel(12, 11)).rgb(), QColor(0x30, 0x38, 0x40).rgb());
}

} // namespace
