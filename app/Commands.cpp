// Commands of the main window: tool bar state, tab changes, menus and the
// generic commands (navigation, add, delete, save) dispatched by the active
// tab and the active grid.

#include "CellGrid.h"
#include "FormGrids.h"
#include "LangUnit.h"
#include "NewUpdatesUnit.h"
#include "Printer.h"
#include "PrintPreviewUnit.h"
#include "ProgressUnit.h"
#include "Unit1.h"
#include "Unit5.h"
#include "setari.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "OVPreview.h"
#include "RadioGroup.h"

namespace {

// A widget's own enabled flag, whatever its parents' (the page control is
// off during the run, which says nothing about the lists).
bool OwnEnabled(const QWidget *w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

bool Named(const TCellGrid *grid, const char *name)
{
    return grid && grid->objectName() == QLatin1String(name);
}

bool TableOpen(TDbaseTable *TDataModule2::*table)
{
    return DataModule2 && (DataModule2->*table)->Active();
}

QAction *Item(const QMenu *menu, int index)
{
    const QList<QAction *> items = menu->actions();
    return index < items.size() ? items[index] : nullptr;
}

bool Confirmed(const QString &question) { return MessageDlg(question, mtConfirmation, mbOK | mbCancel) == mrOK; }

QString Text(QString TLangForm::*text, const char *fallback)
{
    return LangForm ? LangForm->*text : QString::fromUtf8(fallback);
}

// Row navigation on a grid, as the stock picker and the materials editor move.
using FormGrids::MoveRow;
using FormGrids::TRowMove;

} // namespace

// ---------------------------------------------------------------------------
// Tool bar and menu states

void TForm1::UpdateToolbarState()
{
    if (ProgressForm && ProgressForm->isVisible())
        return;

    const bool plans = !NoPlans();
    const bool lists = OwnEnabled(PanelsGrid) || OwnEnabled(PartsGrid);
    const bool stock = DataModule2 && DataModule2->Table6->Active() && DataModule2->Table6->RecordCount() > 0;
    struct TState
    {
        bool Optimise = false, ShowPlan = false, Save = false, Print = false, Back = false, Forward = false,
             Edit = false;
    } s;
    switch (PageControl1->currentIndex()) {
    case tabLists:
        s = {OwnEnabled(PanelsGrid) && OwnEnabled(PartsGrid), plans, lists, true, lists, lists, lists};
        break;
    case tabCuttingPlan:
        s = {false, false, plans, plans, plans && CurrentLayout > 0, plans && CurrentLayout != LastFilledLayoutIndex(),
             false};
        break;
    case tabTotals:
        s = {false, false, false, plans, plans, plans, false};
        break;
    case tabLabels:
        s = {false, false, false, plans, false, false, LabelView};
        BitBtn2->setEnabled(plans);
        break;
    case tabStock:
        s = {false, false, false, stock, stock, stock, stock};
        break;
    default:
        break;
    }
    for (QToolButton *b : {SpeedButton48, SpeedButton62, SpeedButton57, SpeedButton58})
        b->setEnabled(true);
    SpeedButton49->setEnabled(s.Optimise);
    SpeedButton50->setEnabled(s.ShowPlan);
    SpeedButton61->setEnabled(s.Save);
    SpeedButton60->setEnabled(s.Print);
    SpeedButton51->setEnabled(s.Back);
    SpeedButton52->setEnabled(s.Back);
    SpeedButton53->setEnabled(s.Forward);
    SpeedButton54->setEnabled(s.Forward);
    SpeedButton55->setEnabled(s.Edit);
    SpeedButton56->setEnabled(s.Edit);
}

void TForm1::EnableCommands(bool enabled)
{
    SpeedButton24->setEnabled(enabled);
    SpeedButton25->setEnabled(enabled);
    for (QToolButton *b : {SpeedButton48, SpeedButton49, SpeedButton50, SpeedButton51, SpeedButton52, SpeedButton53,
                           SpeedButton54, SpeedButton55, SpeedButton56, SpeedButton57, SpeedButton58, SpeedButton60,
                           SpeedButton61, SpeedButton62})
        b->setEnabled(enabled);
    // The page control takes no input while its tab bar and the page on
    // show are off: the hidden pages cannot be reached, and switching off
    // their several hundred widgets one by one cost more than a short run.
    // Hence the tabs are switched on the bar alone, not with their pages.
    QTabBar *tabs = PageControl1->tabBar();
    tabs->setEnabled(enabled);
    if (!enabled) {
        PageOff = PageControl1->currentWidget();
        if (PageOff)
            PageOff->setEnabled(false);
    } else if (PageOff) {
        PageOff->setEnabled(true);
        PageOff = nullptr;
    }
    for (int i = 1; i < tabs->count(); ++i)
        tabs->setTabEnabled(i, enabled);
    // A disabled menu keeps its items' short-cuts from firing as well.
    for (QMenu *menu : {Fisier1, Edit2, Util1, Ajutor1})
        menu->menuAction()->setEnabled(enabled);
    PanelsGrid->setEnabled(enabled);
    PartsGrid->setEnabled(enabled);
    RadioGroup1->setEnabled(enabled);
    RadioGroup2->setEnabled(enabled);
    SpeedButton1->setEnabled(enabled);
}

namespace {

// Whether the focus is in that widget (its in-cell editor counts).
bool HasFocusIn(const QWidget *window, const QWidget *w)
{
    const QWidget *focused = window->focusWidget();
    return focused && (focused == w || w->isAncestorOf(focused));
}

} // namespace

void TForm1::MainMenu1Change()
{
    if (!isVisible())
        return;
    const int tab = PageControl1->currentIndex();
    bool listGrid = false;
    for (const TCellGrid *g : {PartsGrid, PanelsGrid, JobsGrid, StocGrid, StringGrid7, StringGrid8})
        listGrid = listGrid || HasFocusIn(this, g);
    const auto item = [this](const char *name) { return findChild<QAction *>(QString::fromLatin1(name)); };
    item("Salvare1")->setEnabled(tab == tabCuttingPlan || tab == tabLists);
    item("Addfromstock1")->setEnabled(tab == tabLists);
    // On the labels tab add and delete act on the label styles, as the tool
    // bar's do, in the label views only.
    const bool styles = tab == tabLabels && LabelView;
    item("Adauga3")->setEnabled(listGrid || styles);
    item("Paste2")->setEnabled(listGrid);
    item("Delete1")->setEnabled(listGrid || styles);
    item("Checkall1")->setEnabled(HasFocusIn(this, PartsGrid));
    item("Unckeckall1")->setEnabled(HasFocusIn(this, PartsGrid));
}

void TForm1::PopupMenu4Change()
{
    bool listGrid = false;
    for (const TCellGrid *g : {PartsGrid, PanelsGrid, JobsGrid, StocGrid, StringGrid7, StringGrid8})
        listGrid = listGrid || HasFocusIn(this, g);
    bool planGrid = false;
    for (const TCellGrid *g : {StringGrid5, StringGrid6, StringGrid3})
        planGrid = planGrid || HasFocusIn(this, g);
    const bool parts = HasFocusIn(this, PartsGrid);
    Item(PopupMenu4, 1)->setVisible(HasFocusIn(this, PanelsGrid));
    Item(PopupMenu4, 1)->setEnabled(true);
    Item(PopupMenu4, 0)->setEnabled(listGrid);
    Item(PopupMenu4, 4)->setEnabled(listGrid);
    Item(PopupMenu4, 3)->setEnabled(listGrid || planGrid);
    for (int i = 10; i <= 12; ++i)
        Item(PopupMenu4, i)->setVisible(parts);
}

void TForm1::PopupMenu1Popup()
{
    const bool open = TableOpen(&TDataModule2::Table1);
    for (int i : {2, 4, 5, 6, 7})
        Item(PopupMenu1, i)->setEnabled(open);
}

void TForm1::PopupMenu2Popup()
{
    const bool open = TableOpen(&TDataModule2::Table2);
    for (int i = 2; i <= 6; ++i)
        Item(PopupMenu2, i)->setEnabled(open);
}

// The list menus open just below their buttons, 3 pixels to the left.
void TForm1::Button2Click() { PopupMenu1->popup(SpeedButton24->mapToGlobal(QPoint(-3, SpeedButton24->height()))); }

void TForm1::Button3Click() { PopupMenu2->popup(SpeedButton25->mapToGlobal(QPoint(-3, SpeedButton25->height()))); }

// ---------------------------------------------------------------------------
// Tab change

void TForm1::PageControl1Change()
{
    // A page put on show while the commands are off is off as well.
    if (PageOff && PageOff != PageControl1->currentWidget()) {
        PageOff->setEnabled(true);
        PageOff = PageControl1->currentWidget();
        if (PageOff)
            PageOff->setEnabled(false);
    }
    if (!Busy)
        UpdateToolbarState();
    MaterialsComboBox->hide();
    switch (PageControl1->currentIndex()) {
    case tabLists:
        JobsGrid->setFocus();
        PageControl1->setProperty("HelpContext", 1001);
        break;
    case tabCuttingPlan:
        PageControl1->setProperty("HelpContext", 1002);
        break;
    case tabTotals:
        StringGrid1->setFocus();
        PageControl1->setProperty("HelpContext", 1003);
        break;
    case tabLabels:
        if (PlanCommentsChanged) {
            GenerateLabels();
            PlanCommentsChanged = false;
        }
        PageControl1->setProperty("HelpContext", 1004);
        // The three view buttons are one exclusive group: checking one
        // clears the others.
        if (!LabelView)
            RadioButton2->setChecked(true);
        else if (LabelViewType == 1)
            RadioButton1->setChecked(true);
        else if (LabelViewType == 2)
            RadioButton3->setChecked(true);
        (CuttingLayoutOrder ? RadioButton4 : RadioButton5)->setChecked(true);
        // The controls as the chosen view's own handler leaves them.
        RadioButton4->setEnabled(LabelView && LabelViewType == 1);
        RadioButton5->setEnabled(LabelView && LabelViewType == 1);
        EnableLabelControls(LabelView);
        if (PrintPreviewForm)
            PrintPreviewForm->BuildLabelsPrintout(false);
        OVLabelPreview->setFocus();
        if (Printer().Printers().isEmpty())
            MessageDlg(Text(&TLangForm::NoPrintersInstalled, "There are no printers installed"), mtError, mbOK);
        break;
    case tabStock:
        StocGrid->setFocus();
        PageControl1->setProperty("HelpContext", 1005);
        if (SettingsForm) {
            CheckBox4->setChecked(SettingsForm->AutoExecutePanelsBooking);
            CheckBox5->setChecked(SettingsForm->AutoExecuteOffcutsBooking);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Navigation

void TForm1::ToolButton21Click() { MoveRow(ActiveGrid, TRowMove::First); }

void TForm1::ToolButton11Click() { MoveRow(ActiveGrid, TRowMove::Previous); }

void TForm1::ToolButton22Click() { MoveRow(ActiveGrid, TRowMove::Next); }

void TForm1::ToolButton24Click() { MoveRow(ActiveGrid, TRowMove::Last); }

void TForm1::SpeedButton29Click() { ToolButton21Click(); }

void TForm1::SpeedButton30Click() { ToolButton11Click(); }

void TForm1::SpeedButton31Click() { ToolButton22Click(); }

void TForm1::SpeedButton32Click() { ToolButton24Click(); }

// First, previous, next, last: rows of the active grid, layouts of the
// plan, or pages of the label preview.
void TForm1::SpeedButton51Click()
{
    switch (PageControl1->currentIndex()) {
    case tabLists:
    case tabStock: ToolButton21Click(); break;
    case tabTotals: SpeedButton29Click(); break;
    case tabCuttingPlan: SpeedButton16Click(); break;
    case tabLabels: LabelPreviewFirst(); break;
    default: break;
    }
}

void TForm1::SpeedButton52Click()
{
    switch (PageControl1->currentIndex()) {
    case tabLists:
    case tabStock: ToolButton11Click(); break;
    case tabTotals: SpeedButton30Click(); break;
    case tabCuttingPlan: SpeedButton17Click(); break;
    case tabLabels: LabelPreviewPrevious(); break;
    default: break;
    }
}

void TForm1::SpeedButton53Click()
{
    switch (PageControl1->currentIndex()) {
    case tabLists:
    case tabStock: ToolButton22Click(); break;
    case tabTotals: SpeedButton31Click(); break;
    case tabCuttingPlan: SpeedButton18Click(); break;
    case tabLabels: LabelPreviewNext(); break;
    default: break;
    }
}

void TForm1::SpeedButton54Click()
{
    switch (PageControl1->currentIndex()) {
    case tabLists:
    case tabStock: ToolButton24Click(); break;
    case tabTotals: SpeedButton32Click(); break;
    case tabCuttingPlan: SpeedButton19Click(); break;
    case tabLabels: LabelPreviewLast(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Add and delete by tab and active grid: list and stock rows, or label
// styles.

void TForm1::SpeedButton55Click()
{
    if (PageControl1->currentIndex() == tabLabels) {
        if (PrintPreviewForm)
            PrintPreviewForm->AddLabelStyle();
        return;
    }
    if (PageControl1->currentIndex() == tabStock) {
        if (Named(ActiveGrid, "StocGrid") && TableOpen(&TDataModule2::Table6))
            AddStockRow();
        if (Named(ActiveGrid, "StringGrid7"))
            AddNeededPanelRow();
        if (Named(ActiveGrid, "StringGrid8"))
            AddOffcutRow();
        return;
    }
    if (PageControl1->currentIndex() != tabLists)
        return;
    // Each test is made in turn on the active grid as it then stands.
    if (Named(ActiveGrid, "PanelsGrid") && TableOpen(&TDataModule2::Table1))
        AddPanelRow(1);
    if (Named(ActiveGrid, "PartsGrid") && TableOpen(&TDataModule2::Table2))
        AddPartRow(1);
    if (Named(ActiveGrid, "JobsGrid") && TableOpen(&TDataModule2::Table7))
        NewJob();
}

void TForm1::SpeedButton56Click()
{
    if (PageControl1->currentIndex() == tabLabels) {
        // The style operation asks its own question.
        if (PrintPreviewForm)
            PrintPreviewForm->DeleteLabelStyle();
        return;
    }
    const QString question = Text(&TLangForm::ConfirmDelete, "Confirm deletion?");
    if (PageControl1->currentIndex() == tabStock) {
        if (Named(ActiveGrid, "StocGrid") && TableOpen(&TDataModule2::Table6)) {
            if (Confirmed(question))
                DeleteStockRows();
        } else if (Named(ActiveGrid, "StringGrid7") && StringGrid7->Row() > 0) {
            if (Confirmed(question))
                DeleteNeededPanelRows();
        } else if (Named(ActiveGrid, "StringGrid8") && StringGrid8->Row() > 0) {
            if (Confirmed(question))
                DeleteOffcutRows();
        }
        return;
    }
    if (PageControl1->currentIndex() != tabLists)
        return;
    if (Named(ActiveGrid, "PanelsGrid") && TableOpen(&TDataModule2::Table1)) {
        if (Confirmed(question))
            DeletePanelRows();
    } else if (Named(ActiveGrid, "PartsGrid") && TableOpen(&TDataModule2::Table2)) {
        if (Confirmed(question))
            DeletePartRows();
    } else if (Named(ActiveGrid, "JobsGrid") && TableOpen(&TDataModule2::Table7)) {
        if (Confirmed(question))
            DeleteJob();
    }
}

void TForm1::Adauga4Click()
{
    if (!TableOpen(&TDataModule2::Table2))
        return;
    AddPartRow(1);
    PartsGrid->setFocus();
}

void TForm1::Adauga5Click()
{
    if (!TableOpen(&TDataModule2::Table1))
        return;
    AddPanelRow(1);
    PanelsGrid->setFocus();
}

void TForm1::Sterge2Click()
{
    if (!TableOpen(&TDataModule2::Table2) || !Confirmed(Text(&TLangForm::ConfirmDelete, "Confirm deletion?")))
        return;
    DeletePartRows();
    PartsGrid->setFocus();
}

// Unlike the part list's, this one acts only while the panel list was the
// grid focused last.
void TForm1::Sterge3Click()
{
    if (!Named(ActiveGrid, "PanelsGrid") || !TableOpen(&TDataModule2::Table1)
        || !Confirmed(Text(&TLangForm::ConfirmDelete, "Confirm deletion?")))
        return;
    DeletePanelRows();
    PanelsGrid->setFocus();
}

// ---------------------------------------------------------------------------
// Save, open, print

void TForm1::SpeedButton61Click()
{
    switch (PageControl1->currentIndex()) {
    case tabLists:
        if (OwnEnabled(SpeedButton18))
            Salveaza1Click();
        if (OwnEnabled(SpeedButton10))
            Salveaza2Click();
        break;
    case tabCuttingPlan:
        Salvare1Click();
        break;
    default:
        break;
    }
}

void TForm1::Salvare1Click() { SavePlanWithDialog(); }

void TForm1::SpeedButton22Click()
{
    OpenDialog1.FileName.clear();
    OpenDialog1.InitialDir = SavePath;
    OpenDialog1.Filter = Text(&TLangForm::CuttingLayout, "Cutting layout") + QStringLiteral(" (*.pln)|*.pln");
    OpenDialog1.FilterIndex = 1;
    if (const auto chosen = Dialogs().OpenFileDialog(OpenDialog1)) {
        SpeedButton62->repaint();
        SavePath = QFileInfo(chosen->FileName).absolutePath();
        LoadPlanFile(chosen->FileName);
        PageControl1->setCurrentWidget(TabSheet2);
        FillStockAdjustGrids();
        RefreshPlanGridHeaders();
    }
    PaintBox1->update();
    UpdateToolbarState();
    // The plan shows its first layout.
    SpeedButton51->setEnabled(false);
    SpeedButton52->setEnabled(false);
}

void TForm1::Tiparire1Click()
{
    if (Printer().Printers().isEmpty()) {
        MessageDlg(Text(&TLangForm::NoPrintersInstalled, "There are no printers installed"), mtError, mbOK);
        return;
    }
    if (PrintPreviewForm)
        PrintPreviewForm->exec();
}

// ---------------------------------------------------------------------------
// Help and about

void TForm1::SpeedButton13Click()
{
    bool callHelp = true;
    FormHelp(1, PageControl1->property("HelpContext").toInt(), callHelp);
}

void TForm1::Ajutor2Click()
{
    bool callHelp = true;
    FormHelp(1, 1000, callHelp);
}

void TForm1::Despre2Click()
{
    if (AboutBox)
        AboutBox->exec();
}

// ---------------------------------------------------------------------------
// Small handlers

// Nothing to do: the run reads the direction, closing stores it.
void TForm1::RadioGroup1Click() {}

// Nothing to do: the run reads the level, closing stores it.
void TForm1::RadioGroup2Click() {}

// Exit closes the main window, which runs the closing steps.
void TForm1::Iesire1Click() { close(); }

// Exit from the tool bar closes the update window's download first.
void TForm1::ToolButton30Click()
{
    if (NewUpdatesForm && NewUpdatesForm->NMHTTP1.Connected())
        NewUpdatesForm->NMHTTP1.Disconnect();
    close();
}
