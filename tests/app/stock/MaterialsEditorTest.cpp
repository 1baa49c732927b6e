// The materials editor: edits written at once, rows added and deleted, a
// paste below the last row, and the catalogue rewritten from the grid when
// the window closes.

#include "StockTestSupport.h"
#include "Unit3.h"
#include "UserRegistry.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPaintEvent>

namespace {

class MaterialsEditorTest : public StockFixture
{
protected:
    // The catalogue table that every helper and assertion in this suite reads and writes; Grid()
    // is the editor form's own grid over it.
    static TDbaseTable *Materials() { return DataModule2->Table4; }
    static TCellGrid *Grid() { return Form3->MaterialsGrid; }

    // The table is emptied and packed before anything is appended, so the given pairs become
    // records 1 to n in the order given. Each record is appended, moved to, put in edit, filled
    // and posted on its own. An empty vector leaves a table with no records, which the
    // empty-catalogue tests need.
    static void SetMaterials(const std::vector<std::pair<QString, QString>> &rows)
    {
        TDbaseTable *t = Materials();
        t->EmptyTable();
        t->Pack();
        for (const auto &[name, description] : rows) {
            t->Append();
            t->Last();
            t->Edit();
            t->FieldByName("NAME")->SetAsString(name);
            t->FieldByName("DESCRIPTIO")->SetAsString(description);
            t->Post();
        }
    }
    // The host is set before the show, and events are processed after it, so the grid is already
    // filled when the test reads it.
    static void Open()
    {
        Form3->Host = Form1->MaterialsEditorHost();
        Form3->show();
        QApplication::processEvents();
    }
    // Reads by record number from 1 to RecordCount, so the pairs follow record order and not any
    // sort shown in the grid; the sort tests depend on that.
    static std::vector<std::pair<QString, QString>> Catalogue()
    {
        std::vector<std::pair<QString, QString>> rows;
        TDbaseTable *t = Materials();
        for (int i = 1; i <= t->RecordCount(); ++i) {
            t->SetRecNo(i);
            rows.emplace_back(t->FieldByName("NAME")->AsString(), t->FieldByName("DESCRIPTIO")->AsString());
        }
        return rows;
    }
    using TRows = std::vector<std::pair<QString, QString>>;
    // The catalogue file whose bytes the failed-rewrite test compares, and beside which it blocks
    // a ".tmp" name.
    static QString MaterialPath() { return Form1->DataDir + "material.db"; }
};

// Two materials give three grid rows, one header row and one per record; column 0 of a row holds
// its record number.
TEST_F(MaterialsEditorTest, AnEditIsWrittenAtOnceAndKeptByTheClose)
{
    SetMaterials({{"Oak", "solid"}, {"MDF", ""}});
    Open();
    ASSERT_EQ(Grid()->RowCount(), 3);
    EXPECT_EQ(Grid()->Cell(0, 2), "2");
    // Column 1 of row 2 is the second record's name, and the table must hold the new value before
    // any close.
    Commit(Grid(), 1, 2, "MDF 19");
    EXPECT_EQ(Catalogue(), (TRows{{"Oak", "solid"}, {"MDF 19", ""}}));
    Form3->close();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Catalogue(), (TRows{{"Oak", "solid"}, {"MDF 19", ""}}));
    // The main window's drop-down follows.
    EXPECT_GE(Form1->MaterialsComboBox->findText("MDF 19"), 0);
}

// An empty catalogue still shows a row to type into, and committing a name there is expected to
// create record 1.
TEST_F(MaterialsEditorTest, TypingIntoAnEmptyCatalogueMakesItsFirstRecord)
{
    SetMaterials({});
    Open();
    Commit(Grid(), 1, 1, "MDF 18");
    EXPECT_EQ(Catalogue(), (TRows{{"MDF 18", ""}}));
    EXPECT_EQ(Grid()->Cell(0, 1), "1");
    // An add refills the grid from the table: the first material stays.
    Form3->AddMaterialRow();
    // Column 2 of row 1 is the first record's description. The add is expected to have appended a
    // blank second record, so the grid shows three rows and the first name survives the refill.
    Commit(Grid(), 2, 1, "medium density");
    EXPECT_EQ(Catalogue(), (TRows{{"MDF 18", "medium density"}, {"", ""}}));
    ASSERT_EQ(Grid()->RowCount(), 3);
    EXPECT_EQ(Grid()->Cell(1, 1), "MDF 18");
}

