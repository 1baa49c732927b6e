// The panel and part lists: filling, row numbers, the write-back of cells,
// sorting, the modified flags with the save question, and the shared grid
// editing families in the two list grids.

#include "ListsTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

// The fixture starts with job 1 open. These helpers reach its two grids and the panel list file in
// that job's folder.
class ListsTest : public MainWindowFixture
{
protected:
    TCellGrid *PanelsGrid() { return Form1->PanelsGrid; }
    TCellGrid *PartsGrid() { return Form1->PartsGrid; }
    QString PanelsFile() const { return JobFolder(Form1->OpenJobId) + "/panels.plc"; }
};

// Opening a job without list files gives each grid its header row and one blank row for record 1,
// with quantity and length 0 in the cell data. No list counts as modified, though the empty plan
// file gets written.
TEST_F(ListsTest, AnOpenedJobWithoutFilesShowsOneBlankRowPerList)
{
    EXPECT_EQ(Form1->OpenJobId, 1);
    EXPECT_EQ(Form1->windowTitle(), "Brivanto Pro - Sample Job");
    // Row 0 is the fixed header. Column 0 shows the row number, and its custom data holds the
    // record number.
    for (TCellGrid *g : {PanelsGrid(), PartsGrid()}) {
        ASSERT_EQ(g->RowCount(), 2);
        EXPECT_EQ(g->Cell(0, 1), "1");
        EXPECT_EQ(g->CustomData(0, 1).toInt(), 1);
        EXPECT_EQ(g->CustomData(Col(g, ColumnKind::Quantity), 1).toInt(), 0);
        EXPECT_EQ(g->CustomData(Col(g, ColumnKind::Length), 1).toInt(), 0);
        EXPECT_EQ(g->Cell(Col(g, ColumnKind::Material), 1), "");
        EXPECT_TRUE(g->isEnabled());
    }
    // In the parts grid the Comment-kind column carries the turn flag, which is "N" for the blank
    // row.
    EXPECT_EQ(PartsGrid()->CustomData(Col(PartsGrid(), ColumnKind::Comment), 1).toString(), "N");
    EXPECT_EQ(Panels()->RecordCount(), 1);
    EXPECT_FALSE(DataModule2->PanelsModified || DataModule2->PartsModified);
    // The empty plan is there now.
    EXPECT_EQ(Read(JobFolder(1) + "/plan.pln"), "v.2.5#8#1#8#1#0#");
    EXPECT_EQ(Form1->Label1->text(), "0 Parts");
}

// ---------------------------------------------------------------------------
// Row numbers

struct RowCase
{
    const char *Name;
    int Rows;                 // in the list to start with (0: the blank list)
    int Current;              // grid row made current
    int Add;                  // rows added after it, or
    std::vector<int> Delete;  // grid rows selected for deleting
    std::vector<int> Numbers; // row numbers afterwards, in record order
    int CurrentNumber;        // the number of the current row afterwards
};

std::ostream &operator<<(std::ostream &os, const RowCase &c) { return os << c.Name; }

class RowNumbering : public ListsTest, public ::testing::WithParamInterface<RowCase>
{
};

// Builds c.Rows panels numbered 1..Rows, or the empty list, and makes c.Current current. It then
// adds c.Add rows after it or deletes the c.Delete rows, and checks that the numbers still run
// 1..N without gaps.
TEST_P(RowNumbering, StayOneToNWithoutGaps)
{
    const RowCase &c = GetParam();
    std::vector<TPanelRow> rows;
    for (int i = 1; i <= c.Rows; ++i)
        rows.push_back({i, 1000 * i, 500, "PAL", QString("row %1").arg(i)});
    // With no rows the table is emptied and the grid refilled, which leaves the single blank row
    // of an empty list.
    if (c.Rows > 0)
        SetPanels(rows);
    else
        Panels()->EmptyTable(), Form1->FillPanelsGrid(-1);
    TCellGrid *g = PanelsGrid();
    g->SetCurrentCell(1, c.Current);
    // Cleared so the last check proves that the add or delete itself marks the list modified.
    DataModule2->PanelsModified = false;
    if (c.Add > 0) {
        // The expected return is the old record count plus one, e.g. 6 when five rows exist.
        EXPECT_EQ(Form1->AddPanelRow(c.Add), std::max(c.Rows, 0) + 1);
    } else {
        // The first listed row becomes the selection anchor. The other rows join through the
        // model, whose indexes leave out the fixed header row, hence row - 1.
        g->SelectRange(1, c.Delete.front(), 1, c.Delete.front());
        for (int row : c.Delete)
            g->selectionModel()->select(g->model()->index(row - 1, 0), QItemSelectionModel::Select);
        Form1->DeletePanelRows();
    }
    // Take AddTwoAfterRow3Of5: new records 6 and 7 get numbers 4 and 5 right after row 3, old rows
    // 4 and 5 move on to 6 and 7, and the current row ends on 5, the last one added.
    EXPECT_EQ(RowNumbers(Panels()), c.Numbers);
    EXPECT_EQ(g->Cell(0, g->Row()).toInt(), c.CurrentNumber);
    // The grid shows every record once, with its record number.
    ASSERT_EQ(g->RowCount() - 1, Panels()->RecordCount());
    // Each grid row's shown number must equal the SORTORDER of the record named in its column 0
    // custom data.
    for (int r = 1; r < g->RowCount(); ++r)
        EXPECT_EQ(g->Cell(0, r).toInt(), Whole(Panels(), g->CustomData(0, r).toInt(), "SORTORDER"));
    EXPECT_TRUE(DataModule2->PanelsModified);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RowNumbering,
    ::testing::Values(RowCase{"AddToAnEmptyTable", 0, 1, 1, {}, {1}, 1},
                      RowCase{"AddTwoAfterRow3Of5", 5, 3, 2, {}, {1, 2, 3, 6, 7, 4, 5}, 5},
                      RowCase{"AddAfterTheLastRow", 2, 2, 1, {}, {1, 2, 3}, 3},
                      RowCase{"DeleteRows2And4Of5", 5, 1, 0, {2, 4}, {1, 2, 3}, 1},
                      RowCase{"DeleteTheLastRow", 3, 3, 0, {3}, {1, 2}, 2},
                      RowCase{"DeleteEveryRow", 3, 1, 0, {1, 2, 3}, {1}, 1}));

