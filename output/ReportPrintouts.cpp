// The printed lists: the materials, the job with its panel and part lists,
// the totals of a plan and the stock. Each prints what a grid shows as a
// paged table, columns in the grid's own order and recognised by the kind
// kept in their header cell; lengths, quantities, turn flags and dates are
// printed from the cells' custom data, never from the text shown.
#include "PrintPreviewUnit.h"

#include "CellTable.h"
#include "ColumnKind.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "setari.h"

namespace {

using namespace OVPrintout;

// Panel quantities from here up print as "unlimited" (the unlimited code
// is 9999999).
constexpr int32_t kUnlimitedFrom = 999999;

// Without custom data, the shown text is printed. Otherwise the stored number is printed: 12
// prints "12", and 9999999 prints "unlimited".
QString QuantityText(const TCell &cell)
{
    if (!cell.HasCustom())
        return cell.Value;
    const qlonglong quantity = cell.Custom.toLongLong();
    return quantity >= kUnlimitedFrom ? QStringLiteral("unlimited") : QString::number(quantity);
}

QString LengthText(const TCell &cell)
{
    // The custom data holds the length as a whole number, which FormatLength turns into text.
    return cell.HasCustom() ? FormatLength(float(cell.Custom.toInt())) : cell.Value;
}

// A stock row never changed keeps the date 0 (days since 1899-12-30).
QString DateText(const TCell &cell)
{
    // Only custom data that converts to exactly 0 blanks the cell. A missing or other value prints
    // the shown text.
    bool number = false;
    const double days = cell.HasCustom() ? cell.Custom.toDouble(&number) : 0;
    return number && days == 0 ? QString() : cell.Value;
}

// How one printed column is made from its source column.
struct TPrintedColumn
{
    // The column's index in the source grid; the printed index is its place in the column list.
    int Source = 0;
    int Width = 0;
    int Alignment = taStart;
    QString (*Text)(const TCell &) = nullptr; // null: the text shown
};

} // namespace

// With every rule false, every column is copied; the stock printout uses this.
struct TPrintPreviewForm::TCopyRules
{
    bool PanelQuantities = false; // quantity and remaining from 999999 print "unlimited"
    bool TurnColumn = false;      // kind 5 is the turn flag, kind 6 the comment (the part list)
    bool Totals = false;          // quantity, used and remaining are narrow number columns
    bool DropMaterial = false;
    bool DropPartcode = false;
    bool DropTurn = false;
};

void TPrintPreviewForm::BeginReport(const QString &title, const QString &footer)
{
    // The order matters: the document must exist before BeginDoc. Title and FooterText are set
    // before BeginPage, because BeginPage draws the header from them.
    CreatePrintout();
    Printout->BeginDoc();
    Title = title;
    FooterText = footer;
    Printout->BeginPage();
}

void TPrintPreviewForm::EndReport()
{
    // The last page is closed and numbered before EndDoc, since numbering needs the final count.
    // The warning comes after the document is shown.
    Printout->EndPage();
    NumberPages();
    Printout->EndDoc();
    AttachPrintout();
    WarnTablesLeftOut();
}

