// The stock picker: its filter shared with the stock tab, the copy of the
// checked stock records into the panel list, and its window bounds.

#include "StockTestSupport.h"
#include "Unit4.h"
#include "UserRegistry.h"

#include <QToolButton>

namespace {

class StockPickerTest : public StockFixture
{
protected:
    // The panel list that the picker copies checked stock records into.
    static TDbaseTable *Panels() { return DataModule2->Table1; }

    // Builds count panels, where panel i has quantity i, length 1000*i, width 500, material MDF
    // and sort order i. It then refills the panels grid and clears PanelsModified, so a test can
    // see a save set it again.
    static void SetPanels(int count)
    {
        TDbaseTable *t = Panels();
        t->EmptyTable();
        t->Pack();
        for (int i = 1; i <= count; ++i) {
            t->Append();
            t->Last();
            t->Edit();
            t->FieldByName("QUANTITY")->SetAsInteger(i);
            t->FieldByName("LENGTH_")->SetAsInteger(1000 * i);
            t->FieldByName("WIDTH_")->SetAsInteger(500);
            t->FieldByName("MATERIAL")->SetAsString("MDF");
            t->FieldByName("SORTORDER")->SetAsInteger(i);
            t->Post();
        }
        Form1->FillPanelsGrid(-1);
        DataModule2->PanelsModified = false;
    }

    // Opens the picker as the panel tool bar does, without blocking.
    static void Open()
    {
        // The host is set before the show, and events are processed, so the picker's grid is
        // filled.
        Form4->Host = Form1->StockPickerHost();
        Form4->show();
        QApplication::processEvents();
    }

    static void Check(int recNo)
    {
        // The picker's rows stand in record order.
        Form4->StocGrid->SetChecked(0, recNo, true);
    }

    struct TPanel
    {
        qint64 Qty, Length, Width;
        QString Material;
        qint64 SortOrder;
        bool operator==(const TPanel &) const = default;
    };
    // Reads one panel by record number.
    static TPanel Panel(int recNo)
    {
        TDbaseTable *t = Panels();
        t->SetRecNo(recNo);
        return {t->FieldByName("QUANTITY")->AsInteger(), t->FieldByName("LENGTH_")->AsInteger(),
                t->FieldByName("WIDTH_")->AsInteger(), t->FieldByName("MATERIAL")->AsString(),
                t->FieldByName("SORTORDER")->AsInteger()};
    }
};

TEST_F(StockPickerTest, ShowingItSwitchesTheSharedFilterOff)
{
    // Opening the picker switches off the Beech filter, so it shows all three rows, while the
    // tab's filter row still shows the filter.
    SetStock({{5, "Oak", 280000, 207000}, {1, "Beech", 244000, 122000}});
    Filter(1, "=", "Beech");
    ASSERT_TRUE(Stock()->Filtered());
    Open();
    EXPECT_FALSE(Stock()->Filtered());
    EXPECT_EQ(Form4->StocGrid->RowCount(), 3);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 1); // the tab's row keeps showing it
    // The picker's own filter row, the same builder.
    Form4->ComboBox1->setCurrentIndex(1);
    Form4->ComboBox1Change();
    Form4->Edit1->setText("Oak");
    Form4->SpeedButton47Click();
    EXPECT_EQ(Stock()->Filter(), "Material='Oak'");
    EXPECT_EQ(Form4->StocGrid->RowCount(), 2);
    // "x" with the third filter choice is refused with one message, and the Oak filter is kept.
    Form4->Edit1->setText("x");
    Form4->ComboBox1->setCurrentIndex(2);
    Form4->SpeedButton47Click();
    EXPECT_EQ(Asked().size(), 1);
    EXPECT_EQ(Stock()->Filter(), "Material='Oak'");
    Form4->ToolButton14Click();
    EXPECT_FALSE(Form4->isVisible());
}

