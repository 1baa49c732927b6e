/*
 * Lets the user pick stock records and copy them into the current job's panel list. The filter row
 * (field, operator, value) is applied to the stock table through TStockFilterRow, and the grid is
 * refilled only when an apply succeeds. Showing the window sets both filter combo boxes to their
 * first entry and runs the field change. The grid is read-only apart from the check boxes in
 * column 0, and columns are found by their ColumnKind rather than by position. Each cell keeps the
 * raw stored value as custom data, which sorting, drawing and the copy read. Save writes each
 * checked row into consecutive panel records that the host adds, then accepts; Exit rejects and
 * leaves the panels untouched.
 */
#include "Unit4.h"
#include "FormTools.h"

#include "Application.h"
#include "CellGrid.h"
#include "ColumnKind.h"
#include "DbfDateTime.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "FormGrids.h"
#include "Lengths.h"
#include "StockFilter.h"
#include "Unit2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace DbfFields;

TForm4 *Form4 = nullptr;

namespace {

using FormTools::Item;
using FormTools::Tool;

// Returns the first column, searching from 1, whose kind matches, or -1 when none does; column 0,
// the check box, is never searched.
int ColumnOfKind(const TCellGrid *grid, int kind)
{
    for (int col = 1; col < grid->ColCount(); ++col)
        if (grid->ColumnKind(col) == kind)
            return col;
    return -1;
}

QString DateText(double updated)
{
    // A stored date-time of 0 or less means no date and shows as empty; any other value uses the
    // system locale's short format.
    return updated > 0 ? QLocale::system().toString(DbfDateTime::ToQDateTime(updated), QLocale::ShortFormat) : QString();
}

// One stock record, or the placeholder, as a row of the picker.
void ShowRecord(TCellGrid *g, TDbaseTable *t, int row)
{
    // Every row that is shown starts unchecked, so a refill drops earlier choices.
    g->SetChecked(0, row, false);
    for (int col = 1; col < g->ColCount(); ++col) {
        const int kind = g->ColumnKind(col);
        switch (kind) {
        case ColumnKind::Quantity:
        case ColumnKind::Length:
        case ColumnKind::Width: {
            const char *field = kind == ColumnKind::Quantity ? "QUANTITY" : kind == ColumnKind::Length ? "LENGTH_" : "WIDTH_";
            const int value = t ? int(Whole(t, field)) : 0;
            // Quantity is shown as a plain number, and length and width through FormatLength. The
            // custom data keeps the whole number either way; a length of 2440, for example, keeps
            // 2440 however it is formatted. The placeholder (t null) shows 0 in all three.
            g->Set(col, row, kind == ColumnKind::Quantity || !t ? QString::number(value) : FormatLength(float(value)), value);
            break;
        }
        case ColumnKind::Material:
        case ColumnKind::Comment: {
            const QString text = t ? Text(t, kind == ColumnKind::Material ? "MATERIAL" : "COMMENT") : QString();
            g->Set(col, row, text, text);
            break;
        }
        case ColumnKind::Updated: {
            // The raw date-time number goes into custom data, 0 for the placeholder, and
            // StocGridGetDrawState uses it to blank the cell.
            const double updated = t ? t->FieldByName(QStringLiteral("UPDATED"))->AsDateTime() : 0;
            g->Set(col, row, DateText(updated), updated);
            break;
        }
        // Columns of any other kind are left empty.
        default:
            g->Set(col, row, QString(), QVariant());
            break;
        }
    }
}

TDbaseTable *Stock() { return DataModule2 ? DataModule2->Table6 : nullptr; }

// Groups the three filter widgets so the shared stock filter code can read them.
TStockFilterRow FilterRowOf(const TForm4 &form) { return {form.ComboBox1, form.ComboBox2, form.Edit1}; }

} // namespace

