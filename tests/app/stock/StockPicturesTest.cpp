// Pictures of the stock tab, the stock picker and the materials editor for
// people to look at; nothing in them is asserted.

#include "StockTestSupport.h"
#include "Unit3.h"
#include "Unit4.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

namespace {

using StockPictures = StockFixture;

// Draws three windows to PNG files in an "app" folder under the directory named by
// BRIVANTO_TEST_OUTPUT and skips when it is unset; the only checks are that each image saves.
TEST_F(StockPictures, TheStockTabThePickerAndTheMaterialsEditor)
{
    const QString out = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT");
    if (out.isEmpty())
        GTEST_SKIP() << "BRIVANTO_TEST_OUTPUT is not set";
    QDir().mkpath(out + "/app");

    // The rows give positive, zero, negative and seven-digit quantities, an empty comment and a
    // zero date, so the picture shows each of these in the grid.
    SetStock({{5, "PAL 18 White", 280000, 207000, "rack 1", 45730.4},
              {0, "PAL 18 White", 120000, 60000, "offcut", 45731.6},
              {-3, "MDF 19", 244000, 122000, "", 45731.7, "Panel"},
              {9999999, "HDF 3", 305000, 122000, "bought in bulk", 0},
              {12, "Unknown board", 200000, 100000, "not in the catalogue", 45700.25}});
    // The two offcut rows are filled by hand; each Set takes the shown text and the value kept
    // beside it, so row r gets length r × 50000 (50000, then 100000).
    TCellGrid *offcuts = Form1->StringGrid8;
    offcuts->SetRowCount(3);
    for (int r = 1; r <= 2; ++r) {
        offcuts->Set(0, r, QString::number(r), r);
        offcuts->Set(Col(offcuts, ColumnKind::Quantity), r, QString::number(r), r);
        offcuts->Set(Col(offcuts, ColumnKind::Material), r, "PAL 18 White", "PAL 18 White");
        offcuts->Set(Col(offcuts, ColumnKind::Length), r, FormatLength(float(r * 50000)), r * 50000);
        offcuts->Set(Col(offcuts, ColumnKind::Width), r, FormatLength(30000.f), 30000);
    }
    Form1->resize(1280, 760);
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet5);
    Form1->ShowLatestStockUpdate();
    Form1->StocGrid->SetCurrentCell(2, 2);
    // Events are processed before each grab so the window has laid out and painted what was just
    // set.
    QApplication::processEvents();
    EXPECT_TRUE(Form1->grab().save(out + "/app/stock-tab.png"));

    // The picker and the materials editor each get their host from the main window before they are
    // shown.
    Form4->Host = Form1->StockPickerHost();
    Form4->show();
    QApplication::processEvents();
    Form4->StocGrid->SetChecked(0, 1, true);
    Form4->StocGrid->SetChecked(0, 4, true);
    QApplication::processEvents();
    EXPECT_TRUE(Form4->grab().save(out + "/app/stock-picker.png"));
    Form4->ToolButton14Click();

    Form3->Host = Form1->MaterialsEditorHost();
    Form3->show();
    QApplication::processEvents();
    EXPECT_TRUE(Form3->grab().save(out + "/app/materials-editor.png"));
    Form3->close();
}

} // namespace