// A range over columns 1 to 5 of one grid row covers that row five times. Only one record goes,
// and "C" moves up to number 2.
TEST_F(ListsTest, SeveralCellsOfOneRowDeleteThatRowOnce)
{
    SetPanels({{1, 100, 100, "A", ""}, {2, 200, 200, "B", ""}, {3, 300, 300, "C", ""}});
    PanelsGrid()->SelectRange(1, 2, 5, 2);
    Form1->DeletePanelRows();
    EXPECT_EQ(RowNumbers(Panels()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Field(Panels(), 2, "MATERIAL"), "C");
}

// Row numbers as a list file may hold them: gaps, repeats, out of order.
// Deleting takes one off every number above that of each deleted row, as
// the numbers stand when it goes, row after row of the selection.
TEST_F(ListsTest, DeletingRowsRenumbersAsDeletingThemOneByOne)
{
    struct Case { std::vector<int> Numbers; std::vector<int> Rows; };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, {2, 3, 5}},
        {{1, 2, 2, 5, 3, 9, 4}, {2, 3, 6}},
        {{7, 7, 7, 1}, {1, 4}},
        {{4, 3, 2, 1, 10, 0}, {1, 2, 5, 6}},
        {{5, 1, 5, 2, 5, 3}, {3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Numbers));
        std::vector<TPanelRow> rows;
        for (size_t i = 0; i < c.Numbers.size(); ++i)
            rows.push_back({1, 100, 100, "PAL", QString::number(i)});
        SetPanels(rows);
        // Overwrites the numbers SetPanels gave with the case's own gapped, repeated or unordered
        // ones, one post per record.
        for (size_t i = 0; i < c.Numbers.size(); ++i) {
            Panels()->SetRecNo(int(i) + 1);
            Panels()->Edit();
            Panels()->FieldByName("SORTORDER")->SetAsInteger(c.Numbers[i]);
            Panels()->Post();
        }
        // Refilled so the grid shows these numbers. Grid rows then need not follow record order,
        // so the model below finds each row's record through column 0's custom data.
        Form1->FillPanelsGrid(-1);
        TCellGrid *g = PanelsGrid();
        // What deleting the selected rows one by one gives.
        std::vector<int> numbers = c.Numbers;
        std::vector<bool> gone(numbers.size(), false);
        g->clearSelection();
        // For each selected row in turn, it takes the current number of its record, marks that
        // record gone and lowers every remaining number above it. For {1,2,3,4,5,6} with rows 2,
        // 3, 5 this gives {1,_,2,3,4,5}, then {1,_,_,2,3,4}, then {1,_,_,2,_,3}, so {1,2,3} is
        // expected.
        for (int row : c.Rows) {
            g->selectionModel()->select(g->model()->index(row - 1, 0), QItemSelectionModel::Select);
            const size_t rec = size_t(g->CustomData(0, row).toInt() - 1);
            const int number = numbers[rec];
            gone[rec] = true;
            for (size_t i = 0; i < numbers.size(); ++i)
                if (!gone[i] && numbers[i] > number)
                    --numbers[i];
        }
        std::vector<int> expected;
        for (size_t i = 0; i < numbers.size(); ++i)
            if (!gone[i])
                expected.push_back(numbers[i]);
        // The model read the grid before this call, and the one real delete of the whole selection
        // must end on the same numbers.
        Form1->DeletePanelRows();
        EXPECT_EQ(RowNumbers(Panels()), expected);
    }
}

// The blank row of an empty list has no record behind it, so deleting it leaves zero records and
// the flag stays clear.
TEST_F(ListsTest, DeletingTheBlankRowOfAnEmptyListChangesNothing)
{
    Panels()->EmptyTable();
    Form1->FillPanelsGrid(-1);
    Form1->DeletePanelRows();
    EXPECT_EQ(Panels()->RecordCount(), 0);
    EXPECT_FALSE(DataModule2->PanelsModified);
}

// ---------------------------------------------------------------------------
// Write-back

TEST_F(ListsTest, LengthsAreStoredInHundredthsFromTheEntryUnits)
{
    // A bare number is read in the entry units, and a typed unit overrides them. Values are stored
    // in hundredths of a millimetre: 10 in = 254 mm = 25400, and 300 mm = 30000.
    SettingsForm->DataEntryUnits = "in";
    TCellGrid *g = PanelsGrid();
    const int length = Col(g, ColumnKind::Length);
    const int width = Col(g, ColumnKind::Width);
    Commit(g, length, 1, "10");
    Commit(g, width, 1, "300mm");
    EXPECT_EQ(Whole(Panels(), 1, "LENGTH_"), 25400);
    EXPECT_EQ(Whole(Panels(), 1, "WIDTH_"), 30000);
    EXPECT_EQ(g->CustomData(length, 1).toInt(), 25400);
    // Shown in the display units at once.
    EXPECT_EQ(g->Cell(length, 1), FormatLength(25400.0f));
    EXPECT_TRUE(DataModule2->PanelsModified);
    EXPECT_TRUE(Form1->SpeedButton18->isEnabled());
}

