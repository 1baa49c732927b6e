// The stock-adjustment grids after a run, after a plan file and after a job
// is opened, and the bookings a run starts by itself.

#include "StockTestSupport.h"

namespace {

class AdjustGridsTest : public StockFixture
{
protected:
    // Zero saw width and zero panel and part margins leave the offcut exactly 200000 - 120000 =
    // 80000 long, and with both auto bookings off the run books nothing.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StockFixture::SetUp());
        SettingsForm->SawWidth = 0;
        SettingsForm->XPanel = SettingsForm->YPanel = 0;
        SettingsForm->XPart = SettingsForm->YPart = 0;
        SettingsForm->AutoExecutePanelsBooking = false;
        SettingsForm->AutoExecuteOffcutsBooking = false;
        Add(DataModule2->Table1, 5, 200000, 100000, "Oak");
        Add(DataModule2->Table2, 1, 120000, 100000, "Oak");
        Form1->FillPanelsGrid(-1);
        Form1->FillPartsGrid(-1, 1);
    }

    // Empties the table first, so each table holds only this one record, with REMAINQUAN starting
    // equal to the quantity.
    static void Add(TDbaseTable *t, int qty, int length, int width, const QString &material)
    {
        t->EmptyTable();
        t->Append();
        t->Last();
        t->Edit();
        t->FieldByName("QUANTITY")->SetAsInteger(qty);
        t->FieldByName("LENGTH_")->SetAsInteger(length);
        t->FieldByName("WIDTH_")->SetAsInteger(width);
        t->FieldByName("MATERIAL")->SetAsString(material);
        t->FieldByName("REMAINQUAN")->SetAsInteger(qty);
        t->FieldByName("SORTORDER")->SetAsInteger(1);
        t->Post();
    }

    // The used panel (one Oak 2000 x 1000) and the offcut it leaves (800 x 1000).
    static void ExpectPlanRows()
    {
        // A row count of 2 means row 1 is the only row read; the length cell's text must equal
        // FormatLength of its custom data.
        TCellGrid *p = Form1->StringGrid7;
        ASSERT_EQ(p->RowCount(), 2);
        EXPECT_EQ(p->CustomData(Col(p, ColumnKind::Quantity), 1).toInt(), 1);
        EXPECT_EQ(p->CustomData(Col(p, ColumnKind::Material), 1).toString(), "Oak");
        EXPECT_EQ(p->CustomData(Col(p, ColumnKind::Length), 1).toInt(), 200000);
        EXPECT_EQ(p->Cell(Col(p, ColumnKind::Length), 1), FormatLength(200000.0f));
        TCellGrid *o = Form1->StringGrid8;
        ASSERT_EQ(o->RowCount(), 2);
        EXPECT_EQ(o->CustomData(Col(o, ColumnKind::Quantity), 1).toInt(), 1);
        EXPECT_EQ(o->CustomData(Col(o, ColumnKind::Length), 1).toInt(), 80000);
        EXPECT_EQ(o->CustomData(Col(o, ColumnKind::Width), 1).toInt(), 100000);
    }
};

TEST_F(AdjustGridsTest, ARunAPlanFileAndAJobFillThemFromTheTotalsCustomData)
{
    // Inches make the displayed length differ from the stored 200000, so the custom data checks
    // show the grids keep raw values apart from the shown text.
    SettingsForm->DisplayUnits = "in";
    Form1->OptimizareF71Click();
    // On an empty result the failure message lists every dialog text the run asked.
    ASSERT_FALSE(Form1->Layouts.empty()) << Asked().join("|").toStdString();
    ExpectPlanRows();
    EXPECT_TRUE(Form1->StringGrid7->Cell(Col(Form1->StringGrid7, ColumnKind::Length), 1).contains('"'))
        << Form1->StringGrid7->Cell(Col(Form1->StringGrid7, ColumnKind::Length), 1).toStdString();

    // Rows edited away come back from the plan file and from the job.
    const QString plan = Form1->DataDir + "check.pln";
    ASSERT_TRUE(Form1->SavePlanFile(plan));
    // The extra row is gone after refilling, so the grids are rebuilt from the run's totals, not
    // from their current rows.
    Form1->AddNeededPanelRow();
    Form1->FillStockAdjustGrids();
    ExpectPlanRows();
    Form1->AddOffcutRow();
    // Loading the saved plan puts back the rows after an offcut row was added.
    ASSERT_TRUE(Form1->LoadPlanFile(plan));
    Form1->FillStockAdjustGrids();
    ExpectPlanRows();

    // The plan saved in the job folder is what opening the job reads back.
    ASSERT_TRUE(Form1->SavePlanFile(Form1->JobFolder() + "/plan.pln"));
    Form1->AddOffcutRow();
    Form1->AddNeededPanelRow();
    DataModule2->PanelsModified = DataModule2->PartsModified = false;
    Form1->OpenJobId = 0; // as if another job had been open
    // The job id comes from column 0 of the jobs grid's current row.
    ASSERT_TRUE(Form1->OpenJob(Form1->JobsGrid->CustomData(0, Form1->JobsGrid->Row()).toInt(), true));
    ExpectPlanRows();
}

TEST_F(AdjustGridsTest, TheRunAsksForThePanelsBookingThenForTheOffcuts)
{
    SetStock({{10, "Oak", 200000, 100000}});
    SettingsForm->AutoExecutePanelsBooking = true;
    SettingsForm->AutoExecuteOffcutsBooking = true;
    // Two OK answers are queued, used in turn by the panels dialog and then the offcuts dialog.
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Form1->OptimizareF71Click();
    EXPECT_EQ(Asked(), (QStringList{"Execute booking for panels?", "Execute booking for offcuts?"}));
    // Booking the one used panel takes the stock of 10 down to 9.
    EXPECT_EQ(Whole(1, "QUANTITY"), 9);
    // The 80000 offcut is booked as a second stock record.
    ASSERT_EQ(Stock()->RecordCount(), 2);
    EXPECT_EQ(Field(2, "PARTNO"), "Offcut");
    EXPECT_EQ(Whole(2, "LENGTH_"), 80000);
}

} // namespace
