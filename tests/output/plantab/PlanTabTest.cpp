// The cutting-plan tab and the totals: the plan-wide figures, the plan
// grids for the current layout, the offcut totals and their numbers, the
// comment edits written back into the layouts, sorting on the custom
// values, the drawing and status texts, and the navigation.

#include "Canvas.h"
#include "CellGrid.h"
#include "FormsFixture.h"
#include "LangUnit.h"
#include "LayoutDrawing.h"
#include "Lengths.h"
#include "PercentText.h"
#include "PlanFigures.h"
#include "PlanGridCells.h"
#include "StatusBar.h"
#include "setari.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QApplication>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

// gtest uses this overload when it prints a QString in a failure message, so a mismatch shows the
// two texts in double quotes rather than raw bytes.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using namespace PlanCells;

// Every size in this file is written in millimetres and multiplied by this, so a 2800 mm layout
// length becomes 280000, the custom value the plan grid reports for it.
constexpr int kMm = 100; // hundredths of a millimetre

// A layout of the given size in millimetres without free rectangles, its
// own minimum offcut size 200 x 200 mm.
std::unique_ptr<TCutPanel> Layout(int lengthMm, int widthMm, int count = 1, std::string material = "MDF",
                                  int kerfMm = 0)
{
    // Length, width and kerf are each scaled from millimetres here, so callers never handle
    // hundredths themselves.
    auto layout = std::make_unique<TCutPanel>(0, 0, lengthMm * kMm, widthMm * kMm, kerfMm * kMm, 0, 0,
                                              std::move(material), "");
    // Emptied so that the only free rectangles are those a test adds with AddFree; the offcut
    // counts and numbers checked below depend on that.
    layout->FreeRects.clear();
    layout->Count = count;
    // The layout's own minimum equals the fixture's default SettingsForm offcut size, so the two
    // agree until a test raises the settings alone.
    layout->MinOffcutLength = 200 * kMm;
    layout->MinOffcutWidth = 200 * kMm;
    return layout;
}

// Returns the part just appended; the reference stays valid after later appends because the vector
// holds unique_ptrs and the parts themselves never move.
TCutPart &AddPart(TCutPanel &layout, int xMm, int yMm, int lengthMm, int widthMm, int number,
                  std::string comment = "")
{
    layout.Parts.push_back(std::make_unique<TCutPart>(xMm * kMm, yMm * kMm, lengthMm * kMm, widthMm * kMm, number, 0,
                                                      0, layout.Material, std::move(comment), ""));
    return *layout.Parts.back();
}

// Tests keep the returned references across several calls (a1, a2, turned), which works because
// each rectangle lives behind its own unique_ptr.
TCutSubPanel &AddFree(TCutPanel &layout, int xMm, int yMm, int lengthMm, int widthMm, int offcutNumber = 0)
{
    layout.FreeRects.push_back(
        std::make_unique<TCutSubPanel>(xMm * kMm, yMm * kMm, lengthMm * kMm, widthMm * kMm, layout.Kerf));
    // A nonzero value stands for a number left from an earlier fill; FillOffcutTotals overwrites
    // it, for example 9 becomes 0 when the rectangle is too small.
    layout.FreeRects.back()->OffcutNumber = offcutNumber;
    return *layout.FreeRects.back();
}

// A layout 1000 x 1000 mm whose parts use the given share of it.
std::unique_ptr<TCutPanel> UsedLayout(int usedPercent, int count)
{
    auto layout = Layout(1000, 1000, count);
    // The part spans the full 1000 mm width and usedPercent * 10 mm of the length, so 80 gives an
    // 800 x 1000 mm part, 80 % of the sheet.
    AddPart(*layout, 0, 0, usedPercent * 10, 1000, 1);
    return layout;
}

// An empty list gives 0 for both figures. The average is unweighted, (80 + 60) / 2 = 70, and stays
// 70 when the second layout's Count becomes 100; weighting by Count would move it towards 60.
TEST(PlanFigures, BestAndAverageCountEveryDistinctLayoutOnce)
{
    TCutPanelList layouts;
    EXPECT_EQ(MaxLayoutUsedPercent(layouts), 0.0f);
    EXPECT_EQ(AverageLayoutUsedPercent(layouts), 0.0f);
    layouts.push_back(UsedLayout(80, 7));
    layouts.push_back(UsedLayout(60, 1));
    EXPECT_EQ(MaxLayoutUsedPercent(layouts), 80.0f);
    EXPECT_EQ(AverageLayoutUsedPercent(layouts), 70.0f);
    layouts[1]->Count = 100;
    EXPECT_EQ(AverageLayoutUsedPercent(layouts), 70.0f);
}

// A zero kerf gives an empty text. Otherwise the share appears with two decimals in parentheses
// after three spaces.
TEST(PlanFigures, TheSawWidthShowsItsShareOnlyAboveZero)
{
    SetLocaleDecimalSeparator('.'); // the figures below are written with points
    EXPECT_EQ(KerfShareText(0.0f), "");
    EXPECT_EQ(KerfShareText(1.25f), "   ( ~1.25 %)");
}

// ---------------------------------------------------------------------------
// The main window with temporary folders and scripted dialogs.

