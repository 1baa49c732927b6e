/*
 * Lays out a table into one canvas rectangle per page. Draw is called once per rectangle. It
 * computes the column edges, asks OnGetCellParams once for each title row and keeps them, and
 * fetches the data rows one at a time, keeping a row in m_pending until it has been fully shown.
 * Each row is measured with RowHeight and drawn with DrawRow. A row too tall for a fresh continued
 * page is cut by CutHeight, and m_nextRow and m_rowOffset carry the position to the next call.
 */
#include "OVDrawTable.h"

#include "TextOut.h"

#include <algorithm>
#include <climits>

namespace {

// Restores the caller's pen, brush and font when the table is done.
struct TCanvasState
{
    // Copies the pen, brush and font when the table starts. Measuring and drawing set the canvas
    // font cell by cell, and the destructor puts all three back.
    explicit TCanvasState(TCanvas &canvas) : Canvas(canvas), Pen(canvas.Pen), Brush(canvas.Brush), Font(canvas.Font) {}
    ~TCanvasState()
    {
        Canvas.Pen = Pen;
        Canvas.Brush = Brush;
        Canvas.Font = Font;
    }
    TCanvas &Canvas;
    TPen Pen;
    TBrush Brush;
    TFont Font;
};

int LineHeight(TCanvas &canvas) { return canvas.TextHeight(QStringLiteral("Wg")); }

} // namespace

// 100/2540 of an inch is 1 mm at the canvas's resolution, about 24 pixels at 600 dpi, and never
// less than 1.
int TOVDrawTable::PadX(const TCanvas &canvas) const { return std::max(1, MulDiv(100, canvas.PixelsPerInchX(), 2540)); }

// 0.3 mm, about 7 pixels at 600 dpi.
int TOVDrawTable::PadY(const TCanvas &canvas) const { return std::max(1, MulDiv(30, canvas.PixelsPerInchY(), 2540)); }

std::vector<int> TOVDrawTable::ColumnEdges(const TRect &rect) const
{
    // A negative width counts as 0, and a column beyond ColWidths gets width 0. With no columns,
    // the only edge is rect.Left.
    const int n = std::max(0, ColCount);
    std::vector<long long> widths(n, 0);
    for (int i = 0; i < n && i < int(ColWidths.size()); ++i)
        widths[i] = std::max(0, ColWidths[i]);
    std::vector<int> edges(n + 1, rect.Left);
    // Pixel widths are stacked from rect.Left and may run past the right edge. The sum is kept in
    // long long and capped at INT_MAX, so a huge width cannot wrap around.
    if (WidthUnits == tcwuPixels) {
        long long x = rect.Left;
        for (int i = 0; i < n; ++i) {
            x += widths[i];
            edges[i + 1] = int(std::min<long long>(x, INT_MAX));
        }
        return edges;
    }
    long long sum = 0;
    for (long long w : widths)
        sum += w;
    if (sum == 0) {
        std::fill(widths.begin(), widths.end(), 1);
        sum = n;
    }
    // Edges from running sums, so the columns always end at the right edge.
    long long running = 0;
    for (int i = 0; i < n; ++i) {
        running += widths[i];
        // For example, width 1000 with widths {1, 2, 1} and sum 4 gives edges at Left+250,
        // Left+750 and Left+1000. Because each edge is scaled from the running sum, rounding never
        // leaves a gap before the right edge.
        edges[i + 1] = rect.Left + int(static_cast<long long>(rect.Width()) * running / sum);
    }
    return edges;
}

TOVDrawTable::TRow TOVDrawTable::FetchRow(int row, bool title)
{
    // Each call asks the callback once for every column. Draw keeps the result, so a row split
    // over pages is not asked for again.
    TRow cells(ColCount);
    for (int col = 0; col < ColCount; ++col) {
        TTableCell &cell = cells[col];
        cell.Font = DefaultFont;
        cell.Frame = DefaultFrame;
        if (OnGetCellParams)
            OnGetCellParams(col, row, title, cell);
    }
    return cells;
}

