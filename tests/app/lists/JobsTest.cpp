// Jobs: the jobs grid, opening with the save question, new and deleted
// jobs, the start-up job, the totals text and the jobs grid's editing, and
// the sample job of a first start with its demonstration lists.

#include "ListValues.h"
#include "ListsTestSupport.h"
#include "ProgramPaths.h"
#include "StatusBar.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture for the jobs grid of the main window. Row 0 is a header, so data rows run from 1 to
// RowCount() - 1, as the loops and the RowCount() checks below rely on.
class JobsTest : public MainWindowFixture
{
protected:
    TCellGrid *Grid() { return Form1->JobsGrid; }

    // n jobs in all, each added after the last one.
    void MakeJobs(int n)
    {
        // Each round selects the grid's last row and adds a job there, so jobs are appended in
        // order. The loop stops once the table holds n records, and it does nothing when the table
        // already holds n or more.
        while (Jobs()->RecordCount() < n) {
            Grid()->SetRow(Grid()->RowCount() - 1);
            Form1->NewJob();
        }
    }
    // Maps a grid row to its job's ID. Column 0's custom data is used as the record number in the
    // jobs table, and the ID field is read from that record. After an insertion in the middle, the
    // shown number, the row and the ID no longer agree.
    int IdOfRow(int row) { return int(Whole(Jobs(), Grid()->CustomData(0, row).toInt(), "ID")); }
    // Collects the number shown in column 0 of each data row, top to bottom, so a test can check
    // that numbering stays 1..n without gaps after inserts and deletes.
    std::vector<int> Numbers()
    {
        std::vector<int> numbers;
        for (int r = 1; r < Grid()->RowCount(); ++r)
            numbers.push_back(Grid()->Cell(0, r).toInt());
        return numbers;
    }
    // Sets the quantity of the first panel row to 3, which leaves the open job's panel list
    // modified and not yet saved.
    void ChangePanels() { Commit(Form1->PanelsGrid, Col(Form1->PanelsGrid, ColumnKind::Quantity), 1, "3"); }
};

// The fixture starts with the sample job only: one data row under the header, its totals text, and
// the same name in the accessors and status bar panels.
TEST_F(JobsTest, TheSavedJobIsOpenWithItsCaptions)
{
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_EQ(Grid()->Cell(1, 1), "Sample Job");
    EXPECT_EQ(Grid()->Cell(2, 1), QString::fromUtf8("4.7181 m\u00B2 / 0029 pc(s)"));
    EXPECT_EQ(Form1->CurrentJobName(), "Sample Job");
    EXPECT_EQ(Form1->CurrentJobDescription(), "Demonstration job");
    EXPECT_EQ(Form1->StatusBar7->PanelText(2), "Sample Job");
    EXPECT_EQ(Form1->StatusBar4->PanelText(1), "Sample Job");
    EXPECT_EQ(Form1->StatusBar5->PanelText(1), "Sample Job");
    EXPECT_EQ(Form1->JobFolder(), Form1->DataDir + "1");
    EXPECT_FALSE(Form1->Busy || Form1->OpeningJob);
    EXPECT_EQ(Grid()->CellColor(1, 1), QColor(182, 202, 234));
}

// Insert while row 3 of five is selected. The new job is shown as number 4, directly below the
// selected job. The former jobs 4 and 5 move to rows 5 and 6 and keep their IDs. The new job is
// opened with a default plan file and an empty panel list, shown as the header plus one blank row.
TEST_F(JobsTest, ANewJobInTheMiddleOfFiveTakesTheNextNumber)
{
    MakeJobs(5);
    ASSERT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    Grid()->SetRow(3);
    const int old4 = IdOfRow(4), old5 = IdOfRow(5);
    Form1->NewJob();

    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    const int row = Grid()->Row();
    EXPECT_EQ(Grid()->Cell(0, row), "4");
    EXPECT_EQ(Grid()->Cell(1, row), "Untitled job");
    EXPECT_EQ(IdOfRow(row), Form1->OpenJobId);
    EXPECT_EQ(IdOfRow(5), old4);
    EXPECT_EQ(IdOfRow(6), old5);
    // A new job's folder gets a plan file with exactly this content.
    EXPECT_EQ(Read(Form1->JobFolder() + "/plan.pln"), "v.2.5#8#1#8#1#0#");
    EXPECT_EQ(Form1->PanelsGrid->RowCount(), 2);
    EXPECT_EQ(Form1->windowTitle(), "Brivanto Pro - Untitled job");
}

