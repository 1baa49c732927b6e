// The columns of every list and table grid: how many, their titles from the
// interface texts, the column kind in each header cell, alignments, widths,
// read-only and check-box columns, in the user's column order.

#include "ColumnKind.h"
#include "Unit1.h"

#include "CellGrid.h"
#include "LangUnit.h"
#include "Unit4.h"
#include "setari.h"

#include <QSpinBox>

#include <algorithm>

namespace {


// Sets one column whole: its title, kind and look.
void SetColumn(TCellGrid *grid, int col, const QString &title, int kind, Qt::Alignment align, int minWidth,
               int maxWidth = 0, bool wordWrap = false, bool checkBox = false)
{
    TGridColumn column;
    column.Alignment = align;
    column.HeaderAlignment = align;
    column.MinWidth = minWidth;
    column.MaxWidth = maxWidth;
    column.WordWrap = wordWrap;
    column.CheckBox = checkBox;
    grid->SetColumn(col, column);
    grid->Set(col, 0, title, kind);
}

enum class TQtyForm { One, Panels, Parts };

// How one grid follows the column order.
struct TGridPlan
{
    TCellGrid *Grid;
    int ColCount;
    QStringList Skipped;
    TQtyForm Qty = TQtyForm::One;
    bool PartsGrid = false;
};

// Gives grid its columns in the order of names, closing up the skipped ones.
void PlaceColumns(const TGridPlan &plan, const TColumnNames &names, const TLangForm &lang)
{
    TCellGrid *g = plan.Grid;
    g->SetColCount(plan.ColCount);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    SetColumn(g, 0, lang.Nr, 0, right, 40);
    int c = 0;
    for (size_t p = 1; p <= 7; ++p) {
        const QString &name = names[p];
        if (plan.Skipped.contains(name))
            continue;
        if (name == ColumnName::Qty && plan.Qty != TQtyForm::One) {
            const bool panels = plan.Qty == TQtyForm::Panels;
            SetColumn(g, c + 1, panels ? lang.Available : lang.Needed, ColumnKind::Quantity, right, 45);
            SetColumn(g, c + 2, panels ? lang.Used : lang.Realised, ColumnKind::Used, right, 45);
            SetColumn(g, c + 3, panels ? lang.Unused : lang.Unrealised, ColumnKind::Remaining, right, 45);
            c += 3;
            continue;
        }
        const int col = plan.PartsGrid ? int(p) : ++c;
        if (name == ColumnName::Description)
            SetColumn(g, col, lang.Description, plan.PartsGrid ? ColumnKind::PartComment : ColumnKind::Comment, left, 90, 180, true);
        else if (name == ColumnName::Length)
            SetColumn(g, col, lang.Length, ColumnKind::Length, right, 70);
        else if (name == ColumnName::Width)
            SetColumn(g, col, lang.Width, ColumnKind::Width, right, 70);
        else if (name == ColumnName::Qty)
            SetColumn(g, col, lang.Qty, ColumnKind::Quantity, right, 45);
        else if (name == ColumnName::Material)
            SetColumn(g, col, lang.Material, ColumnKind::Material, centre, 90);
        else if (name == ColumnName::Turn)
            SetColumn(g, col, lang.Turn, ColumnKind::Comment, centre, 45, 0, false, true);
        else if (name == ColumnName::Partcode)
            SetColumn(g, col, lang.Partcode, ColumnKind::Partcode, left, 90);
        // Any other entry keeps its position and leaves the column as it was.
    }
}

} // namespace

