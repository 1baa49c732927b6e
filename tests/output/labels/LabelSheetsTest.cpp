// Label sheets on the test printer (A4, 600 dpi, minimum margins 4, 5, 4
// and 7 mm): labels per page, the fill down the columns, the band flow,
// outlines, barcodes, and the sheets that stop early.

#include "../OutputTestSupport.h"

#include "Barcode.h"
#include "Code39Table.h"
#include "LabelSheets.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The seed styles of a new data folder.
TLabelStyle Seed(int width, int height, int columns, int rows, bool border, std::array<bool, 5> bands)
{
    TLabelStyle s;
    s.Width = width;
    s.Height = height;
    s.Columns = columns;
    s.Rows = rows;
    s.ColumnSpace = s.RowSpace = 3;
    s.StartX = s.StartY = 5;
    s.Border = border;
    s.BorderStyle = 4;
    s.FontFace = "Arial";
    s.FontSize = 14;
    s.Bands = bands;
    s.BarcodeFont = "Free 3 of 9 Extended";
    s.BarcodeSize = 36;
    s.BarcodeStart = "*";
    return s;
}

const TLabelStyle k95x50 = Seed(95, 50, 4, 5, true, {true, true, true, true, true});
const TLabelStyle k45x45 = Seed(45, 45, 4, 5, true, {true, true, true, true, false});
const TLabelStyle k45x25 = Seed(45, 25, 4, 10, false, {true, true, true, true, false});
const TLabelStyle kBarcodes = Seed(60, 30, 3, 10, false, {true, true, false, false, true});

TEtichetaList Labels(int n, const QString &code = {}, const QString &comment = "door")
{
    TEtichetaList list;
    for (int i = 1; i <= n; ++i) {
        auto e = std::make_unique<TEticheta>();
        e->Caption = "Part " + QString::number(i);
        e->SizeText = "600 x 400";
        e->Material = "MDF";
        e->Comment = comment;
        e->Code = code;
        e->Count = i;
        list.push_back(std::move(e));
    }
    return list;
}

// The label outlines of a page (the hatched rectangles).
std::vector<TRect> Boxes(const TOVPrintout &doc, int page)
{
    std::vector<TRect> boxes;
    for (const TDrawOp &op : doc.Page(page).Ops)
        if (op.Type == TDrawOp::Rectangle && op.Brush.Style == bsBDiagonal)
            boxes.push_back(op.Rect);
    return boxes;
}

// Labels per column, left to right.
std::vector<int> Columns(const TOVPrintout &doc, int page)
{
    std::map<int, int> byX;
    for (const TRect &r : Boxes(doc, page))
        ++byX[r.Left];
    std::vector<int> out;
    for (auto [x, n] : byX)
        out.push_back(n);
    return out;
}

int Px(int hmm) { return MulDiv(hmm, 600, 2540); }

// The pixel columns that bars cover, from the leftmost bar to the
// rightmost.
std::vector<bool> Pixels(const std::vector<TRect> &bars)
{
    if (bars.empty())
        return {};
    int left = bars[0].Left, right = bars[0].Right;
    for (const TRect &r : bars) {
        left = std::min(left, r.Left);
        right = std::max(right, r.Right);
    }
    std::vector<bool> row(size_t(right - left), false);
    for (const TRect &r : bars)
        for (int x = r.Left; x < r.Right; ++x)
            row[size_t(x - left)] = true;
    return row;
}

int Narrowest(const std::vector<TRect> &bars)
{
    int narrowest = 1 << 30;
    for (const TRect &r : bars)
        narrowest = std::min(narrowest, r.Width());
    return narrowest;
}

class LabelSheetsTest : public ::testing::Test
{
protected:
    TOutputEnvironment Env;
    TOVPrintout Doc{Printer().Setup()};

    TSheetOutcome Lay(const TLabelStyle &style, const TEtichetaList &labels, TSheetOptions options = {})
    {
        return LayLabelSheet(Doc, style, labels, options);
    }
};

} // namespace