// The grid is sorted by number, descending, so row 3 holds job 1. The new job still takes number
// 2, one after the selected job. It is the last record of the table and is opened, so the open job
// is found by ID and not by row position.
TEST_F(JobsTest, ANewJobIsOpenedWhateverTheGridsOrder)
{
    MakeJobs(3);
    Grid()->SortBy(0, false); // row numbers 3, 2, 1
    Grid()->SetRow(3);        // the job numbered 1
    Form1->NewJob();
    const int row = Grid()->Row();
    EXPECT_EQ(Grid()->Cell(0, row), "2");
    EXPECT_EQ(IdOfRow(row), Form1->OpenJobId);
    EXPECT_EQ(int(Whole(Jobs(), Jobs()->RecordCount(), "ID")), Form1->OpenJobId);
}

// Deleting the only job creates a replacement with number 1 and an empty name. The list file
// written beforehand is gone, and the replacement's folder holds only the default plan.
TEST_F(JobsTest, DeletingTheOnlyJobLeavesAFreshOne)
{
    Write(JobFolder(1) + "/panels.plc", "v.2.5#\n");
    Form1->DeleteJob();
    ASSERT_EQ(Jobs()->RecordCount(), 1);
    EXPECT_EQ(Grid()->Cell(0, 1), "1");
    EXPECT_EQ(Grid()->Cell(1, 1), "");
    // The old folder went with its files, so its number is free again.
    const int id = IdOfRow(1);
    EXPECT_EQ(Form1->OpenJobId, id);
    EXPECT_TRUE(QFileInfo(JobFolder(id)).isDir());
    EXPECT_FALSE(QFileInfo::exists(JobFolder(id) + "/panels.plc"));
    EXPECT_EQ(Read(JobFolder(id) + "/plan.pln"), "v.2.5#8#1#8#1#0#");
    EXPECT_EQ(Form1->PanelsGrid->RowCount(), 2);
    EXPECT_FALSE(Form1->DeletingJob);
}

// Only the program's own list and plan files leave the deleted job's folder; notes.txt stays. The
// deleted job's modified panel list is dropped without a question. The former second job, now in
// row 1, is opened.
TEST_F(JobsTest, DeletingRemovesOnlyTheJobsOwnFiles)
{
    MakeJobs(2);
    Grid()->SetRow(1);
    Write(JobFolder(1) + "/parts.pie", "v.2.5#\n");
    Write(JobFolder(1) + "/notes.txt", "mine");
    ChangePanels(); // dropped without a question
    Form1->DeleteJob();
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_EQ(Read(JobFolder(1) + "/notes.txt"), "mine");
    EXPECT_FALSE(QFileInfo::exists(JobFolder(1) + "/parts.pie"));
    EXPECT_FALSE(QFileInfo::exists(JobFolder(1) + "/plan.pln"));
    EXPECT_EQ(Form1->OpenJobId, IdOfRow(1));
    EXPECT_FALSE(DataModule2->PanelsModified);
}

TEST_F(JobsTest, ARelativeDataDirectoryKeepsTheFiles)
{
    MakeJobs(2);
    Grid()->SetRow(1);
    const QString absolute = Form1->DataDir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(Home.path());
    Form1->DataDir = "db/";
    Form1->DeleteJob();
    // The current directory and the absolute DataDir are put back right after DeleteJob, before
    // the checks, so the checks and later tests work with the original locations.
    QDir::setCurrent(previous);
    Form1->DataDir = absolute;
    EXPECT_EQ(Jobs()->RecordCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(JobFolder(1) + "/plan.pln"));
}

// Deleting row 2 of three keeps the selection on row 2, which now holds the former third job, and
// opens it. Deleting the last row then moves the selection up to row 1.
TEST_F(JobsTest, DeletingPicksTheNeighbourRow)
{
    MakeJobs(3);
    const int third = IdOfRow(3);
    Grid()->SetRow(2);
    Form1->DeleteJob();
    EXPECT_EQ(Grid()->Row(), 2);
    EXPECT_EQ(Form1->OpenJobId, third);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));

    const int first = IdOfRow(1);
    Grid()->SetRow(2);
    Form1->DeleteJob();
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Form1->OpenJobId, first);
}

