// The printed cutting plan: the drawings of the distinct layouts with the
// plan's figures in their footers, and the details table of each layout
// (its panel, parts, offcuts and scrap with quantities, sizes and areas),
// either under each drawing (details mode, one layout a page) or on
// summary pages after the drawings (overview mode, up to seven a page).
#include "PrintPreviewUnit.h"

#include "CellTable.h"
#include "Cutpanel.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "PercentText.h"
#include "PlanFigures.h"
#include "PlanGridCells.h"
#include "setari.h"

#include <QCheckBox>
#include <QHash>

#include <algorithm>

namespace {

using namespace OVPrintout;

// The upper limit on drawings per overview page; the settings value is clamped to it.
constexpr int kMaxLayoutsPerPage = 7;
constexpr float kSquareFeetPerSquareMetre = 10.7639104f;

// Surface is the last column, so a grid with one column fewer leaves it out; kDetailsColumns is
// the count, six.
enum TDetailsColumn { dcNo, dcInformation, dcQty, dcLength, dcWidth, dcSurface, kDetailsColumns };

// Any of the three imperial display units selects square feet; without a settings form the units
// are empty and the area stays in square metres.
bool InchUnits()
{
    const QString units = SettingsForm ? SettingsForm->DisplayUnits : QString();
    return units == QLatin1String("in") || units == QLatin1String("din") || units == QLatin1String("ft");
}

// Square metres of a size in hundredths of a millimetre, each factor in
// single precision (the int32 product would overflow), in the area unit of
// the settings.
float Area(int32_t length, int32_t width, bool squareFeet)
{
    // Multiplying by 1e-5 turns hundredths of a millimetre into metres. For example, 250000 x
    // 120000 becomes 2.5 x 1.2 = 3.0 m²; as int32 the product 3e10 would overflow.
    const float area = (float(length) * 1e-5f) * (float(width) * 1e-5f);
    return squareFeet ? area * kSquareFeetPerSquareMetre : area;
}

// The area as "1.2345 m²" (four decimals, the locale's separator).
class TAreaText
{
public:
    // The unit text follows the same choice as the conversion; without a settings form it is
    // empty.
    TAreaText()
        : m_squareFeet(InchUnits()),
          m_unit(SettingsForm ? (m_squareFeet ? SettingsForm->SquareFeetText : SettingsForm->SquareMetresText)
                              : QString())
    {}
    bool SquareFeet() const { return m_squareFeet; }
    QString operator()(double area) const
    {
        // For example, 3.0 becomes "3.0000", with the point replaced by the locale's separator,
        // followed by a space and the unit text.
        QString number = QString::number(area, 'f', 4);
        number.replace(QLatin1Char('.'), QLatin1Char(LocaleDecimalSeparator()));
        return number + QLatin1Char(' ') + m_unit;
    }

private:
    bool m_squareFeet;
    QString m_unit;
};

// One group of rows of the scratch table: a row per distinct column-0
// number, found by a look-up rather than a scan of the rows.
class TDetailsGroup
{
public:
    // Every row but the header is dropped and the look-up table starts empty, so groups that share
    // the scratch table follow one another without mixing rows.
    TDetailsGroup(TCellTable &table, const TAreaText &areaText) : m_table(table), m_areaText(areaText)
    {
        m_table.SetRowCount(1); // the header row stays
    }

    // Counts `pieces` more of the row numbered `number` and adds to its
    // area; a new number gets a row filled by `fill`.
    template <class Fill> void Add(int number, int32_t pieces, float area, Fill fill)
    {
        // A number not seen before gets a row at the end, filled by the callback. The quantity
        // cell keeps its integer as custom data so that later adds can read it back.
        auto it = m_rows.constFind(number);
        int row;
        if (it == m_rows.constEnd()) {
            row = m_table.RowCount();
            m_table.SetRowCount(row + 1);
            m_rows.insert(number, row);
            fill(row);
            m_table.Set(dcQty, row, QString::number(pieces), pieces);
        } else {
            row = *it;
            // For example, a row holding 3 that gets 3 more pieces reads 3 from the custom data
            // and shows 6.
            const int32_t qty = m_table.CustomData(dcQty, row).toInt() + pieces;
            m_table.Set(dcQty, row, QString::number(qty), qty);
        }
        AddArea(m_table, row, area, m_areaText);
    }

