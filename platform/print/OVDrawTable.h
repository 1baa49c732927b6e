#pragma once
// A table laid out row by row into rectangles of a canvas, one page at a
// time: Draw fills the rectangle with as many rows as fit and reports
// whether the table has ended; the caller opens a new page and calls Draw
// again, and the title rows are drawn again at the top of each continued
// page when RepeatTitles is set.
//
// Cells are asked for their text and looks through OnGetCellParams exactly
// once each (a cell left without text is empty; a row whose cells are all
// left without text takes no room). A row taller than the whole rectangle
// of a continued page is split over as many pages as it needs, so drawing
// always ends.

#include "Canvas.h"

#include <functional>
#include <optional>
#include <vector>

enum TTableColumnWidthUnits { tcwuPixels, tcwuRelative };

// The sides of a cell's frame.
enum TFrameSide { fsLeft = 1, fsRight = 2, fsTop = 4, fsBottom = 8, fsAll = 15 };

struct TTableCell
{
    std::optional<QString> Text; // left empty: nothing supplied
    TFont Font;
    int HAlign = 0;        // 0 start, 1 centre, 2 end, 3 justify
    int LastLineAlign = 0;
    int VAlign = 0;
    int Frame = fsAll;     // TFrameSide bits
};

class TOVDrawTable
{
public:
    int ColCount = 0;
    int RowCount = 0;      // data rows
    int TitleRowCount = 0;
    bool RepeatTitles = true;
    TTableColumnWidthUnits WidthUnits = tcwuRelative;
    std::vector<int> ColWidths;
    TFont DefaultFont;
    int DefaultFrame = fsAll;

    // Called once per cell with its defaults filled in (the default font,
    // start alignments, the default frame).
    std::function<void(int col, int row, bool title, TTableCell &cell)> OnGetCellParams;

    // Draws on from the next row; true when the last row has been drawn.
    // A rectangle without height ends the table at once.
    bool Draw(TCanvas &canvas, const TRect &rect);
    bool Finished() const { return m_finished; }
    // The bottom of what the last Draw drew (its top when nothing).
    int DrawnBottom() const { return m_bottom; }
    // The left edge of every column and, last, the right edge of the last
    // one. With relative widths column i takes (width of rect) x
    // ColWidths[i] / (sum of the widths); when they are all 0 each counts 1.
    std::vector<int> ColumnEdges(const TRect &rect) const;
    // The room between a cell's edges and its text: across and along.
    int PadX(const TCanvas &canvas) const;
    int PadY(const TCanvas &canvas) const;

private:
    using TRow = std::vector<TTableCell>;
    TRow FetchRow(int row, bool title);
    bool Supplied(const TRow &row) const;
    int RowHeight(TCanvas &canvas, const TRow &row, const std::vector<int> &edges) const;
    void DrawRow(TCanvas &canvas, const TRow &row, const std::vector<int> &edges, int top, int offset,
                 int visible, int fullHeight) const;
    int CutHeight(TCanvas &canvas, const TRow &row, int offset, int room) const;

    bool m_started = false;
    bool m_finished = false;
    int m_nextRow = 0;
    int m_rowOffset = 0; // how much of m_nextRow earlier pages have shown
    std::optional<TRow> m_pending;
    std::optional<std::vector<TRow>> m_titles;
    int m_bottom = 0;
};