// Moving between cells of the open job's own row must not reopen it: no save question, and the
// modified quantity stays in the table.
TEST_F(JobsTest, AnotherCellOfTheOpenJobReopensNothing)
{
    ChangePanels();
    Grid()->SetCurrentCell(3, 1);
    Grid()->SetCurrentCell(1, 1);
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_TRUE(DataModule2->PanelsModified);
    EXPECT_EQ(Whole(Panels(), 1, "QUANTITY"), 3);
}

TEST_F(JobsTest, ARenamedJobShowsItsNewNameAtOnce)
{
    TCellGrid *g = Grid();
    const auto editor = [g] { return OpenEditor(g); };
    ChangePanels();
    QApplication::setActiveWindow(Form1);
    g->setFocus();
    g->SetCurrentCell(1, 1);
    // The first key opens the editor, the remaining keys go into that editor, and Tab commits and
    // moves to another column of the same row.
    QTest::keyClick(g, 'K');
    ASSERT_TRUE(g->Editing());
    QTest::keyClicks(editor(), "itchen");
    QTest::keyClick(editor(), Qt::Key_Tab); // on to another cell of the row
    EXPECT_FALSE(g->Editing());
    EXPECT_EQ(g->Row(), 1);
    EXPECT_NE(g->Col(), 1);
    EXPECT_EQ(Field(Jobs(), 1, "NAME"), "Kitchen");
    EXPECT_EQ(Form1->windowTitle(), "Brivanto Pro - Kitchen");
    EXPECT_EQ(Form1->StatusBar7->PanelText(2), "Kitchen");
    EXPECT_EQ(Form1->StatusBar4->PanelText(1), "Kitchen");
    EXPECT_EQ(Form1->StatusBar5->PanelText(1), "Kitchen");
    // The job was not opened again: its changed list is still there, unasked.
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_TRUE(DataModule2->PanelsModified);
}

// Selecting another row while the list is modified asks the save question. The queued OK saves the
// panels into job 1's folder, with the file starting with the header and quantity 3. Job 2 then
// opens and has no panel file.
TEST_F(JobsTest, AChangedListIsSavedIntoThePreviousJob)
{
    MakeJobs(2);
    Grid()->SetRow(1);
    ChangePanels();
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Grid()->SetRow(2);
    EXPECT_EQ(Asked(), QStringList{"Save changes to Panels list?"});
    EXPECT_TRUE(Read(JobFolder(1) + "/panels.plc").starts_with("v.2.5#\n3#"));
    EXPECT_FALSE(QFileInfo::exists(JobFolder(IdOfRow(2)) + "/panels.plc"));
    EXPECT_EQ(Form1->OpenJobId, IdOfRow(2));
    EXPECT_EQ(Form1->windowTitle(), "Brivanto Pro - Untitled job");
    EXPECT_FALSE(Form1->SpeedButton18->isEnabled());
    EXPECT_FALSE(Form1->OpeningJob || Form1->Busy);
}

TEST_F(JobsTest, AFailedSaveKeepsTheOpenJobAndItsRow)
{
    MakeJobs(2);
    Grid()->SetRow(1);
    ChangePanels();
    // Job 1's folder is replaced by a plain file of the same name, so saving into it must fail.
    ASSERT_TRUE(QDir(JobFolder(1)).removeRecursively());
    Write(JobFolder(1), "in the way");
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Grid()->SetRow(2);
    // After the failed save the selection stays on row 1, job 1 stays open with its unsaved
    // quantity, and both busy flags are cleared.
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Form1->OpenJobId, 1);
    EXPECT_EQ(Whole(Panels(), 1, "QUANTITY"), 3);
    EXPECT_TRUE(DataModule2->PanelsModified);
    EXPECT_FALSE(Form1->OpeningJob || Form1->Busy);
    EXPECT_EQ(Answers.Messages().size(), 2); // the question and the failure
}

TEST_F(JobsTest, FlagsAreRestoredWhenAHandlerFails)
{
    // The replacement of the last job cannot get a folder: the data
    // directory lies under a file.
    Form1->DataDir = JobFolder(1) + "/plan.pln/";
    EXPECT_THROW(Form1->DeleteJob(), std::runtime_error);
    EXPECT_FALSE(Form1->DeletingJob);
}

