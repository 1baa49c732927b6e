/*
 * Tests for EncodeJpeg and DecodeJpeg. A drawn picture is encoded and decoded again, then checked
 * by its size and approximate colours. Damaged byte strings must decode to a null QImage without
 * stopping the process.
 */
#include "Jpeg.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The red block spans x 10–59 and y 10–39, and the blue block spans x 70–109 and y 40–69. The
// sample points (30,25), (90,55) and (5,75) therefore lie inside red, inside blue and on the white
// margin.
QImage Sample()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(10, 10, 50, 30, QColor(200, 30, 30));
    p.fillRect(70, 40, 40, 30, QColor(30, 30, 200));
    return image;
}

} // namespace

TEST(JpegTest, AnEncodedPictureDecodesToItsSizeAndColours)
{
    const QByteArray bytes = EncodeJpeg(Sample(), 95);
    ASSERT_FALSE(bytes.isEmpty());
    // FF D8 is the JPEG start-of-image marker.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    const QImage back = DecodeJpeg(bytes);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(120, 80));
    // The thresholds are loose because JPEG is lossy and blurs colours near block edges.
    const QColor red = back.pixelColor(30, 25), blue = back.pixelColor(90, 55), white = back.pixelColor(5, 75);
    EXPECT_GT(red.red(), 170);
    EXPECT_LT(red.blue(), 70);
    EXPECT_GT(blue.blue(), 170);
    EXPECT_LT(blue.red(), 70);
    EXPECT_GT(white.lightness(), 240);
}

TEST(JpegTest, BrokenBytesGiveANullImageAndTheProgramGoesOn)
{
    const QByteArray whole = EncodeJpeg(Sample());
    ASSERT_GT(whole.size(), 400);
    QByteArray badMarker = whole;
    // Byte 2 is the 0xFF that opens the marker after start-of-image, so the stream no longer
    // parses.
    badMarker[2] = '\x00';
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a picture at all"),
        whole.left(2),
        whole.left(200),                // cut inside the header tables
        whole.left(whole.size() / 2),   // cut inside the picture data
        whole.left(whole.size() - 2),   // without its end marker
        badMarker,
    };
    int index = 0;
    for (const QByteArray &bytes : cases)
        EXPECT_TRUE(DecodeJpeg(bytes).isNull()) << "case " << index++;
    // This control shows that the null results come from the damage and not from the encoding.
    EXPECT_FALSE(DecodeJpeg(whole).isNull());
}

// A null image produces an empty byte array and no header.
TEST(JpegTest, ANullImageEncodesToNothing) { EXPECT_TRUE(EncodeJpeg(QImage()).isEmpty()); }
