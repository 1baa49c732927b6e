#pragma once
// The frame every report document shares: the document with its margins,
// the page header (title, date and time, rule), the footer with its rule,
// the page numbers written once the document is complete, horizontal
// rules, and the printing of the scratch table LangForm->PrintGrid as a
// paged table.
//
// Positions are printer pixels of the document, counted from the top left
// corner of its printable area; a negative y lies in the top margin, a y
// beyond the page height in the bottom margin. No widget is involved: the
// print preview window builds its documents on top of this.

#include "OVPrintout.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The report distances, held in hundredths of a millimetre and converted to
// printer pixels of a document each time a report document is created.
// RuleStep is a vertical distance and is converted with the vertical
// resolution; every other one is horizontal. RuleStepX is the same step
// taken across the page (label insets).
struct TReportMetrics
{
    static constexpr int RuleStepHmm = 35;
    static constexpr int ColumnGapHmm = 282;
    static constexpr int NoColumnWidthHmm = 900;
    static constexpr int QtyColumnWidthHmm = 1100;
    static constexpr int MaterialColumnWidthHmm = 2400;
    static constexpr int SizeColumnWidthHmm = 1950;
    static constexpr int JobColumnWidthHmm = 1950;
    static constexpr int DescriptionColumnWidthHmm = 6500;
    static constexpr int MaxLastColumnWidthHmm = 5500;
    static constexpr int CodeColumnWidthHmm = 1950;

    // Pixel values; before any report document they are those of a
    // 360 dpi printer (RuleStep 5 pixels).
    int RuleStep = 0;
    int RuleStepX = 0;
    int ColumnGap = 0;
    int NoColumnWidth = 0;
    int QtyColumnWidth = 0;
    int MaterialColumnWidth = 0;
    int SizeColumnWidth = 0;
    int JobColumnWidth = 0;
    int DescriptionColumnWidth = 0;
    int MaxLastColumnWidth = 0;
    int CodeColumnWidth = 0;

    TReportMetrics() { Convert(360, 360); }
    void Convert(int dpiX, int dpiY);
};

// The metrics of the report document created last.
extern TReportMetrics ReportMetrics;

// The sum of a cell value and a number: an empty value counts as 0, a
// number or a text that reads as one is added to; anything else throws
// std::invalid_argument.
QVariant AddToVariant(const QVariant &value, double number);

class TReportFrame
{
public:
    // Margins added to what the printer can reach, in hundredths of a mm.
    static constexpr TMargins FrameMargins{1000, 2300, 1000, 2500};

    TReportFrame();
    virtual ~TReportFrame() = default;

    bool TableBorders = true;                      // false: only a line under each row
    QString Title = QStringLiteral(" ");           // top left of every page
    QString FooterText = QStringLiteral(" ");      // bottom of every page
    QString PageNumberSample = QStringLiteral("Page 000 of 000"); // sizes the page-number box
    TPrinterOrientation Orientation = poPortrait;  // of every report document

    // Orientation becomes the printer's: at once when the printer is known,
    // else when the first document is made, so that making the frame never
    // asks the system for its printers.
    void TakeOrientationFromPrinter();

    // The document built last; shared with the previews that show it.
    std::shared_ptr<TOVPrintout> Printout;

    // Replaces Printout by a new, empty document on the current printer,
    // with the report margins, the metrics converted, the orientation and
    // the page header as its begin-page event.
    void CreatePrintout();
    // The begin-page event: header and footer of a new page. The document
    // takes the title as the name a printer shows for it.
    void PrintPageHeader(TOVPrintout &printout);
    // Writes "Page: n of P" on every page; after the last page.
    void NumberPages();
    // y += RuleStep; a line from (x, y) over length; y += RuleStep.
    static void DrawRule(TOVPrintout &printout, int &y, int x, int length, TColor color, int penWidth,
                         TPenStyle style);

    // Prints LangForm->PrintGrid at x from y on (y becomes the table's
    // bottom): 1 when printed, -1 when the grid has no data row. The grid
    // keeps the empty last row the table is given.
    int PrintGridTable(int x, int &y, const std::vector<int> &widths, const std::vector<int> &alignments,
                       const QString &caption);

    // The width of a table's last column: the page width less (width +
    // ColumnGap) of every column, less one ColumnGap, plus the last
    // column's starting width (DescriptionColumnWidth, which `widths` holds
    // in that column's place), at most MaxLastColumnWidth.
    int LastColumnWidth(const std::vector<int> &widths) const;
    // The usual way of printing a report table: the last-column width goes
    // into widths[lastColumn]; a table whose last column would be narrower
    // than NoColumnWidth is left out (0, and TablesLeftOut is set),
    // otherwise PrintGridTable prints it.
    int PrintReportTable(int x, int &y, std::vector<int> widths, const std::vector<int> &alignments, int lastColumn,
                         const QString &caption);
    // Set when a table was left out of the document being built.
    bool TablesLeftOut = false;
    // The TableNotFit warning, once, when a table was left out; clears the
    // flag. Call after the document is shown.
    void WarnTablesLeftOut();

    // The printer font of the settings.
    static TFont PrinterFont();

private:
    // The page-number box of the pages headed last: the width of
    // PageNumberSample in the printer font, plus 50 pixels.
    int m_pageNumberWidth = 0;
    // Orientation is still to be read from the printer.
    bool m_orientationPending = false;
};