TForm4::TForm4(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form4"));
    setModal(true);
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    SpeedButton23 = Tool(bar, "SpeedButton23", TGlyph::Save);
    bar->addSeparator();
    SpeedButton3 = Tool(bar, "SpeedButton3", TGlyph::First);
    SpeedButton4 = Tool(bar, "SpeedButton4", TGlyph::Previous);
    SpeedButton5 = Tool(bar, "SpeedButton5", TGlyph::Next);
    SpeedButton6 = Tool(bar, "SpeedButton6", TGlyph::Last);
    bar->addSeparator();
    SpeedButton7 = Tool(bar, "SpeedButton7", TGlyph::Help);
    SpeedButton8 = Tool(bar, "SpeedButton8", TGlyph::Exit);
    layout->addWidget(bar);

    GroupBox12 = new QGroupBox(QStringLiteral("Filter"), this);
    GroupBox12->setObjectName(QStringLiteral("GroupBox12"));
    auto *filter = new QHBoxLayout(GroupBox12);
    ComboBox1 = new QComboBox(GroupBox12);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = new QComboBox(GroupBox12);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"),
                         QStringLiteral("<="), QStringLiteral("<>")});
    ComboBox2->setEnabled(false);
    Edit1 = new QLineEdit(GroupBox12);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEnabled(false);
    SpeedButton47 = new QToolButton(GroupBox12);
    SpeedButton47->setObjectName(QStringLiteral("SpeedButton47"));
    SpeedButton47->setText(QStringLiteral("OK"));
    filter->addWidget(ComboBox1);
    filter->addWidget(ComboBox2);
    filter->addWidget(Edit1, 1);
    filter->addWidget(SpeedButton47);
    layout->addWidget(GroupBox12);

    GroupBox2 = new QGroupBox(QStringLiteral("Stock"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *grid = new QVBoxLayout(GroupBox2);
    StocGrid = new TCellGrid(GroupBox2);
    StocGrid->setObjectName(QStringLiteral("StocGrid"));
    // No fixed column and one fixed caption row; column 0 holds the check boxes of data rows 1 and
    // on.
    StocGrid->SetFixed(0, 1);
    StocGrid->SetColCount(7);
    StocGrid->SetRowCount(2);
    TGridOptions options = StocGrid->Options();
    // Editing, pasting and clearing with Delete are switched off: the grid is a picker, not an
    // editor.
    options.Editing = false;
    options.AllowPaste = false;
    options.DeleteClears = false;
    StocGrid->SetOptions(options);
    // Column 0 is the check box; the rest are shown only.
    StocGrid->SetColCheckBox(0, true);
    for (int col = 1; col < 7; ++col)
        StocGrid->SetColReadOnly(col, true);
    grid->addWidget(StocGrid);
    layout->addWidget(GroupBox2, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *first = Item(PopupMenu1, "Primul1", "First");
    QAction *previous = Item(PopupMenu1, "Inapoi1", "Previous");
    QAction *next = Item(PopupMenu1, "Inainte1", "Next");
    QAction *last = Item(PopupMenu1, "Ultimul1", "Last");
    PopupMenu1->addSeparator();
    QAction *checkAll = Item(PopupMenu1, "Selecteazatoate1", "Check all");
    QAction *uncheckAll = Item(PopupMenu1, "Debifeazatoate1", "Uncheck all");
    StocGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StocGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(StocGrid->viewport()->mapToGlobal(pos)); });

    const auto guarded = [this](void (TForm4::*handler)()) {
        return [this, handler] { TApplication::Guard([&] { (this->*handler)(); }); };
    };
    connect(SpeedButton23, &QToolButton::clicked, this, guarded(&TForm4::SpeedButton23Click));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded(&TForm4::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded(&TForm4::SpeedButton4Click));
    connect(SpeedButton5, &QToolButton::clicked, this, guarded(&TForm4::SpeedButton5Click));
    connect(SpeedButton6, &QToolButton::clicked, this, guarded(&TForm4::SpeedButton6Click));
    connect(SpeedButton7, &QToolButton::clicked, this, guarded(&TForm4::SpeedButton7Click));
    // The Exit button runs ToolButton14Click, which rejects the dialog.
    connect(SpeedButton8, &QToolButton::clicked, this, guarded(&TForm4::ToolButton14Click));
    connect(SpeedButton47, &QToolButton::clicked, this, guarded(&TForm4::SpeedButton47Click));
    connect(ComboBox1, &QComboBox::activated, this, guarded(&TForm4::ComboBox1Change));
    // Return in the value box goes through Edit1KeyDown, the same key test the shared filter uses.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { TApplication::Guard([&] { Edit1KeyDown(Qt::Key_Return); }); });
    connect(first, &QAction::triggered, this, guarded(&TForm4::SpeedButton3Click));
    connect(previous, &QAction::triggered, this, guarded(&TForm4::SpeedButton4Click));
    connect(next, &QAction::triggered, this, guarded(&TForm4::SpeedButton5Click));
    connect(last, &QAction::triggered, this, guarded(&TForm4::SpeedButton6Click));
    connect(checkAll, &QAction::triggered, this, guarded(&TForm4::Selecteazatoate1Click));
    connect(uncheckAll, &QAction::triggered, this, guarded(&TForm4::Debifeazatoate1Click));
    // F1 asks for the window's topic, as its Help button does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            guarded(&TForm4::SpeedButton7Click));

    StocGrid->OnSelectCell = [this](int col, int row, bool &canSelect) { StocGridSelectCell(col, row, canSelect); };
    StocGrid->OnCompareCells = [this](int col, const TCell &a, const TCell &b) { return StocGridCompareCells(col, a, b); };
    StocGrid->OnGetDrawState = [this](int col, int row, TDrawState &state) { StocGridGetDrawState(col, row, state); };
    StocGrid->OnMouseWheelUp = [this](bool &handled) { FormGrids::ScrollOneRow(StocGrid, true, handled); };
    StocGrid->OnMouseWheelDown = [this](bool &handled) { FormGrids::ScrollOneRow(StocGrid, false, handled); };
    FormCreate();
}

