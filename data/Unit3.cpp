/*
 * Keeps a grid and the material catalogue (DataModule2->Table4) in step while this modal editor is
 * open. On each show, FillMaterialsGrid copies every record into the grid and puts its record
 * number in column 0, so writes can still find their record after the grid is sorted. Edits,
 * clears and pastes into rows that have a record write that one field at once; rows a paste adds
 * past the last record become new records in MaterialsGridEndPaste. Add and delete change the
 * table first and then refill the grid. Every route through done calls FormClose, which closes the
 * table, rewrites the file from the grid's rows through BuildTable and reopens it.
 */
#include "Unit3.h"
#include "FormTools.h"

#include "Application.h"
#include "CellGrid.h"
#include "Dialogs.h"
#include "FieldAccess.h"
#include "FormGrids.h"
#include "LangUnit.h"
#include "Printer.h"
#include "Unit2.h"

#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

using namespace DbfFields;

TForm3 *Form3 = nullptr;

namespace {

using FormTools::Item;
using FormTools::Tool;

// Null when the data module does not exist; every caller in this file checks the result before
// using it, so without DataModule2 the handlers do nothing.
TDbaseTable *Materials() { return DataModule2 ? DataModule2->Table4 : nullptr; }

bool MaterialsOpen() { return Materials() && Materials()->Active(); }

// Reads one text member of LangForm through a member pointer, for example &TLangForm::Name; before
// LangForm exists the English fallback is shown instead.
QString Lang(QString TLangForm::*text, const char *fallback)
{
    return LangForm ? LangForm->*text : QString::fromUtf8(fallback);
}

// Maps a grid column to the field it edits: column 1 to NAME and column 2 to DESCRIPTIO. Column 0,
// the record number, and any other column give null and are never written back.
const char *FieldOf(int col) { return col == 1 ? "NAME" : col == 2 ? "DESCRIPTIO" : nullptr; }

} // namespace