class PlanTabTest : public TFormsFixture
{
protected:
    void SetUp() override
    {
        // Wrapped so that a fatal failure in the base set-up stops this SetUp before the forms are
        // used.
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        // The expected texts are written with points, whatever the locale.
        SetLocaleDecimalSeparator('.');
        // StartForms creates Form1 and SettingsForm; both must exist before the settings below and
        // every test body touch them.
        StartForms();
        // 200 x 200 mm, matching the minimum that Layout gives each layout, so the offcut list and
        // the drawing use the same limit by default.
        SettingsForm->OffcutLength = 200 * kMm;
        SettingsForm->OffcutWidth = 200 * kMm;
    }

    TCutPanel &Add(std::unique_ptr<TCutPanel> layout)
    {
        // The returned reference stays usable after Form1 takes ownership, since only the
        // unique_ptr moves.
        Form1->Layouts.push_back(std::move(layout));
        return *Form1->Layouts.back();
    }

    // Commits a text into a cell as the in-place editor does.
    static void Type(TCellGrid *grid, int col, int row, const QString &text)
    {
        // Grid coordinates count the fixed header rows and columns, while model indices do not, so
        // row 1 under one fixed row is model row 0. Going through setData with EditRole runs the
        // same write-back path as the in-place editor.
        grid->model()->setData(grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols()), text,
                               Qt::EditRole);
    }

    static void PastePlainText(TCellGrid *grid, int col, int row, const QString &text)
    {
        // Paste acts on the current cell, so the cell is made current first; a mime object holding
        // only text is the plain-text case.
        ASSERT_TRUE(grid->SetCurrentCell(col, row));
        QMimeData mime;
        mime.setText(text);
        grid->Paste(&mime);
    }

    // Row 0 is the header, and its drawn hint carries the "not saved" warning checked in the
    // comment tests.
    static QString HeaderHint(TCellGrid *grid, int col) { return grid->DrawState(col, 0).Hint; }

    static QStringList Column(TCellGrid *grid, int col)
    {
        QStringList cells;
        // Starts at row 1 to skip the header and returns the displayed texts, not the custom
        // values.
        for (int row = 1; row < grid->RowCount(); ++row)
            cells << grid->Cell(col, row);
        return cells;
    }

    static std::vector<bool> NavigationStates()
    {
        // Order is SpeedButton51 to 54; the navigation tests read the first pair and the last pair
        // as groups.
        return {Form1->SpeedButton51->isEnabled(), Form1->SpeedButton52->isEnabled(),
                Form1->SpeedButton53->isEnabled(), Form1->SpeedButton54->isEnabled()};
    }
};

// ---------------------------------------------------------------------------
// Plan grids

TEST_F(PlanTabTest, WithoutAPlanTheThreeGridsShowOneRowNumberedOne)
{
    // With no layouts, each of the three plan grids still gets a header and one row numbered 1,
    // holding zeros and an empty comment.
    Form1->FillPlanGrids();
    for (TCellGrid *grid : {Form1->StringGrid5, Form1->StringGrid6, Form1->StringGrid3}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->Cell(0, 1), "1");
        EXPECT_EQ(grid->CustomData(0, 1).toInt(), 1);
        for (int kind : {ColumnKind::Quantity, ColumnKind::Length, ColumnKind::Width}) {
            EXPECT_EQ(grid->Cell(KindColumn(*grid, kind), 1), "0");
            EXPECT_EQ(grid->CustomData(KindColumn(*grid, kind), 1).toInt(), 0);
        }
        EXPECT_EQ(grid->Cell(KindColumn(*grid, ColumnKind::Comment), 1), "");
    }
}

TEST_F(PlanTabTest, PartsAreGroupedByNumberWithTheirCountTimesTheRepeatCount)
{
    // Part 7 occurs four times (one "door", three "other") and part 2 once, on a layout repeated 3
    // times, so the grid should show quantities 1 * 3 = 3 and 4 * 3 = 12.
    TCutPanel &layout = Add(Layout(2800, 2070, 3));
    layout.Comment = "first sheet";
    AddPart(layout, 0, 0, 500, 300, 7, "door");
    AddPart(layout, 500, 0, 400, 200, 2, "shelf");
    for (int i = 1; i <= 3; ++i)
        AddPart(layout, 0, 300 * i, 500, 300, 7, "other");
    Form1->FillPlanGrids();

    TCellGrid *panel = Form1->StringGrid5;
    EXPECT_EQ(panel->RowCount(), 2);
    EXPECT_EQ(panel->Cell(0, 1), "1");
    // The panel row's quantity is the layout's repeat count, 3.
    EXPECT_EQ(panel->Cell(KindColumn(*panel, ColumnKind::Quantity), 1), "3");
    EXPECT_EQ(panel->CustomData(KindColumn(*panel, ColumnKind::Length), 1).toInt(), 280000);
    // Compared through FormatLength so the test holds whatever unit and format lengths are shown
    // in.
    EXPECT_EQ(panel->Cell(KindColumn(*panel, ColumnKind::Width), 1), FormatLength(207000));
    EXPECT_EQ(panel->Cell(KindColumn(*panel, ColumnKind::Comment), 1), "first sheet");

    // Sorted by part number; sizes and comment of the first piece.
    TCellGrid *parts = Form1->StringGrid6;
    EXPECT_EQ(Column(parts, 0), QStringList({"2", "7"}));
    EXPECT_EQ(Column(parts, KindColumn(*parts, ColumnKind::Quantity)), QStringList({"3", "12"}));
    EXPECT_EQ(parts->CustomData(KindColumn(*parts, ColumnKind::Quantity), 2).toInt(), 12);
    EXPECT_EQ(parts->CustomData(KindColumn(*parts, ColumnKind::Length), 2).toInt(), 50000);
    EXPECT_EQ(parts->Cell(KindColumn(*parts, ColumnKind::Width), 2), FormatLength(30000));
    // Part 7 shows "door", the comment of its first piece, and not the "other" of the three later
    // pieces.
    EXPECT_EQ(Column(parts, KindColumn(*parts, ColumnKind::Comment)), QStringList({"shelf", "door"}));

    // No usable offcut: one empty row.
    EXPECT_EQ(Form1->StringGrid3->RowCount(), 2);
    EXPECT_EQ(Form1->StringGrid3->Cell(0, 1), "");
}

