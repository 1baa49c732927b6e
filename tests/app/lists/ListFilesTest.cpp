// List files in the job folder: the exact bytes written, reading back,
// old files, odd line ends, refused files and merging.

#include "ListsTestSupport.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

namespace {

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
        Form1->MergeMode = false;
        return ok;
    }

    static QStringList Column(TDbaseTable *t, const char *field)
    {
        QStringList values;
        for (int i = 1; i <= t->RecordCount(); ++i)
            values << Field(t, i, field);
        return values;
    }
    // The list as the grid shows it, row by row: row number and comment.
    static QStringList Shown(TCellGrid *g)
    {
        QStringList rows;
        const int comment = Col(g, ColumnKind::Comment);
        for (int r = 1; r < g->RowCount(); ++r)
            rows << g->Cell(0, r) + ":" + g->Cell(comment, r);
        return rows;
    }
};

const std::string kPanelFile = "v.2.5#\n"
                              "2#280000#207000##white#PAL 18####1#\n"
                              "unlimited#300000#200000###MDF####2#\n";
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
    EXPECT_EQ(Column(Panels(), "QUANTITY"), (QStringList{"2", "9999999"}));
    EXPECT_EQ(Column(Parts(), "PARTCODE"), (QStringList{"A1", ""}));
    EXPECT_EQ(Form1->PanelsGrid->DrawState(Col(Form1->PanelsGrid, ColumnKind::Quantity), 2).Text, "unlimited");
    EXPECT_FALSE(DataModule2->PanelsModified || DataModule2->PartsModified);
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
    EXPECT_EQ(Read(PanelsFile()), "v.2.5#\n1#100#100##two lines#A B####1#\n");
}

TEST_F(ListFilesTest, SavingThePartListUpdatesTheJobTotals)
{
    SetParts({{7, 100000, 50000, "", ""}, {0, 100000, 100000, "", ""}});
    ASSERT_TRUE(Form1->SavePartList());
    EXPECT_NEAR(Jobs()->FieldByName("TOTALAREA")->AsFloat(), 3.5, 1e-6);
    EXPECT_EQ(Whole(Jobs(), 1, "TOTALPARTS"), 7);
    EXPECT_EQ(Form1->JobsGrid->Cell(2, 1), QString::fromUtf8("3.5000 m\u00B2 / 0007 pc(s)"));
}

struct ReadCase
{
    const char *Name;
    QByteArray Bytes;
    QStringList Quantities;
    QStringList Lengths;
    QStringList Comments;
    QStringList Numbers;
};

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
    EXPECT_EQ(Answers.Messages(), QStringList{"Error opening file"});
    EXPECT_EQ(Column(Parts(), "COMMENT"), QStringList{"keep"});
    EXPECT_EQ(Shown(Form1->PartsGrid), before);

    Answers.Clear();
    EXPECT_FALSE(Form1->LoadPartList(Other("missing.pie")));
    EXPECT_EQ(Answers.Messages(), QStringList{"Error opening file"});
}