// Typed is the committed text. Accepted means no message appears, and Stored is the QUANTITY
// expected afterwards.
struct QuantityCase
{
    const char *Name;
    bool Panels;
    QString Typed;
    bool Accepted;
    int Stored;
};

std::ostream &operator<<(std::ostream &os, const QuantityCase &c) { return os << c.Name; }

class Quantities : public ListsTest, public ::testing::WithParamInterface<QuantityCase>
{
};

// Each case first commits 4, so a refused text must leave 4 in both the record and the cell data
// and raise one message. The table must end in browse state either way.
TEST_P(Quantities, UnlimitedOnlyInThePanelList)
{
    const QuantityCase &c = GetParam();
    TCellGrid *g = c.Panels ? PanelsGrid() : PartsGrid();
    TDbaseTable *t = c.Panels ? Panels() : Parts();
    const int col = Col(g, ColumnKind::Quantity);
    Commit(g, col, 1, "4");
    Commit(g, col, 1, c.Typed);
    EXPECT_EQ(Whole(t, 1, "QUANTITY"), c.Stored);
    EXPECT_EQ(g->CustomData(col, 1).toInt(), c.Stored);
    EXPECT_EQ(Answers.Messages().size(), c.Accepted ? 0 : 1) << Answers.Messages().join("|").toStdString();
    EXPECT_EQ(t->State(), TDbaseTable::dsBrowse);
}

// In panels any text holding lowercase "unlim" becomes 9999999, so "xunlimx" passes and
// "Unlimited" does not. Parts take digits only.
INSTANTIATE_TEST_SUITE_P(
    Lists, Quantities,
    ::testing::Values(QuantityCase{"PanelWord", true, "unlimited", true, 9999999},
                      QuantityCase{"PanelAnyTextWithUnlim", true, "xunlimx", true, 9999999},
                      QuantityCase{"PanelCapitalIsRefused", true, "Unlimited", false, 4},
                      QuantityCase{"PanelNumber", true, "12", true, 12},
                      QuantityCase{"PartWordIsRefused", false, "unlimited", false, 4},
                      QuantityCase{"PartLetters", false, "abc", false, 4},
                      QuantityCase{"PartNumber", false, "7", true, 7}));

// 1000 in the default entry units is stored as 100000. The refused "12 x" leaves the record, the
// shown text and the cell data as they were and raises one message.
TEST_F(ListsTest, ARefusedLengthKeepsRecordAndCell)
{
    TCellGrid *g = PanelsGrid();
    const int col = Col(g, ColumnKind::Length);
    Commit(g, col, 1, "1000");
    const QString shown = g->Cell(col, 1);
    Commit(g, col, 1, "12 x");
    EXPECT_EQ(Whole(Panels(), 1, "LENGTH_"), 100000);
    EXPECT_EQ(g->Cell(col, 1), shown);
    EXPECT_EQ(g->CustomData(col, 1).toInt(), 100000);
    EXPECT_EQ(Answers.Messages().size(), 1);
}

// Hashes and line breaks become spaces. A 120-character comment is cut to 100, the same limit as
// the comment editor's MaxLength, while material uses a drop-down limited to 50.
TEST_F(ListsTest, TextsLoseHashesAndLineBreaksAndStayWithinTheirField)
{
    TCellGrid *g = PanelsGrid();
    const int comment = Col(g, ColumnKind::Comment);
    Commit(g, comment, 1, "a#b\nc");
    EXPECT_EQ(Field(Panels(), 1, "COMMENT"), "a b c");
    EXPECT_EQ(g->Cell(comment, 1), "a b c");
    Commit(g, comment, 1, QString(120, 'x'));
    EXPECT_EQ(Field(Panels(), 1, "COMMENT"), QString(100, 'x'));
    EXPECT_EQ(g->CustomData(comment, 1).toString(), QString(100, 'x'));

    TEditControl control;
    Form1->PanelsGridGetEditControl(comment, 1, control);
    EXPECT_EQ(control.MaxLength, 100);
    TEditControl material;
    Form1->PanelsGridGetEditControl(Col(g, ColumnKind::Material), 1, material);
    EXPECT_EQ(material.Kind, TEditorKind::DropDown);
    EXPECT_EQ(material.MaxLength, 50);
}

// MaterialNames keeps the first spelling of each name regardless of case, in row order and
// including the empty name. Changing record 4's Pine to Birch rebuilds the list rather than adding
// to it.
TEST_F(ListsTest, MaterialNamesAreDistinctWithoutRegardToCase)
{
    SetPanels({{1, 1, 1, "Oak", ""}, {1, 1, 1, "OAK", ""}, {1, 1, 1, "", ""}, {1, 1, 1, "Pine", ""}});
    EXPECT_EQ(Form1->MaterialNames, (QStringList{"Oak", "", "Pine"}));
    Commit(PanelsGrid(), Col(PanelsGrid(), ColumnKind::Material), RowOf(PanelsGrid(), 4), "Birch");
    EXPECT_EQ(Form1->MaterialNames, (QStringList{"Oak", "", "Birch"}));
}

