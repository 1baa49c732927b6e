#pragma once
// The drawing of one cutting layout: the stock panel with its trims, the
// parts with their captions, the cut lines and the usable offcuts with
// theirs, fitted to the space given. The screen (TCutPanel::Draw) and a
// printed page share everything below; they differ only in the options
// (printer styles, the larger kerf and comment areas of paper) and in the
// space and origin they give.
//
// The drawing reads its settings from a TPlanDrawOptions value rather than
// from the settings store: the caller fills it once (PlanDrawOptions) for
// the screen or the printer, and the drawing is then a function of the
// layout, the options and the canvas alone.

#include "Cutpanel.h"
#include "setari.h"

#include <QString>

class TCanvas;
class TLangForm;

// Filled from the settings by PlanDrawOptions; a value made otherwise
// (tests) sets what it needs.
struct TPlanDrawOptions
{
    // Paper: a kerf of at least 4 mm taken off each drawn part and offcut,
    // cut lines half a millimetre wide and left where they are, and comment
    // areas of at least 100 x 100 pixels.
    bool Printer = false;
    // The brush of the usable area (its font colours are not used), and
    // brush and caption colours of the parts and of the offcuts: the
    // screen or the printer styles, as Printer says.
    PlanStyle PanelStyle;
    PlanStyle PartStyle;
    PlanStyle OffcutStyle;
    int32_t CutLineColor = 0;
    bool CuttingLines = true;
    // Face of every caption, on screen as well as on paper, and the base
    // size of the printed heading and statistics lines.
    QString FontName = QStringLiteral("Arial");
    int FontSize = 9;
};

// The screen or printer options of the settings in force.
TPlanDrawOptions PlanDrawOptions(const TSettingsForm &settings, bool printer);

// Room the screen drawing leaves free to the right and below, in pixels.
inline constexpr int kLayoutSpaceMargin = 25;

// Draws the layout fitted into a space of aw x ah pixels whose top left
// corner is (left, top). Returns the pixel row just below the usable area
// (where a page continues), or top when nothing could be drawn: a panel
// under one millimetre either way, a space without room, negative sizes.
int DrawFittedLayout(const TCutPanel &panel, TCanvas &canvas, int left, int top, int aw, int ah,
                     const TPlanDrawOptions &options);

// The heading of a printed layout: "3).   2800.00 x 2070.00 / Oak", the
// full panel size in the display units and the material when it has one.
QString LayoutHeadingText(const TCutPanel &panel, int number);
// The statistics of a printed layout: repeat count, kerf (with its share of
// the area when above 0), used, offcut and scrap shares.
QString LayoutStatisticsText(const TCutPanel &panel, const TLangForm &texts);
