// List files in the job folder: the exact bytes written, reading back,
// old files, odd line ends, refused files and merging.

#include "ListsTestSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>

namespace {

// Fixture for list files: the open job's own panel and part files, and other files under Home that
// lie outside every job folder.
class ListFilesTest : public MainWindowFixture
{
protected:
    QString PanelsFile() const { return JobFolder(Form1->OpenJobId) + "/panels.plc"; }
    QString PartsFile() const { return JobFolder(Form1->OpenJobId) + "/parts.pie"; }
    QString Other(const char *name) const { return Home.filePath(name); }

    // Reads a panel file that holds these bytes into the panel list.
    bool LoadPanels(const QByteArray &bytes, bool merge = false)
    {
        Write(Other("in.plc"), bytes);
        Form1->MergeMode = merge;
        const bool ok = Form1->LoadPanelList(Other("in.plc"));
        // Merge mode is on only for this one load and is switched off again whatever the result.
        Form1->MergeMode = false;
        return ok;
    }

    // The list as the grid shows it, row by row: row number and comment.
    static QStringList Shown(TCellGrid *g)
    {
        // One entry per data row, "number:comment", which is enough to tell whether the grid
        // changed.
        QStringList rows;
        const int comment = Col(g, ColumnKind::Comment);
        for (int r = 1; r < g->RowCount(); ++r)
            rows << g->Cell(0, r) + ":" + g->Cell(comment, r);
        return rows;
    }
};

// The written form is a version header, then one line per row with '#' after every field, the row
// number last. The quantity 9999999 is written as "unlimited".
const std::string kPanelFile = "v.2.5#\n"
                              "2#280000#207000##white#PAL 18####1#\n"
                              "unlimited#300000#200000###MDF####2#\n";
// Part lines also carry a Y/N flag and a part code before the row number.
const std::string kPartFile = "v.2.5#\n"
                             "3#60000#40000##side#PAL 18####Y#A1#1#\n"
                             "1#50000#30000###PAL 18####N##2#\n";

TEST_F(ListFilesTest, AJobsListsAreWrittenAndReadBackByteForByte)
{
    SetPanels({{2, 280000, 207000, "PAL 18", "white"}, {9999999, 300000, 200000, "MDF", ""}});
    SetParts({{3, 60000, 40000, "PAL 18", "side", true, "A1"}, {1, 50000, 30000, "PAL 18", "", false, ""}});
    ASSERT_TRUE(Form1->SavePanelList());
    ASSERT_TRUE(Form1->SavePartList());
    EXPECT_EQ(Read(PanelsFile()), kPanelFile);
    EXPECT_EQ(Read(PartsFile()), kPartFile);
    EXPECT_FALSE(DataModule2->PanelsModified || DataModule2->PartsModified);

    // Opening the job again reads them; writing again gives the same bytes.
    ASSERT_TRUE(Form1->OpenJob(1, true));
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
    // "unlimited" reads back as 9999999 in the table but is still drawn as unlimited.
    EXPECT_EQ(Column(Panels(), "QUANTITY"), (QStringList{"2", "9999999"}));
    EXPECT_EQ(Column(Parts(), "PARTCODE"), (QStringList{"A1", ""}));
    EXPECT_EQ(Form1->PanelsGrid->DrawState(Col(Form1->PanelsGrid, ColumnKind::Quantity), 2).Text, "unlimited");
    EXPECT_FALSE(DataModule2->PanelsModified || DataModule2->PartsModified);
    // The files are removed first, so the checks see bytes that were newly written and not the
    // ones left from before.
    QFile::remove(PanelsFile());
    QFile::remove(PartsFile());
    ASSERT_TRUE(Form1->SavePanelList() && Form1->SavePartList());
    EXPECT_EQ(Read(PanelsFile()), kPanelFile);
    EXPECT_EQ(Read(PartsFile()), kPartFile);
}

TEST_F(ListFilesTest, ANewListWritesOnlyItsRowNumber)
{
    ASSERT_TRUE(Form1->SavePanelList());
    ASSERT_TRUE(Form1->SavePartList());
    // An empty list still has its single blank row, written with empty fields and row number 1.
    EXPECT_EQ(Read(PanelsFile()), "v.2.5#\n#########1#\n");
    EXPECT_EQ(Read(PartsFile()), "v.2.5#\n###########1#\n");
}

TEST_F(ListFilesTest, TextsThatWouldBreakALineAreWrittenWithBlanks)
{
    SetPanels({{1, 100, 100, "A#B", "x"}});
    Panels()->SetRecNo(1);
    Panels()->Edit();
    Panels()->FieldByName("COMMENT")->SetAsString("two\nlines");
    Panels()->Post();
    ASSERT_TRUE(Form1->SavePanelList());
    // '#' would split a field and a line break would split a line, so both are written as a blank:
    // "A#B" becomes "A B", and "two" and "lines" are joined by a blank.
    EXPECT_EQ(Read(PanelsFile()), "v.2.5#\n1#100#100##two lines#A B####1#\n");
}

TEST_F(ListFilesTest, SavingThePartListUpdatesTheJobTotals)
{
    // Seven parts of 1000 by 500 mm give 3.5 m²; the row of quantity 0 adds nothing to either the
    // area or the count.
    SetParts({{7, 100000, 50000, "", ""}, {0, 100000, 100000, "", ""}});
    ASSERT_TRUE(Form1->SavePartList());
    EXPECT_NEAR(Jobs()->FieldByName("TOTALAREA")->AsFloat(), 3.5, 1e-6);
    EXPECT_EQ(Whole(Jobs(), 1, "TOTALPARTS"), 7);
    EXPECT_EQ(Form1->JobsGrid->Cell(2, 1), QString::fromUtf8("3.5000 m\u00B2 / 0007 pc(s)"));
}

// One panel file and the columns of the panel table expected after reading it, as strings row by
// row.
struct ReadCase
{
    const char *Name;
    QByteArray Bytes;
    QStringList Quantities;
    QStringList Lengths;
    QStringList Comments;
    QStringList Numbers;
};

// Lets gtest print a case by its name.
std::ostream &operator<<(std::ostream &os, const ReadCase &c) { return os << c.Name; }

class ReadPanels : public ListFilesTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ReadPanels, IntoANewList)
{
    const ReadCase &c = GetParam();
    ASSERT_TRUE(LoadPanels(c.Bytes));
    EXPECT_EQ(Column(Panels(), "QUANTITY"), c.Quantities);
    EXPECT_EQ(Column(Panels(), "LENGTH_"), c.Lengths);
    EXPECT_EQ(Column(Panels(), "COMMENT"), c.Comments);
    EXPECT_EQ(Column(Panels(), "SORTORDER"), c.Numbers);
    EXPECT_FALSE(DataModule2->PanelsModified);
    EXPECT_EQ(Form1->PanelsGrid->RowCount() - 1, Panels()->RecordCount());
}