// This check box stores "Y" or "N" in ALLOWTURN and in the custom data, while the cell text stays
// empty. While Closing is set, a change of the box is not written to the record.
TEST_F(ListsTest, TheTurnCheckBoxStoresYesOrNoButNotWhileClosing)
{
    SetParts({{1, 100, 100, "PAL", ""}});
    TCellGrid *g = PartsGrid();
    const int turn = Col(g, ColumnKind::Comment);
    ASSERT_TRUE(g->Column(turn).CheckBox);
    g->SetChecked(turn, 1, true);
    g->OnCheckBoxChanged(turn, 1);
    EXPECT_EQ(Field(Parts(), 1, "ALLOWTURN"), "Y");
    EXPECT_EQ(g->CustomData(turn, 1).toString(), "Y");
    EXPECT_EQ(g->Cell(turn, 1), "");
    g->SetChecked(turn, 1, false);
    g->OnCheckBoxChanged(turn, 1);
    EXPECT_EQ(Field(Parts(), 1, "ALLOWTURN"), "N");
    Form1->Closing = true;
    g->SetChecked(turn, 1, true);
    g->OnCheckBoxChanged(turn, 1);
    EXPECT_EQ(Field(Parts(), 1, "ALLOWTURN"), "N");
    Form1->Closing = false;
}

// Select-all on the blank parts list writes "Y" into the record behind its blank row and marks the
// parts list modified. Deselect-all writes "N".
TEST_F(ListsTest, CheckAllOnABlankListStoresYesAndMarksItChanged)
{
    Form1->Selecteazatoate1Click();
    EXPECT_EQ(Field(Parts(), 1, "ALLOWTURN"), "Y");
    EXPECT_TRUE(PartsGrid()->Checked(Col(PartsGrid(), ColumnKind::Comment), 1));
    EXPECT_TRUE(DataModule2->PartsModified);
    Form1->Deselecteazatoate1Click();
    EXPECT_EQ(Field(Parts(), 1, "ALLOWTURN"), "N");
}

// The counter sums only quantities whose cell data is set. With row 3's data cleared that is
// 2+5=7, and after row 1 becomes 10 it is 10+5=15.
TEST_F(ListsTest, ThePartsCounterAddsTheQuantitiesThatHaveData)
{
    SetParts({{2, 100, 100, "", ""}, {5, 100, 100, "", ""}, {1, 100, 100, "", ""}});
    PartsGrid()->SetCustomData(Col(PartsGrid(), ColumnKind::Quantity), 3, QVariant());
    Form1->UpdatePartsCounter();
    EXPECT_EQ(Form1->Label1->text(), "7 Parts");
    Commit(PartsGrid(), Col(PartsGrid(), ColumnKind::Quantity), 1, "10");
    EXPECT_EQ(Form1->Label1->text(), "15 Parts");
}

// A new parts list takes MATERIAL from the panel grid's current row. Once the part has a length,
// entering the parts grid with another panel selected leaves its material alone.
TEST_F(ListsTest, ANewPartListTakesTheSelectedPanelsMaterial)
{
    SetPanels({{1, 100, 100, "Oak", ""}, {1, 100, 100, "Glass", ""}});
    PanelsGrid()->SetRow(RowOf(PanelsGrid(), 2));
    Form1->MenuItem1Click();
    EXPECT_EQ(Field(Parts(), 1, "MATERIAL"), "Glass");
    EXPECT_EQ(PartsGrid()->Cell(Col(PartsGrid(), ColumnKind::Material), 1), "Glass");
    // Once the part has a size, entering changes nothing.
    Commit(PartsGrid(), Col(PartsGrid(), ColumnKind::Length), 1, "100");
    PanelsGrid()->SetRow(RowOf(PanelsGrid(), 1));
    Form1->PartsGridEnter();
    EXPECT_EQ(Field(Parts(), 1, "MATERIAL"), "Glass");
}

// ---------------------------------------------------------------------------
// Sorting

TEST_F(ListsTest, LengthsSortByTheStoredHundredthsAcrossUnits)
{
    // Stored lengths are 100000, 5080 and 300, and row 2's text is replaced by an inch-style "2".
    // The order must still come from the stored hundredths in custom data, not from the cell text.
    SetPanels({{1, 100000, 1, "", ""}, {1, 5080, 1, "", ""}, {1, 300, 1, "", ""}});
    TCellGrid *g = PanelsGrid();
    const int col = Col(g, ColumnKind::Length);
    // 2 inches as an inch cell shows them, among millimetre texts.
    g->SetCell(col, RowOf(g, 2), "2");
    g->SortBy(col, true);
    std::vector<int> order;
    for (int r = 1; r < g->RowCount(); ++r)
        order.push_back(g->CustomData(col, r).toInt());
    EXPECT_EQ(order, (std::vector<int>{300, 5080, 100000}));
    // A cell without its value falls back to the grid's comparison.
    const TCell a = CellOf("9", QVariant());
    const TCell b = CellOf("10", 1);
    EXPECT_EQ(Form1->PanelsGridCompareCells(col, a, b), TCellGrid::DefaultCompare(a, b));
}

// An ascending sort on the turn column puts unticked rows before ticked ones, and
// FillPartsGrid(-1, 1) keeps that order.
TEST_F(ListsTest, UntickedTurnCellsSortFirst)
{
    SetParts({{1, 1, 1, "", "", true}, {1, 1, 1, "", "", false}, {1, 1, 1, "", "", true}});
    TCellGrid *g = PartsGrid();
    const int turn = Col(g, ColumnKind::Comment);
    g->SortBy(turn, true);
    EXPECT_FALSE(g->Checked(turn, 1));
    EXPECT_TRUE(g->Checked(turn, 2) && g->Checked(turn, 3));
    // The sort stays through a refill.
    Form1->FillPartsGrid(-1, 1);
    EXPECT_FALSE(g->Checked(turn, 1));
}

