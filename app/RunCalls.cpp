// What the run calls in other concerns of the main window: the list grids,
// the plan, offcut and stock-adjustment grids and the stock bookings. Each
// concern replaces its body here with its own when it is filled.

#include "Unit1.h"

// The lists fill this: PanelsGrid from Table1.
void TForm1::FillPanelsGrid(int) {}

// The lists fill this: PartsGrid from Table2.
void TForm1::FillPartsGrid(int, int) {}

// The materials of the panel list, each once, in table order (the run's
// material check needs it before the lists are filled).
void TForm1::FillMaterialsList()
{
    MaterialNames.clear();
    TDbaseTable *panels = DataModule2 ? DataModule2->Table1 : nullptr;
    if (!panels || !panels->Active())
        return;
    for (panels->First(); !panels->Eof(); panels->Next()) {
        const QString material = panels->FieldByName(QStringLiteral("MATERIAL"))->AsString();
        if (!MaterialNames.contains(material))
            MaterialNames << material;
    }
}

// The plan grids fill this: the offcut totals of the plan.
void TForm1::FillOffcutTotals() {}

// The plan grids fill this: the grids of the current layout.
void TForm1::FillPlanGrids() {}

// The plan grids fill this: their column headers.
void TForm1::RefreshPlanGridHeaders() {}

// The stock bookings fill this: the two stock-adjustment grids.
void TForm1::FillStockAdjustGrids() {}

// The stock bookings fill this: books the used panels out of the stock.
void TForm1::AdjustStockByNeededPanels() {}

// The stock bookings fill this: books the offcuts into the stock.
void TForm1::AdjustStockByOffcuts() {}