TEST_F(PlanTabTest, OffcutTotalsGroupByExactSizeAndMaterialAndNumberEveryOffcut)
{
    // Layout a is repeated twice. Its two 500 x 300 rectangles join b1 in R1: 2 * 2 + 1 = 5. The
    // turned 300 x 500 rectangle is a size of its own, R2, counted 1 * 2 = 2. c1 forms R3 because
    // its material is "mdf", not "MDF".
    TCutPanel &a = Add(Layout(2000, 1000, 2));
    TCutSubPanel &a1 = AddFree(a, 0, 0, 500, 300);
    TCutSubPanel &a2 = AddFree(a, 0, 300, 500, 300);
    TCutSubPanel &turned = AddFree(a, 500, 0, 300, 500);
    // At 100 x 100 mm it is below the 200 x 200 mm minimum, so its old number 9 is reset to 0 and
    // it is left out.
    TCutSubPanel &scrap = AddFree(a, 800, 0, 100, 100, 9);     // a number left from an earlier plan
    TCutSubPanel &excluded = AddFree(a, 900, 0, 600, 600, 4);
    // Excluded, so its number 4 becomes 0 and its 600 x 600 mm area is not counted.
    excluded.Excluded = true;
    // Not shown anywhere, because a1, which comes first in R1 and has no text, supplies the row's
    // comment.
    a2.Text = "marked";
    TCutPanel &b = Add(Layout(2000, 1000, 1));
    TCutSubPanel &b1 = AddFree(b, 0, 0, 500, 300);
    TCutPanel &c = Add(Layout(2000, 1000, 1, "mdf"));
    TCutSubPanel &c1 = AddFree(c, 0, 0, 500, 300);

    Form1->FillOffcutTotals();
    TCellGrid *totals = Form1->StringGrid4;
    EXPECT_EQ(Column(totals, 0), QStringList({"R1", "R2", "R3"}));
    EXPECT_EQ(Column(totals, KindColumn(*totals, ColumnKind::Quantity)), QStringList({"5", "2", "1"}));
    EXPECT_EQ(Column(totals, KindColumn(*totals, ColumnKind::Material)), QStringList({"MDF", "MDF", "mdf"}));
    EXPECT_EQ(totals->CustomData(KindColumn(*totals, ColumnKind::Length), 2).toInt(), 30000);
    // Row 2 keeps the turned orientation: length 30000 and width 50000, not swapped to match R1.
    EXPECT_EQ(totals->CustomData(KindColumn(*totals, ColumnKind::Width), 2).toInt(), 50000);
    EXPECT_EQ(Column(totals, KindColumn(*totals, ColumnKind::Comment)), QStringList({"Offcut", "Offcut", "Offcut"}));
    const std::vector<int> numbers = {a1.OffcutNumber, a2.OffcutNumber, turned.OffcutNumber, scrap.OffcutNumber,
                                      excluded.OffcutNumber, b1.OffcutNumber, c1.OffcutNumber};
    EXPECT_EQ(numbers, std::vector<int>({1, 1, 2, 0, 0, 1, 3}));

    // The plan grid of the first layout: one row per number, its first
    // rectangle's text or the word for an offcut.
    Form1->FillPlanGrids();
    TCellGrid *offcuts = Form1->StringGrid3;
    EXPECT_EQ(Column(offcuts, 0), QStringList({"R1", "R2"}));
    // The number cell holds 2 as its custom value, so these rows sort by number rather than by the
    // "R" text.
    EXPECT_EQ(offcuts->CustomData(0, 2).toInt(), 2);
    // Only the current first layout counts here: R1 is 2 rectangles * Count 2 = 4, and R2 is 1 * 2
    // = 2; b1 and c1 belong to other layouts.
    EXPECT_EQ(Column(offcuts, KindColumn(*offcuts, ColumnKind::Quantity)), QStringList({"4", "2"}));
    EXPECT_EQ(Column(offcuts, KindColumn(*offcuts, ColumnKind::Comment)), QStringList({"Offcut", "Offcut"}));
}

