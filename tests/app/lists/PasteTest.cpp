// Pasting into the jobs, panel and part grids: plain text from other
// programs and cells copied between grids.

#include "ListsTestSupport.h"

#include <QClipboard>
#include <QLabel>
#include <QGuiApplication>
#include <QMimeData>

#include <map>

namespace {

// Builds clipboard text and copied cell ranges and pastes them through the main window's Copy and
// Paste commands, as a user would.
class PasteTest : public MainWindowFixture
{
protected:
    TCellGrid *PanelsGrid() { return Form1->PanelsGrid; }
    TCellGrid *PartsGrid() { return Form1->PartsGrid; }

    // One tab-separated line for the columns from `from` on, by kind.
    static QString Line(TCellGrid *g, int from, const std::map<int, QString> &byKind)
    {
        QStringList fields;
        // Each column from `from` on takes the text given for its kind, or empty. With only
        // Quantity given as "9", the line is just "9".
        for (int col = from; col < g->ColCount(); ++col) {
            const auto it = byKind.find(g->ColumnKind(col));
            fields << (it == byKind.end() ? QString() : it->second);
        }
        // Trailing empty fields are dropped so the line ends at its last given value.
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        return fields.join('\t');
    }
    // Pastes text at a cell of a grid through the Paste command.
    static void PasteText(TCellGrid *g, int col, int row, const QString &text)
    {
        // Paste1Click reads the clipboard, the active grid and its current cell, so all three are
        // set before it runs.
        QGuiApplication::clipboard()->setText(text);
        Form1->ActiveGrid = g;
        g->SetCurrentCell(col, row);
        Form1->Paste1Click();
    }
    static void CopyCells(TCellGrid *g, int col1, int row1, int col2, int row2)
    {
        // The range is selected before Copy1Click so the copy takes exactly those cells.
        g->SelectRange(col1, row1, col2, row2);
        Form1->ActiveGrid = g;
        Form1->Copy1Click();
    }
};

TEST_F(PasteTest, LinesBelowTheLastPartRowAreAppendedAfterTheLargestRowNumber)
{
    SetParts({{1, 10000, 10000, "PAL", "a"}, {2, 20000, 20000, "PAL", "b"}});
    Parts()->SetRecNo(1);
    Parts()->Edit();
    // Record 1 gets row number 7 while record 2 keeps 2, so the largest row number is no longer
    // the row count.
    Parts()->FieldByName("SORTORDER")->SetAsInteger(7);
    Parts()->Post();
    Form1->FillPartsGrid(-1, -1);
    // Clearing the flag after the refill lets the last checks see only what the paste changed.
    DataModule2->PartsModified = false;
    TCellGrid *g = PartsGrid();
    const int first = 1;
    QStringList lines;
    for (int i = 1; i <= 3; ++i)
        lines << Line(g, first, {{ColumnKind::Quantity, QString::number(i)}, {ColumnKind::Material, "MDF"},
                                 {ColumnKind::Length, QString::number(100 * i)}, {ColumnKind::Width, "50,5"},
                                 {ColumnKind::PartComment, "new " + QString::number(i)}});
    // The block starts below the last row's own line, which it leaves alone.
    const int last = g->RowCount() - 1;
    const QString existing = Line(g, first, {{ColumnKind::Quantity, "9"}});
    // Column 0's custom data holds the row's record number, which the later check reads back.
    const int lastRecord = g->CustomData(0, last).toInt();
    // With ',' as the separator, the width "50,5" reads as 50.5 and is stored as 5050.
    SetLocaleDecimalSeparator(',');
    // The first line goes to the last row, the three lines below it become records 3 to 5, and the
    // closing blank lines add nothing.
    PasteText(g, first, last, existing + "\n" + lines.join("\r\n") + "\r\n\r\n");
    SetLocaleDecimalSeparator('.');

    ASSERT_EQ(Parts()->RecordCount(), 5);
    // New rows are numbered from 8, after the largest number 7, not after the count of 2.
    EXPECT_EQ(RowNumbers(Parts()), (std::vector<int>{7, 2, 8, 9, 10}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Whole(Parts(), 2 + i, "QUANTITY"), i);
        EXPECT_EQ(Whole(Parts(), 2 + i, "LENGTH_"), 10000 * i);
        EXPECT_EQ(Whole(Parts(), 2 + i, "WIDTH_"), 5050);
        EXPECT_EQ(Field(Parts(), 2 + i, "MATERIAL"), "MDF");
        EXPECT_EQ(Field(Parts(), 2 + i, "COMMENT"), "new " + QString::number(i));
        EXPECT_EQ(Field(Parts(), 2 + i, "ALLOWTURN"), "N");
        const int row = RowOf(g, 2 + i);
        EXPECT_EQ(g->Cell(Col(g, ColumnKind::Length), row), FormatLength(float(10000 * i)));
    }
    EXPECT_EQ(Whole(Parts(), lastRecord, "QUANTITY"), 9);
    EXPECT_EQ(g->RowCount(), 6);
    EXPECT_TRUE(DataModule2->PartsModified);
    EXPECT_TRUE(Asked().isEmpty());
}

TEST_F(PasteTest, TurnTextsTickTheBoxInNewAndExistingRows)
{
    SetParts({{1, 100, 100, "", ""}, {1, 100, 100, "", ""}, {1, 100, 100, "", ""}, {1, 100, 100, "", ""},
              {1, 100, 100, "", ""}});
    TCellGrid *g = PartsGrid();
    const int turn = Col(g, ColumnKind::Comment);
    // Row 2 is ticked through the grid's own handler before the paste.
    g->SetChecked(turn, 2, true);
    g->OnCheckBoxChanged(turn, 2);
    const QStringList texts = {"true", "1", "y", "yes", "Y", "TRUE", "True", "0", "N", ""};
    PasteText(g, turn, 1, texts.join('\n') + "\n");
    // Texts: a trailing empty line is dropped, so the last row is "N" by its blank.
    const char *expected = "YYNNYYNN";
    // Nine lines remain: the first five fill the five existing rows and the other four become new
    // records.
    ASSERT_EQ(Parts()->RecordCount(), 9);
    for (int i = 0; i < 8; ++i) {
        const int row = i + 1;
        // Only "true", "1", "Y" and "TRUE" tick the box; "y", "yes", "True", "0" and "N" leave it
        // unticked.
        EXPECT_EQ(Field(Parts(), g->CustomData(0, row).toInt(), "ALLOWTURN"), QString(QChar(expected[i])))
            << texts[i].toStdString();
        EXPECT_EQ(g->Checked(turn, row), expected[i] == 'Y') << row;
    }
}

TEST_F(PasteTest, ABadLengthInTheLastRowStoresNothingAnywhere)
{
    SetParts({{1, 10000, 10000, "PAL", "a"}, {2, 20000, 20000, "PAL", "b"}});
    DataModule2->PartsModified = false;
    TCellGrid *g = PartsGrid();
    const int length = Col(g, ColumnKind::Length);
    const int before = g->RowCount();
    // The lines from row 1 down give rows 1 and 2 new lengths and would add two records. The
    // fourth line's bad length stops all of it, including the rows before it.
    PasteText(g, length, 1, "300\n400\n500\n12 x\n");
    EXPECT_EQ(Parts()->RecordCount(), 2);
    EXPECT_EQ(Whole(Parts(), 1, "LENGTH_"), 10000);
    EXPECT_EQ(Whole(Parts(), 2, "LENGTH_"), 20000);
    // The grid cell's custom data still holds the old stored length, so the grid was left
    // unchanged as well as the table.
    EXPECT_EQ(g->CustomData(length, 1).toInt(), 10000);
    EXPECT_EQ(g->RowCount(), before);
    EXPECT_FALSE(DataModule2->PartsModified);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("row 4")) << asked[0].toStdString();
    // The message names the column by its header text, taken from row 0.
    EXPECT_TRUE(asked[0].contains(g->Cell(length, 0))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains("12 x")) << asked[0].toStdString();