    static void AddArea(TCellTable &table, int row, float area, const TAreaText &areaText)
    {
        // The surface cell's custom data holds the running total, and its text is written again
        // from that total after each add.
        const QVariant sum = AddToVariant(table.CustomData(dcSurface, row), double(area));
        table.Set(dcSurface, row, areaText(sum.toDouble()), sum);
    }

    // Sorted on column 0 and appended to `target` (its first columns).
    void AppendTo(TCellTable &target)
    {
        // Rows 1 to the last are sorted on column 0 with the print comparator; the header row
        // stays first and is not copied.
        m_table.SortRows(0, 1, m_table.RowCount() - 1, true, &TLangForm::tmpPrintGridCompareCells);
        AppendRows(m_table, 1, target);
    }

    static void AppendRows(const TCellTable &from, int firstRow, TCellTable &target)
    {
        // Only the columns both tables have are copied, so the surface column is dropped when the
        // grid has five.
        const int cols = std::min(from.ColCount(), target.ColCount());
        for (int row = firstRow; row < from.RowCount(); ++row) {
            const int to = target.RowCount();
            target.SetRowCount(to + 1);
            for (int col = 0; col < cols; ++col)
                target.Put(col, to, from.At(col, row));
        }
    }

private:
    TCellTable &m_table;
    const TAreaText &m_areaText;
    QHash<int, int> m_rows;
};

void SetLengthCell(TCellTable &table, int col, int row, int32_t length)
{
    table.Set(col, row, FormatLength(float(length)), length);
}

} // namespace

QString TPrintPreviewForm::LayoutFooterText(const TCutPanel &layout, float bestUsage, float averageUsage) const
{
    const TLangForm &t = *LangForm;
    // The part margins come from the first part alone; a layout without parts shows 0 for both.
    const TCutPart *first = layout.Parts.empty() ? nullptr : layout.Parts.front().get();
    const int32_t marginX = first ? first->MarginX : 0;
    const int32_t marginY = first ? first->MarginY : 0;
    const QString sep = QStringLiteral("; ");
    const QString colon = QStringLiteral(": ");
    return QStringLiteral("Brivanto - ") + t.CuttingLayout + sep + t.SawWidth + colon +
           FormatLength(float(layout.Kerf)) + sep + t.BestUsage + colon + PercentText(bestUsage) + sep + t.AvgUsage +
           colon + PercentText(averageUsage) + QLatin1Char('\n') + t.PanelMarginLength + colon +
           FormatLength(float(layout.TrimX)) + sep + t.PanelMarginWidth + colon + FormatLength(float(layout.TrimY)) +
           sep + t.PartMarginLength + colon + FormatLength(float(marginX)) + sep + t.PartMarginWidth + colon +
           FormatLength(float(marginY));
}