TEST_F(MaterialsEditorTest, DeletingEveryMaterialLeavesOneBlankRecord)
{
    SetMaterials({{"Oak", "solid"}, {"MDF", ""}});
    Open();
    // Columns 1 to 2 of rows 1 to 2, which covers every material; the queued OK answers the
    // confirmation.
    Grid()->SelectRange(1, 1, 2, 2);
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Form3->SpeedButton56Click();
    EXPECT_EQ(Catalogue(), (TRows{{"", ""}}));
    // Deleting every material keeps one blank record, so the grid still has its header and one
    // row.
    EXPECT_EQ(Grid()->RowCount(), 2);
    Form3->SpeedButton55Click();
    EXPECT_EQ(Materials()->RecordCount(), 2);
    EXPECT_EQ(Grid()->Row(), 2);
    Form3->close();
}

TEST_F(MaterialsEditorTest, ThreePastedLinesBelowTwoMaterialsBecomeThreeRecords)
{
    SetMaterials({{"Oak", "solid"}, {"MDF", ""}});
    Open();
    auto *mime = new QMimeData;
    mime->setText("Pine\tsoft\nBeech\thard\nAsh\t\n");
    // Below the last material: a row of its own to paste into.
    Grid()->SetRowCount(Grid()->RowCount() + 1);
    Grid()->SetCurrentCell(1, 3);
    Grid()->Paste(mime);
    // The test owns the mime data and deletes it once Paste has returned.
    delete mime;
    EXPECT_EQ(Catalogue(), (TRows{{"Oak", "solid"}, {"MDF", ""}, {"Pine", "soft"}, {"Beech", "hard"}, {"Ash", ""}}));
    EXPECT_EQ(Grid()->RowCount(), 6);

    // A picture is refused.
    auto *picture = new QMimeData;
    // Image data with no text, pasted onto the first name; the first record must stay as it was.
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    Grid()->SetCurrentCell(1, 1);
    Grid()->Paste(picture);
    delete picture;
    EXPECT_EQ(Catalogue().front(), (std::pair<QString, QString>{"Oak", "solid"}));
    Form3->close();
}

TEST_F(MaterialsEditorTest, SortedByNameTheCloseWritesTheGridsOrder)
{
    SetMaterials({{"Oak", "1"}, {"Ash", "2"}, {"MDF", "3"}});
    Open();
    // Only the grid rows are reordered by column 1. The close is expected to write the records
    // back in the grid's order, with each description moving with its name, and to leave the table
    // open.
    Grid()->SortBy(1, true);
    Form3->close();
    EXPECT_EQ(Catalogue(), (TRows{{"Ash", "2"}, {"MDF", "3"}, {"Oak", "1"}}));
    EXPECT_TRUE(Materials()->Active());
}

// What of a widget is painted.
struct TPaintedArea : QObject
{
    // The union of every region painted on the watched widget while the filter is installed.
    QRegion Painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Events are only read, and false is returned, so each event still reaches the widget.
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// The material column marks in blue a name that is not in the catalogue. "Birch" is marked; "oak"
// is not, because it matches "Oak" without regard to case.
TEST_F(MaterialsEditorTest, AMaterialAddedThereIsNoLongerMarkedInTheStockAtOnce)
{
    SetMaterials({{"Oak", ""}});
    Form1->FillMaterialsCombo();
    SetStock({{4, "Birch", 250000, 120000}, {2, "oak", 100000, 50000}});
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet5);
    QApplication::processEvents();
    const int material = Col(StockFixture::Grid(), ColumnKind::Material);
    const int birch = RowOf(StockFixture::Grid(), 1), oak = RowOf(StockFixture::Grid(), 2);
    const QColor blue(0, 0, 255);
    EXPECT_EQ(StockFixture::Grid()->DrawState(material, birch).FontColor, blue);
    EXPECT_NE(StockFixture::Grid()->DrawState(material, oak).FontColor, blue); // without regard to case