// Job 1 is titled Sample Job and job 3 has a part file, so EnsureStartJob opens job 2, the lowest
// untitled job with no list file. Once job 2 also has a panel file, no job qualifies: a fourth job
// is added, numbered 4, and opened.
TEST_F(JobsTest, TheStartJobIsTheLowestUntitledJobWithoutLists)
{
    MakeJobs(3);
    const int second = IdOfRow(2), third = IdOfRow(3);
    Write(JobFolder(third) + "/parts.pie", "v.2.5#\n");
    Grid()->SetRow(1);
    Form1->EnsureStartJob();
    EXPECT_EQ(Form1->OpenJobId, second);

    Write(JobFolder(second) + "/panels.plc", "v.2.5#\n");
    Grid()->SetRow(1);
    Form1->EnsureStartJob();
    EXPECT_EQ(Jobs()->RecordCount(), 4);
    EXPECT_EQ(Grid()->Cell(0, Grid()->Row()), "4");
    EXPECT_EQ(Form1->CurrentJobName(), "Untitled job");
}

// One input pair for JobTotalsText and the text it must give.
struct TotalsCase
{
    float Area;
    int Count;
    const char *Text;
};

// The area is written with four decimals, so 0.12345 becomes 0.1235. The count is padded with
// zeros to four digits (12 becomes 0012) and longer counts are written in full. A zero count or a
// zero area gives an empty text. The decimal separator is fixed so the texts do not depend on the
// locale.
TEST(JobTotalsText, FourDecimalsAndACountOfAtLeastFourDigits)
{
    SetLocaleDecimalSeparator('.');
    const TotalsCase cases[] = {
        {3.5f, 7, "3.5000 m / 0007 pc(s)"},   {0.12345f, 12, "0.1235 m / 0012 pc(s)"},
        {10.0f, 123, "10.0000 m / 0123 pc(s)"}, {1.0f, 12345, "1.0000 m / 12345 pc(s)"},
        {3.5f, 0, ""},                          {0.0f, 7, ""},
    };
    for (const TotalsCase &c : cases)
        EXPECT_EQ(TForm1::JobTotalsText(c.Area, c.Count, "m"), c.Text) << c.Text;
}

TEST_F(JobsTest, TotalsInMetricAndInInches)
{
    // Seven parts of 100000 by 50000 hundredths of a millimetre, that is 1000 by 500 mm, give 0.5
    // m² each and 3.5 m² in all.
    SetParts({{7, 100000, 50000, "", ""}});
    Form1->UpdateJobTotals();
    EXPECT_EQ(Grid()->Cell(2, 1), QString::fromUtf8("3.5000 m\u00B2 / 0007 pc(s)"));
    // With inch display the area becomes square feet: 3.5 × 10.7639104 = 37.6737 when rounded for
    // the text. The custom data keeps the unrounded product.
    SettingsForm->DisplayUnits = "in";
    Form1->FillJobsGrid(-1);
    EXPECT_EQ(Grid()->Cell(2, 1), QString::fromUtf8("37.6737 ft\u00B2 / 0007 pc(s)"));
    EXPECT_FLOAT_EQ(float(Grid()->CustomData(2, 1).toDouble()), 3.5f * 10.7639104f);

    SettingsForm->DisplayUnits = "mm";
    // A quantity of 0 empties the totals text and stores 0 parts in the job record.
    SetParts({{0, 100000, 50000, "", ""}});
    Form1->UpdateJobTotals();
    EXPECT_EQ(Grid()->Cell(2, 1), "");
    EXPECT_EQ(Whole(Jobs(), 1, "TOTALPARTS"), 0);
}

