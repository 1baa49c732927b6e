// Lengths written the US way in inch and feet-inch entry (23-1/2,
// 1'-11 1/2"): typed with real keys, pasted and imported from a CSV file
// they give the same hundredths as the same length written with blanks.

#include "ListsTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

struct TNotation
{
    const char *Text;
    int32_t Hundredths;
};

// 23 1/2 inches, written five ways, and a length in feet alone.
const TNotation kNotations[] = {
    {"23-1/2", 59690},        {"23 1/2", 59690}, {"1'-11 1/2\"", 59690}, {"1' 11 1/2\"", 59690},
    {"1'-11-1/2\"", 59690},   {"23-1/2\"", 59690}, {"2'-6", 76200},
};

class InchEntryTest : public MainWindowFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        SettingsForm->DataEntryUnits = GetParam();
        SettingsForm->DisplayUnits = QStringLiteral("in");
        SetPanels({{1, 100000, 50000, "Oak", "a"}});
        Asked();
    }

    static TCellGrid *Grid() { return Form1->PanelsGrid; }
    static int LengthCol() { return Col(Grid(), ColumnKind::Length); }
    static int32_t StoredLength(int recNo = 1) { return int32_t(Whole(Panels(), recNo, "LENGTH_")); }

    // Types the text into the length cell of the first row with real keys
    // and leaves the cell with Enter.
    void Type(const QString &text)
    {
        TCellGrid *g = Grid();
        QApplication::setActiveWindow(Form1);
        g->setFocus();
        g->SetCurrentCell(LengthCol(), 1);
        QTest::keyClick(g, text[0].toLatin1());
        ASSERT_TRUE(g->Editing());
        QTest::keyClicks(OpenEditor(g), text.mid(1));
        EXPECT_EQ(g->EditorText(), text); // no character was dropped
        QTest::keyClick(OpenEditor(g), Qt::Key_Return);
        EXPECT_FALSE(g->Editing());
    }
    static void Paste(int row, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        Form1->ActiveGrid = Grid();
        Grid()->SetCurrentCell(LengthCol(), row);
        Form1->Paste1Click();
    }
    void ImportCsv(const QByteArray &bytes)
    {
        Write(Home.filePath("in.csv"), bytes);
        Answers.Queue(TDialogAnswer::WithText(Home.filePath("in.csv")));
        Answers.Queue(TDialogAnswer::Press(mrCancel)); // the changed list is dropped
        Form1->Importa1Click();
    }
};

TEST_P(InchEntryTest, TypedPastedAndImportedAlike)
{
    for (const TNotation &n : kNotations) {
        const QString text = QString::fromLatin1(n.Text);
        SCOPED_TRACE(n.Text);

        SetPanels({{1, 100000, 50000, "Oak", "a"}});
        Type(text);
        EXPECT_EQ(StoredLength(), n.Hundredths);
        EXPECT_EQ(Grid()->Cell(LengthCol(), 1), FormatLength(float(n.Hundredths)));

        // Pasted into the existing row and below it, into a new row.
        SetPanels({{1, 100000, 50000, "Oak", "a"}});
        Paste(1, text + "\n" + text + "\n");
        ASSERT_EQ(Panels()->RecordCount(), 2);
        EXPECT_EQ(StoredLength(1), n.Hundredths);
        EXPECT_EQ(StoredLength(2), n.Hundredths);

        ImportCsv("3,Oak," + QByteArray(n.Text) + "," + QByteArray(n.Text) + ",c\n");
        ASSERT_EQ(Panels()->RecordCount(), 1);
        EXPECT_EQ(StoredLength(), n.Hundredths);
        EXPECT_EQ(Whole(Panels(), 1, "WIDTH_"), n.Hundredths);

        EXPECT_EQ(Answers.Beeps(), 0);
        EXPECT_EQ(Asked(), QStringList{"Save changes to Panels list?"});
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, InchEntryTest, ::testing::Values("in", "ft"));

class LengthKeysTest : public MainWindowFixture
{
};

// A character a length cell does not take is refused with a beep and the
// text typed so far stays as it was; the cell keeps its length until the
// user writes one it can read.
TEST_F(LengthKeysTest, ARefusedCharacterBeepsAndChangesNothing)
{
    SettingsForm->DataEntryUnits = QStringLiteral("mm");
    SetPanels({{1, 100000, 50000, "Oak", "a"}});
    TCellGrid *g = Form1->PanelsGrid;
    const int col = Col(g, ColumnKind::Length);
    QApplication::setActiveWindow(Form1);
    g->setFocus();
    g->SetCurrentCell(col, 1);
    QTest::keyClick(g, '1');
    ASSERT_TRUE(g->Editing());
    QTest::keyClicks(OpenEditor(g), "2 in");
    EXPECT_EQ(g->EditorText(), "12 ");
    EXPECT_EQ(Answers.Beeps(), 2);
    QTest::keyClick(OpenEditor(g), Qt::Key_Escape);
    EXPECT_EQ(Whole(Panels(), 1, "LENGTH_"), 100000);

    // A hyphen passes, but in millimetres it makes no length: refused in
    // words, and the cell keeps its value.
    Asked();
    Commit(g, col, 1, "23-1/2");
    EXPECT_EQ(Whole(Panels(), 1, "LENGTH_"), 100000);
    EXPECT_EQ(Asked().size(), 1);
}

} // namespace
