/*
 * Builds the frame that every report document shares. Convert turns the report distances from
 * hundredths of a millimetre into printer pixels. CreatePrintout makes each new document with its
 * margins and orientation, and installs PrintPageHeader as the begin-page event, so every page
 * gets its header and footer as it is begun. NumberPages must run after the last page, because it
 * needs the final page count and reuses the page-number width the header measured. Tables go
 * through PrintReportTable, which sets TablesLeftOut when a table cannot fit; WarnTablesLeftOut
 * then reports this once.
 */
#include "ReportFrame.h"

#include "Clock.h"
#include "Dialogs.h"
#include "LangUnit.h"
#include "MyDrawTable.h"
#include "setari.h"

#include <QLocale>

#include <algorithm>
#include <optional>
#include <stdexcept>

TReportMetrics ReportMetrics;

void TReportMetrics::Convert(int dpiX, int dpiY)
{
    // Each distance is scaled by the resolution over 2540, the hundredths of a millimetre in an
    // inch. For example, RuleStepHmm 35 at 360 dpi gives 12600 / 2540 = 4.96, which rounds to 5
    // pixels.
    auto across = [dpiX](int hmm) { return MulDiv(hmm, dpiX, 2540); };
    // Only RuleStep uses the vertical resolution. RuleStepX is the same 35 hundredths taken across
    // the page, so the two differ on printers whose resolutions are unequal.
    RuleStep = MulDiv(RuleStepHmm, dpiY, 2540);
    RuleStepX = across(RuleStepHmm);
    ColumnGap = across(ColumnGapHmm);
    NoColumnWidth = across(NoColumnWidthHmm);
    QtyColumnWidth = across(QtyColumnWidthHmm);
    MaterialColumnWidth = across(MaterialColumnWidthHmm);
    SizeColumnWidth = across(SizeColumnWidthHmm);
    JobColumnWidth = across(JobColumnWidthHmm);
    DescriptionColumnWidth = across(DescriptionColumnWidthHmm);
    MaxLastColumnWidth = across(MaxLastColumnWidthHmm);
    CodeColumnWidth = across(CodeColumnWidthHmm);
}

QVariant AddToVariant(const QVariant &value, double number)
{
    // An invalid or null value counts as 0, so the result is just the number.
    if (!value.isValid() || value.isNull())
        return QVariant(number);
    bool ok = false;
    // Texts are trimmed and read with the C locale, so " 2.5" reads as 2.5 on any system, while
    // "2,5" fails. Other types use the variant's own conversion.
    const double current = value.typeId() == QMetaType::QString ? QLocale::c().toDouble(value.toString().trimmed(), &ok)
                                                                : value.toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("Could not convert variant of type (" + std::string(value.typeName()) +
                                    ") into type (Double)");
    return QVariant(current + number);
}

namespace {

// Vertical conversion for this document; 1000 hundredths (10 mm) at 300 dpi gives about 118
// pixels.
int MmToPixelsY(const TOVPrintout &doc, int hmm) { return MulDiv(hmm, doc.PixelsPerInchY(), 2540); }

// Clears bold, italic, underline and strike-out but leaves the name and size as they are.
void SetNormalStyle(TFont &font)
{
    font.Bold = false;
    font.Italic = false;
    font.Underline = false;
    font.StrikeOut = false;
}

} // namespace

TReportFrame::TReportFrame() = default;

TFont TReportFrame::PrinterFont()
{
    TFont font;
    if (SettingsForm) {
        font.Name = SettingsForm->PrinterFontName;
        font.Size = SettingsForm->PrinterFontSize;
    } else {
        font.Name = QStringLiteral("Arial");
        font.Size = 9;
    }
    return font;
}

void TReportFrame::TakeOrientationFromPrinter()
{
    // When the printer is not known yet, the read waits for the next CreatePrintout.
    m_orientationPending = !PrinterKnown();
    if (!m_orientationPending)
        Orientation = Printer().Orientation();
}

void TReportFrame::CreatePrintout()
{
    // The deferred orientation read happens here, once, before the document is made.
    if (m_orientationPending) {
        Orientation = Printer().Orientation();
        m_orientationPending = false;
    }
    // Drops only this frame's hold on the old document; a preview still showing it keeps it alive.
    Printout.reset();
    auto doc = std::make_shared<TOVPrintout>(Printer().Setup());
    // The frame's own margins lie on the sides of the page as it is laid
    // out; the printer's minimum beneath them turns with the sheet when the
    // orientation is set.
    const TMargins min = doc->MinMargins();
    doc->SetMargins({min.Left + FrameMargins.Left, min.Top + FrameMargins.Top, min.Right + FrameMargins.Right,
                     min.Bottom + FrameMargins.Bottom});
    // ReportMetrics is overwritten with this document's resolution before any page begins, so the
    // header and tables measure in its pixels.
    ReportMetrics.Convert(doc->PixelsPerInchX(), doc->PixelsPerInchY());
    doc->SetOrientation(Orientation);
    // The header reads Title and FooterText when a page begins, so both must be set before
    // BeginPage.
    doc->OnBeginPage = [this](TOVPrintout &printout) { PrintPageHeader(printout); };
    Printout = std::move(doc);
    TablesLeftOut = false;
}