// ---------------------------------------------------------------------------
// Modified flags and the save question

TEST_F(ListsTest, TheModifiedFlagLivesUntilTheListIsWrittenOrDropped)
{
    TCellGrid *g = PanelsGrid();
    Commit(g, Col(g, ColumnKind::Quantity), 1, "3");
    ASSERT_TRUE(DataModule2->PanelsModified);

    // Cancel drops the changes: nothing is written.
    Answers.Queue(TDialogAnswer::Press(mrCancel));
    EXPECT_TRUE(Form1->NewPanelList());
    EXPECT_EQ(Asked(), QStringList{"Save changes to Panels list?"});
    EXPECT_FALSE(QFileInfo::exists(PanelsFile()));
    EXPECT_FALSE(DataModule2->PanelsModified);
    EXPECT_EQ(Whole(Panels(), 1, "QUANTITY"), 0);

    // OK writes them into the job folder.
    Commit(g, Col(g, ColumnKind::Quantity), 1, "5");
    // OK writes panels.plc, which starts with the header and the first record's quantity 5.
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Form1->Listanoua1Click();
    EXPECT_EQ(Asked().size(), 1);
    EXPECT_TRUE(Read(PanelsFile()).starts_with("v.2.5#\n5#"));

    // A new list of an unchanged list asks nothing.
    Form1->Listanoua1Click();
    EXPECT_TRUE(Asked().isEmpty());

    // While a job is being deleted nothing is asked.
    Commit(g, Col(g, ColumnKind::Quantity), 1, "6");
    // With DeletingJob set the question is skipped and the change is dropped, so the flag ends
    // clear.
    Form1->DeletingJob = true;
    Form1->Listanoua1Click();
    Form1->DeletingJob = false;
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_FALSE(DataModule2->PanelsModified);

    // Save writes and clears; the button goes off.
    Commit(g, Col(g, ColumnKind::Quantity), 1, "8");
    EXPECT_TRUE(Form1->SpeedButton18->isEnabled());
    // Saving writes the file, clears the flag and turns SpeedButton18 off.
    Form1->Salveaza1Click();
    EXPECT_FALSE(DataModule2->PanelsModified);
    EXPECT_FALSE(Form1->SpeedButton18->isEnabled());
    EXPECT_TRUE(Read(PanelsFile()).starts_with("v.2.5#\n8#"));
}

TEST_F(ListsTest, AFailedWriteIsReportedAndKeepsTheFlagAndTheList)
{
    Commit(PanelsGrid(), Col(PanelsGrid(), ColumnKind::Quantity), 1, "3");
    // The job folder's place is taken by a file.
    ASSERT_TRUE(QDir(JobFolder(1)).removeRecursively());
    Write(JobFolder(1), "not a folder");

    // A failed save shows one message, and the flag and the save button stay on.
    Form1->Salveaza1Click();
    EXPECT_EQ(Answers.Messages().size(), 1);
    EXPECT_TRUE(Answers.Messages().value(0).startsWith("The list could not be saved"));
    EXPECT_TRUE(DataModule2->PanelsModified);
    EXPECT_TRUE(Form1->SpeedButton18->isEnabled());
    Answers.Clear();

    // Asked to save before a new list: the list stays as it was.
    Answers.Queue(TDialogAnswer::Press(mrOK));
    EXPECT_FALSE(Form1->NewPanelList());
    EXPECT_EQ(Whole(Panels(), 1, "QUANTITY"), 3);
    EXPECT_TRUE(DataModule2->PanelsModified);
    EXPECT_EQ(Read(JobFolder(1)), "not a folder");
}

TEST_F(ListsTest, ClosingAListOffersToSaveAndLeavesItClosed)
{
    Commit(PartsGrid(), Col(PartsGrid(), ColumnKind::Quantity), 1, "2");
    Answers.Queue(TDialogAnswer::Press(mrOK));
    // MenuItem4Click asks about saving, writes parts.pie on OK, closes the table and disables the
    // grid, leaving its header and blank row. MenuItem1Click opens the list again.
    Form1->MenuItem4Click();
    EXPECT_EQ(Asked(), QStringList{"Save changes to Parts list?"});
    EXPECT_TRUE(Read(JobFolder(1) + "/parts.pie").starts_with("v.2.5#\n2#"));
    EXPECT_FALSE(Parts()->Active());
    EXPECT_FALSE(PartsGrid()->isEnabled());
    EXPECT_EQ(PartsGrid()->RowCount(), 2);
    EXPECT_FALSE(DataModule2->PartsModified);
    // A new list opens it again.
    Form1->MenuItem1Click();
    EXPECT_TRUE(Parts()->Active());
    EXPECT_TRUE(PartsGrid()->isEnabled());
}

// ---------------------------------------------------------------------------
// The editing families in the list grids

struct KeyCase
{
    const char *Name;
    // What a quantity cell accepts: Digits for parts, DigitsOrUnlimited for panels, DigitsOrMinus
    // as in the stock cases.
    TQuantityKeys Keys;
    // A ColumnKind value, passed as an int.
    int Kind;
    QChar Key;
    QString Before;
    // True when FilterGridKey leaves the key non-null, i.e. lets it through.
    bool Passes;
    // The editor text after the call, which the filter may rewrite.
    QString After;
    // A character dropped from a number cell is refused audibly.
    bool Beeps = false;
};

std::ostream &operator<<(std::ostream &os, const KeyCase &c) { return os << c.Name; }