void TPrintPreviewForm::PrintSourceGrid(TReportGrid source, const TCopyRules &rules, int &y, const QString &caption)
{
    // The builders check Host.Grid before calling. A grid that answers null prints nothing, and y
    // stays unchanged.
    const TCellTable *grid = Host.Grid(source);
    if (!grid)
        return;
    const auto &m = ReportMetrics;
    std::vector<TPrintedColumn> columns;
    int lastColumn = -1;
    // Column 0 is always printed as a narrow, right-aligned number column, whatever its kind.
    columns.push_back({0, m.NoColumnWidth, taEnd, nullptr});
    for (int col = 1; col < grid->ColCount(); ++col) {
        // Columns of other kinds keep this default: quantity width, start-aligned, shown text.
        TPrintedColumn c{col, m.QtyColumnWidth, taStart, nullptr};
        bool comment = false;
        // The kind is read from the custom data of the column's header cell.
        switch (grid->CustomData(col, 0).toInt()) {
        case ColumnKind::Quantity:
            c = {col, rules.Totals ? m.NoColumnWidth : m.QtyColumnWidth, taEnd,
                 rules.PanelQuantities ? QuantityText : nullptr};
            break;
        case ColumnKind::Used: c = {col, m.NoColumnWidth, taEnd, nullptr}; break;
        case ColumnKind::Remaining:
            c = {col, m.NoColumnWidth, taEnd, rules.PanelQuantities ? QuantityText : nullptr};
            break;
        case ColumnKind::Material:
            // continue skips the push_back, so a dropped column is not printed at all.
            if (rules.DropMaterial)
                continue;
            c = {col, m.MaterialColumnWidth, taCenter, nullptr};
            break;
        case ColumnKind::Length:
        case ColumnKind::Width: c = {col, m.SizeColumnWidth, taEnd, LengthText}; break;
        case ColumnKind::Comment:
            // In the part list, this kind is the turn flag, printed from its custom data.
            // Elsewhere it is the comment.
            if (rules.TurnColumn) {
                if (rules.DropTurn)
                    continue;
                c = {col, m.QtyColumnWidth, taCenter, [](const TCell &cell) { return cell.Custom.toString(); }};
            } else {
                comment = true;
            }
            break;
        // This kind is the comment only in the part list; elsewhere it keeps the default column.
        case ColumnKind::PartComment: comment = rules.TurnColumn; break;
        case ColumnKind::Partcode:
            if (rules.DropPartcode)
                continue;
            c = {col, m.CodeColumnWidth, taStart, nullptr};
            break;
        case ColumnKind::Updated: c = {col, 2 * m.SizeColumnWidth, taCenter, DateText}; break;
        default: break;
        }
        // The comment's printed index becomes lastColumn, which PrintReportTable widens. Dropped
        // columns shift the indices, so the list size is used, not col. For example, three columns
        // kept before the comment give lastColumn 3. With several comments, the last one wins.
        if (comment) {
            // The comment takes what the others leave, wherever it stands.
            c = {col, m.DescriptionColumnWidth, taStart, nullptr};
            lastColumn = int(columns.size());
        }
        columns.push_back(c);
    }

    TCellTable &print = LangForm->PrintGrid;
    // The scratch grid is rebuilt with the source's row count. Header cells keep their shown text,
    // and data cells go through each column's Text.
    print.Clear();
    print.SetColCount(int(columns.size()));
    print.SetRowCount(grid->RowCount());
    std::vector<int> widths;
    std::vector<int> alignments;
    for (int i = 0; i < int(columns.size()); ++i) {
        const TPrintedColumn &c = columns[size_t(i)];
        widths.push_back(c.Width);
        alignments.push_back(c.Alignment);
        print.SetCell(i, 0, grid->Cell(c.Source, 0));
        for (int row = 1; row < grid->RowCount(); ++row) {
            const TCell &cell = grid->At(c.Source, row);
            print.SetCell(i, row, c.Text ? c.Text(cell) : cell.Value);
        }
    }
    // The result is not checked here; a table that was left out is reported by EndReport's
    // warning.
    PrintReportTable(0, y, widths, alignments, lastColumn, caption);
}

void TPrintPreviewForm::BuildMaterialsPrintout()
{
    // Without a grid source, no document is built and the previous Printout stays.
    if (!Host.Grid)
        return;
    const TLangForm &t = *LangForm;
    BeginReport(t.Materials, QStringLiteral("Brivanto - ") + t.Materials);
    if (const TCellTable *grid = Host.Grid(TReportGrid::Materials)) {
        TCellTable &print = LangForm->PrintGrid;
        print.Clear();
        print.SetColCount(grid->ColCount());
        print.SetRowCount(grid->RowCount());
        // The whole grid is copied as shown text, header row included.
        for (int row = 0; row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col)
                print.SetCell(col, row, grid->Cell(col, row));
        const auto &m = ReportMetrics;
        std::vector<int> widths;
        std::vector<int> alignments;
        for (int col = 0; col < grid->ColCount(); ++col) {
            // The last column is wide only when there are more than two columns. With three, the
            // widths are number, material and description, and column 2 is widened. With two, no
            // column is widened, though the fit check still applies.
            const bool last = col == grid->ColCount() - 1 && col > 1;
            widths.push_back(col == 0 ? m.NoColumnWidth : (last ? m.DescriptionColumnWidth : m.MaterialColumnWidth));
            alignments.push_back(col == 0 ? taEnd : taStart);
        }
        int y = 0;
        PrintReportTable(0, y, widths, alignments, grid->ColCount() > 2 ? grid->ColCount() - 1 : -1, QString());
    }
    EndReport();
}

