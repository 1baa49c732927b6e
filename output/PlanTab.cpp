// The cutting-plan tab: the drawing of the current layout, its status
// texts with the figures of the whole plan, and the navigation from
// layout to layout.

#include "Unit1.h"

#include "Canvas.h"
#include "LangUnit.h"
#include "LayoutDrawing.h"
#include "Lengths.h"
#include "PercentText.h"
#include "PlanFigures.h"
#include "StatusBar.h"
#include "setari.h"

#include <QPainter>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// The layout shown: the entry at CurrentLayout, or nullptr when the index
// has no layout (no plan, or an index a later change left behind).
const TCutPanel *LayoutAt(const TCutPanelList &layouts, int index)
{
    if (index < 0 || size_t(index) >= layouts.size())
        return nullptr;
    return layouts[size_t(index)].get();
}

// Writes the status texts of a layout and the figures of its plan.
void ShowPlanStatus(TForm1 &form, const TCutPanel &layout)
{
    const TLangForm &texts = *LangForm;
    const QString colon = QStringLiteral(": ");
    form.StatusBar2->SetPanelText(0, texts.Page + colon + QString::number(form.CurrentLayout + 1) +
                                         QLatin1Char(' ') + texts.Of + QLatin1Char(' ') +
                                         QString::number(form.LastFilledLayoutIndex() + 1));
    form.StatusBar2->SetPanelText(1, texts.PanelsNeeded + colon + QString::number(layout.Count));
    form.StatusBar2->SetPanelText(2, texts.Usage + colon + PercentText(layout.UsedAreaPercent()));
    form.StatusBar2->SetPanelText(3, texts.Offcut + colon + PercentText(layout.OffcutAreaPercent()));
    form.StatusBar2->SetPanelText(4, texts.Scrap + colon + PercentText(layout.ScrapAreaPercent()));

    form.StatusBar3->SetPanelText(1, texts.PanelDimension + colon + FormatLength(float(layout.Length)) +
                                         QStringLiteral(" X ") + FormatLength(float(layout.Width)));
    form.StatusBar3->SetPanelText(2, texts.Material + colon + QString::fromStdString(layout.Material));
    form.StatusBar3->SetPanelText(3, texts.SawWidth + colon + FormatLength(float(layout.Kerf)) +
                                         KerfShareText(layout.KerfAreaPercent()));

    form.StatusBar7->SetPanelText(0, texts.BestUsage + colon + PercentText(MaxLayoutUsedPercent(form.Layouts)));
    form.StatusBar7->SetPanelText(1, texts.AvgUsage + colon + PercentText(AverageLayoutUsedPercent(form.Layouts)));
}

} // namespace

// ---------------------------------------------------------------------------
// Drawing

void TForm1::PaintBox1Paint(QPainter &painter)
{
    TPainterCanvas canvas(painter);
    DrawCurrentPlan(canvas, PaintBox1->width(), PaintBox1->height());
}

void TForm1::DrawCurrentPlan(TCanvas &canvas, int width, int height)
{
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.FillRect(TRect{0, 0, width, height});
    if (Layouts.empty() || Busy || !SettingsForm || !LangForm)
        return;
    const TCutPanel *layout = LayoutAt(Layouts, CurrentLayout);
    if (!layout)
        return;
    layout->Draw(canvas, width, height, PlanDrawOptions(*SettingsForm, false));
    ShowPlanStatus(*this, *layout);
}

void TForm1::DrawCurrentPlan()
{
    PaintBox1->update();
    if (Layouts.empty() || Busy || !LangForm)
        return;
    if (const TCutPanel *layout = LayoutAt(Layouts, CurrentLayout))
        ShowPlanStatus(*this, *layout);
}

void TForm1::TabSheet2Show() { DrawCurrentPlan(); }

void TForm1::Vizualizare1Click()
{
    PageControl1->setCurrentWidget(TabSheet2);
    UpdateToolbarState();
}

// ---------------------------------------------------------------------------
// Navigation. The buttons are the main tool bar's first, previous, next and
// last; each move leaves alone what it cannot know has changed.

void TForm1::SpeedButton16Click()
{
    CurrentLayout = 0;
    DrawCurrentPlan();
    FillPlanGrids();
    SpeedButton51->setEnabled(false);
    SpeedButton52->setEnabled(false);
    SpeedButton53->setEnabled(true);
    SpeedButton54->setEnabled(true);
}

void TForm1::SpeedButton17Click()
{
    CurrentLayout = std::max(CurrentLayout - 1, 0);
    DrawCurrentPlan();
    FillPlanGrids();
    SpeedButton53->setEnabled(true);
    SpeedButton54->setEnabled(true);
    if (CurrentLayout == 0) {
        SpeedButton51->setEnabled(false);
        SpeedButton52->setEnabled(false);
    }
}

void TForm1::SpeedButton18Click()
{
    const int last = LastFilledLayoutIndex();
    CurrentLayout = std::min(CurrentLayout + 1, last);
    DrawCurrentPlan();
    FillPlanGrids();
    SpeedButton51->setEnabled(true);
    SpeedButton52->setEnabled(true);
    if (CurrentLayout == last) {
        SpeedButton53->setEnabled(false);
        SpeedButton54->setEnabled(false);
    }
}

void TForm1::SpeedButton19Click()
{
    CurrentLayout = LastFilledLayoutIndex();
    DrawCurrentPlan();
    FillPlanGrids();
    SpeedButton51->setEnabled(true);
    SpeedButton52->setEnabled(true);
    SpeedButton53->setEnabled(false);
    SpeedButton54->setEnabled(false);
}
