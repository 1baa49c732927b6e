// Label sheets and the label report: the geometry of a sheet, and the
// label documents of the print preview window.

#include "LabelSheets.h"

#include "Barcode.h"
#include "BusyCursor.h"
#include "Dialogs.h"
#include "LangUnit.h"
#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "StatusBar.h"
#include "Unit1.h"
#include "setari.h"

#include <QTabWidget>

#include <algorithm>

using namespace OVPrintout;

namespace {

// Rounds a positive quotient up, as in CeilDiv(7, 3) = (7 + 2) / 3 = 3; a divisor of 0 or less
// gives 0 instead of a division fault.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// Whole millimetres of a style as printer pixels.
int MmAcross(const TOVPrintout &doc, int hmm) { return MulDiv(hmm, doc.PixelsPerInchX(), 2540); }
// The argument is in hundredths of a millimetre, 2540 to the inch, so at 600 pixels per inch 1000
// (10 mm) becomes about 236 pixels.
int MmDown(const TOVPrintout &doc, int hmm) { return MulDiv(hmm, doc.PixelsPerInchY(), 2540); }

// The code as bars: BarcodeSize points high at most, down to the band's
// bottom; the narrow bar a fortieth of the size, narrowed to fit the text
// rectangle. False when the code cannot be drawn as a whole symbol.
bool DrawBars(TOVPrintout &doc, const TLabelStyle &style, const QString &code, int left, int right, int &top,
              int bottom)
{
    // An empty module list means the code has no Code 39 symbol; true entries are bars, false
    // entries are spaces.
    const std::vector<bool> modules = Barcode::Code39Modules(code);
    if (modules.empty())
        return false;
    const int count = int(modules.size());
    const int available = right - left;
    // BarcodeSize points is BarcodeSize/72 inch, and a fortieth of that gives 72*40 as the
    // divisor: size 20 at 600 pixels per inch gives 4 pixels; never less than 1 here.
    int module = std::max(1, MulDiv(style.BarcodeSize, doc.PixelsPerInchX(), 72 * 40));
    // When the symbol is too wide, the module shrinks to a whole number of pixels; a result of 0
    // fails the check below.
    if (count * module > available)
        module = available / count;
    // The height stops at the bottom of the text area, so a late band can be too short to draw.
    const int height = std::min(MulDiv(style.BarcodeSize, doc.PixelsPerInchY(), 72), bottom - top);
    if (module < 1 || height < 1)
        return false;
    const int width = count * module;
    int x = left;
    if (style.Alignment == 1)
        x = left + (available - width) / 2;
    else if (style.Alignment == 2)
        x = right - width;
    TCanvas &canvas = doc.GetCanvas();
    // The caller's brush is kept and restored after the bars, so the label outline brush survives.
    const TBrush brush = canvas.Brush;
    canvas.Brush = TBrush{clBlack, bsSolid};
    // Each run of consecutive true modules is filled as one rectangle rather than one per module.
    for (int c = 0; c < count;) {
        if (!modules[size_t(c)]) {
            ++c;
            continue;
        }
        int end = c;
        while (end < count && modules[size_t(end)])
            ++end;
        canvas.FillRect(TRect{x + c * module, top, x + end * module, top + height});
        c = end;
    }
    canvas.Brush = brush;
    // The bars' height is added to top, so the caller sees where the band ended.
    top += height;
    return true;
}

} // namespace

// With the border off the outline is invisible whatever the style number; numbers outside 1 to 4
// give a solid line.
TPenStyle LabelPenStyle(bool border, int borderStyle)
{
    if (!border)
        return psClear;
    switch (borderStyle) {
    case 1: return psDash;
    case 2: return psDashDot;
    case 3: return psDashDotDot;
    case 4: return psDot;
    default: return psSolid;
    }
}