TEST_F(PlanTabTest, ALargerMinimumOffcutListsFewerOffcutsWhileTheDrawingKeepsTheLayoutsOwn)
{
    TCutPanel &layout = Add(Layout(2000, 1000));
    AddFree(layout, 0, 0, 500, 300);
    AddFree(layout, 500, 0, 300, 500);
    // With the minimum raised to 400 x 200 mm, 500 x 300 still qualifies, but 300 x 500 fails on
    // length. Its number staying 0 shows that the sizes are compared axis by axis, without turning
    // the rectangle.
    SettingsForm->OffcutLength = 400 * kMm;
    Form1->FillOffcutTotals();
    Form1->FillPlanGrids();
    EXPECT_EQ(Column(Form1->StringGrid3, 0), QStringList({"R1"}));
    EXPECT_EQ(layout.FreeRects[1]->OffcutNumber, 0);

    // Both are still drawn as offcuts; only the numbered one has a caption.
    TPlanDrawOptions options = PlanDrawOptions(*SettingsForm, false);
    TRecordingCanvas canvas;
    layout.Draw(canvas, 800, 600, options);
    int offcutRects = 0;
    QStringList texts;
    for (const TDrawOp &op : canvas.Ops) {
        // Counts only rectangles filled with the offcut colour, and only when that colour differs
        // from the panel's, so the panel's ground cannot be counted as an offcut.
        if (op.Type == TDrawOp::Rectangle && op.Brush.Color == options.OffcutStyle.BrushColor &&
            op.Brush.Color != options.PanelStyle.BrushColor)
            ++offcutRects;
        if (op.Type == TDrawOp::Text)
            texts << op.Str;
    }
    EXPECT_EQ(offcutRects, 2);
    EXPECT_TRUE(texts.contains("R1"));
    // An unnumbered offcut gets no caption, rather than one built from its number 0.
    EXPECT_FALSE(texts.contains("R0"));
}

// ---------------------------------------------------------------------------
// Comment edits

TEST_F(PlanTabTest, CommentEditsGoIntoTheLayoutAndMarkThePlanAsChanged)
{
    TCutPanel &layout = Add(Layout(2000, 1000, 2));
    AddPart(layout, 0, 0, 500, 300, 7);
    AddPart(layout, 500, 0, 400, 300, 3);
    AddPart(layout, 0, 300, 500, 300, 7);
    AddFree(layout, 900, 0, 500, 300);
    // Excluded, so FillOffcutTotals leaves its number at 0.
    AddFree(layout, 900, 300, 500, 300).Excluded = true;
    Form1->FillOffcutTotals();
    Form1->FillPlanGrids();
    // Forcing number 1 makes the excluded rectangle match the R1 row, which shows that exclusion,
    // not the number, keeps it out of the edit below.
    layout.FreeRects[1]->OffcutNumber = 1; // an excluded rectangle is never given a comment

    TCellGrid *parts = Form1->StringGrid6;
    const int comment = KindColumn(*parts, ColumnKind::Comment);
    // Rows follow part number, so row 1 is part 3 and row 2 is part 7.
    ASSERT_EQ(Column(parts, 0), QStringList({"3", "7"}));
    EXPECT_EQ(HeaderHint(parts, comment), "");
    // The edit on the part-7 row writes into every part numbered 7, here Parts[0] and Parts[2],
    // but not Parts[1], which is part 3. It sets both change flags and puts the hint on this
    // grid's header only.
    Type(parts, comment, 2, "edge");
    EXPECT_EQ(layout.Parts[0]->Comment, "edge");
    EXPECT_EQ(layout.Parts[1]->Comment, "");
    EXPECT_EQ(layout.Parts[2]->Comment, "edge");
    EXPECT_TRUE(Form1->PlanCommentsChanged);
    EXPECT_TRUE(Form1->PlanModified);
    EXPECT_EQ(HeaderHint(parts, comment), LangForm->LayoutNotSaved);
    EXPECT_EQ(HeaderHint(Form1->StringGrid5, comment), "");

    // A comment that reads as a number is kept as text.
    Type(Form1->StringGrid5, comment, 1, "0042");
    EXPECT_EQ(layout.Comment, "0042");
    // The cell keeps "0042" as typed instead of showing it as the number 42.
    EXPECT_EQ(Form1->StringGrid5->Cell(comment, 1), "0042");

    TCellGrid *offcuts = Form1->StringGrid3;
    // Of the two rectangles numbered 1, only the one not excluded takes the text.
    Type(offcuts, comment, 1, "keep");
    EXPECT_EQ(layout.FreeRects[0]->Text, "keep");
    EXPECT_EQ(layout.FreeRects[1]->Text, "");
    // Cleared, the word for an offcut comes back at the next fill.
    offcuts->ClearCell(comment, 1);
    // Clearing empties both the rectangle's text and the cell; the offcut word is not put back
    // until the next FillPlanGrids.
    EXPECT_EQ(layout.FreeRects[0]->Text, "");
    EXPECT_EQ(offcuts->Cell(comment, 1), "");

    // A plain-text paste into the comment is an edit; into a size it is refused.
    PastePlainText(parts, comment, 1, "pasted");
    EXPECT_EQ(layout.Parts[1]->Comment, "pasted");
    EXPECT_EQ(parts->Cell(comment, 1), "pasted");
    const int length = KindColumn(*parts, ColumnKind::Length);
    const QString before = parts->Cell(length, 1);
    // A size column refuses the paste, so the cell keeps its earlier text.
    PastePlainText(parts, length, 1, "123");
    EXPECT_EQ(parts->Cell(length, 1), before);

    Form1->FillPlanGrids();
    // The refill reads back from the layout: an empty offcut text shows the word, and part 7 still
    // shows "edge".
    EXPECT_EQ(offcuts->Cell(comment, 1), "Offcut");
    EXPECT_EQ(parts->Cell(comment, 2), "edge");

    // The hint stays until the headers are refreshed, and shows only while
    // the plan is not saved.
    EXPECT_EQ(HeaderHint(parts, comment), LangForm->LayoutNotSaved);
    // The hint disappears as soon as the flag is cleared, with no header refresh, so it depends on
    // PlanModified whenever the header is drawn.
    Form1->PlanModified = false;
    EXPECT_EQ(HeaderHint(parts, comment), "");
    Form1->PlanModified = true;
    // RefreshPlanGridHeaders clears the hint in all three grids even while the plan is still
    // marked as changed.
    Form1->RefreshPlanGridHeaders();
    for (TCellGrid *grid : {Form1->StringGrid5, Form1->StringGrid6, Form1->StringGrid3})
        EXPECT_EQ(HeaderHint(grid, comment), "");
}