// The old v.1.0 form holds millimetres, so 2800 becomes 280000 hundredths. A row number of 0 takes
// the record number, giving 1 and 2. Bytes that are not UTF-8 are read as Windows-1252. A header
// with no rows gives the one blank row.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadPanels,
    ::testing::Values(
        ReadCase{"Current", QByteArray::fromStdString(kPanelFile), {"2", "9999999"}, {"280000", "300000"}, {"white", ""}, {"1", "2"}},
        ReadCase{"OldMillimetres", "v.1.0#\n2#2800#2070##old#PAL####1#\n", {"2"}, {"280000"}, {"old"}, {"1"}},
        ReadCase{"NoLastLineEnd", "v.2.5#\n1#10#10##a#M####1#\n2#20#20##b#M####2#", {"1", "2"}, {"10", "20"},
                 {"a", "b"}, {"1", "2"}},
        ReadCase{"CrLfLineEnds", "v.2.5#\r\n1#10#10##a#M####1#\r\n2#20#20##b#M####2#\r\n", {"1", "2"},
                 {"10", "20"}, {"a", "b"}, {"1", "2"}},
        ReadCase{"ExtraFieldsAreIgnored", "v.2.5#\n1#10#10##a#M####1#x#y#\n", {"1"}, {"10"}, {"a"}, {"1"}},
        ReadCase{"MissingFieldsStayEmpty", "v.2.5#\n4#10#\n", {"4"}, {"10"}, {""}, {"1"}},
        ReadCase{"NumberZeroTakesTheRecordNumber", "v.2.5#\n1#10#10##a#M####0#\n1#10#10##b#M####0#\n", {"1", "1"},
                 {"10", "10"}, {"a", "b"}, {"1", "2"}},
        ReadCase{"Windows1252Text", "v.2.5#\n1#10#10##caf\xE9#M####1#\n", {"1"}, {"10"},
                 {QString::fromUtf8("caf\u00E9")}, {"1"}},
        ReadCase{"HeaderOnly", "v.2.5#\n", {""}, {""}, {""}, {"1"}}));