    // The editor's work without its window, whose closing would have the
    // main window drawn again anyway.
    Form3->Host = Form1->MaterialsEditorHost();
    // No show and no close event here. FormClose is called directly, and its result is checked.
    Form3->FillMaterialsGrid(1);
    Form3->AddMaterialRow();
    Commit(Grid(), 1, 2, "Birch");
    TPaintedArea painted;
    TCellGrid *stock = StockFixture::Grid();
    // The filter goes on the viewport, because a Qt item view paints its cells there.
    stock->viewport()->installEventFilter(&painted);
    EXPECT_TRUE(Form3->FormClose());
    QApplication::processEvents();
    stock->viewport()->removeEventFilter(&painted);
    // The cell is drawn again, not only the current one.
    const QRect cell = stock->visualRect(stock->model()->index(birch - 1, material - 1));
    // A cell out of view gives an empty rect, and the painted-region check would then prove
    // nothing.
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_TRUE(painted.Painted.contains(cell));
    EXPECT_NE(StockFixture::Grid()->DrawState(material, birch).FontColor, blue);
    EXPECT_EQ(StockFixture::Grid()->DrawState(material, birch).Hint, "");
}

TEST_F(MaterialsEditorTest, AnEmptyCatalogueClosesAsOneBlankRecord)
{
    SetMaterials({});
    Open();
    // With no records the grid still has a header and one row, and the close writes that row as
    // one blank record.
    EXPECT_EQ(Grid()->RowCount(), 2);
    Form3->close();
    EXPECT_EQ(Catalogue(), (TRows{{"", ""}}));
}

TEST_F(MaterialsEditorTest, AFailedRewriteKeepsTheOldFileByteForByte)
{
    SetMaterials({{"Oak", "1"}, {"Ash", "2"}});
    Open();
    // The sort is what makes the close rewrite the file.
    Grid()->SortBy(1, true);
    const QByteArray before = Bytes(MaterialPath());
    // The temporary file cannot be made where a folder of its name stands.
    ASSERT_TRUE(QDir().mkpath(MaterialPath() + ".tmp"));
    // The close is expected to report one message and keep the old file.
    Form3->close();
    EXPECT_EQ(Asked().size(), 1);
    // The folder is removed before the checks, so the data directory holds a plain file again.
    QDir(MaterialPath() + ".tmp").removeRecursively();
    EXPECT_EQ(Bytes(MaterialPath()), before);
    EXPECT_TRUE(Materials()->Active());
    EXPECT_EQ(Catalogue(), (TRows{{"Oak", "1"}, {"Ash", "2"}}));
}

TEST_F(MaterialsEditorTest, TheWindowTakesItsBoundsFromTheRegistry)
{
    // The forms are destroyed first, so they are built again from the values saved below. The
    // registry object's block ends before StartForms, and the result of Save is asserted.
    DestroyForms();
    {
        TUserRegistry reg;
        reg.WriteInteger(RegistryValue::MaterialsLeft, 21);
        reg.WriteInteger(RegistryValue::MaterialsTop, 31);
        reg.WriteInteger(RegistryValue::MaterialsWidth, 432);
        reg.WriteInteger(RegistryValue::MaterialsHeight, 321);
        ASSERT_TRUE(reg.Save());
    }
    StartForms();
    EXPECT_EQ(Form3->x(), 21);
    EXPECT_EQ(Form3->y(), 31);
    EXPECT_EQ(Form3->width(), 432);
    EXPECT_EQ(Form3->height(), 321);
}

} // namespace