// FilterGridKey is tested on its own, without a window; only its dialogs are scripted.
class KeyFilter : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyFilter, JudgesEachCharacterByColumnKind)
{
    const KeyCase &c = GetParam();
    TGridEditing editing;
    editing.QuantityKeys = c.Keys;
    // Text kinds refuse only '#'; every other character passes.
    editing.ListTextKinds = {ColumnKind::Material, ColumnKind::Comment};
    QChar key = c.Key;
    QString text = c.Before;
    TScriptedDialogs answers;
    // While scope lives, beeps go to answers, where they are counted.
    const TDialogsScope scope(answers);
    FilterGridKey(c.Kind, editing, key, text);
    EXPECT_EQ(!key.isNull(), c.Passes);
    EXPECT_EQ(text, c.After);
    EXPECT_EQ(answers.Beeps(), c.Beeps ? 1 : 0);
}

// A panel 'u' fills "unlimited" and eats the key. Another letter beeps and turns a number to "0"
// but leaves "unlimited". In parts a letter beeps and keeps the number, or gives "0" when empty.
// Minus passes only with DigitsOrMinus. Lengths take digits, unit letters, inch and foot marks and
// '-', but not 'i' after "12 ".
INSTANTIATE_TEST_SUITE_P(
    Grids, KeyFilter,
    ::testing::Values(
        KeyCase{"PanelUFillsInUnlimited", TQuantityKeys::DigitsOrUnlimited, ColumnKind::Quantity, 'u', "12", false, "unlimited"},
        KeyCase{"PanelLetterAfterUnlimited", TQuantityKeys::DigitsOrUnlimited, ColumnKind::Quantity, 'x', "unlimited", false,
                "unlimited", true},
        KeyCase{"PanelLetterTurnsANumberToZero", TQuantityKeys::DigitsOrUnlimited, ColumnKind::Quantity, 'x', "12", false, "0",
                true},
        KeyCase{"PanelDigit", TQuantityKeys::DigitsOrUnlimited, ColumnKind::Quantity, '7', "12", true, "12"},
        KeyCase{"PartLetterKeepsTheNumber", TQuantityKeys::Digits, ColumnKind::Quantity, 'x', "12", false, "12", true},
        KeyCase{"PartPointKeepsTheNumber", TQuantityKeys::Digits, ColumnKind::Quantity, '.', "12", false, "12", true},
        KeyCase{"PartLetterIntoEmpty", TQuantityKeys::Digits, ColumnKind::Quantity, 'x', "", false, "0", true},
        KeyCase{"PartMinus", TQuantityKeys::Digits, ColumnKind::Quantity, '-', "", false, "0", true},
        KeyCase{"StockMinus", TQuantityKeys::DigitsOrMinus, ColumnKind::Quantity, '-', "", true, ""},
        KeyCase{"LengthInchMark", TQuantityKeys::Digits, ColumnKind::Length, '"', "12", true, "12"},
        KeyCase{"LengthUnit", TQuantityKeys::Digits, ColumnKind::Width, 'm', "12", true, "12"},
        KeyCase{"LengthLetter", TQuantityKeys::Digits, ColumnKind::Length, 'x', "12", false, "12", true},
        KeyCase{"LengthInchLetter", TQuantityKeys::Digits, ColumnKind::Width, 'i', "12 ", false, "12 ", true},
        KeyCase{"LengthHyphen", TQuantityKeys::Digits, ColumnKind::Length, '-', "23", true, "23"},
        KeyCase{"StockLengthHyphen", TQuantityKeys::DigitsOrMinus, ColumnKind::Width, '-', "1'", true, "1'"},
        KeyCase{"CommentHash", TQuantityKeys::Digits, ColumnKind::Comment, '#', "a", false, "a"},
        KeyCase{"CommentLetter", TQuantityKeys::Digits, ColumnKind::Comment, 'x', "a", true, "a"},
        KeyCase{"MaterialHash", TQuantityKeys::Digits, ColumnKind::Material, '#', "", false, ""}));

// Real key events take the same path: 'u' opens the editor already holding "unlimited", and Return
// stores 9999999, which draws as "unlimited". In the comment the '#' is swallowed, and
// HideEditor(true) writes "ab".
TEST_F(ListsTest, TypingIntoTheGridGoesThroughTheFilterAndTheWriteBack)
{
    TCellGrid *g = PanelsGrid();
    const auto editor = [g] { return OpenEditor(g); };
    // The window is made active and the grid focused so that the simulated keys reach the grid.
    QApplication::setActiveWindow(Form1);
    g->setFocus();
    g->SetCurrentCell(Col(g, ColumnKind::Quantity), 1);
    QTest::keyClick(g, 'u');
    ASSERT_TRUE(g->Editing());
    EXPECT_EQ(g->EditorText(), "unlimited");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(Whole(Panels(), 1, "QUANTITY"), 9999999);
    EXPECT_EQ(g->DrawState(Col(g, ColumnKind::Quantity), 1).Text, "unlimited");

    g->SetCurrentCell(Col(g, ColumnKind::Comment), 1);
    QTest::keyClick(g, 'a');
    QTest::keyClicks(editor(), "#b");
    EXPECT_EQ(g->EditorText(), "ab");
    g->HideEditor(true);
    EXPECT_EQ(Field(Panels(), 1, "COMMENT"), "ab");
}