TEST_F(ListFilesTest, AFileThatCannotBeReadWholeLeavesTheListAsItWas)
{
    SetParts({{1, 100, 100, "", "keep"}});
    Write(Other("bad.pie"), "v.2.5#\n1#10#10##new#M####N##1#\nunlimited#10#10##x#M####N##2#\n");
    const QStringList before = Shown(Form1->PartsGrid);
    EXPECT_FALSE(Form1->LoadPartList(Other("bad.pie")));
    EXPECT_EQ(Answers.Messages(), QStringList{"Error opening file\n" + Other("bad.pie")
                                              + "\nLine 3, field 1 (Qty): \"unlimited\" is not a whole number."});
    EXPECT_EQ(Column(Parts(), "COMMENT"), QStringList{"keep"});
    EXPECT_EQ(Shown(Form1->PartsGrid), before);

    Answers.Clear();
    // A file that does not exist gives one message that starts with the title and the path.
    EXPECT_FALSE(Form1->LoadPartList(Other("missing.pie")));
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_TRUE(Answers.Messages()[0].startsWith("Error opening file\n" + Other("missing.pie") + "\n"))
        << Answers.Messages()[0].toStdString();
}

// ---------------------------------------------------------------------------
// Files as users and other programs leave them, through the two readers a
// user has: the command line (into the job's new list) and the Load command
// (added to the list shown). A file is taken whole, exactly as it stands,
// or refused whole with the line, field and reason, nothing of it stored.

enum class TReader { CommandLine, Load };

// One file, and either what taking it must give or the fault its refusal must name; a non-empty
// Fault marks a refused case.
struct FileCase
{
    const char *Name;
    bool Panels;
    QByteArray Bytes;
    // Taken: the table's quantities, lengths and comments, what the grid
    // shows in the quantity and length columns, and what Save writes.
    QStringList Quantities = {};
    QStringList Lengths = {};
    QStringList Comments = {};
    QStringList ShownQuantities = {};
    QStringList ShownLengths = {};
    std::string Saved = {};
    // Refused: the fault the message names after the title and the path.
    QString Fault = {};
};

std::ostream &operator<<(std::ostream &os, const FileCase &c) { return os << c.Name; }

class ListFileCases : public ListFilesTest, public ::testing::WithParamInterface<std::tuple<FileCase, TReader>>
{
protected:
    // Every cell of the grid as it is drawn, row by row.
    static QString Cells(TCellGrid *g)
    {
        // Every cell as drawn, the header row included, so any change at all to the grid shows up.
        QStringList rows;
        for (int r = 0; r < g->RowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < g->ColCount(); ++col)
                cells << g->DrawState(col, r).Text;
            rows << cells.join(',');
        }
        return rows.join('\n');
    }
    static QStringList ShownColumn(TCellGrid *g, int kind)
    {
        QStringList texts;
        const int col = Col(g, kind);
        for (int r = 1; r < g->RowCount(); ++r)
            texts << g->DrawState(col, r).Text;
        return texts;
    }
};