TSheetOutcome LayLabelSheet(TOVPrintout &doc, const TLabelStyle &style, const TEtichetaList &labels,
                            const TSheetOptions &options)
{
    // Orientation and margins must be set before BeginDoc so that the page size read below matches
    // them.
    doc.SetOrientation(style.PageOrientation == 1 ? poLandscape : poPortrait);
    doc.SetMargins(doc.MinMargins());
    doc.BeginDoc();
    // EndDoc runs on every return, the early ones included, so the document is always finished.
    struct TFinish
    {
        TOVPrintout &Doc;
        ~TFinish() { Doc.EndDoc(); }
    } finish{doc};

    const int pageWidth = doc.PageWidth();
    const int pageHeight = doc.PageHeight();
    const int w = MmAcross(doc, style.Width * 100);
    const int h = MmDown(doc, style.Height * 100);
    if (w >= pageWidth || h >= pageHeight)
        return TSheetOutcome::NothingFits;
    const int columnGap = MmAcross(doc, style.ColumnSpace * 100);
    const int rowGap = MmDown(doc, style.RowSpace * 100);
    // The style's margins count from the paper edges.
    const int x0 = MmAcross(doc, style.StartY * 100 - doc.MinMargins().Left);
    const int y0 = MmDown(doc, style.StartX * 100 - doc.MinMargins().Top);
    std::array<int, 5> starts{};
    for (size_t b = 0; b < starts.size(); ++b)
        starts[b] = MmDown(doc, style.BandStarts[b] * 100);
    // The insets of the text inside a label, for this document.
    const int step = MmDown(doc, TReportMetrics::RuleStepHmm);
    const int stepX = MmAcross(doc, TReportMetrics::RuleStepHmm);

    // With no labels the document ends without a page.
    int n = int(labels.size());
    if (n == 0)
        return TSheetOutcome::NoLabels;
    // A style without columns or rows asks for 2 columns and 4 rows.
    const int askedColumns = style.Columns < 1 ? 2 : style.Columns;
    const int askedRows = style.Rows < 1 ? 4 : style.Rows;
    // The gap is added once because k labels need only k-1 gaps. With page 4800, gap 120, x0 240
    // and w 1100: (4800+120-480)/1220 = 3 columns.
    const int columns = std::min(askedColumns, (pageWidth + columnGap - 2 * x0) / (w + columnGap));
    int rows = std::min(askedRows, (pageHeight + rowGap - 2 * y0) / (h + rowGap));
    if (columns < 1 || rows < 1)
        return TSheetOutcome::NothingFits;
    const int perPage = std::min(columns * rows, n);
    // When everything fits on one page the rows shrink so that filling down the columns spreads
    // the labels: 5 labels in 3 columns of 4 rows become 2 rows, columns of 2, 2 and 1.
    if (perPage >= n)
        rows = CeilDiv(n, columns);
    // Without FullCount the sheet is silently cut at the limit.
    if (!options.FullCount && options.MaxLabels > 0 && n > options.MaxLabels)
        n = options.MaxLabels;
    const int pages = CeilDiv(n, perPage);
    // With FullCount the question is asked only above the limit and only when a callback is set; a
    // refusal leaves the document without a page.
    if (options.FullCount && options.MaxLabels > 0 && n > options.MaxLabels && options.ConfirmMany &&
        !options.ConfirmMany(n, pages))
        return TSheetOutcome::Cancelled;

    doc.BeginPage();
    TCanvas &canvas = doc.GetCanvas();
    canvas.Pen = TPen{clBlack, 1, LabelPenStyle(style.Border, style.BorderStyle)};
    canvas.Brush = TBrush{clWhite, bsBDiagonal};
    // Out-of-range alignments are clamped to left or right.
    const int align = std::clamp(style.Alignment, 0, 2);
    const bool barsInstead = !options.BarcodeFontInstalled;

    // i is the row within the current column and j the column, both from 1.
    int x = x0;
    int y = y0;
    int i = 1;
    int j = 1;
    for (int k = 0; k < n; ++k) {
        // The move to the next column or page happens before a label is drawn, so a new page
        // starts only when a label remains for it. On the last page rows shrink again: 5 labels
        // left in 3 columns give 2 rows.
        if (i > rows) {
            i = 1;
            ++j;
            x += w + columnGap;
            y = y0;
            if (j > columns) {
                j = 1;
                x = x0;
                doc.BeginPage();
                if (n - k < perPage)
                    rows = CeilDiv(n - k, columns);
            }
        }
        const TEticheta &label = *labels[size_t(k)];
        const TRect box{x, y, x + w, y + h};
        canvas.Rectangle(box);
        // Clipping keeps long texts inside their own label.
        canvas.SetClipRect(box);
        // The font is reset for each label because the bands change its size, weight and face.
        canvas.Font = TFont();
        canvas.Font.Name = style.FontFace;
        canvas.Font.Size = style.FontSize;
        // The text keeps 4 rule steps from each side and 2 from the top and bottom.
        const TRect text{x + 4 * stepX, y + 2 * step, x + w - 4 * stepX, y + h - 2 * step};
        const int bottom = y + h - 2 * step;
        int top = text.Top;
        int end = text.Bottom;
        // Each band is drawn from top down to end, and end then takes the bottom of what was
        // drawn, so the next band follows it.
        const auto draw = [&](const QString &s) {
            TRect r{text.Left, top, text.Right, end};
            doc.TextOutEx(r, s, -1, tmDraw, align, align, taStart);
            end = r.Bottom;
        };
        if (style.Bands[0]) {
            if (starts[0] != 0)
                top = y + starts[0];
            // Label View 2 prints the quantity, for example "Qty: 3", instead of the caption.
            draw(options.Quantities ? options.QtyWord + QStringLiteral(": ") + QString::number(label.Count)
                                    : label.Caption);
        } else {
            // With band 0 off, the next band starts at the top of the text area.
            end = top;
        }
        const QString texts[3] = {label.SizeText, label.Material, label.Comment};
        for (size_t b = 1; b <= 3; ++b) {
            if (!style.Bands[b])
                continue;
            top = end;
            end = bottom;
            // A non-zero band start places the band from the label's top, overriding the flow.
            if (starts[b] != 0)
                top = y + starts[b];
            // The size band is bold and the comment band 2 points smaller; both revert after the
            // band.
            if (b == 1)
                canvas.Font.Bold = true;
            if (b == 3)
                canvas.Font.Size -= 2;
            draw(texts[b - 1]);
            canvas.Font.Bold = false;
            canvas.Font.Size = style.FontSize;
        }
        if (style.Bands[4] && !label.Code.trimmed().isEmpty()) {
            // The code band keeps a gap of 4 rule steps below the band before it.
            top = end + 4 * step;
            end = bottom;
            if (starts[4] != 0)
                top = y + starts[4];
            // The start character is put on both sides of the code for the barcode font; DrawBars
            // takes the bare code.
            const QString delimited = style.BarcodeStart + label.Code + style.BarcodeStart;
            if (!barsInstead) {
                canvas.Font.Name = style.BarcodeFont;
                canvas.Font.Size = style.BarcodeSize;
                draw(delimited);
            } else if (!DrawBars(doc, style, label.Code, text.Left, text.Right, top, end)) {
                // Never a wrong or cut symbol: the text in the label font.
                draw(delimited);
            }
        }
        canvas.ResetClip();
        ++i;
        y += h + rowGap;
    }
    doc.EndPage();
    return TSheetOutcome::Built;
}

