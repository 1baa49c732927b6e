#pragma once
// One grid printed as a paged table: row 0 of the grid gives the title row,
// repeated at the top of every continued page, the rows below it the data.
// Made for one table and dropped after it.

#include "CellTable.h"
#include "OVDrawTable.h"
#include "OVPrintout.h"

#include <QFontMetrics>
#include <QString>

#include <memory>
#include <vector>

class TMyDrawTable
{
public:
    // Nothing passed in is owned; all of it must outlive the table.
    TMyDrawTable(TOVPrintout *printout, const TCellTable *grid, const TFont *font, const std::vector<int> *relWidths,
                 const std::vector<int> *alignments);
    TMyDrawTable(const TMyDrawTable &) = delete;
    TMyDrawTable &operator=(const TMyDrawTable &) = delete;

    TOVPrintout *Printout;
    std::unique_ptr<TOVDrawTable> Table;
    const TFont *Font;
    TFont TitleFont;                       // the default font, bold
    const TCellTable *Grid;
    const std::vector<int> *RelWidths;
    const std::vector<int> *Alignments;    // 0 start, 1 centre, 2 end, 3 justify
    int LastFilledRow = 0;
    QString Caption;                       // printed above the table; blank: none
    bool TitleFromGrid = true;
    bool GridLines = true;                 // false: each cell draws its bottom line only

    // Draws the table at x from y on, beginning pages as it needs; y becomes
    // the bottom of its last part. Returns whether the table ended.
    bool Draw(int x, int &y);
    // The cell event of Table.
    void GetCellParams(int col, int row, bool title, TTableCell &cell);

private:
    void NewPage(int &y);
    // Gives every column the room for its widest word, so that no number
    // or word is broken inside: the width comes from the columns that have
    // more than their own words need; where the page has too little for
    // all of them, the columns share it by what they need and the texts
    // that still do not fit are printed smaller.
    void FitColumns(const TCanvas &canvas, const TRect &rect);
    // The widest word of a text in a font, in pixels of the document.
    int WidestWord(const TFont &font, const QString &text);
    const QFontMetrics &Metrics(const TFont &font);

    std::vector<int> m_room;  // per column, the width a word may take; empty: every word fits
    std::vector<std::pair<TFont, QFontMetrics>> m_metrics;
    int m_dpiX = 0;
    int m_dpiY = 0;
};