TEST_F(PlanTabTest, AnEditWithoutAPlanOrANumberEmptiesTheCell)
{
    Form1->FillPlanGrids();
    TCellGrid *panel = Form1->StringGrid5;
    const int comment = KindColumn(*panel, ColumnKind::Comment);
    // With no layout behind the row, the typed text is dropped and neither change flag is set.
    Type(panel, comment, 1, "lost");
    EXPECT_EQ(panel->Cell(comment, 1), "");
    EXPECT_FALSE(Form1->PlanModified || Form1->PlanCommentsChanged);

    // A plan whose layout has no usable offcut: its offcut row has no number.
    TCutPanel &layout = Add(Layout(2000, 1000));
    AddPart(layout, 0, 0, 500, 300, 1);
    Form1->FillPlanGrids();
    // With no free rectangle, the offcut row has no number to write to, so the edit is discarded
    // and the plan stays unmodified.
    Type(Form1->StringGrid3, comment, 1, "none");
    EXPECT_EQ(Form1->StringGrid3->Cell(comment, 1), "");
    EXPECT_FALSE(Form1->PlanModified);
}

// ---------------------------------------------------------------------------
// Sorting

TEST_F(PlanTabTest, SortingComparesTheCustomValuesAsNumbers)
{
    TCellGrid *offcuts = Form1->StringGrid3;
    offcuts->SetRowCount(4);
    for (int i : {1, 2, 3}) {
        // Gives rows 1 to 3 the numbers 10, 9 and 100. Sorted as text, the rows would read R10,
        // R100, R9.
        const int number = std::vector<int>{10, 9, 100}[i - 1];
        offcuts->Set(0, i, "R" + QString::number(number), number);
    }
    // true sorts ascending by the custom value: 9, 10, 100.
    offcuts->SortBy(0, true);
    EXPECT_EQ(Column(offcuts, 0), QStringList({"R9", "R10", "R100"}));

    TCellGrid *parts = Form1->StringGrid2;
    const int remaining = KindColumn(*parts, ColumnKind::Remaining);
    const int material = KindColumn(*parts, ColumnKind::Material);
    parts->SetRowCount(3);
    // SetNumber fills both the text and the custom value of the remaining column, and ascending
    // order puts 9 before 10.
    SetNumber(*parts, remaining, 1, 10);
    SetNumber(*parts, remaining, 2, 9);
    SetText(*parts, material, 1, "beech");
    SetText(*parts, material, 2, "Ash");
    parts->SortBy(remaining, true);
    EXPECT_EQ(Column(parts, remaining), QStringList({"9", "10"}));
    parts->SortBy(material, true);
    EXPECT_EQ(Column(parts, material), QStringList({"Ash", "beech"}));

    // Lengths by their hundredths of a millimetre, not by their text.
    TCellGrid *totals = Form1->StringGrid4;
    const int length = KindColumn(*totals, ColumnKind::Length);
    totals->SetRowCount(3);
    totals->Set(length, 1, "b", 100000);
    totals->Set(length, 2, "a", 90000);
    // false sorts descending: the custom value 100000 ("b") comes before 90000 ("a").
    totals->SortBy(length, false);
    EXPECT_EQ(Column(totals, length), QStringList({"b", "a"}));
}

// ---------------------------------------------------------------------------
// Drawing and status texts

TEST_F(PlanTabTest, ThePaintStaysWhiteWithoutAPlanOrWhileBusy)
{
    // Seeded so the test can show that a busy paint leaves the status text as it was.
    Form1->StatusBar2->SetPanelText(2, "before");
    auto paint = [] {
        TRecordingCanvas canvas;
        Form1->DrawCurrentPlan(canvas, 600, 400);
        return canvas.Ops;
    };
    // With no layout, the paint is a single white rectangle with no outline, covering the whole
    // 600 x 400 box.
    std::vector<TDrawOp> ops = paint();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].Type, TDrawOp::Rectangle);
    EXPECT_EQ(ops[0].Pen.Style, psClear);
    EXPECT_EQ(ops[0].Rect, (TRect{0, 0, 600, 400}));
    EXPECT_EQ(ops[0].Brush.Color, clWhite);

    Add(UsedLayout(80, 1));
    // While Busy, the paint draws the white ground only and does not touch the status bar.
    Form1->Busy = true;
    EXPECT_EQ(paint().size(), 1u);
    EXPECT_EQ(Form1->StatusBar2->PanelText(2), "before");
    Form1->Busy = false;
    // Once not busy, the layout is drawn and panel 2 shows its 80 % usage.
    EXPECT_GT(paint().size(), 1u);
    EXPECT_EQ(Form1->StatusBar2->PanelText(2), "Usage: 80.00 %");

    // A paint box smaller than the drawing's margins gets its white ground only.
    for (const QSize size : {QSize(25, 400), QSize(600, 10), QSize(0, 0)}) {
        TRecordingCanvas canvas;
        Form1->DrawCurrentPlan(canvas, size.width(), size.height());
        EXPECT_EQ(canvas.Ops.size(), 1u) << size.width() << " x " << size.height();
    }
}