bool TOVDrawTable::Supplied(const TRow &row) const
{
    // A row in which no cell was given text is skipped by Draw and takes no room.
    return std::any_of(row.begin(), row.end(), [](const TTableCell &c) { return c.Text.has_value(); });
}

int TOVDrawTable::RowHeight(TCanvas &canvas, const TRow &row, const std::vector<int> &edges) const
{
    const int padX = PadX(canvas);
    int height = 0;
    for (int col = 0; col < ColCount; ++col) {
        const TTableCell &cell = row[col];
        // Cells without text and columns of no width are left out. A row of only such cells
        // measures 0, so no padding is added.
        if (!cell.Text || edges[col + 1] <= edges[col])
            continue;
        canvas.Font = cell.Font;
        TRect r{edges[col] + padX, 0, edges[col + 1] - padX, 0};
        const int extent = OVPrintout::TextOutEx(canvas, r, *cell.Text, -1, OVPrintout::tmMeasure, cell.HAlign,
                                                 cell.LastLineAlign, cell.VAlign);
        // Each measured cell takes at least one line, so a cell with empty text still gets the
        // height of one line.
        height = std::max({height, extent, LineHeight(canvas)});
    }
    return height == 0 ? 0 : height + 2 * PadY(canvas);
}

int TOVDrawTable::CutHeight(TCanvas &canvas, const TRow &row, int offset, int room) const
{
    // Cut between two lines of text where the cells allow it.
    int line = 0;
    for (const TTableCell &cell : row)
        if (cell.Text) {
            canvas.Font = cell.Font;
            line = std::max(line, LineHeight(canvas));
        }
    const int pad = PadY(canvas);
    const int end = offset + room;
    // The cut falls where a whole number of lines ends below the top padding. For example, with
    // pad 7, line height 50, offset 0 and room 180: 7 + 173/50*50 = 157. The page shows 157, and
    // the next one starts at offset 157.
    if (line > 0 && end > pad) {
        const int aligned = pad + (end - pad) / line * line;
        // When not even one more line fits below what earlier pages showed, the whole room is
        // used, so the row still moves on.
        if (aligned > offset)
            return aligned - offset;
    }
    return room;
}

void TOVDrawTable::DrawRow(TCanvas &canvas, const TRow &row, const std::vector<int> &edges, int top, int offset,
                           int visible, int fullHeight) const
{
    const int padX = PadX(canvas);
    const int padY = PadY(canvas);
    // The cell is placed as if its full height began above top, so the part earlier pages showed
    // lies above the visible strip. The clip then hides it.
    const int cellTop = top - offset;
    const int cellBottom = cellTop + fullHeight;
    const int bottom = top + visible;
    const bool split = visible < fullHeight;
    // Frame lines are 0.1 mm thick, at least one pixel.
    const int lineWidth = std::max(1, MulDiv(10, canvas.PixelsPerInchX(), 2540));
    int lastVisible = -1;
    for (int col = 0; col < ColCount; ++col)
        if (edges[col + 1] > edges[col])
            lastVisible = col;
    for (int col = 0; col < ColCount; ++col) {
        const int x0 = edges[col];
        const int x1 = edges[col + 1];
        if (x1 <= x0)
            continue;
        const TTableCell &cell = row[col];
        if (cell.Text && !cell.Text->isEmpty()) {
            if (split)
                canvas.SetClipRect({x0, top, x1, bottom});
            canvas.Font = cell.Font;
            canvas.Brush.Style = bsClear;
            TRect r{x0 + padX, cellTop + padY, x1 - padX, cellBottom - padY};
            OVPrintout::TextOutEx(canvas, r, *cell.Text, -1, OVPrintout::tmDraw, cell.HAlign, cell.LastLineAlign,
                                  cell.VAlign);
            if (split)
                canvas.ResetClip();
        }
        canvas.Pen = TPen{clBlack, lineWidth, psSolid};
        // The right edge of the table stays inside it.
        const int right = col == lastVisible ? x1 - lineWidth : x1;
        if (cell.Frame & fsLeft) {
            canvas.MoveTo(x0, top);
            canvas.LineTo(x0, bottom);
        }
        if (cell.Frame & fsRight) {
            canvas.MoveTo(right, top);
            canvas.LineTo(right, bottom);
        }
        if (cell.Frame & fsTop) {
            canvas.MoveTo(x0, top);
            canvas.LineTo(x1, top);
        }
        if (cell.Frame & fsBottom) {
            canvas.MoveTo(x0, bottom);
            canvas.LineTo(x1, bottom);
        }
    }
}