// The name (column 1) and description (column 3) are stored in NAME and DESCRIPTIO and read back
// through the accessors; the description also becomes the cell's hint.
TEST_F(JobsTest, EditsAreStoredAndShownByTheAccessors)
{
    Commit(Grid(), 1, 1, "Kitchen");
    Commit(Grid(), 3, 1, "Oak doors");
    EXPECT_EQ(Field(Jobs(), 1, "NAME"), "Kitchen");
    EXPECT_EQ(Field(Jobs(), 1, "DESCRIPTIO"), "Oak doors");
    EXPECT_EQ(Form1->CurrentJobName(), "Kitchen");
    EXPECT_EQ(Form1->CurrentJobDescription(), "Oak doors");
    EXPECT_EQ(Grid()->DrawState(3, 1).Hint, "Oak doors");

    // The description opens in a memo with the caret after its last character.
    Grid()->SetCurrentCell(3, 1);
    ASSERT_TRUE(Grid()->ShowEditor());
    const auto *editor = Grid()->viewport()->findChild<QPlainTextEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), "Oak doors");
    // Position 9 is the length of "Oak doors", so the caret sits after the last character. While
    // the memo edits, the row is at least the memo's minimum height.
    EXPECT_EQ(editor->textCursor().position(), 9);
    EXPECT_GE(Grid()->RowHeight(1), kMemoEditorMinHeight);
    Grid()->HideEditor(false);

    // The edit-control hooks called directly: column 3 asks for a memo of at most 254 characters
    // and sets JobsGridEditing. The result hook clears that flag and gives the row its default
    // height again.
    TEditControl memo;
    Form1->JobsGridGetEditControl(3, 1, memo);
    EXPECT_EQ(memo.Kind, TEditorKind::Memo);
    EXPECT_EQ(memo.MaxLength, 254);
    EXPECT_TRUE(Form1->JobsGridEditing);
    Form1->JobsGridGetEditControlResult(3, 1);
    EXPECT_FALSE(Form1->JobsGridEditing);
    EXPECT_EQ(Grid()->RowHeight(1), Grid()->DefaultRowHeight());

    // Enter in the description goes back to the name.
    Grid()->SetCurrentCell(3, 1);
    // Return in the description column is consumed, so the key is set to 0, and the current column
    // moves to the name.
    int key = Qt::Key_Return;
    Grid()->OnKeyDown(key, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Grid()->Col(), 1);

    // Clearing the name cell empties the NAME field too.
    Grid()->ClearCell(1, 1);
    EXPECT_EQ(Field(Jobs(), 1, "NAME"), "");
}

TEST_F(JobsTest, ShortcutsAddAndDeleteJobs)
{
    // Insert adds a job. Ctrl+Delete asks for confirmation, answered OK here, and then deletes the
    // job.
    Grid()->OnKeyUp(Qt::Key_Insert, {});
    EXPECT_EQ(Jobs()->RecordCount(), 2);
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Grid()->OnKeyUp(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Asked(), QStringList{"Confirm deletion?"});
    EXPECT_EQ(Jobs()->RecordCount(), 1);
}

TEST_F(JobsTest, TotalsSortByArea)
{
    const TCell small = CellOf("9.0000 m / 0001 pc(s)", 9.0);
    const TCell large = CellOf("10.0000 m / 0001 pc(s)", 10.0);
    // Column 2 compares by the stored area and not by the text. As text, "10.0000…" sorts before
    // "9.0000…"; by area, 9 is less than 10. Other columns fall back to the grid's default
    // comparison.
    EXPECT_EQ(Form1->JobsGridCompareCells(2, small, large), -1);
    EXPECT_EQ(Form1->JobsGridCompareCells(2, large, small), 1);
    EXPECT_EQ(Form1->JobsGridCompareCells(1, small, large), TCellGrid::DefaultCompare(small, large));
}

// A first start with the program's shipped files at hand: the sample job
// the data module seeds gets the demonstration lists.
class SampleJobTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        // Only TFormsFixture::SetUp runs here, not MainWindowFixture::SetUp, so each test starts
        // the forms itself with Start() after the shared directories point at the source tree.
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        SetLocaleDecimalSeparator('.');
        ProgramPaths::SetSharedDirs({qEnvironmentVariable("BRIVANTO_SOURCE_DIR")});
    }
    void TearDown() override
    {
        // The shared directories are reset after the fixture's own teardown, so later tests find
        // no sample files.
        MainWindowFixture::TearDown();
        ProgramPaths::SetSharedDirs({});
    }
    void Start() { StartForms({.Size = {1000, 700}}); }
    // Job 1's folder, known before the first start.
    static QString SampleFolder() { return TSettingsForm::DefaultDataDir() + "1/"; }
    // Reads a file of the source tree's sample folder, which serves as the reference for the
    // seeded lists.
    static std::string Shipped(const char *name)
    {
        return Read(qEnvironmentVariable("BRIVANTO_SOURCE_DIR") + "/sample/" + name);
    }
};