TEST_F(PlanTabTest, StatusTextsShowTheLayoutAndThePlansBestAndAverageUsage)
{
    // The current layout uses 80 % and has Count 5. Its 200 x 1000 mm free rectangle meets the 200
    // x 200 mm minimum, so it counts as 20 % offcut, which leaves 0 % scrap.
    TCutPanel &first = Add(UsedLayout(80, 5));
    AddFree(first, 800, 0, 200, 1000);
    // The second layout gets a 4 mm kerf, which shows once navigation reaches it.
    Add(UsedLayout(60, 1)).Kerf = 4 * kMm;
    Form1->FillOffcutTotals();
    TRecordingCanvas canvas;
    Form1->DrawCurrentPlan(canvas, 600, 400);

    EXPECT_EQ(Form1->StatusBar2->PanelText(0), "Page: 1 of 2");
    EXPECT_EQ(Form1->StatusBar2->PanelText(1), "Panels required: 5");
    EXPECT_EQ(Form1->StatusBar2->PanelText(2), "Usage: 80.00 %");
    EXPECT_EQ(Form1->StatusBar2->PanelText(3), "Offcut: 20.00 %");
    EXPECT_EQ(Form1->StatusBar2->PanelText(4), "Scrap: 0.00 %");
    EXPECT_EQ(Form1->StatusBar3->PanelText(1),
              "Panel dimension: " + FormatLength(100000) + " X " + FormatLength(100000));
    EXPECT_EQ(Form1->StatusBar3->PanelText(2), "Material: MDF");
    // The first layout has no kerf, so no share follows the saw width.
    EXPECT_EQ(Form1->StatusBar3->PanelText(3), "Saw width: " + FormatLength(0));
    EXPECT_EQ(Form1->StatusBar7->PanelText(0), "Best usage: 80.00 %");
    // The same unweighted figures as in the PlanFigures test: a best of 80 and an average of (80 +
    // 60) / 2 = 70, despite Count 5.
    EXPECT_EQ(Form1->StatusBar7->PanelText(1), "Average usage: 70.00 %");

    // A kerf with an area share shows it after the saw width.
    Form1->SpeedButton19Click();
    EXPECT_TRUE(Form1->StatusBar3->PanelText(3).startsWith("Saw width: " + FormatLength(400) + "   ( ~"));
    EXPECT_TRUE(Form1->StatusBar3->PanelText(3).endsWith(" %)"));
    // And is shown whole on the tab, in the window's designed size.
    Form1->resize(1024, 768);
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet2);
    // Processing events lets the tab lay itself out before the label widths are read.
    QApplication::processEvents();
    const QList<QLabel *> panels = Form1->StatusBar3->findChildren<QLabel *>();
    ASSERT_EQ(panels.size(), 4);
    // The label holding the saw width must be at least as wide as its text, so the kerf share is
    // not cut off.
    EXPECT_GE(panels[3]->contentsRect().width(), panels[3]->fontMetrics().horizontalAdvance(panels[3]->text()));
}

// ---------------------------------------------------------------------------
// Navigation

TEST_F(PlanTabTest, NavigationWithOneLayoutStaysOnIt)
{
    Add(UsedLayout(50, 1));
    // With a single layout, the button stays on layout 0 and enables only the last two navigation
    // buttons.
    Form1->SpeedButton16Click();
    EXPECT_EQ(Form1->CurrentLayout, 0);
    EXPECT_EQ(NavigationStates(), std::vector<bool>({false, false, true, true}));
    // SpeedButton18 also stays on layout 0, and the enabled pair switches to the first two.
    Form1->SpeedButton18Click();
    EXPECT_EQ(Form1->CurrentLayout, 0);
    EXPECT_EQ(NavigationStates(), std::vector<bool>({true, true, false, false}));
    EXPECT_EQ(Form1->StatusBar2->PanelText(0), "Page: 1 of 1");
}