    // A part quantity takes no "unlimited", a panel quantity does.
    const int qty = Col(g, ColumnKind::Quantity);
    PasteText(g, qty, 2, "3\nunlimited\n");
    EXPECT_EQ(Parts()->RecordCount(), 2);
    EXPECT_EQ(Asked().size(), 1);
    PasteText(PanelsGrid(), Col(PanelsGrid(), ColumnKind::Quantity), 1, "4\nunlimited\n-1\n");
    EXPECT_EQ(Asked().size(), 1); // no negative quantity in a list either
    PasteText(PanelsGrid(), Col(PanelsGrid(), ColumnKind::Quantity), 1, "4\nunlimited\n");
    ASSERT_EQ(Panels()->RecordCount(), 2);
    EXPECT_EQ(Whole(Panels(), 1, "QUANTITY"), 4);
    // "unlimited" is stored as 9999999.
    EXPECT_EQ(Whole(Panels(), 2, "QUANTITY"), 9999999);
    EXPECT_TRUE(Asked().isEmpty());
}

TEST_F(PasteTest, TotalsTheJobCannotHoldAreRefusedTypedOrPasted)
{
    SetParts({{1, 100, 100, "PAL", "a"}, {1, 100, 100, "PAL", "b"}});
    DataModule2->PartsModified = false;
    TCellGrid *g = PartsGrid();
    const int qty = Col(g, ColumnKind::Quantity);
    const int row = RowOf(g, 1);
    // Drains any questions left from setup.
    Asked();
    // One part more than 32 bits count.
    const QString tooMany = "the parts of the list are too many for one job.";
    // Record 1's quantity plus record 2's single part would come to 2147483648, one more than a
    // signed 32-bit int holds.
    Commit(g, qty, row, "2147483647");
    EXPECT_EQ(Asked(), QStringList{tooMany});
    PasteText(g, qty, row, "2147483647\n");
    EXPECT_EQ(Asked(), QStringList{"Nothing was pasted: " + tooMany});
    // 1 + 0 + 2147483647 for the new row is again one too many, so the first line is not kept
    // either.
    PasteText(g, qty, RowOf(g, 2), "0\n2147483647\n");
    EXPECT_EQ(Asked(), QStringList{"Nothing was pasted: " + tooMany});
    EXPECT_EQ(Whole(Parts(), 1, "QUANTITY"), 1);
    EXPECT_EQ(Parts()->RecordCount(), 2);
    EXPECT_FALSE(DataModule2->PartsModified);
    // 2147483646 + 1 is exactly 2147483647, which fits.
    Commit(g, qty, row, "2147483646");
    EXPECT_EQ(Whole(Parts(), 1, "QUANTITY"), 2147483646);
    EXPECT_TRUE(Asked().isEmpty());

    // An area beyond what the job's record holds (100,000,000 square metres).
    Commit(g, qty, row, "2000000");
    // With the width still at its stored 100, this length keeps the total area within the limit.
    Commit(g, Col(g, ColumnKind::Length), row, "10 m");
    // 2,000,000 parts of 10 m by 10 m make 200,000,000 square metres, so this width is refused and
    // the old 100 stays.
    Commit(g, Col(g, ColumnKind::Width), row, "10 m");
    EXPECT_EQ(Asked(), QStringList{"the total area of the parts is too large for one job."});
    EXPECT_EQ(Whole(Parts(), 1, "WIDTH_"), 100);
    PasteText(g, Col(g, ColumnKind::Width), row, "10 m\n");
    EXPECT_EQ(Asked(), QStringList{"Nothing was pasted: the total area of the parts is too large for one job."});
    EXPECT_EQ(Whole(Parts(), 1, "WIDTH_"), 100);
    // Clearing never asks.
    Commit(g, qty, row, "0");
    EXPECT_TRUE(Asked().isEmpty());
}