// Leaving a length cell puts the formatted stored value back over stray text. Clearing a number
// cell stores 0 and shows "0" or FormatLength(0), and clearing material stores an empty name.
TEST_F(ListsTest, LeavingOrClearingALengthShowsItNormalised)
{
    TCellGrid *g = PanelsGrid();
    const int col = Col(g, ColumnKind::Length);
    Commit(g, col, 1, "1500");
    g->SetCell(col, 1, "typed");
    g->SetCurrentCell(col, 1);
    g->SetCurrentCell(1, 1);
    EXPECT_EQ(g->Cell(col, 1), FormatLength(150000.0f));

    const int qty = Col(g, ColumnKind::Quantity);
    Commit(g, qty, 1, "4");
    g->ClearCell(qty, 1);
    g->ClearCell(col, 1);
    EXPECT_EQ(g->Cell(qty, 1), "0");
    EXPECT_EQ(g->Cell(col, 1), FormatLength(0.0f));
    EXPECT_EQ(Whole(Panels(), 1, "QUANTITY"), 0);
    EXPECT_EQ(Whole(Panels(), 1, "LENGTH_"), 0);
    g->ClearCell(Col(g, ColumnKind::Material), 1);
    EXPECT_EQ(Field(Panels(), 1, "MATERIAL"), "");
}

// Return or Tab in the last column of a row with length 0 is eaten and only moves to column 1.
// Once the length is set, Tab adds record 2 and moves to its first cell, and keys elsewhere pass
// on untouched.
TEST_F(ListsTest, EnterInTheLastCellAddsARowOnlyForAFinishedRow)
{
    SetParts({{1, 0, 500, "PAL", ""}});
    TCellGrid *g = PartsGrid();
    const int last = g->ColCount() - 1;
    g->SetCurrentCell(last, 1);
    int key = Qt::Key_Return;
    g->OnKeyDown(key, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(Parts()->RecordCount(), 1);

    Commit(g, Col(g, ColumnKind::Length), 1, "700");
    g->SetCurrentCell(last, 1);
    key = Qt::Key_Tab;
    g->OnKeyDown(key, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Parts()->RecordCount(), 2);
    EXPECT_EQ(g->Row(), RowOf(g, 2));
    EXPECT_EQ(g->Col(), 1);

    // Other keys and other cells are the grid's own.
    key = Qt::Key_Return;
    g->SetCurrentCell(2, 1);
    g->OnKeyDown(key, {});
    EXPECT_EQ(key, Qt::Key_Return);
}

// Shift+Insert adds a row after the current one, numbered 2. Ctrl+Delete asks "Confirm deletion?"
// and deletes only on OK.
TEST_F(ListsTest, ShortcutsAddAndDeleteAfterConfirming)
{
    SetPanels({{1, 100, 100, "A", ""}, {2, 200, 200, "B", ""}});
    TCellGrid *g = PanelsGrid();
    g->SetCurrentCell(1, 1);
    g->OnKeyUp(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Panels()->RecordCount(), 3);
    EXPECT_EQ(g->Cell(0, g->Row()), "2");

    Answers.Queue(TDialogAnswer::Press(mrCancel));
    g->OnKeyUp(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Asked(), QStringList{"Confirm deletion?"});
    EXPECT_EQ(Panels()->RecordCount(), 3);
    Answers.Queue(TDialogAnswer::Press(mrOK));
    g->OnKeyUp(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Panels()->RecordCount(), 2);

    // A closed list takes no row.
    Form1->Sterge1Click();
    // The question raised by Sterge1Click is read off, so it does not reach the check below.
    Asked();
    g->OnKeyUp(Qt::Key_Insert, {});
    EXPECT_FALSE(Panels()->Active());
}

// A zero quantity draws red with the MissingQty hint and a zero width gets the MissingWidth hint.
// A material missing from the list draws blue, while an empty one gets no hint, 9999999 draws as
// "unlimited" and the header row draws its own text.
TEST_F(ListsTest, DrawStatesFlagMissingValuesAndMaterials)
{
    SetPanels({{0, 1000, 0, "NoSuchMaterial", ""}, {9999999, 1000, 500, "", ""}});
    TCellGrid *g = PanelsGrid();
    const int r1 = RowOf(g, 1), r2 = RowOf(g, 2);
    const TDrawState qty = g->DrawState(Col(g, ColumnKind::Quantity), r1);
    EXPECT_EQ(qty.FontColor, QColor(255, 0, 0));
    EXPECT_EQ(qty.Hint, LangForm->MissingQty);
    EXPECT_EQ(g->DrawState(Col(g, ColumnKind::Width), r1).Hint, LangForm->MissingWidth);
    EXPECT_EQ(g->DrawState(Col(g, ColumnKind::Length), r1).Hint, "");
    const TDrawState material = g->DrawState(Col(g, ColumnKind::Material), r1);
    EXPECT_EQ(material.FontColor, QColor(0, 0, 255));
    EXPECT_EQ(material.Hint, LangForm->MissingMaterialFromList);
    EXPECT_EQ(g->DrawState(Col(g, ColumnKind::Material), r2).Hint, ""); // empty is not flagged here
    EXPECT_EQ(g->DrawState(Col(g, ColumnKind::Quantity), r2).Text, "unlimited");
    EXPECT_EQ(g->DrawState(Col(g, ColumnKind::Quantity), 0).Text, g->Cell(Col(g, ColumnKind::Quantity), 0));

    // A part material missing from the panel list gets MissingMaterial, but an empty one matches
    // the panel list's empty material. No hint is shown while OpeningJob is set, and the turn cell
    // draws no text.
    SetParts({{1, 100, 100, "Glass", ""}, {1, 100, 100, "", ""}});
    TCellGrid *p = PartsGrid();
    const int m = Col(p, ColumnKind::Material);
    EXPECT_EQ(p->DrawState(m, RowOf(p, 1)).Hint, LangForm->MissingMaterial);
    EXPECT_EQ(p->DrawState(m, RowOf(p, 2)).Hint, ""); // the panel list has an empty material
    Form1->OpeningJob = true;
    EXPECT_EQ(p->DrawState(m, RowOf(p, 1)).Hint, "");
    Form1->OpeningJob = false;
    EXPECT_EQ(p->DrawState(Col(p, ColumnKind::Comment), 1).Text, "");
}

TEST_F(ListsTest, TheWheelScrollsOneRowAndLeavesTheCurrentCell)
{
    // Sixty rows, so the grid has room to scroll; processEvents lets its layout settle first.
    std::vector<TPanelRow> rows(60, {1, 100, 100, "A", ""});
    SetPanels(rows);
    TCellGrid *g = PanelsGrid();
    QApplication::processEvents();
    g->SetCurrentCell(2, 3);
    g->SetTopRow(1);
    bool handled = false;
    // Wheel up at the top stays at row 1, two downs reach 3 and one up goes back to 2. Each step
    // moves one row and leaves the current cell at column 2, row 3.
    g->OnMouseWheelUp(handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(g->TopRow(), 1);
    g->OnMouseWheelDown(handled);
    g->OnMouseWheelDown(handled);
    EXPECT_EQ(g->TopRow(), 3);
    g->OnMouseWheelUp(handled);
    EXPECT_EQ(g->TopRow(), 2);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 2);
}

TEST_F(ListsTest, SelectingARowMovesTheHighlight)
{
    SetPanels({{1, 100, 100, "A", ""}, {2, 200, 200, "B", ""}});
    TCellGrid *g = PanelsGrid();
    g->SetCurrentCell(1, 1);
    g->SetCurrentCell(1, 2);
    // Every cell of the selected row takes the tooltip base colour, and the row left behind has no
    // colour (an invalid QColor).
    const QColor info = QGuiApplication::palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(g->CellColor(0, 2), info);
    EXPECT_EQ(g->CellColor(3, 2), info);
    EXPECT_FALSE(g->CellColor(3, 1).isValid());
    // Moves to the row showing that number; an unknown number leaves the current row as it is.
    Form1->SelectRowByNumber(g, 1);
    EXPECT_EQ(g->Row(), RowOf(g, 1));
    Form1->SelectRowByNumber(g, 9); // none: stays
    EXPECT_EQ(g->Row(), RowOf(g, 1));
}

} // namespace