void TForm4::FormCreate()
{
    FormTools::ApplyStoredBounds(this, RegistryValue::StockLeft, RegistryValue::StockTop, RegistryValue::StockWidth,
                                 RegistryValue::StockHeight);
}

void TForm4::showEvent(QShowEvent *event)
{
    // Its size at the font in force may reach past the screen's edge.
    WindowFit::KeepOnScreen(this);
    QDialog::showEvent(event);
    TApplication::Guard([this] { FormShow(); });
}

void TForm4::FormShow()
{
    // FillStockGrid is reached only through SpeedButton47Click, when the filter applies, so this
    // field change is what fills the grid on show.
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    ComboBox1Change(); // "No filter": the shared stock filter goes off
}

void TForm4::FillStockGrid()
{
    TCellGrid *g = StocGrid;
    TDbaseTable *t = Stock();
    std::vector<int> recNos;
    // Record numbers are gathered first by walking from First and skipping deleted records. The
    // count cap stops the walk after RecordCount entries even if Eof has not been reached.
    if (t && t->Active()) {
        const int count = t->RecordCount();
        for (t->First(); !t->Eof() && int(recNos.size()) < count; t->Next())
            if (!t->IsDeleted())
                recNos.push_back(t->RecNo());
    }
    // One data row stays even with no records: 0 records give RowCount 2, and 4 give 5.
    g->SetRowCount(int(std::max<size_t>(recNos.size(), 1)) + 1);
    // Row 1 is first drawn as the zero and empty placeholder, and is overwritten when there is a
    // record.
    ShowRecord(g, nullptr, 1);
    for (size_t i = 0; i < recNos.size(); ++i) {
        t->SetRecNo(recNos[i]);
        ShowRecord(g, t, int(i) + 1);
    }
    g->SetCurrentCell(2, 1);
    g->AutoSizeCols();
    g->AutoSizeRows();
}

void TForm4::SpeedButton47Click()
{
    TDbaseTable *t = Stock();
    if (t && t->Active() && FilterRowOf(*this).Apply(*t))
        FillStockGrid();
}

void TForm4::ComboBox1Change()
{
    if (FilterRowOf(*this).FieldChosen())
        SpeedButton47Click();
}

void TForm4::Edit1KeyDown(int key)
{
    if (TStockFilterRow::AppliesOnKey(key))
        SpeedButton47Click();
}

void TForm4::SpeedButton23Click()
{
    // Without a panels table nothing happens and the window stays open; every other path ends in
    // accept.
    TDbaseTable *panels = DataModule2 ? DataModule2->Table1 : nullptr;
    if (!panels)
        return;
    // When the panels table is not open, the host's NewPanelList runs first; if the table is still
    // not open afterwards, no rows are copied.
    if (!panels->Active() && Host.NewPanelList)
        Host.NewPanelList();
    TCellGrid *g = StocGrid;
    // Columns are looked up by kind; a kind missing from the grid gives -1, and its field is
    // written empty.
    const int qty = ColumnOfKind(g, ColumnKind::Quantity);
    const int length = ColumnOfKind(g, ColumnKind::Length);
    const int width = ColumnOfKind(g, ColumnKind::Width);
    const int comment = ColumnOfKind(g, ColumnKind::Comment);
    const int material = ColumnOfKind(g, ColumnKind::Material);
    std::vector<int> rows;
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->Checked(0, r))
            rows.push_back(r);
    if (!rows.empty() && panels->Active() && Host.AddPanelRow) {
        // The host adds one panel row per checked stock row and returns the record number to start
        // at. The loop writes the checked rows into that record and the ones after it, moving with
        // Next. Example: 3 checked rows and a returned 8 fill records 8, 9 and 10.
        panels->SetRecNo(Host.AddPanelRow(int(rows.size())));
        // Values come from custom data, so a length copies its stored whole number, not its
        // formatted text.
        const auto text = [g](int col, int row) { return col > 0 ? g->CustomData(col, row).toString() : QString(); };
        for (const int r : rows) {
            EditRecord(panels, [&] {
                panels->FieldByName(QStringLiteral("QUANTITY"))->SetAsString(text(qty, r));
                panels->FieldByName(QStringLiteral("LENGTH_"))->SetAsString(text(length, r));
                panels->FieldByName(QStringLiteral("WIDTH_"))->SetAsString(text(width, r));
                panels->FieldByName(QStringLiteral("COMMENT"))->SetAsString(text(comment, r));
                panels->FieldByName(QStringLiteral("MATERIAL"))->SetAsString(text(material, r));
                for (const char *zero : {"HEIGHT", "USEDQUANTI", "REMAINQUAN", "NUMBER"})
                    SetWhole(panels, zero, 0);
            });
            panels->Next();
        }
        // The panels grid is refreshed only when rows were copied.
        if (Host.FillPanelsGrid)
            Host.FillPanelsGrid();
    }
    accept();
}

