// A whole job on a German desktop: the C library writes a decimal comma and
// the user's separator is the comma. The run ends without an error, the
// plan tab's figures and grids and the printed cutting plan read with
// commas exactly where they show a decimal separator.

#include "RunTestSupport.h"

#include "CellGrid.h"
#include "ColumnKind.h"
#include "CommaLocale.h"
#include "Lengths.h"
#include "OVPrintout.h"
#include "PrintPreviewUnit.h"
#include "StatusBar.h"
#include "Unit1.h"

#include <QRegularExpression>
#include <QTabWidget>

namespace {

using namespace runtest;

class CommaLocaleRunTest : public RunFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RunFixture::SetUp());
        if (!German.Active())
            RecordProperty("CommaLocale", "not installed (scripts/setup.sh makes de_DE.UTF-8)");
        SetLocaleDecimalSeparator(',');
        SettingsForm->DisplayUnits = QStringLiteral("mm");
        SettingsForm->Decimals = 2;
        SettingsForm->PanelDetails = true;
        SettingsForm->SurfaceInfo = true;
        SettingsForm->ScrapInfo = true;
        SettingsForm->OffcutLength = SettingsForm->OffcutWidth = 100 * Mm;
    }
    void TearDown() override
    {
        SetLocaleDecimalSeparator('.');
        RunFixture::TearDown();
    }

    static QString Cell(TCellGrid *g, int kind, int row)
    {
        for (int col = 0; col < g->ColCount(); ++col)
            if (g->ColumnKind(col) == kind)
                return g->Cell(col, row);
        return QStringLiteral("<no column>");
    }

    TCommaLocaleScope German;
};

TEST_F(CommaLocaleRunTest, TheRunThePlanGridsAndThePrintedPlanReadWithCommas)
{
    // A panel of 1000.5 x 800 mm and two parts of 500.25 x 400 mm: half of
    // the panel is used.
    Add(Panels(), {1, 1000, 800, "Board", "panel"});
    SetField(Panels(), 1, "Length_", 100050);
    Add(Parts(), {2, 500, 400, "Board", "door"});
    SetField(Parts(), 1, "Length_", 50025);
    SettingsForm->SawWidth = 0;

    Form1->OptimizareF71Click();
    EXPECT_TRUE(MessageBoxes().empty()) << Answers.Messages().join("|").toStdString();
    ASSERT_EQ(Form1->Layouts.size(), 1u);
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet2);

    // The status bars.
    EXPECT_EQ(Form1->StatusBar2->PanelText(2), "Usage: 50,00 %");
    EXPECT_EQ(Form1->StatusBar2->PanelText(3), "Offcut: 50,00 %");
    EXPECT_EQ(Form1->StatusBar2->PanelText(4), "Scrap: 0,00 %");
    EXPECT_EQ(Form1->StatusBar3->PanelText(1), "Panel dimension: 1000,5 mm X 800 mm");
    EXPECT_EQ(Form1->StatusBar3->PanelText(2), "Material: Board");
    EXPECT_EQ(Form1->StatusBar3->PanelText(3), "Saw width: 0 mm");
    EXPECT_EQ(Form1->StatusBar7->PanelText(0), "Best usage: 50,00 %");
    EXPECT_EQ(Form1->StatusBar7->PanelText(1), "Average usage: 50,00 %");

    // The plan grids.
    EXPECT_EQ(Cell(Form1->StringGrid5, ColumnKind::Length, 1), "1000,5 mm");
    EXPECT_EQ(Cell(Form1->StringGrid5, ColumnKind::Width, 1), "800 mm");
    EXPECT_EQ(Cell(Form1->StringGrid6, ColumnKind::Length, 1), "500,25 mm");
    EXPECT_EQ(Cell(Form1->StringGrid6, ColumnKind::Quantity, 1), "2");

    // The printed cutting plan: one page in details mode, its footer and
    // its details table with commas.
    TPrintPreviewForm &preview = *PrintPreviewForm;
    preview.FormShow();
    EXPECT_TRUE(MessageBoxes().empty()) << Answers.Messages().join("|").toStdString();
    ASSERT_TRUE(preview.Printout);
    ASSERT_EQ(preview.Printout->PageCount(), 1);
    QStringList texts;
    for (const TDrawOp *op : preview.Printout->Page(1).Texts())
        texts << op->Str;
    const QString all = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains("Best usage: 50,00 %; Average usage: 50,00 %")) << all.toStdString();
    EXPECT_TRUE(all.contains("Saw width: 0 mm")) << all.toStdString();
    for (const char *expected : {"1000,5 mm", "500,25 mm", "800 mm", "400 mm"})
        EXPECT_TRUE(texts.contains(expected)) << expected << " in " << all.toStdString();
    // Surfaces: the panel's usable area and the two parts, four decimals.
    const QString squareMetres = SettingsForm->SquareMetresText;
    EXPECT_TRUE(texts.contains("0,8004 " + squareMetres)) << all.toStdString();
    EXPECT_TRUE(texts.contains("0,4002 " + squareMetres)) << all.toStdString();
    // No figure slipped out with a point (the header's date is the
    // locale's own and may have points).
    const QRegularExpression pointFigure("[0-9]\\.[0-9]");
    for (const QString &t : texts)
        if (t.contains(" mm") || t.contains(" %") || t.contains(squareMetres)) {
            EXPECT_FALSE(t.contains(pointFigure)) << t.toStdString();
        }
}

} // namespace