TEST_F(PasteTest, QuotedLineBreaksStayInOneCommentAndExistingRowsAppendNothing)
{
    SetPanels({{1, 10000, 10000, "PAL", "a"}, {2, 20000, 20000, "PAL", "b"}});
    TCellGrid *g = PanelsGrid();
    const int comment = Col(g, ColumnKind::Comment);
    // A quoted field keeps its line break inside one cell, which the comment stores as a space,
    // and doubled quotes become one. The two lines fill the two existing rows, so no record is
    // added.
    PasteText(g, comment, 1, "\"two\nlines\"\n\"say \"\"x\"\"\"\n");
    EXPECT_EQ(Panels()->RecordCount(), 2);
    EXPECT_EQ(Field(Panels(), 1, "COMMENT"), "two lines");
    EXPECT_EQ(Field(Panels(), 2, "COMMENT"), "say \"x\"");
    EXPECT_EQ(g->RowCount(), 3);

    // A picture changes nothing.
    QMimeData *picture = new QMimeData;
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    g->SetCurrentCell(comment, 1);
    Form1->Paste1Click();
    EXPECT_EQ(Field(Panels(), 1, "COMMENT"), "two lines");
}

// The parts counter and the panel materials are brought up to date once
// the cells of existing rows are all written, not for every cell.
TEST_F(PasteTest, APasteOverExistingRowsLeavesTheCounterAndTheMaterialsUpToDate)
{
    SetParts({{1, 10000, 10000, "PAL", "a"}, {2, 20000, 20000, "PAL", "b"}, {3, 30000, 30000, "PAL", "c"}});
    TCellGrid *parts = PartsGrid();
    const int qty = Col(parts, ColumnKind::Quantity);
    PasteText(parts, qty, 1, "10\n20\n30\n");
    // 10 + 20 + 30 give the label's total of 60.
    EXPECT_EQ(Column(Parts(), "QUANTITY"), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(Form1->Label1->text(), "60 Parts");

    SetPanels({{1, 10000, 10000, "PAL", "a"}, {1, 20000, 20000, "MDF", "b"}});
    TCellGrid *panels = PanelsGrid();
    PasteText(panels, Col(panels, ColumnKind::Material), 1, "Glass\nOak\n");
    // After the paste the material list holds only Glass and Oak; PAL and MDF are gone.
    EXPECT_EQ(Form1->MaterialNames, (QStringList{"Glass", "Oak"}));
    // Messages() is read without clearing so a failure prints the questions.
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
}

TEST_F(PasteTest, CellsKeepTheirHundredthsOnlyWithinTheSameGrid)
{
    // In inches, 123457 shows as a rounded text, so only a same-grid copy can keep the exact
    // stored value.
    SettingsForm->DisplayUnits = "in";
    SetParts({{2, 123457, 45601, "PAL", "a", true, "P1"}});
    SetPanels({{3, 123457, 45601, "PAL", "a"}});
    TCellGrid *parts = PartsGrid();
    TDbaseTable *t = Parts();
    const int last = parts->ColCount() - 1;
    // Onto a blank existing row, then two rows from the last one on: the
    // second becomes a new record.
    Form1->AddPartRow(1);
    CopyCells(parts, 1, 1, last, 1);
    parts->SetCurrentCell(1, RowOf(parts, 2));
    Form1->Paste1Click();
    CopyCells(parts, 1, 1, last, 2);
    parts->SetCurrentCell(1, RowOf(parts, 2));
    Form1->Paste1Click();
    ASSERT_EQ(t->RecordCount(), 3);
    // All three records, the pasted ones and the original, hold the exact stored values, turn flag
    // and part code.
    for (const int recNo : {1, 2, 3}) {
        EXPECT_EQ(Whole(t, recNo, "LENGTH_"), 123457) << recNo;
        EXPECT_EQ(Whole(t, recNo, "WIDTH_"), 45601);
        EXPECT_EQ(Whole(t, recNo, "QUANTITY"), 2);
        EXPECT_EQ(Field(t, recNo, "ALLOWTURN"), "Y");
        EXPECT_EQ(Field(t, recNo, "PARTCODE"), "P1");
    }
    EXPECT_EQ(RowNumbers(t), (std::vector<int>{1, 2, 3}));

    // Another grid's cells go as their shown text, in inches.
    TCellGrid *panels = PanelsGrid();
    const int from = Col(panels, ColumnKind::Length);
    CopyCells(panels, from, 1, from, 1);
    Form1->ActiveGrid = parts;
    parts->SetCurrentCell(Col(parts, ColumnKind::Length), 1);
    Form1->Paste1Click();
    // The pasted length is the panel's shown inch text parsed back, which differs from the stored
    // 123457.
    EXPECT_EQ(Whole(t, 1, "LENGTH_"), ParseLength(panels->Cell(from, 1)));
    EXPECT_NE(Whole(t, 1, "LENGTH_"), 123457);
    EXPECT_TRUE(Asked().isEmpty());
    SettingsForm->DisplayUnits = "mm";
}

TEST_F(PasteTest, TheJobsGridTakesNoPasteInItsSecondColumn)
{
    TCellGrid *g = Form1->JobsGrid;
    // The date is kept from before the paste to show that column 2 did not change.
    const QString date = g->Cell(2, 1);
    PasteText(g, 1, 1, "Kitchen\t2001-01-01\tUpper cupboards\nSecond\n");
    EXPECT_EQ(Field(Jobs(), g->CustomData(0, 1).toInt(), "NAME"), "Kitchen");
    EXPECT_EQ(g->Cell(1, 1), "Kitchen");
    EXPECT_EQ(g->Cell(2, 1), date);
    EXPECT_EQ(g->Cell(3, 1), "Upper cupboards");
    // The second line, "Second", adds no job.
    EXPECT_EQ(Jobs()->RecordCount(), 1);
    EXPECT_EQ(g->RowCount(), 2);
}

TEST_F(PasteTest, AClosedListTakesNoPaste)
{
    // The parts list is closed here, as the next line asserts.
    Form1->MenuItem4Click();
    ASSERT_FALSE(Parts()->Active());
    PasteText(PartsGrid(), 1, 1, "5\n6\n");
    // The paste neither reopens the table nor adds grid rows.
    EXPECT_FALSE(Parts()->Active());
    EXPECT_EQ(PartsGrid()->RowCount(), 2);
}

} // namespace