void TForm4::ToolButton14Click()
{
    // Exit leaves the panels untouched; it only hides the main window's material drop-down and
    // rejects.
    if (Host.HideMaterialsCombo)
        Host.HideMaterialsCombo();
    reject();
}

void TForm4::SpeedButton3Click() { FormGrids::MoveRow(StocGrid, FormGrids::TRowMove::First); }

void TForm4::SpeedButton4Click() { FormGrids::MoveRow(StocGrid, FormGrids::TRowMove::Previous); }

void TForm4::SpeedButton5Click() { FormGrids::MoveRow(StocGrid, FormGrids::TRowMove::Next); }

void TForm4::SpeedButton6Click() { FormGrids::MoveRow(StocGrid, FormGrids::TRowMove::Last); }

void TForm4::SetAllChecks(bool checked)
{
    // Every data row is set, the placeholder included.
    for (int r = 1; r < StocGrid->RowCount(); ++r)
        StocGrid->SetChecked(0, r, checked);
}

void TForm4::Selecteazatoate1Click() { SetAllChecks(true); }

void TForm4::Debifeazatoate1Click() { SetAllChecks(false); }

void TForm4::SpeedButton7Click()
{
    bool callHelp = true;
    FormHelp(1, HelpContext, callHelp);
}

bool TForm4::FormHelp(int command, int data, bool &callHelp)
{
    // Commands 1 and 8 show the topic given in data. Whatever the command, callHelp is set to
    // false and true is returned, reporting the request as handled.
    if ((command == 1 || command == 8) && Host.ShowHelpTopic)
        Host.ShowHelpTopic(data);
    callHelp = false;
    return true;
}

void TForm4::StocGridSelectCell(int, int row, bool &) { FormGrids::HighlightRow(StocGrid, row, false); }

int TForm4::StocGridCompareCells(int col, const TCell &a, const TCell &b)
{
    // In the check-box column, checked rows sort after unchecked ones and two checked rows count
    // as equal; two unchecked rows fall back to the default comparison.
    if (col == 0) {
        if (a.Checked && b.Checked)
            return 0;
        if (a.Checked != b.Checked)
            return a.Checked ? 1 : -1;
        return TCellGrid::DefaultCompare(a, b);
    }
    const int kind = StocGrid->ColumnKind(col);
    // Length and width compare the whole numbers kept as custom data rather than the formatted
    // text; for example, 250 against 1000 gives -1. When either cell lacks custom data, the
    // default comparison is used.
    if ((kind == ColumnKind::Length || kind == ColumnKind::Width) && a.HasCustom() && b.HasCustom()) {
        const qint64 x = a.Custom.toLongLong();
        const qint64 y = b.Custom.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return TCellGrid::DefaultCompare(a, b);
}

void TForm4::StocGridGetDrawState(int col, int row, TDrawState &state)
{
    // Every cell, captions included, gets the screen font; the rules below apply only to data
    // cells.
    state.Font = FormGrids::ScreenFont();
    if (col < 1 || row < 1)
        return;
    const TCell &cell = StocGrid->At(col, row);
    const int kind = StocGrid->ColumnKind(col);
    // A quantity, length or width of 0 or less is drawn in red, which also marks the zeros of the
    // placeholder row.
    if ((kind == ColumnKind::Quantity || kind == ColumnKind::Length || kind == ColumnKind::Width)
        && cell.Custom.toLongLong() <= 0)
        state.FontColor = QColor(255, 0, 0);
    // An Updated cell whose stored value is 0 shows no text.
    if (kind == ColumnKind::Updated && cell.Custom.toDouble() == 0)
        state.Text.clear();
}
