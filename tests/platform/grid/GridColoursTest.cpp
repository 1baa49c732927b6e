// The grid's colours on a dark desktop: every text stands out from the
// colour its cell is painted in, and the headers paint through palettes
// kept per colour set.
#include "CellGrid.h"
#include "Colors.h"
#include "DarkPalette.h"
#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

const QColor kSelectionBlue(182, 202, 234);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// The cache keys of the palettes every header section was painted with.
class TRecordingStyle : public QProxyStyle
{
public:
    TRecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_Header) {
            Keys.insert(option->palette.cacheKey());
            ++Sections;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable std::set<qint64> Keys;
    mutable int Sections = 0;
};

class GridColours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setStyle(&style);
        grid.resize(400, 200);
        grid.SetColCount(4);
        grid.SetRowCount(5);
        for (int c = 0; c < 4; ++c)
            grid.SetCell(c, 0, c == 0 ? QStringLiteral("No.") : QStringLiteral("Column %1").arg(c));
        for (int r = 1; r < 5; ++r) {
            grid.SetCell(0, r, QString::number(r));
            for (int c = 1; c < 4; ++c)
                grid.SetCell(c, r, QStringLiteral("Sample Job"));
        }
        grid.SetColWidth(1, 110);
        grid.show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        grid.hide();
        grid.setStyle(nullptr);
    }

    // The largest contrast of a pixel inside `cell` (viewport or header
    // coordinates of `widget`) with `background`: the text's own colour,
    // where its strokes are solid.
    static double TextContrast(QWidget *widget, const QRect &cell, const QColor &background)
    {
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        double best = 1;
        // Inside the section borders a header draws.
        const QRect inside = cell.adjusted(3, 3, -3, -3);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                best = std::max(best, ContrastRatio(QColor(image.pixel(x, y)), background));
        return best;
    }

    TDarkPaletteScope dark; // before the grid, which takes its colours from it
    TRecordingStyle style;
    TScriptedDialogs dialogs;
    TDialogsScope scope{dialogs};
    TCellGrid grid;
};

struct TPairCase
{
    const char *Name;
    int Col, Row;
    bool Selected;
    std::function<void(TCellGrid &)> Prepare;
};

class PaintedPairs : public GridColours, public ::testing::WithParamInterface<TPairCase>
{
};

TEST_P(PaintedPairs, TextStandsOutFromItsCell)
{
    const TPairCase &c = GetParam();
    if (c.Prepare)
        c.Prepare(grid);
    const TDrawState state = grid.DrawState(c.Col, c.Row);
    const TCellGrid::TPaintColors colors = grid.PaintColors(state, c.Selected);
    EXPECT_GE(ContrastRatio(colors.Text, colors.Background), kMinTextContrast)
        << colors.Text.name().toStdString() << " on " << colors.Background.name().toStdString();
    if (c.Selected)
        EXPECT_EQ(colors.Background, grid.SelectionColor());
    else
        EXPECT_EQ(colors.Background, state.Color);
}

void Highlight(TCellGrid &g, int row, const QColor &colour)
{
    for (int col = 0; col < g.ColCount(); ++col)
        g.SetCellColor(col, row, colour);
}

void DrawIn(TCellGrid &g, const QColor &colour)
{
    g.OnGetDrawState = [colour](int col, int row, TDrawState &state) {
        if (col > 0 && row > 0)
            state.FontColor = colour;
    };
}

std::string CaseName(const ::testing::TestParamInfo<TPairCase> &info) { return info.param.Name; }