TForm3::TForm3(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    SpeedButton60 = Tool(bar, "SpeedButton60", TGlyph::Print);
    bar->addSeparator();
    SpeedButton51 = Tool(bar, "SpeedButton51", TGlyph::First);
    SpeedButton52 = Tool(bar, "SpeedButton52", TGlyph::Previous);
    SpeedButton53 = Tool(bar, "SpeedButton53", TGlyph::Next);
    SpeedButton54 = Tool(bar, "SpeedButton54", TGlyph::Last);
    bar->addSeparator();
    SpeedButton55 = Tool(bar, "SpeedButton55", TGlyph::Add);
    SpeedButton56 = Tool(bar, "SpeedButton56", TGlyph::Delete);
    bar->addSeparator();
    SpeedButton57 = Tool(bar, "SpeedButton57", TGlyph::Help);
    SpeedButton58 = Tool(bar, "SpeedButton58", TGlyph::Exit);
    layout->addWidget(bar);

    GroupBox2 = new QGroupBox(QStringLiteral("Materials"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *inner = new QVBoxLayout(GroupBox2);
    MaterialsGrid = new TCellGrid(GroupBox2);
    MaterialsGrid->setObjectName(QStringLiteral("MaterialsGrid"));
    // One fixed column and one fixed row: column 0 shows record numbers and row 0 the captions, so
    // data rows start at 1.
    MaterialsGrid->SetFixed(1, 1);
    MaterialsGrid->SetColCount(3);
    MaterialsGrid->SetRowCount(2);
    TGridOptions options = MaterialsGrid->Options();
    // A paste that runs past the last row adds rows; MaterialsGridEndPaste turns those added rows
    // into records.
    options.AddRowsOnPaste = true;
    MaterialsGrid->SetOptions(options);
    inner->addWidget(MaterialsGrid);
    layout->addWidget(GroupBox2, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *append = Item(PopupMenu1, "Adaugare1", "Append");
    QAction *copy = Item(PopupMenu1, "Copy1", "Copy");
    QAction *paste = Item(PopupMenu1, "Paste1", "Paste");
    QAction *remove = Item(PopupMenu1, "Stergere1", "Delete");
    PopupMenu1->addSeparator();
    QAction *first = Item(PopupMenu1, "Primul1", "First");
    QAction *previous = Item(PopupMenu1, "Inapoi1", "Previous");
    QAction *next = Item(PopupMenu1, "Inainte1", "Next");
    QAction *last = Item(PopupMenu1, "Ultimul1", "Last");
    MaterialsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MaterialsGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(MaterialsGrid->viewport()->mapToGlobal(pos)); });

    // Wraps a handler so that it runs inside TApplication::Guard; every button, menu item and the
    // F1 shortcut get this same treatment.
    const auto guarded = [this](void (TForm3::*handler)()) {
        return [this, handler] { TApplication::Guard([&] { (this->*handler)(); }); };
    };
    const std::pair<QToolButton *, void (TForm3::*)()> buttons[] = {
        {SpeedButton60, &TForm3::SpeedButton60Click}, {SpeedButton51, &TForm3::SpeedButton51Click},
        {SpeedButton52, &TForm3::SpeedButton52Click}, {SpeedButton53, &TForm3::SpeedButton53Click},
        {SpeedButton54, &TForm3::SpeedButton54Click}, {SpeedButton55, &TForm3::SpeedButton55Click},
        {SpeedButton56, &TForm3::SpeedButton56Click}, {SpeedButton57, &TForm3::SpeedButton57Click},
        {SpeedButton58, &TForm3::SpeedButton58Click}};
    for (const auto &[button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, guarded(handler));
    const std::pair<QAction *, void (TForm3::*)()> items[] = {
        {append, &TForm3::SpeedButton55Click}, {copy, &TForm3::Copy1Click},
        {paste, &TForm3::Paste1Click},         {remove, &TForm3::SpeedButton56Click},
        {first, &TForm3::SpeedButton51Click},  {previous, &TForm3::SpeedButton52Click},
        {next, &TForm3::SpeedButton53Click},   {last, &TForm3::SpeedButton54Click}};
    for (const auto &[item, handler] : items)
        connect(item, &QAction::triggered, this, guarded(handler));
    // F1 asks for the window's topic, as its Help button does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            guarded(&TForm3::SpeedButton57Click));

    TCellGrid *g = MaterialsGrid;
    // Unlike buttons and menu items, these grid events call their handlers directly, without the
    // guard.
    g->OnKeyUp = [this](int key, Qt::KeyboardModifiers shift) { MaterialsGridKeyUp(key, shift); };
    g->OnCellChangedEx = [this](int col, int row, const QString &value) { MaterialsGridCellChangedEx(col, row, value); };
    g->OnClearCell = [this](int col, int row) { MaterialsGridClearCell(col, row); };
    g->OnPaste = [this](int col, int row, const TCell &cell, bool &refuse) { MaterialsGridPaste(col, row, cell, refuse); };
    g->OnPastePlainText = [this](int col, int row, const QString &text, bool &refuse) {
        MaterialsGridPastePlainText(col, row, text, refuse);
    };
    g->OnPasteGraphics = [this](int col, int row, bool &refuse) { MaterialsGridPasteGraphics(col, row, refuse); };
    g->OnEndPaste = [this] { MaterialsGridEndPaste(); };
    g->OnSelectCell = [this](int col, int row, bool &canSelect) { MaterialsGridSelectCell(col, row, canSelect); };
    g->OnGetDrawState = [this](int col, int row, TDrawState &state) { MaterialsGridGetDrawState(col, row, state); };
    g->OnMouseWheelUp = [g](bool &handled) { FormGrids::ScrollOneRow(g, true, handled); };
    g->OnMouseWheelDown = [g](bool &handled) { FormGrids::ScrollOneRow(g, false, handled); };
    // The saved window bounds are applied last, once every child widget exists.
    FormCreate();
}

void TForm3::FormCreate()
{
    FormTools::ApplyStoredBounds(this, RegistryValue::MaterialsLeft, RegistryValue::MaterialsTop,
                                 RegistryValue::MaterialsWidth, RegistryValue::MaterialsHeight);
}

void TForm3::showEvent(QShowEvent *event)
{
    // Its size at the font in force may reach past the screen's edge.
    WindowFit::KeepOnScreen(this);
    QDialog::showEvent(event);
    // The grid is refilled on every show, after the base class has handled the event, so it
    // reflects the table as it is now.
    TApplication::Guard([this] { FormShow(); });
}

void TForm3::FormShow() { FillMaterialsGrid(1); }

void TForm3::done(int result)
{
    // QDialog sends accept, reject and closing the window through done, so the catalogue is
    // rewritten on every way out. FormClose runs before the dialog ends, while the grid still
    // holds its rows; its result is not used here.
    TApplication::Guard([this] { FormClose(); });
    QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Fill, add, delete

void TForm3::FillMaterialsGrid(int row)
{
    TCellGrid *g = MaterialsGrid;
    TDbaseTable *t = Materials();
    g->HideEditor(false);
    g->SetCell(0, 0, Lang(&TLangForm::Nr, "No."));
    g->SetCell(1, 0, Lang(&TLangForm::Name, "Name"));
    g->SetCell(2, 0, Lang(&TLangForm::Description, "Information"));
    g->SetColAlignment(0, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter);
    g->SetColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter);
    g->SetColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter);
    g->SetColMinWidth(0, 40);
    g->SetColMinWidth(1, 150);
    g->SetColMinWidth(2, 120);
    g->SetColMaxWidth(2, 240);
    g->SetColWordWrap(2, true);
    // A missing or inactive table is shown as an empty catalogue.
    const int count = t && t->Active() ? t->RecordCount() : 0;
    // At least one data row stays, so an empty catalogue still has row 1 as a placeholder to type
    // into. Example: 3 records give RowCount 4, and 0 records give 2.
    g->SetRowCount(std::max(count, 1) + 1);
    g->SetCurrentCell(1, 1);
    // Row 1 is blanked first because, with no records, the loop below writes nothing and the row
    // would keep its old text.
    for (int col = 0; col < 3; ++col)
        g->Set(col, 1, QString(), QString());
    // Row i shows record i, with i in column 0 as both text and custom data. After the sort, that
    // number, not the row's position, is what write-back and delete use.
    for (int i = 1; i <= count; ++i) {
        t->SetRecNo(i);
        g->Set(0, i, QString::number(i), QString::number(i));
        g->Set(1, i, Text(t, "NAME"), Text(t, "NAME"));
        g->Set(2, i, Text(t, "DESCRIPTIO"), Text(t, "DESCRIPTIO"));
    }
    g->Sort();
    // The wanted row is clamped to the data rows: with 3 records (RowCount 4) a request for row 7
    // selects row 3, and row 0 selects row 1.
    g->SetRow(std::clamp(row, 1, g->RowCount() - 1));
}

void TForm3::AddMaterialRow()
{
    TDbaseTable *t = Materials();
    if (!t || !t->Active())
        return;
    // Any open cell editor is put away before the record is added and the grid is rebuilt under
    // it.
    MaterialsGrid->HideEditor(true);
    t->Append(); // posted at once
    FillMaterialsGrid(1);
    MaterialsGrid->SetRow(MaterialsGrid->RowCount() - 1);
}

void TForm3::DeleteMaterialRows()
{
    TCellGrid *g = MaterialsGrid;
    TDbaseTable *t = Materials();
    // Record numbers are read from column 0 of each selected row, not taken from row indexes,
    // because the grid may be sorted.
    const std::set<int> rows = FormGrids::SelectedRows(g);
    if (rows.empty() || !t || !t->Active())
        return;
    const int current = g->Row();
    std::set<int> recNos;
    for (const int row : rows)
        recNos.insert(g->Cell(0, row).toInt());
    FormGrids::DeleteRecords(*t, recNos);
    // The catalogue keeps one record, a blank one if need be.
    if (t->RecordCount() == 0)
        t->Append();
    // Refills at the old current row, clamped if the grid shrank. Example: with 5 records,
    // deleting rows 4 and 5 while on row 5 leaves RowCount 4, and row 3 is selected.
    FillMaterialsGrid(current);
}

// ---------------------------------------------------------------------------
// Closing: the grid becomes the catalogue

bool TForm3::FormClose()
{
    TDbaseTable *t = Materials();
    if (!t)
        return false;
    MaterialsGrid->HideEditor(true);
    std::vector<std::pair<QString, QString>> rows;
    // Every data row is taken in its current grid order, including the blank placeholder of an
    // empty catalogue. Column 0 is not kept, so the records are numbered again from 1 in that
    // order.
    for (int r = 1; r < MaterialsGrid->RowCount(); ++r)
        rows.emplace_back(MaterialsGrid->Cell(1, r), MaterialsGrid->Cell(2, r));
    // The full path of the table's file, taken while the table is still open.
    const QString path = QDir(t->FilePath()).filePath(t->TableName());
    // A new file under a temporary name replaces the old one only when it
    // is whole: a failure keeps the old catalogue.
    t->Close();
    bool written = true;
    try {
        // A non-null t means DataModule2 exists, since Materials() reads it. The fill appends and
        // posts one record per collected row, in order.
        DataModule2->BuildTable(path, TDataModule2::MaterialFieldDefs(), [&rows](TDbaseTable &fresh) {
            for (const auto &[name, description] : rows) {
                fresh.Append();
                fresh.FieldByName(QStringLiteral("NAME"))->SetAsString(name);
                fresh.FieldByName(QStringLiteral("DESCRIPTIO"))->SetAsString(description);
                fresh.Post();
            }
        });
    } catch (const std::exception &e) {
        written = false;
        // A failed build may leave the temporary file behind; it is removed so no half-written
        // file stays beside the catalogue.
        QFile::remove(path + QStringLiteral(".tmp"));
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
    // The table is reopened whether or not the rewrite worked: the new file on success, the old
    // one otherwise.
    t->Open();
    // The main window's material drop-down is refilled from the reopened table and then hidden.
    if (Host.FillMaterialsCombo)
        Host.FillMaterialsCombo();
    if (Host.HideMaterialsCombo)
        Host.HideMaterialsCombo();
    return written;
}

// ---------------------------------------------------------------------------
// Commands

void TForm3::SpeedButton55Click() { AddMaterialRow(); }

void TForm3::SpeedButton56Click()
{
    // Rows are deleted only when the user answers OK.
    if (MessageDlg(Lang(&TLangForm::ConfirmDelete, "Confirm deletion?"), mtConfirmation, mbOK | mbCancel) == mrOK)
        DeleteMaterialRows();
}

void TForm3::SpeedButton51Click() { FormGrids::MoveRow(MaterialsGrid, FormGrids::TRowMove::First); }

void TForm3::SpeedButton52Click() { FormGrids::MoveRow(MaterialsGrid, FormGrids::TRowMove::Previous); }

void TForm3::SpeedButton53Click() { FormGrids::MoveRow(MaterialsGrid, FormGrids::TRowMove::Next); }

void TForm3::SpeedButton54Click() { FormGrids::MoveRow(MaterialsGrid, FormGrids::TRowMove::Last); }

void TForm3::SpeedButton60Click()
{
    // Printing stops with a message when no printer is installed; otherwise the host's preview
    // builds and shows the materials document.
    if (Printer().Printers().isEmpty()) {
        MessageDlg(Lang(&TLangForm::NoPrintersInstalled, "There are no printers installed"), mtError, mbOK);
        return;
    }
    if (Host.ShowPreview)
        Host.ShowPreview();
}

void TForm3::SpeedButton57Click()
{
    bool callHelp = true;
    // Command 1 with this window's help context asks the host for the topic.
    FormHelp(1, HelpContext, callHelp);
}

bool TForm3::FormHelp(int command, int data, bool &callHelp)
{
    // Commands 1 and 8 show the topic given in data. Whatever the command, callHelp is set to
    // false and true is returned, reporting the request as handled.
    if ((command == 1 || command == 8) && Host.ShowHelpTopic)
        Host.ShowHelpTopic(data);
    callHelp = false;
    return true;
}

void TForm3::SpeedButton58Click() { close(); }

void TForm3::MaterialsGridKeyUp(int key, Qt::KeyboardModifiers shift)
{
    // Ctrl+Delete and Insert act only while the catalogue is open, and the Ctrl+Delete path still
    // asks for confirmation. Insert adds a row with or without Ctrl, because the Ctrl branches
    // match only Delete, C and V.
    const bool ctrl = shift & Qt::ControlModifier;
    if (ctrl && key == Qt::Key_Delete && MaterialsOpen())
        SpeedButton56Click();
    else if (ctrl && key == Qt::Key_C)
        Copy1Click();
    else if (ctrl && key == Qt::Key_V)
        Paste1Click();
    else if (key == Qt::Key_Insert && MaterialsOpen())
        AddMaterialRow();
}

void TForm3::Copy1Click() { MaterialsGrid->CopyToClipboard(); }

void TForm3::Paste1Click() { MaterialsGrid->PasteFromClipboard(); }

// ---------------------------------------------------------------------------
// Write-back and paste

void TForm3::MaterialsGridCellChangedEx(int col, int row, const QString &value)
{
    TDbaseTable *t = Materials();
    // Only columns 1 and 2 are written; a change in column 0, or with no open table, is ignored.
    const char *field = FieldOf(col);
    if (!t || !t->Active() || !field)
        return;
    // The record is found by the number kept in column 0; a row without one, such as the blank
    // placeholder, gives number 0.
    t->SetRecNo(MaterialsGrid->Cell(0, row).toInt());
    if (t->RecNo() == 0) {
        // While the table has records, rows without a number are the ones a paste added past the
        // end; they get their records in MaterialsGridEndPaste.
        if (t->RecordCount() > 0)
            return; // a row with no record behind it
        // The placeholder of an empty catalogue becomes its first record:
        // an add or a delete refills the grid from the table, and what was
        // typed must not go with the refill.
        t->Append(); // posted at once
        // Last moves onto the new record so the edit below goes into it, and column 0 then shows
        // 1. Example: typing Oak into column 1 of an empty catalogue appends record 1 and sets its
        // NAME to Oak.
        t->Last();
        MaterialsGrid->Set(0, row, QStringLiteral("1"), QStringLiteral("1"));
    }
    // Only the field of this column is set on the current record; the other field keeps its stored
    // value.
    EditRecord(t, [&] { t->FieldByName(QLatin1String(field))->SetAsString(value); });
}

// Clearing a cell stores an empty string through the same write-back path.
void TForm3::MaterialsGridClearCell(int col, int row) { MaterialsGridCellChangedEx(col, row, QString()); }

void TForm3::MaterialsGridPaste(int col, int row, const TCell &cell, bool &)
{
    // Only rows up to the record count, outside column 0, are written at once; rows past the count
    // are left for MaterialsGridEndPaste.
    if (MaterialsOpen() && row <= Materials()->RecordCount() && col != 0)
        MaterialsGridCellChangedEx(col, row, cell.Value);
}

void TForm3::MaterialsGridPastePlainText(int col, int row, const QString &text, bool &)
{
    // Text that lands past the records, or in column 0, is only put in the grid as text and custom
    // data; MaterialsGridEndPaste later reads the rows past the count from that custom data.
    if (MaterialsOpen() && row <= Materials()->RecordCount() && col != 0)
        MaterialsGridCellChangedEx(col, row, text);
    else
        MaterialsGrid->Set(col, row, text, text);
}

// Pictures are refused, since the catalogue holds only text.
void TForm3::MaterialsGridPasteGraphics(int, int, bool &refuse) { refuse = true; }

void TForm3::MaterialsGridEndPaste()
{
    TDbaseTable *t = Materials();
    if (!t || !t->Active())
        return;
    const int count = t->RecordCount();
    const int current = MaterialsGrid->Row();
    // Each grid row past the record count becomes a new record, appended at the end and filled
    // from the cells' custom data; these rows are the ones the paste added, or the placeholder of
    // an empty catalogue. Example: with 5 records, pasting three lines at row 5 writes row 5 in
    // place and makes rows 6 and 7 into records 6 and 7.
    for (int r = count + 1; r < MaterialsGrid->RowCount(); ++r) {
        t->Append(); // posted at once
        t->Last();
        EditRecord(t, [&] {
            t->FieldByName(QStringLiteral("NAME"))->SetAsString(MaterialsGrid->CustomData(1, r).toString());
            t->FieldByName(QStringLiteral("DESCRIPTIO"))->SetAsString(MaterialsGrid->CustomData(2, r).toString());
        });
    }
    // The grid is rebuilt from the table so the new rows get their numbers in column 0; the
    // current row is kept, clamped to the data rows.
    FillMaterialsGrid(current);
}

// Selecting a cell highlights its whole row.
void TForm3::MaterialsGridSelectCell(int, int row, bool &) { FormGrids::HighlightRow(MaterialsGrid, row, true); }

void TForm3::MaterialsGridGetDrawState(int col, int row, TDrawState &)
{
    // Each time a cell is drawn, its column width and row height are fitted to the contents, so
    // long descriptions wrap within the width limit set for column 2.
    MaterialsGrid->AutoSizeCol(col);
    MaterialsGrid->AutoSizeRow(row);
}