bool TPrintPreviewForm::FillDetailsTable(const TCutPanel &layout, std::vector<int> &widths,
                                         std::vector<int> &alignments)
{
    const TLangForm &t = *LangForm;
    TCellTable &scratch = LangForm->tmpPrintGrid;
    TCellTable &grid = LangForm->PrintGrid;
    const bool surface = SettingsForm->SurfaceInfo;
    scratch.Clear();
    scratch.SetColCount(kDetailsColumns);
    // Row 0 is the header and row 1 is the panel row.
    scratch.SetRowCount(2);
    grid.Clear();
    grid.SetColCount(surface ? kDetailsColumns : kDetailsColumns - 1);
    grid.SetRowCount(0);
    const QString headers[kDetailsColumns] = {t.Nr, t.Description, t.Qty, t.Length, t.Width, t.Surface};
    for (int col = 0; col < kDetailsColumns; ++col)
        scratch.SetCell(col, 0, headers[col]);

    const TAreaText areaText;
    const bool feet = areaText.SquareFeet();
    // The number of panels cut to this layout; every quantity and area below is multiplied by it.
    const int32_t count = layout.Count;

    // The panel: its full size, and the usable area of every panel cut.
    scratch.Set(dcNo, 1, QStringLiteral(" "), 0);
    scratch.SetCell(dcInformation, 1, QString::fromStdString(layout.Comment));
    scratch.Set(dcQty, 1, QString::number(count), count);
    SetLengthCell(scratch, dcLength, 1, layout.Length);
    SetLengthCell(scratch, dcWidth, 1, layout.Width);
    // The size cells show the full panel, but the area counts only the usable length and width.
    TDetailsGroup::AddArea(scratch, 1, Area(layout.UsableLength, layout.UsableWidth, feet) * float(count), areaText);
    // The header and the panel row go to the grid first, so the groups below can reuse the scratch
    // rows.
    TDetailsGroup::AppendRows(scratch, 0, grid);

    const auto &m = ReportMetrics;
    widths = {m.NoColumnWidth, m.DescriptionColumnWidth, m.QtyColumnWidth, m.SizeColumnWidth, m.SizeColumnWidth,
              m.MaterialColumnWidth};
    alignments = {taEnd, taStart, taEnd, taEnd, taEnd, taEnd};
    // The information column's width counts all six columns, the surface
    // too when it is not printed.
    widths[dcInformation] = LastColumnWidth(widths);
    // When the information column would be narrower than the number column, the table is not
    // printed; the grid is filled anyway.
    const bool fits = widths[dcInformation] >= m.NoColumnWidth;
    // Without the surface column, its width and alignment are dropped to match the grid.
    widths.resize(size_t(grid.ColCount()));
    alignments.resize(size_t(grid.ColCount()));

    // The parts, one row per part number.
    {
        // The group's constructor cuts the scratch table back to the header, so the panel row,
        // already copied, is dropped.
        TDetailsGroup parts(scratch, areaText);
        for (const auto &part : layout.Parts) {
            // Each placed part adds count pieces. A layout cut on 3 panels with two parts numbered
            // 7 gives one row with quantity 6 and six times one part's area.
            parts.Add(part->Number, count, Area(part->Length, part->Width, feet) * float(count), [&](int row) {
                scratch.Set(dcNo, row, QString::number(part->Number), part->Number);
                QString information = QString::fromStdString(part->Comment);
                const QString code = QString::fromStdString(part->PartCode);
                // The part code is added only when it is not blank.
                if (!code.trimmed().isEmpty())
                    information += QStringLiteral("\t-") + code + QLatin1Char('-');
                scratch.SetCell(dcInformation, row, information);
                SetLengthCell(scratch, dcLength, row, part->Length);
                SetLengthCell(scratch, dcWidth, row, part->Width);
            });
        }
        parts.AppendTo(grid);
    }

    // The offcuts, one row per offcut number, and the scrap of one panel.
    if (SettingsForm->ScrapInfo) {
        TDetailsGroup offcuts(scratch, areaText);
        float scrap = 0;
        for (const auto &rect : layout.FreeRects) {
            // Usable offcuts are grouped by offcut number. Other free rectangles that are not
            // excluded and have a positive size count as scrap, without multiplying by count.
            if (PlanCells::IsUsableOffcut(*rect)) {
                offcuts.Add(rect->OffcutNumber, count, Area(rect->Length, rect->Width, feet) * float(count),
                            [&](int row) {
                                scratch.Set(dcNo, row, QStringLiteral("R") + QString::number(rect->OffcutNumber),
                                            rect->OffcutNumber);
                                const QString text = QString::fromStdString(rect->Text);
                                // A blank offcut text shows the translated word for an offcut
                                // instead.
                                scratch.SetCell(dcInformation, row, text.trimmed().isEmpty() ? t.Offcut : text);
                                SetLengthCell(scratch, dcLength, row, rect->Length);
                                SetLengthCell(scratch, dcWidth, row, rect->Width);
                            });
            } else if (!rect->Excluded && rect->Length > 0 && rect->Width > 0) {
                scrap += Area(rect->Length, rect->Width, feet);
            }
        }
        offcuts.AppendTo(grid);
        if (scrap > 0) {
            // The scratch table is shrunk to the header and grows back by one row to hold the
            // scrap line; only its information and surface cells are set.
            scratch.SetRowCount(1);
            scratch.SetRowCount(2);
            scratch.SetCell(dcInformation, 1, t.Scrap);
            TDetailsGroup::AddArea(scratch, 1, scrap, areaText);
            TDetailsGroup::AppendRows(scratch, 1, grid);
        }
    }
    // The caller prints the grid only when this is true.
    return fits;
}