// 2147483647, the largest 32-bit value, which a file may hold.
const QString kLimit = "2147483647";

// Panel quantities of 2147483647 and 9999999 are both drawn as "unlimited"; only 9999999 is saved
// as that word. Old millimetre files are scaled by 100: 21474836 gives 2147483600, which fits,
// while 21474837 gives 2147483700, over the limit, and is refused. An eleven-digit value is cut to
// ten digits and an ellipsis in the message. Bare carriage returns also end lines. Save writes LF
// line ends, no byte order mark and UTF-8 text. A count of 2147483647 + 1 parts, or an area of
// 2147483647 squared, is too large for one job.
INSTANTIATE_TEST_SUITE_P(
    Files, ListFileCases,
    ::testing::Combine(
        ::testing::Values(
            FileCase{"PanelLimits", true,
                     "v.2.5#\n2147483647#2147483647#1##a#M####1#\n9999999#100#200##b#M####2#\n",
                     {kLimit, "9999999"}, {kLimit, "100"}, {"a", "b"}, {"unlimited", "unlimited"},
                     {"21474836 mm", "1 mm"},
                     "v.2.5#\n2147483647#2147483647#1##a#M####1#\nunlimited#100#200##b#M####2#\n"},
            FileCase{"PartLimits", false, "v.2.5#\n2147483647#100#100##a#M####N##1#\n", {kLimit}, {"100"}, {"a"},
                     {kLimit}, {"1 mm"}, "v.2.5#\n2147483647#100#100##a#M####N##1#\n"},
            FileCase{"OldMillimetresAtTheLimit", true, "v.1.0#\n2#21474836#1##a#M####1#\n", {"2"}, {"2147483600"},
                     {"a"}, {"2"}, {"21474836 mm"}, "v.2.5#\n2#2147483600#100##a#M####1#\n"},
            FileCase{"LoneCarriageReturns", true, "v.2.5#\r1#10#10##a#M####1#\r2#20#20##b#M####2#\r3#30#30##c#M####3#\r",
                     {"1", "2", "3"}, {"10", "20", "30"}, {"a", "b", "c"}, {"1", "2", "3"},
                     {"0.1 mm", "0.2 mm", "0.3 mm"},
                     "v.2.5#\n1#10#10##a#M####1#\n2#20#20##b#M####2#\n3#30#30##c#M####3#\n"},
            FileCase{"LineFeeds", false, "v.2.5#\n1#10#10##a#M####N##1#\n2#20#20##b#M####Y##2#\n", {"1", "2"},
                     {"10", "20"}, {"a", "b"}, {"1", "2"}, {"0.1 mm", "0.2 mm"},
                     "v.2.5#\n1#10#10##a#M####N##1#\n2#20#20##b#M####Y##2#\n"},
            FileCase{"CrLfLineEnds", false, "v.2.5#\r\n1#10#10##a#M####N##1#\r\n2#20#20##b#M####Y##2#\r\n",
                     {"1", "2"}, {"10", "20"}, {"a", "b"}, {"1", "2"}, {"0.1 mm", "0.2 mm"},
                     "v.2.5#\n1#10#10##a#M####N##1#\n2#20#20##b#M####Y##2#\n"},
            FileCase{"Utf8WithByteOrderMark", true, "\xEF\xBB\xBFv.2.5#\n1#10#10##U\xC5\x9F\xC4\x83#M####1#\n", {"1"},
                     {"10"}, {QString::fromUtf8("U\u015F\u0103")}, {"1"}, {"0.1 mm"},
                     "v.2.5#\n1#10#10##U\xC5\x9F\xC4\x83#M####1#\n"},
            FileCase{"Windows1252", false, "v.2.5#\n1#10#10##caf\xE9#M####N##1#\n", {"1"}, {"10"},
                     {QString::fromUtf8("caf\u00E9")}, {"1"}, {"0.1 mm"}, "v.2.5#\n1#10#10##caf\xC3\xA9#M####N##1#\n"},
            FileCase{"PanelQuantityBeyond32Bits", true, "v.2.5#\n1#10#10##a#M####1#\n2147483648#10#10##b#M####2#\n",
                     {}, {}, {}, {}, {}, {}, "Line 3, field 1 (Qty): \"2147483648\" is too large."},
            FileCase{"PartQuantityBeyond32Bits", false, "v.2.5#\n4294967301#10#10##a#M####N##1#\n", {}, {}, {}, {},
                     {}, {}, "Line 2, field 1 (Qty): \"4294967301\" is too large."},
            FileCase{"PartQuantityOfElevenDigits", false, "v.2.5#\n99999999999#10#10##a#M####N##1#\n", {}, {}, {},
                     {}, {}, {}, "Line 2, field 1 (Qty): \"9999999999\u2026\" is too large."},
            FileCase{"NegativePanelQuantity", true, "v.2.5#\n-3#10#10##a#M####1#\n", {}, {}, {}, {}, {}, {},
                     "Line 2, field 1 (Qty): \"-3\" is below 0."},
            FileCase{"NegativePartQuantity", false, "v.2.5#\n1#10#10##a#M####N##1#\n-4#10#10##a#M####N##2#\n", {}, {},
                     {}, {}, {}, {}, "Line 3, field 1 (Qty): \"-4\" is below 0."},
            FileCase{"LengthBeyond32Bits", true, "v.2.5#\n1#2147483648#10##a#M####1#\n", {}, {}, {}, {}, {}, {},
                     "Line 2, field 2 (Length): \"2147483648\" is too large."},
            FileCase{"NegativeWidth", false, "v.2.5#\n1#10#-5##a#M####N##1#\n", {}, {}, {}, {}, {}, {},
                     "Line 2, field 3 (Width): \"-5\" is below 0."},
            FileCase{"OldMillimetresBeyondTheLimit", true, "v.1.0#\n2#21474837#1##a#M####1#\n", {}, {}, {}, {}, {}, {},
                     "Line 2, field 2 (Length): \"21474837\" is too large."},
            FileCase{"UsedQuantityBeyond32Bits", true, "v.2.5#\n1#10#10##a#M#2147483648###1#\n", {}, {}, {}, {}, {},
                     {}, "Line 2, field 7: \"2147483648\" is too large."},
            FileCase{"PartCountTooLargeForTheJob", false,
                     "v.2.5#\n2147483647#10#10##a#M####N##1#\n1#10#10##b#M####N##2#\n", {}, {}, {}, {}, {}, {},
                     "Line 3: the parts of the list are too many for one job."},
            FileCase{"PartAreaTooLargeForTheJob", false, "v.2.5#\n1#2147483647#2147483647##a#M####N##1#\n", {}, {},
                     {}, {}, {}, {}, "Line 2: the total area of the parts is too large for one job."}),
        ::testing::Values(TReader::CommandLine, TReader::Load)),
    [](const auto &info) {
        // Test names join the case name and the reader, for example PanelLimits_Load.
        return std::string(std::get<0>(info.param).Name)
               + (std::get<1>(info.param) == TReader::CommandLine ? "_CommandLine" : "_Load");
    });