void TForm1::SetupGridColumns()
{
    if (!LangForm)
        return;
    const TLangForm &lang = *LangForm;

    // A language applied again later must not lose unsaved list edits.
    if (GridsInitialized && DataModule2) {
        if (DataModule2->Table1->Active())
            SavePanelList();
        if (DataModule2->Table2->Active())
            SavePartList();
    }

    // The jobs grid: four fixed columns.
    JobsGrid->SetColCount(4);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const struct
    {
        const QString &Title;
        Qt::Alignment Header;
        Qt::Alignment Cells;
        int MinWidth;
    } jobs[] = {
        {lang.Nr, right, right, 40},
        {lang.Name, left, left, 140},
        {lang.JobDetails, centre, right, 200},
        {lang.Description, left, left, 140},
    };
    for (int col = 0; col < 4; ++col) {
        TGridColumn column;
        column.HeaderAlignment = jobs[col].Header;
        column.Alignment = jobs[col].Cells;
        column.MinWidth = jobs[col].MinWidth;
        column.ReadOnly = col == 2;
        JobsGrid->SetColumn(col, column);
        JobsGrid->SetCell(col, 0, jobs[col].Title);
    }
    JobsGrid->SetColMaxWidth(3, JobsGrid->viewport()->width() - JobsGrid->ColWidth(0) - JobsGrid->ColWidth(1)
                                    - JobsGrid->ColWidth(2) - 50);

    // The settings dialog shows the same order; the names by position are
    // all the grids need.
    if (SettingsForm)
        BuildColumnNames(*SettingsForm, ColumnNames);

    const QString &turn = ColumnName::Turn;
    const QString &material = ColumnName::Material;
    const QString &partcode = ColumnName::Partcode;
    const TGridPlan plans[] = {
        {PanelsGrid, 6, {turn, partcode}},
        {PartsGrid, 8, {}, TQtyForm::One, true},
        {StringGrid5, 5, {turn, material, partcode}},
        {StringGrid6, 5, {turn, material, partcode}},
        {StringGrid3, 5, {turn, material, partcode}},
        {StringGrid1, 8, {turn, partcode}, TQtyForm::Panels},
        {StringGrid2, 9, {turn}, TQtyForm::Parts},
        {StringGrid4, 6, {turn, partcode}},
        {StringGrid7, 6, {turn, partcode}},
        {StringGrid8, 6, {turn, partcode}},
        {StocGrid, 7, {turn, partcode}},
    };
    for (const TGridPlan &plan : plans)
        PlaceColumns(plan, ColumnNames, lang);

    // The plan grids take typed comments only.
    for (TCellGrid *g : {StringGrid5, StringGrid6, StringGrid3})
        for (int col = 1; col < g->ColCount(); ++col)
            g->SetColReadOnly(col, g->ColumnKind(col) != ColumnKind::Comment);
    StringGrid7->SetColReadOnly(0, true);
    StringGrid8->SetColReadOnly(0, true);

    // Both stock grids end with the date of the last stock change.
    auto lastUpdate = [&](TCellGrid *g) { SetColumn(g, 6, lang.LastUpdate, ColumnKind::Updated, centre, 90); };
    lastUpdate(StocGrid);
    StocGrid->SetColReadOnly(0, true);
    StocGrid->SetColReadOnly(6, true);
    if (Form4) {
        PlaceColumns({Form4->StocGrid, 7, {turn, partcode}}, ColumnNames, lang);
        SetColumn(Form4->StocGrid, 0, lang.Select, 0, centre, 70, 0, false, true);
        lastUpdate(Form4->StocGrid);
    }

    // The value table of the chosen label style.
    TCellGrid *s = StringGrid9;
    for (int col = 0; col < 3; ++col) {
        const Qt::Alignment header = col < 2 ? left : s->Column(col).HeaderAlignment;
        s->SetColAlignment(col, left, header);
    }
    s->SetCell(0, 0, lang.Units);
    s->SetCell(1, 0, QStringLiteral("mm"));
    const QString *rows[] = {&lang.Name,        &lang.Width,       &lang.Height,      &lang.Columns,
                             &lang.Rows,        &lang.ColumnSpace, &lang.RowSpace,    &lang.TopStartPos,
                             &lang.LeftStartPos, &lang.Band1Start, &lang.Band2Start,  &lang.Band3Start,
                             &lang.Band4Start,  &lang.Band5Start,  &lang.BarcodeFont, &lang.BarcodeStartChar};
    for (int row = 1; row <= 16; ++row)
        s->SetCell(0, row, *rows[row - 1]);
    for (int row = 10; row <= 14; ++row)
        s->SetCellCheckBox(2, row, true);
    // The designed widths, or what the captions and band boxes need at the
    // font in force where that is more.
    const int designed[] = {160, 80, 40};
    for (int col = 0; col < 3; ++col) {
        if (col != 1)
            s->AutoSizeCol(col);
        s->SetColWidth(col, col == 1 ? designed[col] : std::max(designed[col], s->ColWidth(col)));
    }
    UpDown1->setGeometry(s->ColWidth(0) + s->ColWidth(1) + 3 - UpDown1->width(), UpDown1->y(), UpDown1->width(),
                         s->DefaultRowHeight());
    s->MergeCells(1, 1, 2, 1);
    // The style name and the barcode font wrap in their rows, which are
    // fitted to them, rather than being cut at the column's edge.
    s->SetColWordWrap(1, true);

    // The new titles fit at once, however long this language's words are.
    FitScreenFontGrids();
    GridsInitialized = true;
}
