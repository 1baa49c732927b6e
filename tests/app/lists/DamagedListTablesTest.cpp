// A panel or part table damaged between two starts: the program starts all
// the same, keeps the damaged file aside, and the open job's lists come
// from its folder again.

#include "ListsTestSupport.h"

#include <QFileInfo>

namespace {

class DamagedListTablesTest : public MainWindowFixture
{
};

TEST_F(DamagedListTablesTest, AnEmptiedTableIsKeptAsideAndTheListsComeFromTheJobFolder)
{
    SetPanels({{2, 280000, 207000, "PAL 18", "white"}});
    SetParts({{3, 60000, 40000, "PAL 18", "side", true, "A1"}, {1, 50000, 30000, "PAL 18", "back"}});
    ASSERT_TRUE(Form1->SavePanelList());
    ASSERT_TRUE(Form1->SavePartList());
    const QString dir = Form1->DataDir;
    DestroyForms();

    // Another program leaves the part table empty.
    Write(dir + "parts.db", "");
    StartForms({.Size = {1000, 700}, .KeepNotices = true});
    const QString note = "Table " + dir + "parts.db: the file is damaged: the header is truncated.\n"
                         "The damaged file was kept as " + dir + "parts.db.damaged and " + dir
                         + "parts.db was made anew; the lists of the job are read again from its folder.";
    EXPECT_TRUE(Answers.Messages().contains(note)) << Answers.Messages().join("|").toStdString();
    EXPECT_EQ(QFileInfo(dir + "parts.db.damaged").size(), 0);
    ASSERT_EQ(Parts()->RecordCount(), 2);
    EXPECT_EQ(Field(Parts(), 1, "COMMENT"), "side");
    EXPECT_EQ(Field(Parts(), 2, "COMMENT"), "back");
    EXPECT_EQ(Field(Panels(), 1, "COMMENT"), "white");
    EXPECT_EQ(Form1->PartsGrid->RowCount(), 3);
    EXPECT_FALSE(DataModule2->PartsModified);

    // Once more: the earlier damaged file stays as it was.
    DestroyForms();
    Write(dir + "parts.db", "garbage");
    StartForms({.Size = {1000, 700}, .KeepNotices = true});
    EXPECT_EQ(Read(dir + "parts.db.damaged.1"), "garbage");
    EXPECT_EQ(QFileInfo(dir + "parts.db.damaged").size(), 0);
    EXPECT_EQ(Parts()->RecordCount(), 2);
}

} // namespace