TEST_F(PlanTabTest, NavigationEndsAtTheLastLayoutWithParts)
{
    Add(UsedLayout(50, 1));
    Add(UsedLayout(40, 2));
    // With no parts, this layout is neither a navigation target nor counted in "Page: 2 of 2".
    Add(Layout(1000, 1000)); // holds no part
    Form1->SpeedButton19Click();
    // SpeedButton19 stops at index 1, the last layout with parts, and the panel grid shows that
    // layout as number 2.
    EXPECT_EQ(Form1->CurrentLayout, 1);
    EXPECT_EQ(NavigationStates(), std::vector<bool>({true, true, false, false}));
    EXPECT_EQ(Form1->StringGrid5->Cell(0, 1), "2");
    EXPECT_EQ(Form1->StatusBar2->PanelText(0), "Page: 2 of 2");
    // Already at the last layout with parts, so the position does not change.
    Form1->SpeedButton18Click();
    EXPECT_EQ(Form1->CurrentLayout, 1);

    Form1->SpeedButton17Click();
    EXPECT_EQ(Form1->CurrentLayout, 0);
    EXPECT_EQ(NavigationStates(), std::vector<bool>({false, false, true, true}));
    // A second step back at layout 0 stays there.
    Form1->SpeedButton17Click();
    EXPECT_EQ(Form1->CurrentLayout, 0);
    Form1->SpeedButton18Click();
    EXPECT_EQ(Form1->CurrentLayout, 1);
    EXPECT_EQ(NavigationStates(), std::vector<bool>({true, true, false, false}));
    // The quantity 2 is the Count of the second layout.
    EXPECT_EQ(Form1->StringGrid5->Cell(KindColumn(*Form1->StringGrid5, ColumnKind::Quantity), 1), "2");
}

TEST_F(PlanTabTest, ViewingThePlanShowsItsTab)
{
    Form1->Vizualizare1Click();
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet2);
}

// ---------------------------------------------------------------------------
// Drawing of the totals grids

TEST_F(PlanTabTest, TotalsShowUnlimitedQuantitiesAndFlagWhatIsMissing)
{
    const QColor red(255, 0, 0);
    TCellGrid *panels = Form1->StringGrid1;
    panels->SetRowCount(2);
    SetNumber(*panels, KindColumn(*panels, ColumnKind::Quantity), 1, 9999999);
    SetNumber(*panels, KindColumn(*panels, ColumnKind::Used), 1, 0);
    SetNumber(*panels, KindColumn(*panels, ColumnKind::Remaining), 1, 9999999 - 3);
    EXPECT_EQ(panels->DrawState(KindColumn(*panels, ColumnKind::Quantity), 1).Text, "unlimited");
    EXPECT_EQ(panels->DrawState(KindColumn(*panels, ColumnKind::Remaining), 1).Text, "unlimited");
    EXPECT_EQ(panels->DrawState(KindColumn(*panels, ColumnKind::Used), 1).FontColor, red);

    TCellGrid *parts = Form1->StringGrid2;
    parts->SetRowCount(3);
    // A part with 2 remaining is drawn in red; with 0 remaining and 4 used, neither cell is red.
    SetNumber(*parts, KindColumn(*parts, ColumnKind::Remaining), 1, 2);
    SetNumber(*parts, KindColumn(*parts, ColumnKind::Remaining), 2, 0);
    SetNumber(*parts, KindColumn(*parts, ColumnKind::Used), 2, 4);
    EXPECT_EQ(parts->DrawState(KindColumn(*parts, ColumnKind::Remaining), 1).FontColor, red);
    EXPECT_NE(parts->DrawState(KindColumn(*parts, ColumnKind::Remaining), 2).FontColor, red);
    EXPECT_NE(parts->DrawState(KindColumn(*parts, ColumnKind::Used), 2).FontColor, red);

    TCellGrid *offcuts = Form1->StringGrid4;
    offcuts->SetRowCount(2);
    // The drawn text comes from the custom value 50000, not from the stored text "typed".
    offcuts->Set(KindColumn(*offcuts, ColumnKind::Length), 1, "typed", 50000);
    EXPECT_EQ(offcuts->DrawState(KindColumn(*offcuts, ColumnKind::Length), 1).Text, FormatLength(50000));
}

TEST_F(PlanTabTest, EnteringATotalsGridMakesItActiveAndRestoresTheOthersColour)
{
    for (TCellGrid *grid : {Form1->StringGrid1, Form1->StringGrid2, Form1->StringGrid4})
        grid->SetColor(Qt::yellow);
    // Entering grid 2 makes it the active grid and keeps its own colour, while the other two
    // totals grids return to their palette base colour.
    Form1->StringGrid2->OnEnter();
    EXPECT_EQ(Form1->ActiveGrid, Form1->StringGrid2);
    EXPECT_EQ(Form1->StringGrid2->Color(), QColor(Qt::yellow));
    EXPECT_EQ(Form1->StringGrid1->Color(), Form1->StringGrid1->palette().color(QPalette::Base));
    EXPECT_EQ(Form1->StringGrid4->Color(), Form1->StringGrid4->palette().color(QPalette::Base));
    // A plan grid also becomes the active grid when entered.
    Form1->StringGrid6->OnEnter();
    EXPECT_EQ(Form1->ActiveGrid, Form1->StringGrid6);
}

TEST_F(PlanTabTest, TheWheelScrollsOneRowAndStopsAtTheEnds)
{
    TCellGrid *grid = Form1->StringGrid4;
    // Showing the tab and processing events gives the grid real geometry, so VisibleRowCount and
    // TopRow mean something.
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet3);
    grid->SetRowCount(200);
    QApplication::processEvents();
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    bool handled = false;
    // Already at the top, the wheel leaves TopRow at 1 but still reports the event as handled.
    grid->OnMouseWheelUp(handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(grid->TopRow(), 1);
    grid->OnMouseWheelDown(handled);
    grid->OnMouseWheelDown(handled);
    EXPECT_EQ(grid->TopRow(), 3);
    // Two steps down move the view to row 3, but the current row stays at 1; the wheel scrolls the
    // view, not the cursor.
    EXPECT_EQ(grid->Row(), 1);
    grid->SetTopRow(grid->RowCount() - grid->VisibleRowCount());
    const int bottom = grid->TopRow();
    // At the last full page, a further step down leaves TopRow where it was.
    grid->OnMouseWheelDown(handled);
    EXPECT_EQ(grid->TopRow(), bottom);
}