TEST_P(ListFileCases, AreTakenWholeOrRefusedWhole)
{
    const auto &[c, reader] = GetParam();
    const auto list = c.Panels ? TForm1::TListKind::Panels : TForm1::TListKind::Parts;
    const auto table = [&] {
        TDbaseTable *t = c.Panels ? Panels() : Parts();
        return QStringList{Column(t, "QUANTITY").join(','), Column(t, "LENGTH_").join(','), Column(t, "WIDTH_").join(','),
                           Column(t, "COMMENT").join(',')}.join('|');
    };
    const auto grid = [&] { return Cells(c.Panels ? Form1->PanelsGrid : Form1->PartsGrid); };
    const auto saved = [&] {
        EXPECT_TRUE(c.Panels ? Form1->SavePanelList() : Form1->SavePartList());
        return Read(c.Panels ? PanelsFile() : PartsFile());
    };
    // A case counts as refused when it names a fault.
    const bool refused = !c.Fault.isEmpty();
    // What the list shows before the file is read: a new list, or a list
    // of its own for the Load command to add to when the file is refused.
    // The command line reads into a new job's new list.
    Form1->StartNewList(list);
    // Only a refused Load gets a row of its own beforehand; a taken file's expected columns hold
    // the file's rows alone.
    if (refused && reader == TReader::Load) {
        // No quantity, so that the job's totals of file and list are the file's.
        if (c.Panels)
            SetPanels({{0, 1000, 2000, "M", "keep"}});
        else
            SetParts({{0, 1000, 2000, "M", "keep"}});
    }
    // The state before reading is recorded, including what Save writes at that point, so a refusal
    // can be shown to change none of it.
    const std::string savedBefore = saved();
    const QString tableBefore = table();
    const QString gridBefore = grid();
    Answers.Clear();

    const QString path = Other(c.Panels ? "in.plc" : "in.pie");
    Write(path, c.Bytes);
    if (reader == TReader::CommandLine) {
        // The program started again with the file named, which it reads
        // once its window shows.
        StartForms({.Show = false, .Size = {1000, 700}});
        Form1->Arguments = {path};
        ShowMainWindow();
        const QString expected = QStringList{c.Quantities.join(','), c.Lengths.join(','), c.Comments.join(',')}.join('|');
        // The file is read only after the window shows. The test waits until a message appears or,
        // for a taken file, until quantities, lengths and comments match, width left out.
        // qWaitFor's timeout bounds the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QStringList now = table().split('|');
            return !Answers.Messages().isEmpty()
                   || (!refused && QStringList{now[0], now[1], now[3]}.join('|') == expected);
        }));
    } else {
        // The path is the answer to the file dialog that the Load command opens.
        Answers.Queue(TDialogAnswer::WithText(path));
        c.Panels ? Form1->Adauga1Click() : Form1->Adauga2Click();
    }

    if (refused) {
        // A refusal shows exactly one message of title, path and fault, and leaves table, grid and
        // saved bytes as they were.
        EXPECT_EQ(Answers.Messages().join("|").toStdString(),
                  ("Error opening file\n" + path + "\n" + c.Fault).toStdString());
        EXPECT_EQ(table().toStdString(), tableBefore.toStdString());
        EXPECT_EQ(grid().toStdString(), gridBefore.toStdString());
        EXPECT_EQ(saved(), savedBefore);
        return;
    }
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
    TDbaseTable *t = c.Panels ? Panels() : Parts();
    TCellGrid *g = c.Panels ? Form1->PanelsGrid : Form1->PartsGrid;
    EXPECT_EQ(Column(t, "QUANTITY").join('|').toStdString(), c.Quantities.join('|').toStdString());
    EXPECT_EQ(Column(t, "LENGTH_").join('|').toStdString(), c.Lengths.join('|').toStdString());
    EXPECT_EQ(Column(t, "COMMENT").join('|').toStdString(), c.Comments.join('|').toStdString());
    EXPECT_EQ(ShownColumn(g, ColumnKind::Quantity).join('|').toStdString(), c.ShownQuantities.join('|').toStdString());
    EXPECT_EQ(ShownColumn(g, ColumnKind::Length).join('|').toStdString(), c.ShownLengths.join('|').toStdString());
    // Save writes the program's own form of the file, which can differ from the bytes that were
    // read.
    EXPECT_EQ(saved(), c.Saved);
}

} // namespace