TEST_F(LabelSheetsTest, TheSeedStylesGiveTheirGridsOnTheTestPrinter)
{
    struct TCase
    {
        const char *Name;
        TLabelStyle Style;
        int Columns, Rows;
    };
    for (const TCase &c : {TCase{"95 x 50", k95x50, 2, 5}, TCase{"45 x 45", k45x45, 4, 5},
                           TCase{"45 x 25", k45x25, 4, 10}, TCase{"Barcodes", kBarcodes, 3, 8}}) {
        const TEtichetaList labels = Labels(100);
        ASSERT_EQ(Lay(c.Style, labels), TSheetOutcome::Built) << c.Name;
        EXPECT_EQ(Columns(Doc, 1), std::vector<int>(size_t(c.Columns), c.Rows)) << c.Name;
        EXPECT_EQ(Doc.PageCount(), (100 + c.Columns * c.Rows - 1) / (c.Columns * c.Rows)) << c.Name;
    }
    // The first label sits at the style's margins from the paper edges, in
    // the style's size; the next one down a row gap lower.
    const TEtichetaList labels = Labels(5);
    Lay(k45x45, labels);
    const std::vector<TRect> boxes = Boxes(Doc, 1);
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0], (TRect{Px(100), 0, Px(100) + Px(4500), Px(4500)}));
    EXPECT_EQ(boxes[1].Left, boxes[0].Left);
    EXPECT_EQ(boxes[1].Top, Px(4500) + Px(300));
}

// A landscape sheet reaches as far as the printer does on the sheet turned:
// the test printer's 4, 5, 4 and 7 mm from the left, top, right and bottom
// of the upright sheet are 7, 4, 5 and 4 mm from the left, top, right and
// bottom of the sheet read landscape. The labels still count their margins
// from the paper edges.
TEST_F(LabelSheetsTest, ALandscapeSheetReachesWhatThePrinterReachesOnTheSheetTurned)
{
    TLabelStyle style = k45x45;
    style.PageOrientation = 1;
    style.Columns = 10;
    style.Rows = 10;
    const TEtichetaList labels = Labels(100);
    ASSERT_EQ(Lay(style, labels), TSheetOutcome::Built);
    EXPECT_EQ(Doc.Orientation(), poLandscape);
    EXPECT_EQ(Doc.Margins(), (TMargins{700, 400, 500, 400}));
    EXPECT_EQ(Doc.PrintableRect(), (TRect{Px(700), Px(400), 7016 - Px(500), 4961 - Px(400)}));
    const std::vector<TRect> boxes = Boxes(Doc, 1);
    ASSERT_FALSE(boxes.empty());
    // 5 mm from the left and top paper edges: 2 mm left of the printable
    // area and 1 mm below its top.
    EXPECT_EQ(boxes[0].Left, MulDiv(-200, 600, 2540));
    EXPECT_EQ(boxes[0].Top, Px(100));
    // Across: (285 + 3 - 2 x -2) div 48 = 6 columns; down: (202 + 3 - 2 x 1)
    // div 48 = 4 rows.
    EXPECT_EQ(Columns(Doc, 1), std::vector<int>(6, 4));
}