void TReportFrame::DrawRule(TOVPrintout &printout, int &y, int x, int length, TColor color, int penWidth,
                            TPenStyle style)
{
    // The line lies one step below the incoming y, and y ends one more step below it, leaving
    // space on both sides.
    y += ReportMetrics.RuleStep;
    TCanvas &canvas = printout.GetCanvas();
    canvas.Pen = TPen{color, penWidth, style};
    canvas.MoveTo(x, y);
    canvas.LineTo(x + length, y);
    y += ReportMetrics.RuleStep;
}

void TReportFrame::PrintPageHeader(TOVPrintout &printout)
{
    using namespace OVPrintout;
    // The printer is given the trimmed title, while the page draws Title untrimmed.
    printout.Title = Title.trimmed();
    TCanvas &canvas = printout.GetCanvas();
    const TFont printerFont = PrinterFont();
    canvas.Font.Name = printerFont.Name;
    canvas.Font.Size = printerFont.Size;
    const int width = printout.PageWidth();
    const int height = printout.PageHeight();
    const int step = ReportMetrics.RuleStep;

    // The header line lies 10 mm above the printable area.
    int y0 = -MmToPixelsY(printout, 1000);
    const QString date = QLocale::system().toString(Clock().CurrentDateTime(), QLocale::ShortFormat);
    // Measured in the plain printer font before the bold switch; NumberPages sizes its box with
    // this width.
    m_pageNumberWidth = canvas.TextWidth(PageNumberSample) + 50;
    // The date is printed bold: measured so, it stays on one line whatever
    // the font.
    canvas.Font.Bold = true;
    const int dateWidth = canvas.TextWidth(date) + 50;

    canvas.Font.Size += 2;
    canvas.Font.Bold = true;
    // A title of several lines must leave its rule above the content, which
    // starts at y 0: the header then grows upwards into the top margin, and
    // lines that even the reachable margin cannot hold are cut off.
    TRect title{0, y0, width - dateWidth, y0};
    // A measuring pass only: it sets title.Bottom for the title wrapped into the width left of the
    // date.
    printout.TextOutEx(title, Title, -1, tmMeasure, taStart, taStart, taStart);
    // For example, with a step of 5 the title must end by -15.
    const int titleLimit = -3 * step; // the rule and a step below it stay above 0
    std::optional<TRect> clip;
    // A title that ends too low moves up by its overflow, but no higher than the top the printer
    // can reach.
    if (title.Bottom > titleLimit) {
        const int reachableTop = MmToPixelsY(printout, printout.MinMargins().Top) - printout.PrintableRect().Top;
        y0 = std::max(reachableTop, y0 - (title.Bottom - titleLimit));
        const int lineHeight = printout.TextHeight();
        // Whole title lines that fit between the new top and the limit, at least one. For example,
        // y0 -200, limit -15 and line height 40 give 185 / 40 = 4 lines.
        const int lines = lineHeight > 0 ? std::max(1, (titleLimit - y0) / lineHeight) : 1;
        title = TRect{0, y0, width - dateWidth, y0};
        printout.TextOutEx(title, Title, -1, tmMeasure, taStart, taStart, taStart);
        // If the title still runs past those lines, drawing is clipped to them.
        if (title.Bottom > y0 + lines * lineHeight) {
            clip = TRect{0, y0, width - dateWidth, y0 + lines * lineHeight};
            canvas.SetClipRect(*clip);
        }
    }
    // The rectangle is reset because each measuring pass rewrites Bottom.
    title = TRect{0, y0, width - dateWidth, y0};
    printout.TextOutEx(title, Title, -1, tmDraw, taStart, taStart, taStart);
    if (clip) {
        canvas.ResetClip();
        // The clipped bottom replaces the full text's bottom, so the date and rule sit under the
        // visible lines.
        title.Bottom = clip->Bottom;
    }
    canvas.Font.Size -= 2;

    TRect dateRect{width - dateWidth, y0, width, title.Bottom};
    printout.TextOutEx(dateRect, date, -1, tmDraw, taEnd, taEnd, taEnd);

    // The rule starts one step under the title and date; DrawRule adds another step before the
    // line.
    int y = dateRect.Bottom + step;
    DrawRule(printout, y, 0, width, clBlack, 2, psSolid);

    SetNormalStyle(canvas.Font);
    // The bottom rule lies one step below the printable area; the footer
    // starts one more step below.
    y = height;
    DrawRule(printout, y, 0, width, clBlack, 2, psSolid);

    canvas.Font.Size = 8;
    // The footer text stops short of the page-number box, which NumberPages fills at the right.
    TRect footer{0, height + 2 * step, width - m_pageNumberWidth, height + 2 * step};
    printout.TextOutEx(footer, FooterText, -1, tmMeasure, taJustify, taStart, taStart);
    printout.TextOutEx(footer, FooterText, -1, tmDraw, taStart, taStart, taStart);
    canvas.Font.Size = printerFont.Size;
}