// Position 0 of the name list is skipped. If positions 1 on hold Material and then Qty only, the
// result is Material, Qty, Description, Length, Width; repeats count once.
QStringList LabelReportColumns(const TColumnNames &names)
{
    const QStringList kinds = {ColumnName::Description, ColumnName::Length, ColumnName::Width, ColumnName::Qty,
                               ColumnName::Material};
    QStringList order;
    for (size_t p = 1; p < names.size(); ++p)
        if (kinds.contains(names[p]) && !order.contains(names[p]))
            order << names[p];
    for (const QString &kind : kinds)
        if (!order.contains(kind))
            order << kind;
    return order;
}

// ---------------------------------------------------------------------------
// The label documents of the print preview window

void TPrintPreviewForm::AttachLabelPrintout()
{
    // Both previews show the same shared document.
    OVPreview->SetOVPrintout(Printout);
    if (Form1)
        Form1->OVLabelPreview->SetOVPrintout(Printout);
}

void TPrintPreviewForm::BuildLabelsPrintout(bool fullCount)
{
    if (!Form1)
        return;
    // Before anything has needed the system's printers (the start-up) the
    // sheet shows nowhere: the labels tab builds it when it is shown.
    if (!PrinterKnown() && !isVisible() && Form1->PageControl1->currentIndex() != tabLabels)
        return;
    // With no printer installed the previous document stays shown.
    if (Printer().Printers().isEmpty())
        return;
    const TBusyCursor busy;
    // The report view is built when label view is off; otherwise type 1 builds the per-piece sheet
    // and any other type the grouped sheet.
    if (!Form1->LabelView)
        BuildReportViewPrintout();
    else if (Form1->LabelViewType == 1)
        BuildLabelView1Printout(fullCount);
    else
        BuildLabelView2Printout();
    Form1->StatusBar5->SetPanelText(
        0, PageStatusText(Form1->OVLabelPreview->CurrentPage(), Printout ? Printout->PageCount() : 0));
    // Only when the main window's labels tab is shown and this window is hidden does the embedded
    // preview go to the first page and take the focus.
    if (Form1->PageControl1->currentIndex() == tabLabels && !isVisible()) {
        Form1->UpdateLabelPreviewStatus();
        Form1->LabelPreviewFirst();
        Form1->OVLabelPreview->setFocus();
    }
}