void TPrintPreviewForm::BuildOptimizationListsPrintout()
{
    if (!Host.Grid)
        return;
    const TLangForm &t = *LangForm;
    const QString job = Host.JobName ? Host.JobName() : QString();
    BeginReport(job, QStringLiteral("Brivanto - ") + job + QStringLiteral(" / ") + t.JobDetails);
    const auto &m = ReportMetrics;
    int y = 0;

    // The current job.
    const TCellTable *jobs = Host.Grid(TReportGrid::Jobs);
    // Without a CurrentJobRow source, row 0 is used; it is the header row, so the job table is
    // skipped.
    const int jobRow = Host.CurrentJobRow ? Host.CurrentJobRow() : 0;
    if (jobs && jobRow >= 1 && jobRow < jobs->RowCount()) {
        TCellTable &print = LangForm->PrintGrid;
        print.Clear();
        print.SetColCount(4);
        print.SetRowCount(2);
        const QString headers[4] = {t.Nr, t.Name, t.JobDetails, t.Description};
        // The first four columns of the jobs grid are printed under interface-text headers.
        for (int col = 0; col < 4; ++col) {
            print.SetCell(col, 0, headers[col]);
            print.SetCell(col, 1, jobs->Cell(col, jobRow));
        }
        PrintReportTable(0, y,
                         {m.NoColumnWidth, 2 * m.JobColumnWidth, 2 * m.JobColumnWidth, m.DescriptionColumnWidth},
                         {taEnd, taStart, taEnd, taStart}, 3, t.JobDetails);
    }

    // One text line of space is left before the panels, even when the job table was skipped.
    y += Printout->TextHeight();
    TCopyRules panels;
    panels.PanelQuantities = true;
    panels.DropMaterial = !SettingsForm->PrintMaterialCol;
    PrintSourceGrid(TReportGrid::Panels, panels, y, t.Panels);

    y += Printout->TextHeight();
    TCopyRules parts;
    parts.TurnColumn = true;
    parts.DropMaterial = !SettingsForm->PrintMaterialCol;
    parts.DropPartcode = !SettingsForm->PrintPartcodeCol;
    parts.DropTurn = !SettingsForm->PrintTurnCol;
    PrintSourceGrid(TReportGrid::Parts, parts, y, t.Parts);
    EndReport();
}

void TPrintPreviewForm::BuildTotalsPrintout()
{
    if (!Host.Grid)
        return;
    const TLangForm &t = *LangForm;
    const QString job = Host.JobName ? Host.JobName() : QString();
    BeginReport(job + QStringLiteral(" - ") + t.CuttingReport, QStringLiteral("Brivanto - ") + t.CuttingReport);
    const bool material = SettingsForm->PrintMaterialCol;
    int y = 0;

    TCopyRules panels;
    panels.PanelQuantities = true;
    // In totals, the quantity column is narrowed to the number width.
    panels.Totals = true;
    panels.DropMaterial = !material;
    PrintSourceGrid(TReportGrid::PanelTotals, panels, y, t.Panels);

    y += Printout->TextHeight();
    TCopyRules parts;
    parts.Totals = true;
    parts.DropMaterial = !material;
    parts.DropPartcode = !SettingsForm->PrintPartcodeCol;
    PrintSourceGrid(TReportGrid::PartTotals, parts, y, t.Parts);

    y += Printout->TextHeight();
    TCopyRules offcuts;
    // Offcuts use no panel quantities, so their quantity and remaining cells print the shown text.
    offcuts.DropMaterial = !material;
    PrintSourceGrid(TReportGrid::OffcutTotals, offcuts, y, t.Offcuts);
    EndReport();
}

void TPrintPreviewForm::BuildStockPrintout()
{
    if (!Host.Grid)
        return;
    const TLangForm &t = *LangForm;
    BeginReport(t.StockReport, QStringLiteral("Brivanto - ") + t.StockReport);
    TOVPrintout &doc = *Printout;
    TCanvas &canvas = doc.GetCanvas();
    const QString updated = Host.StockUpdatedText ? Host.StockUpdatedText() : QString();
    canvas.Font.Bold = true;
    TRect r{0, 0, doc.PageWidth(), 0};
    // The bold update line is measured across the full page width to find its bottom before it is
    // drawn.
    doc.TextOutEx(r, updated, -1, tmMeasure, taJustify, taStart, taStart);
    doc.TextOutEx(r, updated, -1, tmDraw, taStart, taStart, taStart);
    canvas.Font.Bold = false;
    // The table starts 15 steps below that line; with a step of 5 this is 75 pixels.
    int y = r.Bottom + 15 * ReportMetrics.RuleStep;
    // Default rules: nothing is dropped, and the Updated column prints blank for rows that were
    // never changed.
    PrintSourceGrid(TReportGrid::Stock, TCopyRules{}, y, QString());
    EndReport();
}