namespace {

// A table another program has emptied refuses every write; a cell typed
// into with real keys then shows the stored value again, on the screen as
// well as in the grid, and nothing reaches the table.
class RefusedCells : public MainWindowFixture, public ::testing::WithParamInterface<std::tuple<bool, int>>
{
protected:
    // Grabs the window's pixels from its screen, i.e. what is actually shown rather than what the
    // grid holds.
    static QImage Screen() { return Form1->windowHandle()->screen()->grabWindow(Form1->winId()).toImage(); }
};

TEST_P(RefusedCells, ShowTheStoredValueAgain)
{
    const auto [panels, kind] = GetParam();
    if (panels)
        SetPanels({{2, 1000, 500, "M", "c"}});
    else
        SetParts({{2, 1000, 500, "M", "c"}});
    TDbaseTable *t = panels ? Panels() : Parts();
    TCellGrid *g = panels ? Form1->PanelsGrid : Form1->PartsGrid;
    const int col = Col(g, kind);
    const QString shown = g->Cell(col, 1);
    const QVariant custom = g->CustomData(col, 1);
    // Emptying the table's file under the open table makes the next write fail.
    QFile file(t->FullPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();

    g->setFocus();
    g->SetCurrentCell(col, 1);
    // Number columns get "77" and text columns "yy", so the key filter lets the typed characters
    // through.
    const bool number = kind == ColumnKind::Quantity || kind == ColumnKind::Length || kind == ColumnKind::Width;
    QTest::keyClicks(g, number ? "77" : "yy");
    // Typing must have opened an editor distinct from the grid itself.
    ASSERT_NE(OpenEditor(g), g);
    QTest::keyClick(OpenEditor(g), Qt::Key_Return);
    QApplication::processEvents();
    // Exactly one message, mentioning "cut short". The cell text, cell data and drawn text keep
    // their earlier values, and the file stays empty.
    ASSERT_EQ(Answers.Messages().size(), 1) << Answers.Messages().join("|").toStdString();
    EXPECT_TRUE(Answers.Messages()[0].contains("cut short")) << Answers.Messages()[0].toStdString();
    EXPECT_EQ(g->Cell(col, 1), shown);
    EXPECT_EQ(g->CustomData(col, 1), custom);
    EXPECT_EQ(g->DrawState(col, 1).Text, shown);
    EXPECT_EQ(QFileInfo(t->FullPath()).size(), 0);

    // What the window shows is what a full repaint draws.
    const QRect cell = g->visualRect(g->model()->index(1 - g->FixedRows(), col - g->FixedCols()))
                           .translated(g->viewport()->mapTo(Form1, QPoint(0, 0)));
    // A forced repaint must give the same pixels, so no typed text is left on the screen.
    const QImage before = Screen().copy(cell);
    g->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(before, Screen().copy(cell));
}

// Text, number and material columns, spread over both lists.
INSTANTIATE_TEST_SUITE_P(
    Lists, RefusedCells,
    ::testing::Values(std::tuple{true, int(ColumnKind::Comment)}, std::tuple{true, int(ColumnKind::Width)},
                      std::tuple{true, int(ColumnKind::Quantity)}, std::tuple{false, int(ColumnKind::PartComment)},
                      std::tuple{false, int(ColumnKind::Material)}, std::tuple{false, int(ColumnKind::Length)}));

} // namespace