TEST_F(SampleJobTest, AFirstStartOpensTheSampleJobWithItsListsAndTrueTotals)
{
    Start();
    ASSERT_EQ(Form1->JobFolder(), Form1->DataDir + "1");
    EXPECT_EQ(Read(SampleFolder() + "panels.plc"), Shipped("panels.plc"));
    EXPECT_EQ(Read(SampleFolder() + "parts.pie"), Shipped("parts.pie"));

    // Opened as a job's lists are: read, not changed.
    EXPECT_EQ(Panels()->RecordCount(), 3);
    // Three panels give four grid rows: the header plus one row per panel.
    EXPECT_EQ(Form1->PanelsGrid->RowCount(), 4);
    EXPECT_EQ(Form1->PartsGrid->RowCount(), Parts()->RecordCount() + 1);
    EXPECT_FALSE(DataModule2->PanelsModified || DataModule2->PartsModified);
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();

    // The seed record's totals are the lists' own, to the last bit of the
    // single-precision sum that the job's totals keep.
    const TJobTotals totals = PartTableTotals(*Parts());
    Jobs()->SetRecNo(1);
    EXPECT_EQ(totals.Count, 29);
    EXPECT_EQ(Whole(Jobs(), 1, "TOTALPARTS"), 29);
    EXPECT_EQ(totals.Area, float(Jobs()->FieldByName("TOTALAREA")->AsFloat()));
    const QString shown = QString::fromUtf8("4.7181 m\u00B2 / 0029 pc(s)");
    EXPECT_EQ(Form1->JobsGrid->Cell(2, 1), shown);
    Form1->UpdateJobTotals();
    EXPECT_EQ(Form1->JobsGrid->Cell(2, 1), shown);

    // The files are in the program's own form: written back unchanged.
    ASSERT_TRUE(Form1->SavePanelList());
    ASSERT_TRUE(Form1->SavePartList());
    EXPECT_EQ(Read(SampleFolder() + "panels.plc"), Shipped("panels.plc"));
    EXPECT_EQ(Read(SampleFolder() + "parts.pie"), Shipped("parts.pie"));

    // F7 at once: every part placed, the plan shown and kept.
    Answers.Clear();
    Form1->OptimizareF71Click();
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
    ASSERT_FALSE(Form1->Layouts.empty());
    // Each layout's part count times its repeat count is summed; the sum must cover all 29 parts.
    // The plan file must then differ from a new job's default.
    int placed = 0;
    for (const auto &layout : Form1->Layouts)
        placed += int(layout->Parts.size()) * layout->Count;
    EXPECT_EQ(placed, 29);
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet2);
    EXPECT_NE(Read(SampleFolder() + "plan.pln"), "v.2.5#8#1#8#1#0#");
}

TEST_F(SampleJobTest, OnlyTheSeedingGivesTheLists)
{
    // A later start: the user's job keeps what it holds, here nothing.
    Start();
    DestroyForms();
    for (const char *name : {"panels.plc", "parts.pie", "plan.pln"})
        ASSERT_TRUE(QFile::remove(SampleFolder() + name)) << name;
    Start();
    // After the files are removed, the restart leaves the folder without list files, and Read
    // reports them as missing. The panel grid shows only the header and one blank row.
    EXPECT_EQ(Read(SampleFolder() + "panels.plc"), "<missing>");
    EXPECT_EQ(Read(SampleFolder() + "parts.pie"), "<missing>");
    EXPECT_EQ(Form1->PanelsGrid->RowCount(), 2);
}

TEST_F(SampleJobTest, AJobFolderLeftFromEarlierKeepsItsFiles)
{
    // The jobs table is gone, folder 1 is not: the seeded job takes the
    // folder as it is, and nothing is written over the user's list.
    const QByteArray own = "v.2.5#\n4#50000#30000##Lid#Birch 12####Y#L1#1#\n";
    ASSERT_TRUE(QDir().mkpath(SampleFolder()));
    Write(SampleFolder() + "parts.pie", own);
    Start();
    EXPECT_EQ(Read(SampleFolder() + "parts.pie"), own.toStdString());
    EXPECT_EQ(Read(SampleFolder() + "panels.plc"), "<missing>");
    EXPECT_EQ(Form1->CurrentJobName(), "Sample Job");
    // The part grid shows the user's own list from the folder, whose first comment is Lid.
    EXPECT_EQ(Form1->PartsGrid->Cell(Col(Form1->PartsGrid, ColumnKind::PartComment), 1), "Lid");
}

} // namespace
