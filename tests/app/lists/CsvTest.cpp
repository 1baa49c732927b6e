// CSV files of the panel and part lists: the exact bytes of an export, the
// mapping of imported lines, and files that are refused whole.

#include "CsvFormat.h"
#include "ListsTestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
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
    const char *Error = nullptr; // the refusal, whole after its first line
    const char *Note = nullptr;  // the closing message of an import, whole
};

// A line of one field of 1 MB: refused, quoted by its beginning.
QByteArray Huge(const QByteArray &before, char c, const QByteArray &after)
{
    return before + QByteArray(1 << 20, c) + after;
}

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
        // The file by its path, then the fault; never the scratch table the
        // values were tried on.
        const QString title = "Error opening file\n" + Other("in.csv") + "\n";
        EXPECT_TRUE(asked[0].startsWith(title)) << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains(c.Error)) << asked[0].toStdString();
        EXPECT_LT(asked[0].size() - title.size(), 200) << asked[0].left(300).toStdString();
        EXPECT_FALSE(asked[0].mid(title.size()).contains(QDir::tempPath())) << asked[0].toStdString();
        EXPECT_TRUE(c.Panels ? DataModule2->PanelsModified : DataModule2->PartsModified);
    } else {
        EXPECT_EQ(Records(c.Panels), c.Records);
        // The save question, and a closing message when there is something to tell.
        ASSERT_EQ(asked.size(), c.Note ? 2 : 1) << asked.join("|").toStdString();
        if (c.Note) {
            EXPECT_EQ(asked[1], c.Note);
        }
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
        TImportCase{true, "5,Oak\n6,Oak,12 x\n", {}, "\nLine 2, field 3 (Length): \"12 x\" is not a length."},
        TImportCase{true, "5,Oak\nx,Oak\n", {}, "\nLine 2, field 1 (Qty): \"x\" is not a whole number."},
        // Quantities and lengths at and beyond what their fields hold; the
        // rule of typed and pasted quantities.
        TImportCase{true, "2147483647,Oak,20000000 mm,1\n", {"2147483647|Oak|2000000000|100|"}},
        TImportCase{true, "7,Oak\n2147483648,Oak\n", {}, "\nLine 2, field 1 (Qty): \"2147483648\" is too large."},
        TImportCase{false, "99999999999,Oak,1,1\n", {}, "\nLine 1, field 1 (Qty): \"9999999999\u2026\" is too large."},
        TImportCase{true, "1,Oak,30000000 mm,1\n", {}, "\nLine 1, field 3 (Length): \"30000000 m\u2026\" is too large."},
        TImportCase{false, "1,Oak,1,-5\n", {}, "\nLine 1, field 4 (Width): \"-5\" is below 0."},
        TImportCase{false, "-5,Oak,1,1\n", {}, "\nLine 1, field 1 (Qty): \"-5\" is below 0."},
        TImportCase{true, "12.0,Oak\n", {}, "\nLine 1, field 1 (Qty): \"12.0\" is not a whole number."},
        TImportCase{false, " 12 ,Oak,1,1\n", {"12|Oak|100|100|N||"}},
        // What the job's record holds of the part list.
        TImportCase{false, "2147483647,Oak,1,1\n1,Oak,1,1\n", {}, "\nLine 2: the parts of the list are too many for one job."},
        TImportCase{false, "2000000,Oak,10 m,10 m\n", {}, "\nLine 1: the total area of the parts is too large for one job."},
        TImportCase{true, "1000000,Oak,10 m,10 m\n", {"1000000|Oak|1000000|1000000|"}},
        // Line ends: LF, CR LF, and CR alone as older spreadsheets write.
        TImportCase{true, "5,Oak,1,2,a\r6,Pine,3,4,b\r\r7,Fir\r", {"5|Oak|100|200|a", "6|Pine|300|400|b", "7|Fir|0|0|"}},
        TImportCase{false, "5,Oak,1,1\r\n6,Oak,1,1,Y\n7,Oak\r", {"5|Oak|100|100|N||", "6|Oak|100|100|Y||", "7|Oak|0|0|N||"}},
        TImportCase{true, "5,Oak,1,1,\"two\rlines\"\rx\r", {}, "\nLine 3, field 1 (Qty): \"x\" is not a whole number."},
        // A field of 1 MB is quoted by its beginning.
        TImportCase{true, Huge("5,Oak,", '7', ",1\n"), {}, "\nLine 1, field 3 (Length): \"7777777777\u2026\" is too large."},
        TImportCase{false, Huge("", 'x', ",Oak\n"), {}, "\nLine 1, field 1 (Qty): \"xxxxxxxxxx\u2026\" is not a whole number."},
        // A header line is no record: refused by its first field.
        TImportCase{false, "Quantity,Material,Length,Width,Turn,Comment,Code\r\n5,Oak,1,1,Y,c,p\r\n", {},
                    "\nLine 1, field 1 (Qty): \"Quantity\" is not a whole number."},
        // Texts longer than their field are cut, and counted.
        TImportCase{true, "5," + QByteArray(60, 'M') + ",1,1," + QByteArray(101, 'c') + "\n6,Oak\n",
                    {"5|" + QString(50, 'M') + "|100|100|" + QString(100, 'c'), "6|Oak|0|0|"}, nullptr,
                    "The file was imported.\n2 texts longer than their field were shortened."},
        TImportCase{false, "5,Oak,1,1,Y,c," + QByteArray(51, 'p') + "\n", {"5|Oak|100|100|Y|c|" + QString(50, 'p')}, nullptr,
                    "The file was imported.\n1 text longer than its field was shortened."},
        TImportCase{true, QByteArray("5,O\0k\n", 6), {}, "NUL"},
        TImportCase{true, "\xFF\xFE" "5\0\n\0", {}, "UTF-16"},
        TImportCase{false, "5,Oak,1000,500\n", {"5|Oak|100000|50000|N||"}},
        TImportCase{false, "5,Oak,1000,500,true,c,P\r\n", {"5|Oak|100000|50000|Y|c|P"}},
        TImportCase{false, "5,Oak,1,1,1,c\n", {"5|Oak|100|100|Y|c|"}},
        TImportCase{false, "5,Oak,1,1,y,c,p,q,r\n", {"5|Oak|100|100|N|c|r"}},
        TImportCase{false, "5,Oak,1,1,Y,c,p,\n", {"5|Oak|100|100|Y|c|p"}},
        TImportCase{false, "5,Oak\nunlimited,Oak\n", {}, "\nLine 2, field 1 (Qty): \"unlimited\" is not a whole number."}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// A quantity typed, pasted or imported is taken or refused alike, for the
// same reason; what the rule takes the key filter lets through.
TEST_F(CsvTest, QuantitiesFollowOneRuleTypedPastedAndImported)
{
    const QStringList texts = {"0",         "7",   " 12 ", "007",       "2147483647", "2147483648",
                               "99999999999", "-5", "12.0", "+3",        "1e3",        "0x10",
                               "unlimited", "unlimited5", "Unlimited", "abc",         "7777777777777777777777"};
    for (const bool panels : {true, false}) {
        TCellGrid *g = panels ? Form1->PanelsGrid : Form1->PartsGrid;
        TDbaseTable *t = panels ? Panels() : Parts();
        TGridEditing editing;
        editing.QuantityKeys = panels ? TQuantityKeys::DigitsOrUnlimited : TQuantityKeys::Digits;
        for (const QString &text : texts) {
            SCOPED_TRACE((panels ? "panels " : "parts ") + text.toStdString());
            // Imported: the quantity, or the reason after the field.
            DataModule2->PanelsModified = DataModule2->PartsModified = false;
            panels ? Form1->Listanoua1Click() : Form1->MenuItem1Click();
            Asked();
            Import(panels, text.toUtf8() + ",Oak,1,1\n", false);
            QStringList asked = Asked();
            ASSERT_LE(asked.size(), 1);
            const bool taken = asked.isEmpty();
            const qint64 imported = Whole(t, 1, "QUANTITY");
            const QString reason = taken ? QString() : asked[0].mid(asked[0].indexOf("): ") + 3);
            if (!taken) {
                EXPECT_TRUE(asked[0].contains("field 1 (")) << asked[0].toStdString();
            }
            const int col = Col(g, ColumnKind::Quantity);

            // Typed into the cell.
            Commit(g, col, 1, "4");
            Commit(g, col, 1, text);
            asked = Asked();
            EXPECT_EQ(Whole(t, 1, "QUANTITY"), taken ? imported : 4);
            ASSERT_EQ(asked.size(), taken ? 0 : 1);
            if (!taken) {
                EXPECT_EQ(asked[0], reason);
            }

            // Pasted into the cell, then into a new row below the last.
            const auto paste = [&](const QString &block) {
                QGuiApplication::clipboard()->setText(block);
                Form1->ActiveGrid = g;
                g->SetCurrentCell(col, 1);
                Form1->Paste1Click();
                return Asked();
            };
            Commit(g, col, 1, "4");
            asked = paste(text + "\n");
            EXPECT_EQ(Whole(t, 1, "QUANTITY"), taken ? imported : 4);
            ASSERT_EQ(asked.size(), taken ? 0 : 1);
            if (!taken) {
                EXPECT_EQ(asked[0], "Nothing was pasted: row 1, column \"" + g->Cell(col, 0) + "\": " + reason);
            }
            Commit(g, col, 1, "0");
            asked = paste("0\n" + text + "\n");
            EXPECT_EQ(t->RecordCount(), taken ? 2 : 1);
            if (taken) {
                EXPECT_EQ(Whole(t, 2, "QUANTITY"), imported);
            }
            ASSERT_EQ(asked.size(), taken ? 0 : 1);
            if (!taken) {
                EXPECT_EQ(asked[0], "Nothing was pasted: row 2, column \"" + g->Cell(col, 0) + "\": " + reason);
            }

            // What the rule takes in digits, the key filter lets through.
            if (taken && !text.contains("unlim"))
                for (QChar c : text.trimmed()) {
                    QChar key = c;
                    QString editor = "1";
                    FilterGridKey(ColumnKind::Quantity, editing, key, editor);
                    EXPECT_EQ(key, c);
                }
        }
    }
}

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
