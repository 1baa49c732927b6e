/*
 * Tests the canvas layer against its numeric rules and against real pixels. Colour and MulDiv
 * cases pin down byte order and rounding. TRecordingCanvas checks confirm each drawing call is
 * recorded with the pen, brush and font it had. TPainterCanvas checks paint into a white QImage
 * through a QPainter, then sample pixels for hatch density, clipping, rectangle edges and text
 * backgrounds. Every painter sits in an inner block so it ends before the image is read.
 */
#include "Canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct ColorCase
{
    TColor Win;
    int R, G, B;
};

class ColorConversion : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorConversion, EveryByteKeepsItsValue)
{
    const ColorCase c = GetParam();
    const QColor q = ColorToQColor(c.Win);
    EXPECT_EQ(q.red(), c.R);
    EXPECT_EQ(q.green(), c.G);
    EXPECT_EQ(q.blue(), c.B);
    // Only values with a zero top byte are required to convert back to the same number; the others
    // are checked in one direction only.
    if ((static_cast<std::uint32_t>(c.Win) & 0xFF000000u) == 0) {
        EXPECT_EQ(QColorToColor(q), c.Win);
    }
}

// The low byte is red: 0x00123456 gives red 0x56 and blue 0x12, and 15387318, which is 0xEACAB6,
// gives red 0xB6.
INSTANTIATE_TEST_SUITE_P(Values, ColorConversion,
                         ::testing::Values(ColorCase{clBlack, 0, 0, 0}, ColorCase{clRed, 255, 0, 0},
                                           ColorCase{clBlue, 0, 0, 255}, ColorCase{clLime, 0, 255, 0},
                                           ColorCase{0x00123456, 0x56, 0x34, 0x12},
                                           ColorCase{15387318, 0xB6, 0xCA, 0xEA},
                                           ColorCase{clInfoBk, 0xFF, 0xFF, 0xE1},
                                           ColorCase{clWindow, 255, 255, 255}, ColorCase{clBtnFace, 240, 240, 240}));

// Results round to nearest with halves away from zero: 35*600/2540 is 8.27, giving 8, while 1/2
// gives 1 and -1/2 gives -1. The 2000000000*3 case needs an intermediate wider than 32 bits, and a
// zero divisor yields -1.
TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(35, 600, 2540), 8);
    EXPECT_EQ(MulDiv(50, 600, 2540), 12);
    EXPECT_EQ(MulDiv(1, 1, 2), 1);
    EXPECT_EQ(MulDiv(-1, 1, 2), -1);
    EXPECT_EQ(MulDiv(-1000, 600, 2540), -236);
    EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
}

TEST(Fonts, HeightFollowsTheVerticalResolution)
{
    TFont font;
    font.Size = 9;
    // Pixel height is points times vertical dpi over 72: 9*600/72 = 75 and 9*96/72 = 12. With 300
    // vertical dpi it is 37.5, rounded to 38, so the horizontal dpi plays no part.
    EXPECT_EQ(MakeQFont(font, 600, 600).pixelSize(), 75);
    EXPECT_EQ(MakeQFont(font, 96, 96).pixelSize(), 12);
    EXPECT_EQ(MakeQFont(font, 600, 300).pixelSize(), 38);

    TRecordingCanvas screen(96, 96), paper(600, 600);
    screen.Font = paper.Font = font;
    // Text measured on the 600 dpi canvas is about 600/96 times as large as on the 96 dpi one,
    // within a tolerance for rounded glyph sizes.
    const double ratio = double(paper.TextWidth("Cutting layout")) / screen.TextWidth("Cutting layout");
    EXPECT_NEAR(ratio, 600.0 / 96.0, 0.3);
    EXPECT_NEAR(double(paper.TextHeight("Wg")) / screen.TextHeight("Wg"), 600.0 / 96.0, 0.4);
}

TEST(RecordingCanvas, RecordsShapesWithTheirState)
{
    TRecordingCanvas canvas;
    canvas.Pen = {clRed, 3, psDot};
    canvas.Brush = {clYellow, bsCross};
    // Corners given in either order are stored normalized, with left and top the smaller values.
    canvas.Rectangle(50, 40, 10, 20);
    canvas.MoveTo(1, 2);
    canvas.LineTo(30, 2);
    ASSERT_EQ(canvas.Ops.size(), 2u);
    EXPECT_EQ(canvas.Ops[0].Type, TDrawOp::Rectangle);
    EXPECT_EQ(canvas.Ops[0].Rect, (TRect{10, 20, 50, 40}));
    EXPECT_EQ(canvas.Ops[0].Pen, (TPen{clRed, 3, psDot}));
    EXPECT_EQ(canvas.Ops[0].Brush, (TBrush{clYellow, bsCross}));
    EXPECT_EQ(canvas.Ops[1].Rect, (TRect{1, 2, 30, 2}));
    EXPECT_EQ(canvas.PenPos(), QPoint(30, 2));
}