INSTANTIATE_TEST_SUITE_P(
    DarkPalette, PaintedPairs,
    ::testing::Values(
        TPairCase{"DataCell", 1, 1, false, {}}, TPairCase{"SelectedCell", 1, 1, true, {}},
        TPairCase{"RowInSelectionBlue", 1, 2, false, [](TCellGrid &g) { Highlight(g, 2, kSelectionBlue); }},
        TPairCase{"FixedCellInSelectionBlue", 0, 2, false, [](TCellGrid &g) { Highlight(g, 2, kSelectionBlue); }},
        TPairCase{"RowInInfoTipColour", 1, 2, false,
                  [](TCellGrid &g) { Highlight(g, 2, QApplication::palette().color(QPalette::ToolTipBase)); }},
        TPairCase{"WhitePaintedRow", 1, 2, false, [](TCellGrid &g) { Highlight(g, 2, Qt::white); }},
        TPairCase{"MissingValue", 1, 1, false, [](TCellGrid &g) { DrawIn(g, kRed); }},
        TPairCase{"MissingValueSelected", 1, 1, true, [](TCellGrid &g) { DrawIn(g, kRed); }},
        TPairCase{"MaterialNotListed", 1, 1, false, [](TCellGrid &g) { DrawIn(g, kBlue); }},
        TPairCase{"MaterialNotListedHighlighted", 1, 2, false,
                  [](TCellGrid &g) {
                      DrawIn(g, kBlue);
                      Highlight(g, 2, kSelectionBlue);
                  }},
        TPairCase{"HeaderCell", 1, 0, false, {}}, TPairCase{"Corner", 0, 0, false, {}},
        TPairCase{"RowNumber", 0, 1, false, {}}),
    CaseName);

TEST_F(GridColours, SelectionBlueIsPaintedWithDarkText)
{
    // Before: the palette's white text stayed on the light blue (1.7:1).
    Highlight(grid, 2, kSelectionBlue);
    QApplication::processEvents();
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_GE(TextContrast(grid.viewport(), cell, kSelectionBlue), kMinTextContrast);

    QHeaderView *rows = grid.verticalHeader();
    const QRect number(0, rows->sectionViewportPosition(1), rows->width(), rows->sectionSize(1));
    EXPECT_GE(TextContrast(rows, number, kSelectionBlue), kMinTextContrast);
}

TEST_F(GridColours, MarkingColoursStandOutFromTheDarkBase)
{
    DrawIn(grid, kBlue);
    QApplication::processEvents();
    const QColor base = grid.Color();
    ASSERT_LT(RelativeLuminance(base), 0.2); // the dark palette's
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    EXPECT_GE(TextContrast(grid.viewport(), cell, base), kMinTextContrast);
}

TEST_F(GridColours, ADisabledGridKeepsItsFaintText)
{
    grid.setEnabled(false);
    const TDrawState state = grid.DrawState(1, 1);
    EXPECT_EQ(state.FontColor, QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(grid.PaintColors(state).Text, state.FontColor);
    // A value marked in blue is still read while the window is disabled
    // (a run, a message box).
    DrawIn(grid, kBlue);
    const TCellGrid::TPaintColors marked = grid.PaintColors(grid.DrawState(1, 1));
    EXPECT_GE(ContrastRatio(marked.Text, marked.Background), kMinTextContrast);
}

TEST_F(GridColours, HeadersPaintThroughKeptPalettes)
{
    Highlight(grid, 2, kSelectionBlue); // a second colour set in the fixed column
    QApplication::processEvents();
    const auto paintAll = [&] {
        style.Keys.clear();
        style.Sections = 0;
        grid.horizontalHeader()->grab();
        grid.verticalHeader()->grab();
        if (auto *corner = grid.findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
            corner->grab();
        return style.Keys;
    };
    const std::set<qint64> first = paintAll();
    ASSERT_GE(style.Sections, 8); // three column titles, four row numbers, the corner
    // One palette per colour set, however many sections.
    EXPECT_LE(first.size(), 2u);
    for (int i = 0; i < 5; ++i) {
        const std::set<qint64> again = paintAll();
        EXPECT_EQ(again, first) << "paint " << i;
    }
    // A colour set given up and taken again finds its palette again.
    Highlight(grid, 2, QColor());
    paintAll();
    Highlight(grid, 2, kSelectionBlue);
    EXPECT_EQ(paintAll(), first);
}

} // namespace
