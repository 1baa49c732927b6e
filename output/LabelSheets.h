#pragma once
// Label sheets: labels laid out on pages in the geometry of a label style,
// without any widget. Label View 1 prints one label per piece, Label View 2
// one label per grouped entry with its quantity; both fill the page down
// the columns and carry no header, footer or page numbers.

#include "ColumnOrder.h"
#include "Eticheta.h"
#include "OVPrintout.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// A label style as a sheet layout; lengths in whole millimetres.
struct TLabelStyle
{
    int Width = 0;
    int Height = 0;
    int Columns = 0;
    int Rows = 0;
    int ColumnSpace = 0;
    int RowSpace = 0;
    int StartX = 0; // the page's top margin: paper edge to the first row
    int StartY = 0; // the page's left margin: paper edge to the first column
    bool Border = false;
    int BorderStyle = 0; // 0 solid, 1 dash, 2 dash-dot, 3 dash-dot-dot, 4 dot
    QString FontFace = QStringLiteral("Arial");
    int FontSize = 10;
    int Alignment = 1; // 0 left, 1 centre, 2 right
    std::array<bool, 5> Bands{};
    std::array<int, 5> BandStarts{}; // from the label's top; 0 follows the band before
    QString BarcodeFont;
    int BarcodeSize = 0;
    QString BarcodeStart;
    int PageOrientation = 0; // 0 portrait, 1 landscape
};

struct TSheetOptions
{
    // Label View 2: band 1 prints the quantity of the entry.
    bool Quantities = false;
    QString QtyWord = QStringLiteral("Qty");
    // Above this many labels (0: no limit) the sheet is cut there, or, with
    // FullCount, ConfirmMany is asked (labels, pages) and may refuse.
    int MaxLabels = 0;
    bool FullCount = false;
    std::function<bool(int labels, int pages)> ConfirmMany;
    // Whether the barcode font can be printed: then the code is printed as
    // text in it, otherwise as bars.
    bool BarcodeFontInstalled = false;
};

enum class TSheetOutcome {
    Built,
    NothingFits, // the label is as large as the page, or no label fits across or down
    NoLabels,
    Cancelled
};

// The pen style of a label outline for the style's BorderStyle.
TPenStyle LabelPenStyle(bool border, int borderStyle);

// Lays the labels onto doc, a new document of the printer: its orientation
// and minimum margins are set here. Whatever the outcome, doc ends as a
// finished document (no pages when nothing was built).
TSheetOutcome LayLabelSheet(TOVPrintout &doc, const TLabelStyle &style, const TEtichetaList &labels,
                            const TSheetOptions &options);

// The five columns of the label report after No., by the part-list column
// order: Description, Length, Width, Qty and Material in their relative
// order among the seven positions (the others skipped); a name the order
// does not place follows in its default place.
QStringList LabelReportColumns(const TColumnNames &names);