TEST_F(StockPickerTest, SaveInsertsTheCheckedRowsAfterTheCurrentPanel)
{
    // Records 1 and 3 are checked, and the current panel is 3. They are appended as panels 6 and 7
    // with sort orders 4 and 5, and panels 4 and 5 move to 6 and 7. The quantity 9999999 is copied
    // as it stands.
    SetStock({{5, "Oak", 280000, 207000}, {0, "Pine", 1000, 1000}, {9999999, "Beech", 244000, 122000}});
    SetPanels(5);
    Form1->PanelsGrid->SetRow(3);
    Open();
    // A zero quantity is drawn red (the quantity column is column 4 by default).
    EXPECT_EQ(Form4->StocGrid->DrawState(4, 2).FontColor, QColor(255, 0, 0));
    Check(1);
    Check(3);
    Form4->SpeedButton23Click();
    EXPECT_FALSE(Form4->isVisible());
    ASSERT_EQ(Panels()->RecordCount(), 7);
    EXPECT_EQ(Panel(6), (TPanel{5, 280000, 207000, "Oak", 4}));
    EXPECT_EQ(Panel(7), (TPanel{9999999, 244000, 122000, "Beech", 5}));
    EXPECT_EQ(Panel(4).SortOrder, 6);
    EXPECT_EQ(Panel(5).SortOrder, 7);
    EXPECT_TRUE(DataModule2->PanelsModified);
    // The stock itself is not changed.
    EXPECT_EQ(Whole(1, "QUANTITY"), 5);
}

TEST_F(StockPickerTest, SaveWithoutAnOpenListStartsOneAndWithNothingCheckedAddsNothing)
{
    SetStock({{5, "Oak", 280000, 207000}});
    SetPanels(2);
    Open();
    // With nothing checked, the save adds no panel but still hides the picker.
    Form4->SpeedButton23Click();
    EXPECT_EQ(Panels()->RecordCount(), 2);
    EXPECT_FALSE(Form4->isVisible());

    Form1->Sterge1Click(); // closes the panel list
    // Whatever the close asked is collected and ignored.
    Asked();
    ASSERT_FALSE(Panels()->Active());
    Open();
    Check(1);
    // With no open list, the save starts one. It holds the new list's blank row and then the copy.
    Form4->SpeedButton23Click();
    ASSERT_TRUE(Panels()->Active());
    EXPECT_EQ(Panels()->RecordCount(), 2); // the blank row of the new list and the copy
    EXPECT_EQ(Panel(2).Material, "Oak");
}

TEST_F(StockPickerTest, CheckAllUncheckAllAndTheCheckBoxSort)
{
    SetStock({{5, "Oak", 280000, 207000}, {1, "Beech", 244000, 122000}, {2, "Ash", 1000, 1000}});
    Open();
    // Checks all three rows, and Debifeazatoate1Click clears them again.
    Form4->Selecteazatoate1Click();
    EXPECT_TRUE(Form4->StocGrid->Checked(0, 1) && Form4->StocGrid->Checked(0, 3));
    Form4->Debifeazatoate1Click();
    EXPECT_FALSE(Form4->StocGrid->Checked(0, 2));
    Check(1);
    // With checked rows sorting after unchecked ones, record 1 moves from row 1 to row 3.
    Form4->StocGrid->SortBy(0, true);
    EXPECT_TRUE(Form4->StocGrid->Checked(0, 3));
    EXPECT_FALSE(Form4->StocGrid->Checked(0, 1));
    Form4->SpeedButton6Click();
    // After SpeedButton6Click the test expects row 3 to be current, and after SpeedButton4Click
    // row 2.
    EXPECT_EQ(Form4->StocGrid->Row(), 3);
    Form4->SpeedButton4Click();
    EXPECT_EQ(Form4->StocGrid->Row(), 2);
    Form4->hide();
}

TEST_F(StockPickerTest, TheWindowTakesItsBoundsFromTheRegistry)
{
    DestroyForms(); // closing writes the bounds of its own
    {
        TUserRegistry reg;
        // The bounds are saved before StartForms, so the new picker is built from them.
        reg.WriteInteger(RegistryValue::StockLeft, 33);
        reg.WriteInteger(RegistryValue::StockTop, 44);
        reg.WriteInteger(RegistryValue::StockWidth, 555);
        reg.WriteInteger(RegistryValue::StockHeight, 366);
        ASSERT_TRUE(reg.Save());
    }
    StartForms();
    EXPECT_EQ(Form4->x(), 33);
    EXPECT_EQ(Form4->y(), 44);
    EXPECT_EQ(Form4->width(), 555);
    EXPECT_EQ(Form4->height(), 366);
}

} // namespace