TEST_F(PlanTabTest, PlanAndTotalsGridsTakeTheShortcutsAndTheWheelOfTheOtherGrids)
{
    TCutPanel &layout = Add(Layout(2000, 1000, 1));
    AddPart(layout, 0, 0, 500, 1000, 1);
    AddFree(layout, 500, 0, 1500, 1000);
    Form1->FillOffcutTotals();
    Form1->FillPlanGrids();
    struct TCase
    {
        TCellGrid *Grid;
        QWidget *Tab;
        bool Pastes;
    };
    for (const TCase &c : {TCase{Form1->StringGrid5, Form1->TabSheet2, true},
                           TCase{Form1->StringGrid6, Form1->TabSheet2, true},
                           TCase{Form1->StringGrid3, Form1->TabSheet2, true},
                           TCase{Form1->StringGrid1, Form1->TabSheet3, false},
                           TCase{Form1->StringGrid2, Form1->TabSheet3, false},
                           TCase{Form1->StringGrid4, Form1->TabSheet3, false}}) {
        TCellGrid *grid = c.Grid;
        SCOPED_TRACE(grid->objectName().toStdString());
        Form1->PageControl1->setCurrentWidget(c.Tab);
        QApplication::processEvents();
        grid->OnEnter();
        ASSERT_EQ(Form1->ActiveGrid, grid);
        // The plan grids paste into their comment column, while the totals grids use column 1,
        // where the paste is expected to be refused.
        const int col = c.Pastes ? KindColumn(*grid, ColumnKind::Comment) : 1;
        ASSERT_GT(col, 0);
        if (grid->RowCount() < 2)
            grid->SetRowCount(2);
        // Both the text and the custom value are set to "copied", so the copy gives the same
        // result whichever one it reads.
        grid->Set(col, 1, QStringLiteral("copied"), QStringLiteral("copied"));
        ASSERT_TRUE(grid->SetCurrentCell(col, 1));
        grid->SelectRange(col, 1, col, 1);
        // Cleared so that "copied" can only come from this grid's own Ctrl+C.
        QGuiApplication::clipboard()->clear();
        grid->OnKeyUp(Qt::Key_C, Qt::ControlModifier);
        // Trimmed so that a line break after the copied text does not matter.
        EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), "copied");

        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        grid->OnKeyUp(Qt::Key_V, Qt::ControlModifier);
        // Plan grids accept the paste; totals grids keep "copied".
        EXPECT_EQ(grid->Cell(col, 1), c.Pastes ? "pasted" : "copied");

        // 200 rows give the wheel room to move one row down from the top.
        grid->SetRowCount(200);
        QApplication::processEvents();
        grid->SetTopRow(1);
        bool handled = false;
        grid->OnMouseWheelDown(handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(grid->TopRow(), 2);
        EXPECT_EQ(grid->Row(), 1);
    }
    // The pastes into the panel and parts grids were written back into the layout and its only
    // part.
    EXPECT_EQ(layout.Comment, "pasted");
    EXPECT_EQ(layout.Parts[0]->Comment, "pasted");
}

// ---------------------------------------------------------------------------
// A picture of the plan tab for a sample job, for people to look at.

TEST_F(PlanTabTest, SavesAPictureOfThePlanTabForASampleJob)
{
    TQueryList requests;
    requests.push_back(std::make_unique<TQueryItem>(80000, 60000, 2, 1, true, 0, 0, "Oak", "Door", "D-1"));
    requests.push_back(std::make_unique<TQueryItem>(60000, 40000, 4, 2, true, 0, 0, "Oak", "Shelf", ""));
    requests.push_back(std::make_unique<TQueryItem>(120000, 30000, 3, 3, true, 0, 0, "Oak", "", ""));
    requests.push_back(std::make_unique<TQueryItem>(35000, 25000, 6, 4, true, 0, 0, "Oak", "Drawer front", ""));
    // The layout's minimum offcut is taken from the settings so that Optimize and FillOffcutTotals
    // use the same limit.
    auto layout = std::make_unique<TCutPanel>(0, 0, 280000, 207000, 400, 1000, 1000, "Oak", "Sample");
    layout->MinOffcutLength = SettingsForm->OffcutLength;
    layout->MinOffcutWidth = SettingsForm->OffcutWidth;
    layout->Optimize(requests, false, 80, true, CutAutomatic);
    // Set after Optimize, so the status bar reports 2 panels required.
    layout->Count = 2;
    ASSERT_FALSE(layout->Parts.empty());
    Add(std::move(layout));
    Form1->FillOffcutTotals();
    Form1->FillPlanGrids();
    Form1->resize(1100, 760);
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet2);
    QApplication::processEvents();
    EXPECT_EQ(Form1->StatusBar2->PanelText(1), "Panels required: 2");

    const QString folder = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT");
    // Without the output-folder variable, the test ends after its check and saves no picture.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(Form1->TabSheet2->grab().save(folder + "/plan_tab.png"));
}

} // namespace