TEST_F(LabelSheetsTest, LabelsRunDownTheColumnsAndALastPageHoldsTheRowsItNeeds)
{
    const TEtichetaList eleven = Labels(11);
    Lay(k45x45, eleven);
    EXPECT_EQ(Doc.PageCount(), 1);
    EXPECT_EQ(Columns(Doc, 1), (std::vector<int>{3, 3, 3, 2}));

    const TEtichetaList many = Labels(45);
    Lay(k45x45, many);
    ASSERT_EQ(Doc.PageCount(), 3);
    EXPECT_EQ(Columns(Doc, 1), (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(Columns(Doc, 2), (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(Columns(Doc, 3), (std::vector<int>{2, 2, 1}));
    // The texts go in the same order: label 21 opens page 2.
    EXPECT_EQ(TextsOf(Doc, 2).first(), "Part 21");

    // A label 100 mm wide: one column, whatever the style asks.
    TLabelStyle wide = k45x45;
    wide.Width = 100;
    Lay(wide, many);
    EXPECT_EQ(Columns(Doc, 1).size(), 1u);
    // Columns and rows below 1 count as 2 and 4.
    TLabelStyle none = k45x45;
    none.Columns = none.Rows = 0;
    Lay(none, many);
    EXPECT_EQ(Columns(Doc, 1), (std::vector<int>{4, 4}));
}

TEST_F(LabelSheetsTest, ManyLabelsAreCutAtTheLimitOrAskedAbout)
{
    const TEtichetaList labels = Labels(6000);
    TSheetOptions options;
    options.MaxLabels = 5000;
    int asked = 0;
    options.ConfirmMany = [&](int n, int pages) {
        ++asked;
        EXPECT_EQ(n, 6000);
        EXPECT_EQ(pages, 300);
        return true;
    };
    const auto total = [&] {
        size_t n = 0;
        for (int p = 1; p <= Doc.PageCount(); ++p)
            n += Boxes(Doc, p).size();
        return n;
    };
    ASSERT_EQ(Lay(k45x45, labels, options), TSheetOutcome::Built);
    EXPECT_EQ(total(), 5000u);
    EXPECT_EQ(asked, 0);

    options.FullCount = true;
    ASSERT_EQ(Lay(k45x45, labels, options), TSheetOutcome::Built);
    EXPECT_EQ(total(), 6000u);
    EXPECT_EQ(asked, 1);

    options.ConfirmMany = [](int, int) { return false; };
    EXPECT_EQ(Lay(k45x45, labels, options), TSheetOutcome::Cancelled);
    EXPECT_EQ(Doc.PageCount(), 0);
}

TEST_F(LabelSheetsTest, SheetsThatCannotBeLaidOutEndEmptyWithoutDividingByZero)
{
    const TEtichetaList labels = Labels(3);
    TLabelStyle tall = k45x45;
    tall.Height = 290; // higher than the printable area
    EXPECT_EQ(Lay(tall, labels), TSheetOutcome::NothingFits);
    EXPECT_EQ(Doc.PageCount(), 0);

    TLabelStyle farRight = k45x45;
    farRight.StartY = 150; // no column fits beside the margin twice over
    EXPECT_EQ(Lay(farRight, labels), TSheetOutcome::NothingFits);
    EXPECT_EQ(Doc.PageCount(), 0);

    const TEtichetaList none;
    EXPECT_EQ(Lay(k45x45, none), TSheetOutcome::NoLabels);
    EXPECT_EQ(Doc.PageCount(), 0);
}

TEST_F(LabelSheetsTest, BandsFollowEachOtherOrStartWhereTheStyleSays)
{
    const int step = Px(35);
    const int stepX = Px(35);
    const TEtichetaList labels = Labels(1);
    const auto top = [&](const QString &text) {
        const TDrawOp *op = FindText(Doc, 1, text);
        return op ? op->Rect.Top : -1;
    };

    TLabelStyle s = k45x45;
    Lay(s, labels);
    EXPECT_EQ(top("Part 1"), 2 * step);
    EXPECT_GT(top("600 x 400"), top("Part 1"));
    EXPECT_GT(top("MDF"), top("600 x 400"));
    EXPECT_GT(top("door"), top("MDF"));
    EXPECT_TRUE(FindText(Doc, 1, "600 x 400")->Font.Bold);
    EXPECT_EQ(FindText(Doc, 1, "door")->Font.Size, 12);
    EXPECT_EQ(FindText(Doc, 1, "MDF")->Font.Size, 14);
    EXPECT_GE(FindText(Doc, 1, "Part 1")->Rect.Left, Px(100) + 4 * stepX);

    // Band 1 off: the size text takes the top of the text rectangle.
    s.Bands[0] = false;
    Lay(s, labels);
    EXPECT_EQ(FindText(Doc, 1, "Part 1"), nullptr);
    EXPECT_EQ(top("600 x 400"), 2 * step);

    // Band 2 at 20 mm: there, whatever band 1 printed.
    s.Bands[0] = true;
    s.BandStarts[1] = 20;
    Lay(s, labels);
    EXPECT_EQ(top("600 x 400"), Px(2000));

    // Label View 2: the quantity in band 1.
    TSheetOptions quantities;
    quantities.Quantities = true;
    Lay(k45x45, labels, quantities);
    EXPECT_NE(FindText(Doc, 1, "Qty: 1"), nullptr);
}

TEST_F(LabelSheetsTest, OutlinesFollowTheBorderStyleAndEveryLabelIsClippedToItsRectangle)
{
    const TEtichetaList labels = Labels(2, {}, QString(400, QLatin1Char('x')));
    struct TCase
    {
        bool Border;
        int Style;
        TPenStyle Pen;
    };
    for (const TCase &c : {TCase{false, 4, psClear}, TCase{true, 4, psDot}, TCase{true, 2, psDashDot},
                           TCase{true, 3, psDashDotDot}, TCase{true, 1, psDash}, TCase{true, 0, psSolid},
                           TCase{true, 9, psSolid}}) {
        TLabelStyle s = k45x45;
        s.Border = c.Border;
        s.BorderStyle = c.Style;
        Lay(s, labels);
        for (const TDrawOp &op : Doc.Page(1).Ops)
            if (op.Type == TDrawOp::Rectangle && op.Brush.Style == bsBDiagonal) {
                EXPECT_EQ(op.Pen.Style, c.Pen) << c.Style;
                EXPECT_EQ(op.Brush.Color, clWhite);
            }
    }
    // Each label's texts are drawn inside a clip of its own rectangle.
    Lay(k45x45, labels);
    std::vector<TRect> clips;
    for (const TDrawOp &op : Doc.Page(1).Ops)
        if (op.Type == TDrawOp::Clip && op.ClipOn)
            clips.push_back(op.Rect);
    EXPECT_EQ(clips, Boxes(Doc, 1));
}

TEST_F(LabelSheetsTest, ACodePrintsInTheBarcodeFontWhenInstalledAndAsBarsOtherwise)
{
    const auto bars = [&] {
        std::vector<TRect> out;
        for (const TDrawOp &op : Doc.Page(1).Ops)
            if (op.Type == TDrawOp::Rectangle && op.Brush.Style == bsSolid && op.Brush.Color == clBlack)
                out.push_back(op.Rect);
        return out;
    };
    const TEtichetaList coded = Labels(1, "A12");
    TSheetOptions font;
    font.BarcodeFontInstalled = true;
    Lay(kBarcodes, coded, font);
    const TDrawOp *text = FindText(Doc, 1, "*A12*");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Font.Name, "Free 3 of 9 Extended");
    EXPECT_EQ(text->Font.Size, 36);
    EXPECT_TRUE(bars().empty());

    Lay(kBarcodes, coded);
    EXPECT_EQ(FindText(Doc, 1, "*A12*"), nullptr);
    // Bars of one height inside the label's text rectangle that read back
    // with the published table; narrow ones a fortieth of 36 points wide,
    // narrower when a long code needs it to fit.
    const int narrow = MulDiv(36, 600, 72 * 40);
    struct TCode
    {
        const char *Code, *Read;
        bool Narrowed;
    };
    for (const TCode &c : {TCode{"A12", "*A12*", false}, TCode{"Ab-7", "*A+B-7*", false},
                           TCode{"PART-0042-XL-2024.5", "*PART-0042-XL-2024.5*", true}}) {
        const TEtichetaList one = Labels(1, c.Code);
        Lay(kBarcodes, one);
        const std::vector<TRect> drawn = bars();
        ASSERT_FALSE(drawn.empty()) << c.Code;
        for (const TRect &r : drawn) {
            EXPECT_EQ(r.Height(), drawn[0].Height());
            EXPECT_GE(r.Left, Px(100) + 4 * Px(35));
            EXPECT_LE(r.Right, Px(100) + Px(6000) - 4 * Px(35));
            EXPECT_LE(r.Bottom, Px(3000) - 2 * Px(35));
        }
        const int module = Narrowest(drawn);
        if (c.Narrowed)
            EXPECT_LT(module, narrow) << c.Code;
        else
            EXPECT_EQ(module, narrow) << c.Code;
        EXPECT_EQ(Code39Table::Decode(Code39Table::Runs(Pixels(drawn)), 1.5 * module), c.Read) << c.Code;
    }

    // No code: no barcode band.
    const TEtichetaList plain = Labels(1);
    Lay(kBarcodes, plain);
    EXPECT_TRUE(bars().empty());
    EXPECT_EQ(FindText(Doc, 1, "**"), nullptr);

    // A code that cannot be a symbol (not ASCII, too long, too wide for the
    // label at one pixel a module) prints as text in the label font.
    for (const QString &code : {QStringLiteral("Ä1"), QString(86, QLatin1Char('A')), QString(85, QLatin1Char('a'))}) {
        const TEtichetaList refused = Labels(1, code);
        Lay(kBarcodes, refused);
        EXPECT_TRUE(bars().empty()) << code.size();
        // A long one wraps over lines of the label.
        QString shown;
        for (const TDrawOp *op : Doc.Page(1).Texts())
            if (op->Str.startsWith('*') || !shown.isEmpty()) {
                shown += op->Str;
                EXPECT_EQ(op->Font.Name, "Arial");
            }
        EXPECT_EQ(shown, "*" + code + "*");
    }
}

TEST_F(LabelSheetsTest, TheLabelReportColumnsKeepTheirRelativeOrder)
{
    TColumnNames names = DefaultColumnNames();
    EXPECT_EQ(LabelReportColumns(names), (QStringList{"Description", "Length", "Width", "Qty", "Material"}));
    // Length, Width, Description, Qty, Turn, Material.
    names = {QString(), "Length", "Width", "Description", "Qty", "Turn", "Material", "Partcode"};
    EXPECT_EQ(LabelReportColumns(names), (QStringList{"Length", "Width", "Description", "Qty", "Material"}));
    // The part code among the first six moves no kind out of the table.
    names = {QString(), "Partcode", "Length", "Width", "Description", "Qty", "Turn", "Material"};
    EXPECT_EQ(LabelReportColumns(names), (QStringList{"Length", "Width", "Description", "Qty", "Material"}));
}

// A "Barcodes" sheet of two pages for people to look at, as a PDF and as a
// picture of its first page; the PDF's pages and captions are read back
// with the poppler tools.
TEST_F(LabelSheetsTest, ABarcodesSheetAsPdfAndPicture)
{
    const QString dir = PictureDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "BRIVANTO_TEST_OUTPUT is not set";
    TEtichetaList labels = Labels(30);
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->Code = QStringLiteral("P-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
    ASSERT_EQ(Lay(kBarcodes, labels), TSheetOutcome::Built);
    ASSERT_EQ(Doc.PageCount(), 2);

    const QString pdf = dir + "/labels_barcodes.pdf";
    QString error;
    ASSERT_TRUE(Doc.ExportPdf(pdf, &error)) << error.toStdString();
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    for (const char *caption : {"Part 1 ", "Part 24", "Part 25", "Part 30", "600 x 400"})
        EXPECT_TRUE(text.contains(caption)) << caption << "\n" << text.toStdString();
    // The codes are bars, not letters.
    EXPECT_FALSE(text.contains("P-0001"));

    QImage image(Doc.PaperSize() / 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Doc.RenderPage(painter, 1, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    EXPECT_TRUE(image.save(dir + "/labels_barcodes.png"));
}
