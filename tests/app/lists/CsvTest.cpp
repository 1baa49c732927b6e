// CSV files of the panel and part lists: the exact bytes of an export, the
// mapping of imported lines, and files that are refused whole.

#include "CsvFormat.h"
#include "ListsTestSupport.h"

#include <QDir>
#include <QToolButton>

namespace {

class CsvTest : public MainWindowFixture
{
protected:
    QString Other(const char *name) const { return Home.filePath(name); }

    // Exports a list through the Save dialog into `path`.
    void Export(bool panels, const QString &path)
    {
        Answers.Queue(TDialogAnswer::WithText(path));
        panels ? Form1->Exporta1Click() : Form1->Exporta2Click();
    }
    // Imports bytes through the Open dialog; `dropChanges` answers the
    // question about the changed list with Cancel.
    void Import(bool panels, const QByteArray &bytes, bool dropChanges)
    {
        Write(Other("in.csv"), bytes);
        Answers.Queue(TDialogAnswer::WithText(Other("in.csv")));
        if (dropChanges)
            Answers.Queue(TDialogAnswer::Press(mrCancel));
        panels ? Form1->Importa1Click() : Form1->Importa2Click();
    }
    // A record as "qty|material|length|width|turn|comment|partcode" (panels
    // without turn and part code).
    static QString Record(bool panels, int recNo)
    {
        TDbaseTable *t = panels ? Panels() : Parts();
        QStringList f{QString::number(Whole(t, recNo, "QUANTITY")), Field(t, recNo, "MATERIAL"),
                      QString::number(Whole(t, recNo, "LENGTH_")), QString::number(Whole(t, recNo, "WIDTH_"))};
        if (!panels)
            f << Field(t, recNo, "ALLOWTURN");
        f << Field(t, recNo, "COMMENT");
        if (!panels)
            f << Field(t, recNo, "PARTCODE");
        return f.join('|');
    }
    static QStringList Records(bool panels)
    {
        QStringList out;
        TDbaseTable *t = panels ? Panels() : Parts();
        for (int i = 1; i <= t->RecordCount(); ++i)
            out << Record(panels, i);
        return out;
    }
};

TEST_F(CsvTest, ExportWritesTheFieldsLengthsAndLineEndsOfEachList)
{
    SetPanels({{9999999, 244000, 122000, "MDF, white", "\"A\" side"}, {3, 123450, 50000, "Oak", ""}});
    SetParts({{2, 123450, 50000, "Oak", "door", true, "P-1"}, {1, 10000, 10000, "", "", false}});
    DataModule2->PanelsModified = false;
    struct Case
    {
        char Separator;
        const char *Panels;
        const char *Parts;
    };
    const Case cases[] = {
        {'.', "unlimited,\"MDF, white\",2440 mm,1220 mm,\"\"\"A\"\" side\"\n3,Oak,1234.5 mm,500 mm,\n",
         "2,Oak,1234.5 mm,500 mm,Y,door,P-1\r\n1,,100 mm,100 mm,N,,\r\n"},
        {',', "unlimited,\"MDF, white\",2440 mm,1220 mm,\"\"\"A\"\" side\"\n3,Oak,1234;5 mm,500 mm,\n",
         "2,Oak,1234;5 mm,500 mm,Y,door,P-1\r\n1,,100 mm,100 mm,N,,\r\n"},
    };
    for (const Case &c : cases) {
        QFile::remove(Other("panels.csv"));
        QFile::remove(Other("parts.csv"));
        SetLocaleDecimalSeparator(c.Separator);
        Export(true, Other("panels"));
        Export(false, Other("parts.csv"));
        SetLocaleDecimalSeparator('.');
        EXPECT_EQ(Read(Other("panels.csv")), c.Panels);
        EXPECT_EQ(Read(Other("parts.csv")), c.Parts);
    }
    EXPECT_EQ(Form1->SavePath, QDir(Home.path()).absolutePath());
    EXPECT_FALSE(DataModule2->PanelsModified);

    // Asked before replacing; Cancel writes nothing.
    Write(Other("parts.csv"), "old");
    Answers.Queue(TDialogAnswer::WithText(Other("parts.csv")));
    Answers.Queue(TDialogAnswer::Press(mrCancel));
    Form1->Exporta2Click();
    EXPECT_EQ(Read(Other("parts.csv")), "old");
    // A file that cannot be made is reported.
    Asked();
    Export(false, Other("missing/parts.csv"));
    EXPECT_EQ(Asked().size(), 1);
    EXPECT_FALSE(QFile::exists(Other("missing/parts.csv")));
}

struct TImportCase
{
    bool Panels;
    QByteArray Bytes;
    QStringList Records; // empty with Error
    const char *Error = nullptr;
};

class CsvImportTest : public CsvTest, public ::testing::WithParamInterface<TImportCase>
{
};

TEST_P(CsvImportTest, LinesMapByPositionOrChangeNothing)
{
    const TImportCase &c = GetParam();
    SetPanels({{1, 100, 100, "Old", "old"}});
    SetParts({{1, 100, 100, "Old", "old"}});
    Commit(Form1->PartsGrid, Col(Form1->PartsGrid, ColumnKind::Quantity), 1, "2");
    Commit(Form1->PanelsGrid, Col(Form1->PanelsGrid, ColumnKind::Quantity), 1, "2");
    const QStringList before = Records(c.Panels);
    const QStringList folder = QDir(JobFolder(Form1->OpenJobId)).entryList(QDir::Files);
    Asked();
    // The modified list is offered for saving; the answer drops it.
    Import(c.Panels, c.Bytes, !c.Error);
    const QStringList asked = Asked();
    if (c.Error) {
        EXPECT_EQ(Records(c.Panels), before);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith("Error opening file\n")) << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains(c.Error)) << asked[0].toStdString();
        EXPECT_TRUE(c.Panels ? DataModule2->PanelsModified : DataModule2->PartsModified);
    } else {
        EXPECT_EQ(Records(c.Panels), c.Records);
        ASSERT_EQ(asked.size(), 1); // the save question only
        TDbaseTable *t = c.Panels ? Panels() : Parts();
        std::vector<int> numbers(size_t(t->RecordCount()));
        for (size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = int(i) + 1;
        EXPECT_EQ(RowNumbers(t), numbers);
        EXPECT_TRUE(c.Panels ? DataModule2->PanelsModified : DataModule2->PartsModified);
        EXPECT_EQ((c.Panels ? Form1->PanelsGrid : Form1->PartsGrid)->RowCount(), t->RecordCount() + 1);
    }
    EXPECT_EQ(QDir(JobFolder(Form1->OpenJobId)).entryList(QDir::Files), folder);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CsvImportTest,
    ::testing::Values(
        TImportCase{true, "5\n", {"5||0|0|"}},
        TImportCase{true, "5,Oak\n6,Pine,10", {"5|Oak|0|0|", "6|Pine|1000|0|"}},
        TImportCase{true, "5,Oak,1000,500\r\n", {"5|Oak|100000|50000|"}},
        TImportCase{true, "5,Oak,1000,500,c\n", {"5|Oak|100000|50000|c"}},
        TImportCase{true, "5,Oak,1000,500,x,c\n", {"5|Oak|100000|50000|c"}},
        TImportCase{true, "5,Oak,1,2,a,b,c,d,e\n", {"5|Oak|100|200|e"}},
        TImportCase{true, "5,Oak,1000,500,c,,,\n,,,\n", {"5|Oak|100000|50000|c"}},
        TImportCase{true, ",,,,\n", {"0||0|0|"}}, // no record: the new list's blank one
        TImportCase{true, "", {"0||0|0|"}},
        TImportCase{true, "unlimited,Oak,1000;5,1\n", {"9999999|Oak|100050|100|"}},
        TImportCase{true, "\xEF\xBB\xBF" "5,\xC3\x96" "ak\n", {"5|\xC3\x96" "ak|0|0|"}},
        TImportCase{true, "5,\xE9t\xE9\n", {"5|\xC3\xA9t\xC3\xA9|0|0|"}},
        TImportCase{true, "5,\"a,b\",1,1,\"two\nli#nes\"\n", {"5|a,b|100|100|two li nes"}},
        TImportCase{true, "5,Oak\n6,Oak,12 x\n", {}, "Line 2, field 3: "},
        TImportCase{true, "5,Oak\nx,Oak\n", {}, "Line 2, field 1: "},
        TImportCase{true, QByteArray("5,O\0k\n", 6), {}, "NUL"},
        TImportCase{true, "\xFF\xFE" "5\0\n\0", {}, "UTF-16"},
        TImportCase{false, "5,Oak,1000,500\n", {"5|Oak|100000|50000|N||"}},
        TImportCase{false, "5,Oak,1000,500,true,c,P\r\n", {"5|Oak|100000|50000|Y|c|P"}},
        TImportCase{false, "5,Oak,1,1,1,c\n", {"5|Oak|100|100|Y|c|"}},
        TImportCase{false, "5,Oak,1,1,y,c,p,q,r\n", {"5|Oak|100|100|N|c|r"}},
        TImportCase{false, "5,Oak,1,1,Y,c,p,\n", {"5|Oak|100|100|Y|c|p"}},
        TImportCase{false, "5,Oak\nunlimited,Oak\n", {}, "Line 2, field 1: "}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(CsvTest, ExportThenImportGivesTheSameRecords)
{
    SetParts({{2, 123450, 50000, "Oak, \"white\"", "door\nleft", true, "P-1"}, {1, 10000, 10000, "", "", false, ""},
              {7, 99, 1, "\"q", "#", true, "x,y"}});
    const QStringList before = Records(false);
    Export(false, Other("round.csv"));
    Answers.Queue(TDialogAnswer::Press(mrCancel));
    Answers.Queue(TDialogAnswer::WithText(Other("round.csv")));
    Form1->Importa2Click();
    EXPECT_EQ(Records(false), before);
}

} // namespace