void TReportFrame::NumberPages()
{
    using namespace OVPrintout;
    // Without a document there is nothing to number.
    if (!Printout)
        return;
    TOVPrintout &doc = *Printout;
    const int count = doc.PageCount();
    const int width = doc.PageWidth();
    const int height = doc.PageHeight();
    const int step = ReportMetrics.RuleStep;
    // English words are used when no interface texts are loaded.
    const QString page = LangForm ? LangForm->Page : QStringLiteral("Page");
    const QString of = LangForm ? LangForm->Of : QStringLiteral("of");
    for (int n = 1; n <= count; ++n) {
        // Each finished page is reopened to draw its number; pages count from 1.
        doc.GotoPage(n);
        TCanvas &canvas = doc.GetCanvas();
        const int sizeBefore = canvas.Font.Size;
        canvas.Font.Size = 8;
        SetNormalStyle(canvas.Font);
        const QString text = page + ": " + QString::number(n) + " " + of + " " + QString::number(count);
        // The box sits level with the footer, is m_pageNumberWidth wide at the right, and is 10 mm
        // tall.
        TRect r{width - m_pageNumberWidth, height + 2 * step, width, height + 2 * step + MmToPixelsY(doc, 1000)};
        doc.TextOutEx(r, text, -1, tmDraw, taEnd, taEnd, taStart);
        canvas.Font.Size = sizeBefore;
    }
}

int TReportFrame::PrintGridTable(int x, int &y, const std::vector<int> &widths, const std::vector<int> &alignments,
                                 const QString &caption)
{
    TCellTable &grid = LangForm->PrintGrid;
    // The caller fills row 0 with the headers. A grid with only that row draws nothing.
    if (grid.RowCount() < 2)
        return -1;
    const TFont font = PrinterFont();
    TCanvas &canvas = Printout->GetCanvas();
    canvas.Font.Name = font.Name;
    canvas.Font.Size = font.Size;

    // One empty row closes the table.
    const int last = grid.RowCount();
    // The grid grows by one empty row and keeps it, so each call on the same grid adds another.
    grid.SetRowCount(last + 1);
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetCell(col, last, QString());

    TMyDrawTable table(Printout.get(), &grid, &font, &widths, &alignments);
    // Without borders, only the rule under each row is drawn, not the grid lines.
    if (!TableBorders)
        table.GridLines = false;
    table.Caption = caption;
    table.TitleFromGrid = true;
    table.Draw(x, y);
    return 1;
}

int TReportFrame::LastColumnWidth(const std::vector<int> &widths) const
{
    // The sum is held in long long so that many wide columns cannot overflow. For example, widths
    // {100, 200, 900}, gap 40 and page width 2000 give a sum of 1420, and a last column of 2000 -
    // 1420 - 40 + 900 = 1440, which is then capped at MaxLastColumnWidth.
    long long sum = 0;
    for (int w : widths)
        sum += w + ReportMetrics.ColumnGap;
    const long long last = Printout->PageWidth() - sum - ReportMetrics.ColumnGap + ReportMetrics.DescriptionColumnWidth;
    return int(std::min<long long>(last, ReportMetrics.MaxLastColumnWidth));
}

int TReportFrame::PrintReportTable(int x, int &y, std::vector<int> widths, const std::vector<int> &alignments,
                                   int lastColumn, const QString &caption)
{
    const int last = LastColumnWidth(widths);
    // Nothing is drawn and y stays unchanged; the flag leads to a warning later.
    if (last < ReportMetrics.NoColumnWidth) {
        TablesLeftOut = true;
        return 0;
    }
    // A lastColumn of -1 or one out of range leaves the widths as given, though the fit check
    // still applies.
    if (lastColumn >= 0 && lastColumn < int(widths.size()))
        widths[lastColumn] = last;
    return PrintGridTable(x, y, widths, alignments, caption);
}

void TReportFrame::WarnTablesLeftOut()
{
    if (!TablesLeftOut)
        return;
    // Cleared before the dialog, so one build warns at most once.
    TablesLeftOut = false;
    // Without interface texts the warning has an empty message.
    MessageDlg(LangForm ? LangForm->TableNotFit : QString(), mtWarning, mbOK);
}