TEST_F(ListFilesTest, ReadingAListShowsTheBusyCursorUntilItIsDone)
{
    Write(Other("two.pie"), "v.2.5#\n1#10#10##a#M####N##1#\n1#10#10##b#M####N##2#\n");
    std::vector<int> shapes; // the cursor at each record written
    const auto afterPost = Parts()->AfterPost;
    Parts()->AfterPost = [&](TDbaseTable &t) {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        shapes.push_back(cursor ? int(cursor->shape()) : -1);
        afterPost(t);
    };
    EXPECT_TRUE(Form1->LoadPartList(Other("two.pie")));
    Parts()->AfterPost = afterPost;
    ASSERT_FALSE(shapes.empty());
    EXPECT_TRUE(std::all_of(shapes.begin(), shapes.end(), [](int shape) { return shape == Qt::WaitCursor; }));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A part table that can hold `records` records in all.
void LimitParts(int records)
{
    const QList<TFieldDef> defs = TDataModule2::PartsFieldDefs();
    int record = 1; // the deletion flag
    for (const TFieldDef &def : defs)
        record += def.NativeSize();
    const int header = 32 + 32 * int(defs.size()) + 1;
    DataModule2->Table2->SetMaxFileSize(header + qint64(records) * record + 1);
    ASSERT_EQ(DataModule2->Table2->MaxRecordCount(), records);
}

TEST_F(ListFilesTest, AListLargerThanTheTableCanHoldIsRefusedBeforeAnythingIsReplaced)
{
    SetParts({{1, 100, 100, "", "keep"}});
    LimitParts(3);
    const QString four = "v.2.5#\n1#10#10##a#M####N##1#\n1#10#10##b#M####N##2#\n"
                         "1#10#10##c#M####N##3#\n1#10#10##d#M####N##4#\n";
    Write(Other("four.pie"), four.toUtf8());
    const QStringList before = Shown(Form1->PartsGrid);
    const std::string table = Read(Parts()->FullPath());

    EXPECT_FALSE(Form1->LoadPartList(Other("four.pie")));
    EXPECT_EQ(Answers.Messages(),
              QStringList{"The list has 4 rows; the table can hold at most 3.\nNothing was changed."});
    // Added to the one row there is: room for two more.
    Answers.Clear();
    Write(Other("three.pie"), "v.2.5#\n1#10#10##a#M####N##1#\n1#10#10##b#M####N##2#\n1#10#10##c#M####N##3#\n");
    Form1->MergeMode = true;
    EXPECT_FALSE(Form1->LoadPartList(Other("three.pie")));
    Form1->MergeMode = false;
    EXPECT_EQ(Answers.Messages(),
              QStringList{"The list would grow by 3 rows; the table has room for 2 more.\nNothing was changed."});
    EXPECT_EQ(Read(Parts()->FullPath()), table);
    EXPECT_EQ(Shown(Form1->PartsGrid), before);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Inserting rows past the limit is refused before any is renumbered.
    Form1->PartsGrid->SetRow(1);
    EXPECT_THROW(Form1->AddListRows(TForm1::TListKind::Parts, 3), std::runtime_error);
    EXPECT_EQ(Read(Parts()->FullPath()), table);

    // What fits is read.
    Answers.Clear();
    EXPECT_TRUE(Form1->LoadPartList(Other("three.pie")));
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
    EXPECT_EQ(Column(Parts(), "COMMENT"), (QStringList{"a", "b", "c"}));
    EXPECT_THROW(Parts()->Append(), EDbfError);
    EXPECT_EQ(Parts()->RecordCount(), 3);
}

// ---------------------------------------------------------------------------
// Merging

struct MergeCase
{
    const char *Name;
    int Current;            // record of the current row; 0: a blank list
    QByteArray File;
    QStringList Shown;      // row number and comment, in row-number order
    bool Modified;
};

std::ostream &operator<<(std::ostream &os, const MergeCase &c) { return os << c.Name; }

class MergePanels : public ListFilesTest, public ::testing::WithParamInterface<MergeCase>
{
};

const QByteArray kThree = "v.2.5#\n1#10#10##f1#M####7#\n1#10#10##f2#M####8#\n1#10#10##f3#M####9#\n";

TEST_P(MergePanels, InsertsAtTheCurrentRow)
{
    const MergeCase &c = GetParam();
    if (c.Current > 0) {
        std::vector<TPanelRow> rows;
        for (int i = 1; i <= 4; ++i)
            rows.push_back({1, i == 2 ? 100 : 0, i == 2 ? 100 : 0, "M", QString("old%1").arg(i)});
        rows[0].Length = rows[0].Width = 100;
        SetPanels(rows);
        Form1->PanelsGrid->SetRow(RowOf(Form1->PanelsGrid, c.Current));
    }
    DataModule2->PanelsModified = false;
    ASSERT_TRUE(LoadPanels(c.File, true));
    QStringList shown = Shown(Form1->PanelsGrid);
    std::sort(shown.begin(), shown.end(), [](const QString &a, const QString &b) {
        return a.section(':', 0, 0).toInt() < b.section(':', 0, 0).toInt();
    });
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(DataModule2->PanelsModified, c.Modified);
    EXPECT_EQ(Panels()->RecordCount(), c.Shown.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MergePanels,
    ::testing::Values(
        MergeCase{"ThreeIntoAFilledRow2OfFour", 2, kThree,
                  {"1:old1", "2:old2", "3:f1", "4:f2", "5:f3", "6:old3", "7:old4"}, true},
        MergeCase{"ThreeIntoABlankRow", 3, kThree,
                  {"1:old1", "2:old2", "3:f1", "4:f2", "5:f3", "6:old4"}, true},
        MergeCase{"ThreeIntoABlankList", 0, kThree, {"1:f1", "2:f2", "3:f3"}, true},
        MergeCase{"OneIntoAFilledRow", 1, "v.2.5#\n1#10#10##f1#M####5#\n",
                  {"1:old1", "2:f1", "3:old2", "4:old3", "5:old4"}, true},
        MergeCase{"NoRecords", 2, "v.2.5#\n", {"1:old1", "2:old2", "3:old3", "4:old4"}, false}));

} // namespace