TEST(RecordingCanvas, TurnedTextReadsUpwardsFromItsOrigin)
{
    TRecordingCanvas canvas;
    // At 900 the recorded box is the text extent turned on its side, with its bottom-left corner
    // at the origin.
    canvas.Font.Orientation = 900;
    canvas.TextOut(100, 200, "1200 x 600");
    const QSize extent = canvas.TextExtent("1200 x 600");
    ASSERT_EQ(canvas.Ops.size(), 1u);
    const TDrawOp &op = canvas.Ops[0];
    EXPECT_EQ(op.Origin, QPoint(100, 200));
    EXPECT_EQ(op.Rect.Left, 100);
    EXPECT_EQ(op.Rect.Bottom, 200);
    EXPECT_EQ(op.Rect.Width(), extent.height());
    EXPECT_EQ(op.Rect.Height(), extent.width());
}

QImage WhiteImage(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Runs of brush-coloured pixels along one row or one column.
int Runs(const QImage &image, bool alongRow, int at)
{
    int runs = 0;
    bool inRun = false;
    const int n = alongRow ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const QRgb px = alongRow ? image.pixel(i, at) : image.pixel(at, i);
        // Blue brush pixels have red at 0 and the white background has 255, so red below 128
        // separates them.
        const bool coloured = qRed(px) < 128;
        if (coloured && !inRun)
            ++runs;
        inRun = coloured;
    }
    return runs;
}

struct HatchCase
{
    TBrushStyle Style;
    int RowRuns;    // crossing a row between two horizontal lines
    int ColumnRuns; // crossing a column between two vertical lines
};

class Hatches : public ::testing::TestWithParam<HatchCase>
{
};

// One inch square painted at 96 dpi and at 600 dpi shows the same pattern.
TEST_P(Hatches, LookTheSameOnScreenAndOnPaper)
{
    const HatchCase c = GetParam();
    int rowRuns[2], columnRuns[2];
    const int dpis[2] = {96, 600};
    for (int i = 0; i < 2; ++i) {
        const int dpi = dpis[i];
        QImage image = WhiteImage(dpi);
        {
            QPainter painter(&image);
            TPainterCanvas canvas(painter, dpi, dpi);
            canvas.Pen.Style = psClear;
            canvas.Brush = {clBlue, c.Style};
            canvas.Rectangle(0, 0, dpi, dpi);
        }
        // Off every line and off the crossings of the diagonals.
        const int between = dpi * 18 / 96;
        // between is 18 at 96 dpi and 112 at 600 dpi, the same fraction of the inch up to integer
        // division.
        rowRuns[i] = Runs(image, true, between);
        columnRuns[i] = Runs(image, false, between);
    }
    EXPECT_EQ(rowRuns[0], rowRuns[1]);
    EXPECT_EQ(columnRuns[0], columnRuns[1]);
    // Counts must match exactly across resolutions, but the expected counts allow one run either
    // way for where the first line falls. 12 runs across one inch means a line every eighth of an
    // inch, and the diagonal cross doubles that to 24.
    EXPECT_NEAR(rowRuns[1], c.RowRuns, 1);
    EXPECT_NEAR(columnRuns[1], c.ColumnRuns, 1);
}

INSTANTIATE_TEST_SUITE_P(Patterns, Hatches,
                         ::testing::Values(HatchCase{bsSolid, 1, 1}, HatchCase{bsClear, 0, 0},
                                           HatchCase{bsHorizontal, 0, 12}, HatchCase{bsVertical, 12, 0},
                                           HatchCase{bsCross, 12, 12}, HatchCase{bsFDiagonal, 12, 12},
                                           HatchCase{bsBDiagonal, 12, 12}, HatchCase{bsDiagCross, 24, 24}));

TEST(PainterCanvas, ClipKeepsDrawingInside)
{
    QImage image = WhiteImage(100);
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter, 96, 96);
        // The clip excludes its right and bottom edges: pixel 59 is filled and pixel 60 is not.
        // After ResetClip the second fill reaches the corner.
        canvas.SetClipRect({20, 20, 60, 60});
        canvas.Brush = {clBlack, bsSolid};
        canvas.FillRect({0, 0, 100, 100});
        canvas.ResetClip();
        canvas.FillRect({90, 90, 100, 100});
    }
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(59, 59), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(60, 60), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(95, 95), qRgb(0, 0, 0));
}

TEST(PainterCanvas, RectangleStaysInsideItsCorners)
{
    QImage image = WhiteImage(40);
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter, 96, 96);
        canvas.Pen = {clBlack, 1, psSolid};
        canvas.Brush.Style = bsClear;
        // Column 29 is drawn but column 30 is not, and row 30 stays white, so right and bottom are
        // exclusive; the clear brush leaves the inside white.
        canvas.Rectangle(10, 10, 30, 30);
    }
    EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(29, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(30, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 30), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255));
}

TEST(PainterCanvas, SolidBrushGivesTextAnOpaqueBox)
{
    QImage image = WhiteImage(200);
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter, 96, 96);
        canvas.Brush = {clRed, bsSolid};
        canvas.Font.Color = clBlack;
        canvas.TextOut(10, 10, "R12");
    }
    // The box's corner is red, the text black somewhere inside.
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
    // Searches a 50 by 20 block for any dark pixel, since exact glyph positions depend on the
    // font.
    bool dark = false;
    for (int x = 10; x < 60; ++x)
        for (int y = 10; y < 30; ++y)
            dark = dark || qRed(image.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

} // namespace
