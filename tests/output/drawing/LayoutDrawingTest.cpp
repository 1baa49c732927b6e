/*
 * Tests how a cutting layout is drawn: fitting the panel to the client area, clipping parts,
 * taking off the kerf, cut lines, part and offcut captions, brush patterns, and the heading and
 * statistics texts. The helpers build a TCutPanel in millimetres, scaled to hundredths by kMm, and
 * draw it on a TRecordingCanvas. They then filter the recorded draw ops by kind or brush colour,
 * so each expectation compares pixel rectangles or texts. Marked() gives panel, parts and offcuts
 * brush colours that FilledWith can tell apart. The base fixture sets a point as the decimal
 * separator, and the text tests also point the program folder at a temporary directory before
 * loading the English texts. The last test writes PNG pictures for people to look at.
 */
#include "LayoutDrawing.h"

#include "Canvas.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "ProgramPaths.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// googletest picks up these overloads to show QString and TRect values in failure messages.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Printed in the same Left, Top, Right, Bottom order as the brace-initialised expected rectangles,
// so a failing message reads like the expectation.
void PrintTo(const TRect &r, std::ostream *os)
{
    *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

namespace {

// Multiplying millimetres by this gives the unit that panels, parts and cuts are measured in, e.g.
// 1000 mm becomes 100000.
constexpr int kMm = 100; // hundredths of a millimetre

// A panel of the given full size in millimetres, without free rectangles,
// with the default minimum offcut size of 200 mm.
TCutPanel Panel(int lengthMm, int widthMm, int trimXMm = 0, int trimYMm = 0, int kerfMm = 0)
{
    // Every size, the kerf and the trims are converted to hundredths before construction, and the
    // panel sits at the origin.
    TCutPanel panel(0, 0, lengthMm * kMm, widthMm * kMm, kerfMm * kMm, trimXMm * kMm, trimYMm * kMm, "MDF", "");
    // Only the rectangles added later by AddFree then exist, so no offcut is drawn unless a test
    // asks for one.
    panel.FreeRects.clear();
    // The 200 mm minimum is what OnlyUsableOffcutsAreDrawn checks against: a 199 mm free rectangle
    // is left out.
    panel.MinOffcutLength = 200 * kMm;
    panel.MinOffcutWidth = 200 * kMm;
    return panel;
}

// The part is owned through a unique_ptr in Parts, so the returned reference stays valid while the
// panel lives, even if more parts are pushed.
TCutPart &AddPart(TCutPanel &panel, int xMm, int yMm, int lengthMm, int widthMm, int number = 1,
                  std::string comment = "", std::string partCode = "")
{
    // The two zeros after the number are the values that MarginsAreMarkedByADottedNetOutline sets,
    // so parts added here get no dotted outline.
    panel.Parts.push_back(std::make_unique<TCutPart>(xMm * kMm, yMm * kMm, lengthMm * kMm, widthMm * kMm, number,
                                                     0, 0, "MDF", std::move(comment), std::move(partCode)));
    return *panel.Parts.back();
}

// The free rectangle takes the panel's kerf. An offcut number of 0 means no caption:
// DrawOffcutCaption returns -1 for it and draws nothing.
TCutSubPanel &AddFree(TCutPanel &panel, int xMm, int yMm, int lengthMm, int widthMm, int offcutNumber = 0)
{
    panel.FreeRects.push_back(
        std::make_unique<TCutSubPanel>(xMm * kMm, yMm * kMm, lengthMm * kMm, widthMm * kMm, panel.Kerf));
    panel.FreeRects.back()->OffcutNumber = offcutNumber;
    return *panel.FreeRects.back();
}

void AddCut(TCutPanel &panel, int x1Mm, int y1Mm, int x2Mm, int y2Mm)
{
    // Both end points are given in millimetres and converted to hundredths.
    panel.Cuts.push_back(std::make_unique<TCut>(TPoint{x1Mm * kMm, y1Mm * kMm}, TPoint{x2Mm * kMm, y2Mm * kMm}));
}

// clientWidth and clientHeight are the whole client area; the drawing space is that less
// kLayoutSpaceMargin each way (1025 x 525 leaves 1000 x 500). The default 96 dpi is the screen
// case.
std::vector<TDrawOp> Drawn(const TCutPanel &panel, int clientWidth, int clientHeight,
                           const TPlanDrawOptions &options = {}, int dpi = 96)
{
    TRecordingCanvas canvas(dpi, dpi);
    panel.Draw(canvas, clientWidth, clientHeight, options);
    return canvas.Ops;
}

// Keeps the recorded order, which several tests rely on (trims before usable area, number before
// size text).
std::vector<TDrawOp> OfKind(const std::vector<TDrawOp> &ops, TDrawOp::Kind kind)
{
    std::vector<TDrawOp> found;
    for (const TDrawOp &op : ops)
        if (op.Type == kind)
            found.push_back(op);
    return found;
}

// For a line op, Rect holds the two end points as Left, Top and Right, Bottom, so a vertical cut
// at x 298 reads {298, 0, 298, 500}.
std::vector<TRect> RectsOf(const std::vector<TDrawOp> &ops, TDrawOp::Kind kind = TDrawOp::Rectangle)
{
    std::vector<TRect> rects;
    for (const TDrawOp &op : OfKind(ops, kind))
        rects.push_back(op.Rect);
    return rects;
}

// The counterpart of the header's TextsOf, working on a plain op list instead of a printout page.
QStringList TextsOf(const std::vector<TDrawOp> &ops)
{
    QStringList texts;
    for (const TDrawOp &op : OfKind(ops, TDrawOp::Text))
        texts << op.Str;
    return texts;
}

// Rectangles filled with the given brush, in drawing order.
std::vector<TRect> FilledWith(const std::vector<TDrawOp> &ops, const PlanStyle &style)
{
    // The solid-pen condition leaves out rectangles drawn with a dotted pen, such as the margin
    // outlines.
    std::vector<TRect> rects;
    for (const TDrawOp &op : OfKind(ops, TDrawOp::Rectangle))
        if (op.Brush.Color == style.BrushColor && op.Pen.Style == psSolid)
            rects.push_back(op.Rect);
    return rects;
}

// Styles whose brush colours tell panel, parts and offcuts apart.
TPlanDrawOptions Marked()
{
    TPlanDrawOptions options;
    // The first value is the pattern index (0 solid, 1 clear, 2 backward diagonal) and the second
    // the brush colour. 0x111111, 0x222222 and 0x333333 keep the three fills apart for FilledWith.
    options.PanelStyle = {2, 0x111111, 0, 0xFFFFFF};
    options.PartStyle = {0, 0x222222, 0x000080, 0xEEEEEE};
    options.OffcutStyle = {1, 0x333333, 0x808000, 0x80FFFF};
    // Checked as the pen colour of the screen cut lines in OnScreenLinesMoveOntoTheirKerf.
    options.CutLineColor = 0x0000FF;
    return options;
}

class LayoutDrawingTest : public ::testing::Test
{
protected:
    // Texts such as "0.40 %" are expected with a point, whatever the locale the tests run under.
    void SetUp() override { SetLocaleDecimalSeparator('.'); }
};

// --- Fitting -------------------------------------------------------------

struct TFitCase
{
    const char *Name;
    int Length, Width, TrimX, TrimY; // millimetres
    // In pixels: the whole panel rectangle first, then the area inside the trims.
    TRect Panel;                      // the whole panel, trims included
    TRect Usable;
};

class FittingTest : public LayoutDrawingTest, public ::testing::WithParamInterface<TFitCase>
{
};

// The client area is 1025 x 525, so the space is 1000 x 500 pixels.
TEST_P(FittingTest, PanelFillsTheSpace)
{
    const TFitCase &c = GetParam();
    const std::vector<TRect> rects = RectsOf(Drawn(Panel(c.Length, c.Width, c.TrimX, c.TrimY), 1025, 525));
    // Exactly two rectangles come out: the whole panel, filled white as the trims, then the usable
    // area in the panel style.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], c.Panel);
    EXPECT_EQ(rects[1], c.Usable);
}

// Worked cases in a 1000 x 500 space: 2000 x 1000 mm is halved, and 250 x 125 mm is enlarged four
// times. Trims of 100 and 50 mm at half scale give 50 and 25 pixels inside each edge. A 60 mm
// width is drawn 180 pixels tall, but 100 mm is not stretched. With 10 mm trims, the 40 mm usable
// width becomes 120 pixels while each trim stays 10, so the total height is 140.
INSTANTIATE_TEST_SUITE_P(
    Panels, FittingTest,
    ::testing::Values(
        TFitCase{"ExactlyTheSpace", 1000, 500, 0, 0, {0, 0, 1000, 500}, {0, 0, 1000, 500}},
        TFitCase{"LargeIsReduced", 2000, 1000, 0, 0, {0, 0, 1000, 500}, {0, 0, 1000, 500}},
        TFitCase{"SmallIsEnlarged", 250, 125, 0, 0, {0, 0, 1000, 500}, {0, 0, 1000, 500}},
        TFitCase{"TrimsAreInside", 2000, 1000, 100, 50, {0, 0, 1000, 500}, {50, 25, 950, 475}},
        TFitCase{"NarrowIsStretched", 1000, 60, 0, 0, {0, 0, 1000, 180}, {0, 0, 1000, 180}},
        TFitCase{"HundredWideIsNotStretched", 1000, 100, 0, 0, {0, 0, 1000, 100}, {0, 0, 1000, 100}},
        TFitCase{"TrimsAreNotStretched", 1000, 60, 0, 10, {0, 0, 1000, 140}, {0, 10, 1000, 130}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(LayoutDrawingTest, NarrowPanelStretchesEverythingInsideTheUsableArea)
{
    // The 1000 x 60 mm panel is stretched three times across, as in NarrowIsStretched, so 20 mm
    // becomes 60 pixels.
    TCutPanel panel = Panel(1000, 60);
    AddPart(panel, 100, 20, 200, 20);
    AddCut(panel, 0, 40, 1000, 40);
    AddFree(panel, 0, 40, 1000, 20, 1);
    // Lowered from 200 mm, so the 20 mm wide free rectangle counts as an offcut and is filled.
    panel.MinOffcutWidth = 10 * kMm;
    const std::vector<TDrawOp> ops = Drawn(panel, 1025, 525, Marked());
    const TPlanDrawOptions options = Marked();
    // The part spans 20 to 40 mm across, drawn 60 to 120. The offcut spans 40 to 60 mm, drawn 120
    // to 180. The cut at 40 mm (120 pixels) is drawn at 118, two pixels back, as screen lines are.
    EXPECT_EQ(FilledWith(ops, options.PartStyle), (std::vector<TRect>{{100, 60, 300, 120}}));
    EXPECT_EQ(FilledWith(ops, options.OffcutStyle), (std::vector<TRect>{{0, 120, 1000, 180}}));
    EXPECT_EQ(RectsOf(ops, TDrawOp::Line), (std::vector<TRect>{{0, 118, 1000, 118}}));
}

// A narrow panel is stretched, but however little height the space has
// the stretched drawing stays inside it.
TEST_F(LayoutDrawingTest, NarrowPanelStaysInsideAShortSpace)
{
    TCutPanel panel = Panel(200, 60);
    AddPart(panel, 0, 0, 100, 60);
    // The space is 600 x 100 pixels, so at three pixels per millimetre along the length a tripled
    // 60 mm width would need 180 and must be held back.
    const std::vector<TRect> rects = RectsOf(Drawn(panel, 625, 125));
    ASSERT_FALSE(rects.empty());
    EXPECT_LE(rects[0].Bottom, 100);
    EXPECT_GT(rects[0].Bottom, 90) << "still as large as the space allows";
    for (const TRect &r : rects)
        EXPECT_LE(r.Bottom, 100);
}

// --- Sizes that cannot be fitted ------------------------------------------

struct TDegenerateCase
{
    const char *Name;
    // Unlike TFitCase these are in hundredths, so sizes under a millimetre can be given.
    int Length, Width, TrimX, TrimY; // hundredths of a millimetre
    int ClientWidth, ClientHeight;
    // Whether any rectangle or line is drawn at all.
    bool DrawsSomething;
};

class DegenerateSizeTest : public LayoutDrawingTest, public ::testing::WithParamInterface<TDegenerateCase>
{
};

// Nothing divides by zero, and whatever is drawn lies inside the space,
// never turned over into negative coordinates.
TEST_P(DegenerateSizeTest, DrawsWhatFitsOrNothing)
{
    const TDegenerateCase &c = GetParam();
    // Built directly rather than through Panel(), so the sizes stay in hundredths; minimum offcuts
    // of 0 keep any free rectangle from being left out for its size.
    TCutPanel panel(0, 0, c.Length, c.Width, 0, c.TrimX, c.TrimY, "MDF", "");
    panel.MinOffcutLength = panel.MinOffcutWidth = 0;
    // A half-size part with comment "c" makes captions be attempted, and a cut across the middle
    // puts a line into the check.
    panel.Parts.push_back(std::make_unique<TCutPart>(0, 0, c.Length / 2, c.Width / 2, 1, 0, 0, "", "c", ""));
    panel.Cuts.push_back(std::make_unique<TCut>(TPoint{c.Length / 2, 0}, TPoint{c.Length / 2, c.Width}));
    const std::vector<TDrawOp> ops = Drawn(panel, c.ClientWidth, c.ClientHeight);
    // The drawing space; in the 30 x 30 case it is only 5 x 5 pixels.
    const int aw = c.ClientWidth - kLayoutSpaceMargin;
    const int ah = c.ClientHeight - kLayoutSpaceMargin;
    std::vector<TRect> shapes = RectsOf(ops);
    // Lines are checked along with rectangles, so their end points must also stay inside the
    // space.
    for (const TRect &line : RectsOf(ops, TDrawOp::Line))
        shapes.push_back(line);
    EXPECT_EQ(!shapes.empty(), c.DrawsSomething);
    for (const TRect &r : shapes) {
        // A screen cut line is drawn two pixels back, so a cut mapped to pixel 0 may reach -2.
        EXPECT_GE(std::min(r.Left, r.Right), -2) << c.Name; // a cut line moves back onto its kerf
        EXPECT_GE(std::min(r.Top, r.Bottom), 0) << c.Name;
        EXPECT_LE(std::max(r.Left, r.Right), aw) << c.Name;
        EXPECT_LE(std::max(r.Top, r.Bottom), ah) << c.Name;
    }
}

// 50 hundredths is half a millimetre and draws nothing; a 20 x 10 client is smaller than its
// margins. A 20 mm panel with 10 mm trims on each side has no usable area but still draws; 600 mm
// trims on both ends of a 1000 mm panel draw nothing. One millimetre wide or square is still
// drawn.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DegenerateSizeTest,
    ::testing::Values(TDegenerateCase{"PanelUnderOneMillimetre", 50, 50, 0, 0, 1025, 525, false},
                      TDegenerateCase{"PanelUnderOneMillimetreLong", 100000, 50, 0, 0, 1025, 525, false},
                      TDegenerateCase{"ClientSmallerThanItsMargins", 100000, 50000, 0, 0, 20, 10, false},
                      TDegenerateCase{"ClientJustItsMargins", 100000, 50000, 0, 0, 25, 25, false},
                      TDegenerateCase{"SpaceFarTooSmall", 1000000, 1000000, 0, 0, 30, 30, false},
                      TDegenerateCase{"ZeroUsableSizeWithTrims", 2000, 2000, 1000, 1000, 1025, 525, true},
                      TDegenerateCase{"ZeroSize", 0, 0, 0, 0, 1025, 525, false},
                      TDegenerateCase{"TrimsLargerThanThePanel", 100000, 50000, 60000, 0, 1025, 525, false},
                      TDegenerateCase{"OneMillimetreWide", 100000, 100, 0, 0, 1025, 525, true},
                      TDegenerateCase{"OneMillimetreSquare", 100, 100, 0, 0, 1025, 525, true}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(LayoutDrawingTest, NarrowPanelsOfEveryWidthStayInsideTheSpace)
{
    // 120 widths at four client heights cover widths below and above 100 mm, where stretching
    // stops. ASSERT stops at the first failure, with the width and height in the message.
    for (int widthMm = 1; widthMm <= 120; ++widthMm)
        for (int clientHeight : {40, 60, 125, 300}) {
            TCutPanel panel = Panel(300, widthMm);
            AddPart(panel, 0, 0, 150, widthMm);
            AddFree(panel, 150, 0, 150, widthMm, 1);
            panel.MinOffcutLength = panel.MinOffcutWidth = 0;
            for (const TRect &r : RectsOf(Drawn(panel, 625, clientHeight))) {
                ASSERT_LE(r.Bottom, clientHeight - kLayoutSpaceMargin) << widthMm << " mm in " << clientHeight;
                ASSERT_GE(r.Top, 0);
            }
        }
}

// --- Parts -----------------------------------------------------------------

TEST_F(LayoutDrawingTest, PartsAreClippedToTheUsableArea)
{
    // At one pixel per millimetre, the first part, ending at 1200, is cut back to 1000. The
    // second, ending at 550, is cut back to 500. The third starts on the far end and is not filled
    // at all.
    TCutPanel panel = Panel(1000, 500);
    AddPart(panel, 900, 100, 300, 100);  // past the far end
    AddPart(panel, 100, 450, 100, 100);  // past the far side
    AddPart(panel, 1000, 0, 100, 100);   // wholly outside
    const TPlanDrawOptions options = Marked();
    EXPECT_EQ(FilledWith(Drawn(panel, 1025, 525, options), options.PartStyle),
              (std::vector<TRect>{{900, 100, 1000, 200}, {100, 450, 200, 500}}));
}

struct TKerfCase
{
    bool Printer;
    int KerfMm;
    int PartLengthMm;
    // Pixels at one pixel per millimetre.
    int DrawnLength;
};

class KerfTest : public LayoutDrawingTest, public ::testing::WithParamInterface<TKerfCase>
{
};

TEST_P(KerfTest, KerfIsTakenOffEveryPartThatDoesNotSpanThePanel)
{
    const TKerfCase &c = GetParam();
    TCutPanel panel = Panel(1000, 500, 0, 0, c.KerfMm);
    AddPart(panel, 0, 0, c.PartLengthMm, 500);
    TPlanDrawOptions options = Marked();
    options.Printer = c.Printer;
    const std::vector<TRect> parts = FilledWith(Drawn(panel, 1025, 525, options), options.PartStyle);
    ASSERT_EQ(parts.size(), 1u);
    // 4 mm kerf on a 100 mm part gives 96. A 1000 mm part spans the panel and keeps its full
    // length.
    EXPECT_EQ(parts[0].Width(), c.DrawnLength);
    EXPECT_EQ(parts[0].Height(), 500) << "the part spans the width: no kerf across";
}

// On paper a zero kerf still gives 96 of 100, and a 6 mm kerf gives 94.
INSTANTIATE_TEST_SUITE_P(Kerfs, KerfTest,
                         ::testing::Values(TKerfCase{false, 4, 100, 96}, TKerfCase{false, 0, 100, 100},
                                           TKerfCase{false, 4, 1000, 1000}, TKerfCase{true, 0, 100, 96},
                                           TKerfCase{true, 6, 100, 94}));

TEST_F(LayoutDrawingTest, MarginsAreMarkedByADottedNetOutline)
{
    TCutPanel panel = Panel(1000, 500);
    // The values 10 mm and 5 mm after the number yield one dotted rectangle of the part's 200 x
    // 100 size, moved 10 and 5 pixels from its corner. The second part, with zeros, gets none.
    panel.Parts.push_back(
        std::make_unique<TCutPart>(0, 0, 200 * kMm, 100 * kMm, 1, 10 * kMm, 5 * kMm, "MDF", "", ""));
    AddPart(panel, 300, 0, 200, 100);
    std::vector<TRect> dotted;
    for (const TDrawOp &op : OfKind(Drawn(panel, 1025, 525), TDrawOp::Rectangle))
        if (op.Pen.Style == psDot)
            dotted.push_back(op.Rect);
    EXPECT_EQ(dotted, (std::vector<TRect>{{10, 5, 210, 105}}));
}

// --- Cut lines -------------------------------------------------------------

class CutLinesTest : public LayoutDrawingTest
{
protected:
    CutLinesTest() : m_panel(Panel(1000, 500))
    {
        // Five cuts: only the first three are drawn; the one starting on the far end and the one
        // along the far side (y 500) are not.
        AddCut(m_panel, 300, 0, 300, 500);   // vertical
        AddCut(m_panel, 0, 200, 300, 200);   // horizontal
        AddCut(m_panel, 0, 400, 1500, 400);  // its end is clipped
        AddCut(m_panel, 1000, 0, 1000, 500); // starts on the far edge: skipped
        AddCut(m_panel, 300, 500, 1000, 500);
        // A numbered offcut is drawn after the lines, which
        // ThePenIsOnePixelInItsColourAgainAfterTheLines relies on.
        AddFree(m_panel, 400, 0, 300, 300, 1);
    }
    TCutPanel m_panel;
};

TEST_F(CutLinesTest, OnScreenLinesMoveOntoTheirKerf)
{
    const std::vector<TDrawOp> lines = OfKind(Drawn(m_panel, 1025, 525, Marked()), TDrawOp::Line);
    // Each line is moved two pixels back across its direction (300 to 298, 200 to 198, 400 to
    // 398); ends stay put, and the 1500 end is clipped to 1000.
    EXPECT_EQ(RectsOf(lines, TDrawOp::Line),
              (std::vector<TRect>{{298, 0, 298, 500}, {0, 198, 300, 198}, {0, 398, 1000, 398}}));
    for (const TDrawOp &line : lines)
        EXPECT_EQ(line.Pen, (TPen{0x0000FF, 2, psSolid}));
}

TEST_F(CutLinesTest, OnPaperLinesAreHalfAMillimetreAndStayPut)
{
    TPlanDrawOptions options = Marked();
    options.Printer = true;
    // At 600 dpi on paper the lines keep their exact places. 0.5 mm is 600 / 25.4 / 2 = 11.8
    // pixels, rounded to 12.
    const std::vector<TDrawOp> lines = OfKind(Drawn(m_panel, 1025, 525, options, 600), TDrawOp::Line);
    EXPECT_EQ(RectsOf(lines, TDrawOp::Line),
              (std::vector<TRect>{{300, 0, 300, 500}, {0, 200, 300, 200}, {0, 400, 1000, 400}}));
    for (const TDrawOp &line : lines)
        EXPECT_EQ(line.Pen.Width, 12); // 0.5 mm at 600 dpi
}

TEST_F(CutLinesTest, OffDrawsNoneAndLeavesThePenAlone)
{
    TPlanDrawOptions options = Marked();
    options.CuttingLines = false;
    const std::vector<TDrawOp> ops = Drawn(m_panel, 1025, 525, options);
    EXPECT_TRUE(OfKind(ops, TDrawOp::Line).empty());
    // Even with the Marked styles the rectangles keep the one-pixel black solid pen, since no line
    // drawing changed it.
    for (const TDrawOp &op : OfKind(ops, TDrawOp::Rectangle))
        EXPECT_EQ(op.Pen, (TPen{clBlack, 1, psSolid}));
}

TEST_F(CutLinesTest, ThePenIsOnePixelInItsColourAgainAfterTheLines)
{
    const std::vector<TDrawOp> ops = Drawn(m_panel, 1025, 525, Marked());
    const std::vector<TDrawOp> rects = OfKind(ops, TDrawOp::Rectangle);
    // The offcut is the last rectangle, so it shows the pen after the two-pixel cut lines.
    EXPECT_EQ(rects.back().Pen, (TPen{clBlack, 1, psSolid})) << "the offcut, drawn after the lines";
}

// --- Part captions -------------------------------------------------------

struct TCaptionCase
{
    const char *Name;
    int LengthMm, WidthMm;
    const char *Comment;
    const char *PartCode;
    // Joined with " | " below and compared as std::string, so a failure shows the whole list.
    QStringList Texts; // in drawing order
};

class PartCaptionTest : public LayoutDrawingTest, public ::testing::WithParamInterface<TCaptionCase>
{
};

TEST_P(PartCaptionTest, WritesWhatFits)
{
    const TCaptionCase &c = GetParam();
    TCutPanel panel = Panel(1000, 500);
    AddPart(panel, 0, 0, c.LengthMm, c.WidthMm, 7, c.Comment, c.PartCode);
    const TPlanDrawOptions options = Marked();
    const std::vector<TDrawOp> ops = Drawn(panel, 1025, 525, options);
    QStringList texts = TextsOf(ops);
    EXPECT_EQ(texts.join(" | ").toStdString(), c.Texts.join(" | ").toStdString());
    for (const TDrawOp &op : OfKind(ops, TDrawOp::Text)) {
        EXPECT_EQ(op.Font.Color, options.PartStyle.FontColor);
        // The caption box is filled solid in the part style's background colour. Only the part
        // number is bold, and only the width text "300 mm" is turned 900, i.e. 90 degrees in
        // tenths.
        EXPECT_EQ(op.Brush, (TBrush{options.PartStyle.FontBgColor, bsSolid})) << "an opaque box";
        EXPECT_EQ(op.Font.Name, options.FontName);
        EXPECT_EQ(op.Font.Bold, op.Str == "7");
        EXPECT_EQ(op.Font.Orientation, op.Str == "300 mm" ? 900 : 0) << op.Str.toStdString();
    }
}

// 600 x 300 has room for length, width and number, plus the comment last. A code follows after two
// spaces between dashes, but only with a comment that is not blank. A 200 x 40 part gets just the
// number, or one line with sizes and number when it has a comment. 12 x 12 shows only the number.
INSTANTIATE_TEST_SUITE_P(
    Captions, PartCaptionTest,
    ::testing::Values(
        TCaptionCase{"LargeWithoutComment", 600, 300, "", "", {"600 mm", "300 mm", "7"}},
        TCaptionCase{"LargeWithComment", 600, 300, "Shelf", "", {"600 mm", "300 mm", "7", "Shelf"}},
        TCaptionCase{"LargeWithCommentAndCode", 600, 300, "Shelf", "A12",
                     {"600 mm", "300 mm", "7", "Shelf  -A12-"}},
        TCaptionCase{"CodeWithoutCommentIsNotShown", 600, 300, " ", "A12", {"600 mm", "300 mm", "7"}},
        TCaptionCase{"ThinWithoutComment", 200, 40, "", "", {"7"}},
        TCaptionCase{"ThinWithComment", 200, 40, "Shelf", "", {"200 mm x 40 mm (7)"}},
        TCaptionCase{"ThinWithCommentAndCode", 300, 40, "Shelf", "A12", {"300 mm x 40 mm (7)  -A12-"}},
        TCaptionCase{"TinyWithComment", 12, 12, "Shelf", "A12", {"7"}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(LayoutDrawingTest, PartNumberAndSizesShareOneSize)
{
    TCutPanel panel = Panel(1000, 500);
    AddPart(panel, 0, 0, 600, 300, 7);
    const std::vector<TDrawOp> texts = OfKind(Drawn(panel, 1025, 525), TDrawOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Font.Size, texts[1].Font.Size);
    // Both size texts share one font size; the number is 12 points.
    EXPECT_EQ(texts[2].Font.Size, 12);
    // The length text is centred at the top, the width text runs up the
    // left side.
    EXPECT_EQ(texts[0].Origin.y(), 5);
    // The part is 600 pixels long, so its centre is at 300; the width text centres on 150, half of
    // 300.
    EXPECT_NEAR(texts[0].Rect.Left + texts[0].Rect.Width() / 2, 300, 1);
    EXPECT_EQ(texts[1].Origin.x(), 5);
    EXPECT_NEAR(texts[1].Rect.Top + texts[1].Rect.Height() / 2, 150, 1);
}

TEST_F(LayoutDrawingTest, CommentAreaIsLargerOnPaper)
{
    TCutPanel panel = Panel(1000, 500);
    AddPart(panel, 0, 0, 200, 40, 7, "Shelf");
    TPlanDrawOptions options;
    EXPECT_EQ(TextsOf(Drawn(panel, 1025, 525, options)), QStringList{"200 mm x 40 mm (7)"});
    options.Printer = true;
    // The same 200 x 40 part shows its one-line caption on screen but only the number on paper.
    EXPECT_EQ(TextsOf(Drawn(panel, 1025, 525, options)), QStringList{"7"});
}

// --- Offcuts ---------------------------------------------------------------

TEST_F(LayoutDrawingTest, OnlyUsableOffcutsAreDrawn)
{
    TCutPanel panel = Panel(1000, 500);
    AddFree(panel, 0, 0, 300, 300, 1);
    // 199 is below the 200 mm minimum length, the next is below the minimum width, and the
    // excluded one is skipped whatever its size.
    AddFree(panel, 300, 0, 199, 300, 2);                 // shorter than the minimum
    AddFree(panel, 500, 0, 300, 199, 3);                 // narrower than the minimum
    AddFree(panel, 0, 300, 300, 200, 4).Excluded = true; // neither offcut nor scrap
    AddFree(panel, 300, 300, 300, 200, 0);               // no number: no caption
    const TPlanDrawOptions options = Marked();
    const std::vector<TDrawOp> ops = Drawn(panel, 1025, 525, options);
    // Only the first and the unnumbered one are filled; only the first gets a caption: its bold
    // number "R1" and its size.
    EXPECT_EQ(FilledWith(ops, options.OffcutStyle), (std::vector<TRect>{{0, 0, 300, 300}, {300, 300, 600, 500}}));
    EXPECT_EQ(TextsOf(ops), (QStringList{"R1", "300 mm x 300 mm"}));
    for (const TDrawOp &op : OfKind(ops, TDrawOp::Text)) {
        EXPECT_EQ(op.Font.Color, options.OffcutStyle.FontColor);
        EXPECT_EQ(op.Brush, (TBrush{options.OffcutStyle.FontBgColor, bsSolid}));
        EXPECT_EQ(op.Font.Bold, op.Str == "R1");
    }
}

TEST_F(LayoutDrawingTest, OffcutSizeGoesBelowOrBesideTheNumber)
{
    TCutPanel panel = Panel(1000, 500);
    // Minimums of 0 let both small free rectangles count as offcuts.
    panel.MinOffcutLength = panel.MinOffcutWidth = 0;
    AddFree(panel, 0, 0, 400, 100, 1); // wide: below
    AddFree(panel, 500, 0, 80, 400, 2); // tall: turned, beside
    const std::vector<TDrawOp> texts = OfKind(Drawn(panel, 1025, 525), TDrawOp::Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].Str, "400 mm x 100 mm");
    EXPECT_EQ(texts[1].Font.Orientation, 0);
    // The wide offcut's size text is level and starts five pixels below the number's box; the tall
    // one's is turned 90 degrees, five pixels right of it.
    EXPECT_EQ(texts[1].Rect.Top, texts[0].Rect.Bottom + 5);
    EXPECT_EQ(texts[3].Str, "80 mm x 400 mm");
    EXPECT_EQ(texts[3].Font.Orientation, 900);
    EXPECT_EQ(texts[3].Rect.Left, texts[2].Rect.Right + 5);
}

TEST_F(LayoutDrawingTest, OffcutCaptionReportsAMissingNumber)
{
    TCutPanel panel = Panel(1000, 500);
    TRecordingCanvas canvas;
    const TPlanDrawOptions options;
    // A missing number gives -1 with nothing drawn; number 3 gives 0 and draws "R3".
    EXPECT_EQ(panel.DrawOffcutCaption(canvas, AddFree(panel, 0, 0, 300, 300, 0), 0, 0, 300, 300, options), -1);
    EXPECT_TRUE(canvas.Ops.empty());
    EXPECT_EQ(panel.DrawOffcutCaption(canvas, AddFree(panel, 0, 0, 300, 300, 3), 0, 0, 300, 300, options), 0);
    // value(0) gives an empty string rather than failing if no text was recorded.
    EXPECT_EQ(TextsOf(canvas.Ops).value(0), "R3");
}

TEST_F(LayoutDrawingTest, LayoutWithoutPartsDrawsPanelOffcutsAndLines)
{
    TCutPanel panel = Panel(1000, 500);
    AddFree(panel, 0, 0, 1000, 500, 1);
    AddCut(panel, 0, 250, 1000, 250);
    const std::vector<TDrawOp> ops = Drawn(panel, 1025, 525);
    // Trims, usable area and the one offcut, plus the single cut line.
    EXPECT_EQ(RectsOf(ops).size(), 3u);
    EXPECT_EQ(OfKind(ops, TDrawOp::Line).size(), 1u);
}

// --- Styles ----------------------------------------------------------------

TEST_F(LayoutDrawingTest, StylesGiveBrushesInThePatternListOrder)
{
    const TBrushStyle expected[] = {bsSolid, bsClear, bsBDiagonal, bsFDiagonal,
                                    bsCross, bsDiagCross, bsHorizontal, bsVertical};
    // Pattern indexes 0 to 7 map to the list above, while the trims stay white and solid; index 99
    // falls back to solid.
    for (int index = 0; index < 8; ++index) {
        TPlanDrawOptions options;
        options.PanelStyle = {index, 0x123456, 0, 0};
        const std::vector<TDrawOp> rects = OfKind(Drawn(Panel(1000, 500), 1025, 525, options), TDrawOp::Rectangle);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0].Brush, (TBrush{clWhite, bsSolid})) << "the trims";
        EXPECT_EQ(rects[1].Brush, (TBrush{0x123456, expected[index]})) << index;
    }
    TPlanDrawOptions options;
    options.PanelStyle.Brush = 99; // an unknown pattern fills solid
    EXPECT_EQ(OfKind(Drawn(Panel(1000, 500), 1025, 525, options), TDrawOp::Rectangle)[1].Brush.Style, bsSolid);
}

TEST_F(LayoutDrawingTest, OptionsComeFromTheScreenOrPrinterSettings)
{
    TSettingsForm settings;
    settings.ScreenPartStyle = {4, 1, 2, 3};
    settings.PrinterPartStyle = {5, 6, 7, 8};
    settings.ScreenCutLineColor = 0x00FF00;
    settings.PrinterCutLineColor = 0xFF0000;
    settings.CuttingLines = false;
    settings.PrinterFontName = "Liberation Serif";
    settings.PrinterFontSize = 11;
    // The styles and line colour come from the screen or printer settings, chosen by the flag.
    // CuttingLines is shared, and the font name comes from the printer settings in both cases.
    const TPlanDrawOptions screen = PlanDrawOptions(settings, false);
    const TPlanDrawOptions paper = PlanDrawOptions(settings, true);
    EXPECT_FALSE(screen.Printer);
    EXPECT_TRUE(paper.Printer);
    EXPECT_EQ(screen.PartStyle, (PlanStyle{4, 1, 2, 3}));
    EXPECT_EQ(paper.PartStyle, (PlanStyle{5, 6, 7, 8}));
    EXPECT_EQ(screen.CutLineColor, 0x00FF00);
    EXPECT_EQ(paper.CutLineColor, 0xFF0000);
    EXPECT_FALSE(screen.CuttingLines);
    EXPECT_EQ(paper.FontName, "Liberation Serif");
    EXPECT_EQ(screen.FontName, "Liberation Serif") << "captions use the printer font on screen too";
    EXPECT_EQ(paper.FontSize, 11);
}

// --- Heading and statistics ------------------------------------------------

class LayoutTextsTest : public LayoutDrawingTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, and ASSERT stops the test if the temporary folder could not
        // be made.
        LayoutDrawingTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // Set before ApplyLanguage, and reset in TearDown so later tests do not see the temporary
        // folder.
        ProgramPaths::SetProgramDir(m_dir.path());
        m_texts.ApplyLanguage("english");
    }
    void TearDown() override { ProgramPaths::SetProgramDir(QString()); }

    QTemporaryDir m_dir;
    TLangForm m_texts;
};

TEST_F(LayoutTextsTest, HeadingNamesTheNumberSizeAndMaterial)
{
    TCutPanel panel = Panel(2800, 2070, 10, 10);
    panel.Material = "Oak";
    // The heading shows the full size, trims included, with the material after " / ". A blank
    // material " " drops that part.
    EXPECT_EQ(LayoutHeadingText(panel, 3), QStringLiteral("3).   2800 mm x 2070 mm / Oak"));
    panel.Material = " ";
    EXPECT_EQ(LayoutHeadingText(panel, 3), QStringLiteral("3).   2800 mm x 2070 mm"));
}

TEST_F(LayoutTextsTest, StatisticsShowFourDigitPercentages)
{
    TCutPanel panel = Panel(1000, 500, 0, 0, 4);
    panel.Count = 3;
    AddPart(panel, 0, 0, 500, 500);
    AddFree(panel, 504, 0, 496, 500, 1);
    // Panel area is 1000 x 500. The 500 mm part gives 50.00 %, the 496 mm offcut 49.60 %, and the
    // 4 mm kerf across 500 mm gives 0.40 %. Count 3 becomes "Panels required: 3".
    EXPECT_EQ(LayoutStatisticsText(panel, m_texts).toStdString(),
              "Panels required: 3; Saw width: 4 mm   ( ~0.40 %); Usage: 50.00 %; Offcut: 49.60 %; "
              "Scrap: 0.00 %");
}

TEST_F(LayoutTextsTest, StatisticsWithoutKerfHaveNoKerfShare)
{
    TCutPanel panel = Panel(1000, 500);
    AddPart(panel, 0, 0, 333, 500);
    AddFree(panel, 333, 0, 150, 500, 0);
    AddFree(panel, 483, 0, 517, 500, 1);
    EXPECT_EQ(LayoutStatisticsText(panel, m_texts).toStdString(),
              "Panels required: 1; Saw width: 0 mm; Usage: 33.30 %; Offcut: 51.70 %; Scrap: 15.00 %");
}

// --- A picture for people to look at ----------------------------------------

// A layout filled by the optimiser, its offcuts numbered, drawn on a
// picture with the screen styles of the default settings.
TEST_F(LayoutDrawingTest, SavesASampleLayoutPicture)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Settings load from a fresh folder so they are the defaults, then the program folder is
    // reset.
    ProgramPaths::SetProgramDir(home.path());
    TSettingsForm settings;
    settings.LoadSettings();
    ProgramPaths::SetProgramDir(QString());
    const TPlanDrawOptions screen = PlanDrawOptions(settings, false);

    // A 2800 x 2070 mm panel with a 4 mm kerf and 10 mm trims, in hundredths, with 200 mm minimum
    // offcuts below.
    TCutPanel panel(0, 0, 280000, 207000, 400, 1000, 1000, "Oak", "");
    panel.MinOffcutLength = panel.MinOffcutWidth = 20000;
    TQueryList requests;
    auto request = [&](int l, int w, int qty, int number, const char *comment, const char *code) {
        requests.push_back(std::make_unique<TQueryItem>(l, w, qty, number, true, 0, 0, "Oak", comment, code));
    };
    request(120000, 60000, 2, 1, "Side panel", "S1");
    request(80000, 40000, 3, 2, "Shelf", "");
    request(56000, 30000, 4, 3, "", "");
    request(30000, 9000, 6, 4, "Drawer front with a long comment", "D4");
    request(7000, 7000, 5, 5, "", "");
    panel.Optimize(requests, false, 100, true, CutAutomatic);
    ASSERT_FALSE(panel.Parts.empty());
    int number = 0;
    // Numbers the offcuts from 1 in FreeRects order, using the same tests the drawing uses to
    // decide which free rectangles are drawn.
    for (auto &rect : panel.FreeRects)
        if (!rect->Excluded && rect->Length >= panel.MinOffcutLength && rect->Width >= panel.MinOffcutWidth)
            rect->OffcutNumber = ++number;

    // Unlike the header's PictureDir, this falls back to the system temporary folder when the
    // variable is unset.
    const QString folder = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT", QDir::tempPath());
    ASSERT_TRUE(QDir().mkpath(folder));
    auto save = [&](const TCutPanel &layout, const QSize &size, const QString &name) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::lightGray);
        {
            // The braces end the canvas's life before the image is saved.
            TPainterCanvas canvas(&image);
            layout.Draw(canvas, size.width(), size.height(), screen);
        }
        // EXPECT rather than ASSERT, so the narrow picture is still attempted if this save fails.
        EXPECT_TRUE(image.save(folder + "/" + name));
    };
    save(panel, QSize(1000, 760), QStringLiteral("layout_drawing.png"));

    // A 2000 x 60 mm strip with a 4 mm kerf between pieces. The 50 mm minimum width makes the 60
    // mm free rectangle an offcut but not the 26 mm one.
    TCutPanel narrow = Panel(2000, 60, 0, 0, 4);
    AddPart(narrow, 0, 0, 600, 60, 1, "Strip");
    AddPart(narrow, 604, 0, 600, 30, 2);
    AddFree(narrow, 604, 34, 600, 26, 0);
    AddFree(narrow, 1208, 0, 792, 60, 1);
    AddCut(narrow, 604, 0, 604, 60);
    AddCut(narrow, 604, 34, 1208, 34);
    AddCut(narrow, 1208, 0, 1208, 60);
    narrow.MinOffcutWidth = 50 * kMm;
    save(narrow, QSize(1000, 300), QStringLiteral("layout_drawing_narrow.png"));
}

} // namespace