// The printer font is set on the canvas before the table is printed. A table that does not fit
// only sets TablesLeftOut, which is warned about once after the document is built.
void TPrintPreviewForm::PrintPanelDetails(const TCutPanel &layout, TOVPrintout &printout, int y)
{
    const TFont font = PrinterFont();
    printout.GetCanvas().Font.Name = font.Name;
    printout.GetCanvas().Font.Size = font.Size;
    std::vector<int> widths;
    std::vector<int> alignments;
    if (FillDetailsTable(layout, widths, alignments))
        PrintGridTable(0, y, widths, alignments, QString());
    else
        TablesLeftOut = true; // reported once, as the summary does
}

// The first call measures the text into r, and the second draws it in that rectangle. y then moves
// below the text by a gap, a dotted rule and a larger gap.
void TPrintPreviewForm::PrintJobDescription(TOVPrintout &printout, int &y)
{
    const int gap = ReportMetrics.ColumnGap;
    const int width = printout.PageWidth();
    TRect r{gap, y, width - 2 * gap, y};
    printout.TextOutEx(r, JobDescription, -1, tmMeasure, taJustify, taStart, taStart);
    printout.TextOutEx(r, JobDescription, -1, tmDraw, taStart, taStart, taStart);
    y = r.Bottom + 5 * ReportMetrics.RuleStep;
    DrawRule(printout, y, gap, width - 2 * gap, clBlack, 2, psDot);
    y += 10 * ReportMetrics.RuleStep;
}

// Returns -1 without starting a page when there are no layouts, and 1 after printing. All captions
// and tables go between a single BeginPage and EndPage.
int TPrintPreviewForm::PrintSummaryTables(TOVPrintout &printout)
{
    const TLangForm &t = *LangForm;
    FooterText = QStringLiteral("Brivanto - ") + t.CuttingLayout + QLatin1Char(';');
    JobDescription = Host.JobDescription ? Host.JobDescription() : QString();
    const TLayoutList *layouts = Host.Layouts ? Host.Layouts() : nullptr;
    if (!layouts || layouts->empty())
        return -1;

    printout.BeginPage();
    TCanvas &canvas = printout.GetCanvas();
    const TFont font = PrinterFont();
    canvas.Font.Name = font.Name;
    canvas.Font.Size = font.Size;
    int y = 0;
    if (!JobDescription.trimmed().isEmpty() && SettingsForm->JobDescription)
        PrintJobDescription(printout, y);

    const QString title = t.CuttingLayout + QLatin1Char(' ') + t.JobDetails.toLower();
    // The title is set two points larger and bold, then the font goes back for the tables.
    canvas.Font.Size = font.Size + 2;
    canvas.Font.Bold = true;
    TRect r{0, y, printout.PageWidth(), y};
    printout.TextOutEx(r, title, -1, tmMeasure, taJustify, taStart, taStart);
    printout.TextOutEx(r, title, -1, tmDraw, taCenter, taCenter, taStart);
    canvas.Font.Size = font.Size;
    canvas.Font.Bold = false;
    y = r.Bottom + 2 * printout.TextHeight();

    std::vector<int> widths;
    std::vector<int> alignments;
    for (size_t i = 0; i < layouts->size(); ++i) {
        const TCutPanel &layout = *(*layouts)[i];
        const bool fits = FillDetailsTable(layout, widths, alignments);
        // Each caption has the layout's number from 1 and its usable size; the material is added
        // only when it is not blank.
        QString caption = QString::number(i + 1) + QStringLiteral(").   ") + FormatLength(float(layout.UsableLength)) +
                          QStringLiteral(" x ") + FormatLength(float(layout.UsableWidth));
        const QString material = QString::fromStdString(layout.Material);
        if (!material.trimmed().isEmpty())
            caption += QStringLiteral(" / ") + material;
        if (fits)
            PrintGridTable(0, y, widths, alignments, caption);
        else
            TablesLeftOut = true;
        // After each layout, y moves down by two text heights.
        y += 2 * printout.TextHeight();
    }
    printout.EndPage();
    return 1;
}