bool TPrintPreviewForm::BuildLabelSheet(const TEtichetaList &labels, bool quantities, bool fullCount)
{
    // While the host is busy nothing changes, the current document included.
    if (Host.Busy())
        return false;
    const TLabelStyle style = Form1->CurrentLabelStyle();
    if (style.Width < 1 || style.Height < 1) {
        MessageDlg(LangForm->IncompleteLabel, mtError, mbOK);
        return false;
    }
    // A new document replaces the shared one before the sheet is laid.
    Printout = std::make_shared<TOVPrintout>(Printer().Setup());
    // The name a printer shows for the job and a PDF file takes.
    Printout->Title = (Form1 ? Form1->CurrentJobName() : QString()) + QStringLiteral(" - ") + LangForm->LabelView;
    TSheetOptions options;
    options.Quantities = quantities;
    options.QtyWord = LangForm->Qty;
    // The limit applies only to the per-piece view; quantity sheets have none.
    options.MaxLabels = quantities ? 0 : SettingsForm->MaxLabels;
    options.FullCount = fullCount;
    options.ConfirmMany = [](int labels, int pages) {
        const QString question = QStringLiteral("There are ") + QString::number(labels) + QStringLiteral(" labels on ") +
                                 QString::number(pages) + QStringLiteral(" pages.\n\n") + LangForm->ConfirmManyLabels;
        return MessageDlg(question, mtWarning, mbYes | mbCancel) == mrYes;
    };
    // The barcode font is looked up among the printer's fonts without regard to case.
    options.BarcodeFontInstalled = TPrinter::Fonts().contains(style.BarcodeFont, Qt::CaseInsensitive);
    const TSheetOutcome outcome = LayLabelSheet(*Printout, style, labels, options);
    // Whatever stopped the build, the previews show the new document, not
    // the sheet it replaced.
    AttachLabelPrintout();
    return outcome == TSheetOutcome::Built;
}

bool TPrintPreviewForm::BuildLabelView1Printout(bool fullCount)
{
    // The per-piece view uses the cutting-layout list or the report-order pieces, following the
    // main window's order choice.
    return BuildLabelSheet(Form1->CuttingLayoutOrder ? Form1->LabelList : Form1->LabelPieces, false, fullCount);
}

// The grouped view never asks about many labels, since it has no limit anyway.
void TPrintPreviewForm::BuildLabelView2Printout() { BuildLabelSheet(Form1->LabelEntries, true, false); }

void TPrintPreviewForm::BuildReportViewPrintout()
{
    CreatePrintout();
    const TEtichetaList &entries = Form1->LabelEntries;
    const QStringList columns = LabelReportColumns(Form1->ColumnNames);
    TCellTable &grid = LangForm->PrintGrid;
    grid.Clear();
    // Six columns: No. and the five label columns; row 0 holds the titles.
    grid.SetColCount(6);
    grid.SetRowCount(int(entries.size()) + 1);
    std::vector<int> widths(6);
    std::vector<int> alignments(6);
    grid.SetCell(0, 0, LangForm->Nr);
    widths[0] = ReportMetrics.NoColumnWidth;
    alignments[0] = taEnd;
    // The information column defaults to 1 and follows the Description column wherever the order
    // puts it.
    int infoColumn = 1;
    for (int c = 0; c < columns.size(); ++c) {
        const int col = c + 1;
        const QString &kind = columns[c];
        QString title;
        if (kind == ColumnName::Description) {
            title = LangForm->Description;
            widths[col] = ReportMetrics.DescriptionColumnWidth;
            alignments[col] = taStart;
            infoColumn = col;
        } else if (kind == ColumnName::Length || kind == ColumnName::Width) {
            title = kind == ColumnName::Length ? LangForm->Length : LangForm->Width;
            widths[col] = ReportMetrics.SizeColumnWidth;
            alignments[col] = taEnd;
        } else if (kind == ColumnName::Qty) {
            title = LangForm->Qty;
            widths[col] = ReportMetrics.QtyColumnWidth;
            alignments[col] = taEnd;
        } else {
            title = LangForm->Material;
            widths[col] = ReportMetrics.MaterialColumnWidth;
            alignments[col] = taCenter;
        }
        grid.SetCell(col, 0, title);
        for (size_t r = 0; r < entries.size(); ++r) {
            const TEticheta &e = *entries[r];
            // Any kind but the first four is Material, since the column list holds only these
            // five.
            const QString value = kind == ColumnName::Description ? e.Comment
                                  : kind == ColumnName::Length    ? e.LengthText
                                  : kind == ColumnName::Width     ? e.WidthText
                                  : kind == ColumnName::Qty       ? QString::number(e.Count)
                                                                  : e.Material;
            grid.SetCell(col, int(r) + 1, value);
        }
    }
    for (size_t r = 0; r < entries.size(); ++r)
        grid.SetCell(0, int(r) + 1, entries[r]->Caption);

    // The document begins only once the shared grid is filled, and the pages are numbered before
    // it ends.
    Printout->BeginDoc();
    Title = (Form1 ? Form1->CurrentJobName() : QString()) + QStringLiteral(" - ") + LangForm->LabelReport;
    FooterText = QStringLiteral("Brivanto - ") + LangForm->LabelReport;
    Printout->BeginPage();
    int y = 0;
    PrintReportTable(0, y, widths, alignments, infoColumn, QString());
    Printout->EndPage();
    NumberPages();
    Printout->EndDoc();
    AttachLabelPrintout();
    WarnTablesLeftOut();
}