bool TOVDrawTable::Draw(TCanvas &canvas, const TRect &rect)
{
    // Set before any early return, so DrawnBottom reports the rectangle's top when nothing is
    // drawn.
    m_bottom = rect.Top;
    if (m_finished)
        return true;
    if (rect.Height() <= 0 || ColCount <= 0) {
        m_finished = true;
        return true;
    }
    TCanvasState state(canvas);
    const bool first = !m_started;
    m_started = true;
    const std::vector<int> edges = ColumnEdges(rect);

    if (!m_titles) {
        m_titles.emplace();
        for (int r = 0; r < TitleRowCount; ++r)
            m_titles->push_back(FetchRow(r, true));
    }
    std::vector<int> titleHeights;
    int titleHeight = 0;
    // Title heights are measured again on each call, because the edges depend on the rectangle of
    // this page.
    for (const TRow &title : *m_titles) {
        titleHeights.push_back(RowHeight(canvas, title, edges));
        titleHeight += titleHeights.back();
    }
    bool wantTitles = titleHeight > 0 && (first || RepeatTitles);
    // Titles that fill a whole page would leave no room for any row.
    if (wantTitles && !first && titleHeight >= rect.Height())
        wantTitles = false;

    int y = rect.Top;
    bool titlesDrawn = false;
    // Titles are drawn only just before the first row part, or for an empty table, so a page that
    // gets no row gets no titles either.
    auto drawTitles = [&] {
        if (!wantTitles || titlesDrawn)
            return;
        for (size_t i = 0; i < m_titles->size(); ++i) {
            if (titleHeights[i] > 0)
                DrawRow(canvas, (*m_titles)[i], edges, y, 0, titleHeights[i], titleHeights[i]);
            y += titleHeights[i];
        }
        titlesDrawn = true;
    };

    int rowsDrawn = 0;
    while (m_nextRow < RowCount) {
        if (!m_pending)
            m_pending = FetchRow(m_nextRow, false);
        if (!Supplied(*m_pending)) {
            m_pending.reset();
            ++m_nextRow;
            m_rowOffset = 0;
            continue;
        }
        const int full = RowHeight(canvas, *m_pending, edges);
        const int rest = full - m_rowOffset;
        // Room for titles not yet drawn is counted before deciding whether the row fits.
        const int top = y + (wantTitles && !titlesDrawn ? titleHeight : 0);
        if (top + rest <= rect.Bottom) {
            drawTitles();
            DrawRow(canvas, *m_pending, edges, y, m_rowOffset, rest, full);
            y += rest;
            ++rowsDrawn;
            m_pending.reset();
            ++m_nextRow;
            m_rowOffset = 0;
            continue;
        }
        // The row goes to the next page, unless this already is a fresh
        // continued page: then it cannot fit anywhere and is split here.
        if (rowsDrawn > 0 || (first && m_rowOffset == 0))
            break;
        drawTitles();
        const int room = rect.Bottom - y;
        if (room <= 0)
            break;
        const int cut = CutHeight(canvas, *m_pending, m_rowOffset, room);
        DrawRow(canvas, *m_pending, edges, y, m_rowOffset, cut, full);
        y += cut;
        m_rowOffset += cut;
        break;
    }
    // All rows have been drawn or skipped. Later calls return true at once.
    if (m_nextRow >= RowCount) {
        m_finished = true;
        // A table without rows still shows its titles.
        if (first && rowsDrawn == 0 && titleHeight <= rect.Height())
            drawTitles();
    }
    m_bottom = y;
    return m_finished;
}