void TPrintPreviewForm::BuildCuttingPlansPrintout()
{
    // No printout is made without a layouts callback. A callback that returns null is treated as
    // an empty list, so the document is still built, but without drawing pages.
    if (!Host.Layouts)
        return; // no plan connected: the document stays as it is
    const TLayoutList *source = Host.Layouts();
    static const TLayoutList none;
    const TLayoutList &layouts = source ? *source : none;

    CreatePrintout();
    TOVPrintout &doc = *Printout;
    doc.BeginDoc();
    FooterText = QStringLiteral(" ");
    Title = Host.JobName ? Host.JobName() : QString();
    JobDescription = Host.JobDescription ? Host.JobDescription() : QString();

    const int count = int(layouts.size());
    const int height = doc.PageHeight();
    // Drawing pages need at least one layout and the hide box unchecked; overview mode still adds
    // the summary tables afterwards.
    if (count > 0 && !HideLayoutsCheckBox->isChecked()) {
        // A settings file may hold any number of layouts a page.
        const int perPage = PanelDetails ? 1 : std::min(std::clamp(SettingsForm->LayoutsPerPage, 1,
                                                                   kMaxLayoutsPerPage), count);
        // In details mode the drawing gets half the page and the table goes below it. In overview
        // mode each drawing gets an equal share less 200, so a height of 2800 with 4 a page gives
        // 500.
        const int slotHeight = PanelDetails ? height / 2 : height / perPage - 200;
        const float best = MaxLayoutUsedPercent(layouts);
        const float average = AverageLayoutUsedPercent(layouts);
        int i = 0;
        while (i < count) {
            int y = 0;
            int bottom = 0;
            int slot = slotHeight;
            // Each page's footer is built from the first layout on that page.
            FooterText = LayoutFooterText(*layouts[size_t(i)], best, average);
            doc.BeginPage();
            // Only the first details page carries the job description, and its slot shrinks by the
            // height that description took.
            if (i == 0 && PanelDetails && SettingsForm->JobDescription && !JobDescription.trimmed().isEmpty()) {
                const TFont font = PrinterFont();
                doc.GetCanvas().Font.Name = font.Name;
                doc.GetCanvas().Font.Size = font.Size;
                PrintJobDescription(doc, y);
                slot -= y;
            }
            if (PanelDetails) {
                const TCutPanel &layout = *layouts[size_t(i)];
                layout.Print(i + 1, doc, y, slot, bottom);
                ++i;
                // The details table starts 100 below the lowest point of the drawing.
                PrintPanelDetails(layout, doc, bottom + 100);
            } else {
                // i advances on every pass, even past the last layout, so the outer loop ends
                // after the last page; drawings sit at steps of height / perPage.
                for (int pass = 0; pass < perPage; ++pass, ++i) {
                    if (i < count) {
                        layouts[size_t(i)]->Print(i + 1, doc, y, slot, bottom);
                        y += height / perPage;
                    }
                }
            }
            doc.EndPage();
        }
    }
    if (!PanelDetails)
        PrintSummaryTables(doc);
    // Pages are numbered only once every page exists; then the document is closed, attached, and
    // any left-out tables are warned about.
    NumberPages();
    doc.EndDoc();
    AttachPrintout();
    WarnTablesLeftOut();
}
