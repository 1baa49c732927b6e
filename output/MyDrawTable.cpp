#include "MyDrawTable.h"

#include <algorithm>
#include <cstdlib>

TMyDrawTable::TMyDrawTable(TOVPrintout *printout, const TCellTable *grid, const TFont *font,
                           const std::vector<int> *relWidths, const std::vector<int> *alignments)
    : Printout(printout), Table(std::make_unique<TOVDrawTable>()), Font(font), Grid(grid), RelWidths(relWidths),
      Alignments(alignments)
{
    Table->ColCount = Grid->ColCount();
    Table->RowCount = Grid->RowCount();
    Table->TitleRowCount = 1;
    Table->RepeatTitles = true;
    Table->WidthUnits = tcwuRelative;
    Table->ColWidths = *RelWidths;
    Table->DefaultFont = *Font;
    TitleFont = Table->DefaultFont;
    TitleFont.Bold = true;
    Table->OnGetCellParams = [this](int col, int row, bool title, TTableCell &cell) {
        GetCellParams(col, row, title, cell);
    };
}

void TMyDrawTable::NewPage(int &y)
{
    Printout->BeginPage();
    y = 0;
}

bool TMyDrawTable::Draw(int x, int &y)
{
    TOVPrintout &doc = *Printout;
    const int width = doc.PageWidth();
    const int height = doc.PageHeight();
    // Tables stop 3 mm above the bottom of the printable area.
    const int tableBottom = height - MulDiv(300, doc.PixelsPerInchY(), 2540);

    // A table started at or below its bottom limit would have no room at
    // all and end without a single row, so it goes to a new page.
    if (y >= tableBottom)
        NewPage(y);
    if (!GridLines)
        Table->DefaultFrame = fsBottom;

    if (!Caption.trimmed().isEmpty()) {
        TCanvas &canvas = doc.GetCanvas();
        canvas.Font.Size += 2;
        canvas.Font.Bold = true;
        canvas.Font.Underline = true;
        TRect r{x, y, width, y};
        doc.TextOutEx(r, Caption, -1, OVPrintout::tmMeasure, OVPrintout::taStart, OVPrintout::taStart,
                      OVPrintout::taStart);
        // A caption that would end within five lines of the bottom goes to
        // the top of a new page with the table.
        if (r.Bottom >= height - 5 * doc.TextHeight()) {
            NewPage(y);
            r = TRect{x, 0, width, 0};
            canvas.Font.Size += 2; // the page header has reset the font
            canvas.Font.Bold = true;
            canvas.Font.Underline = false;
        }
        doc.TextOutEx(r, Caption, -1, OVPrintout::tmDraw, OVPrintout::taStart, OVPrintout::taStart,
                      OVPrintout::taStart);
        canvas.Font.Size -= 2;
        canvas.Font.Bold = false;
        canvas.Font.Italic = false;
        canvas.Font.Underline = false;
        canvas.Font.StrikeOut = false;
        y = r.Bottom + 15;
    }

    FitColumns(doc.GetCanvas(), TRect{x, y, width, tableBottom});
    // The layer splits a row taller than a page, so every call moves on and
    // this loop ends.
    bool finished = Table->Draw(doc.GetCanvas(), TRect{x, y, width, tableBottom});
    while (!finished) {
        NewPage(y);
        finished = Table->Draw(doc.GetCanvas(), TRect{x, 0, width, tableBottom});
    }
    y = Table->DrawnBottom();
    return finished;
}

void TMyDrawTable::GetCellParams(int col, int row, bool title, TTableCell &cell)
{
    if (title) {
        if (!TitleFromGrid)
            return;
        cell.Text = Grid->Cell(col, 0);
        cell.Font = TitleFont;
    } else {
        // Row 0 holds the titles, which are not data; each data row is
        // supplied once.
        if (row == 0 || row == LastFilledRow)
            return;
        cell.Text = Grid->Cell(col, row);
    }
    // A word wider than its column even after the fitting is printed
    // smaller until it fits whole.
    if (col >= 0 && col < int(m_room.size()) && cell.Text && WidestWord(cell.Font, *cell.Text) > m_room[size_t(col)]) {
        const int room = m_room[size_t(col)];
        TFont font = cell.Font;
        const int widest = WidestWord(font, *cell.Text);
        font.Size = std::max(1, int(qint64(font.Size) * room / std::max(1, widest)));
        while (font.Size > 1 && WidestWord(font, *cell.Text) > room)
            --font.Size;
        cell.Font = font;
    }
    const int align = col >= 0 && col < int(Alignments->size()) ? (*Alignments)[col] : OVPrintout::taStart;
    cell.HAlign = align;
    cell.LastLineAlign = align == OVPrintout::taJustify ? OVPrintout::taStart : align;
    cell.VAlign = OVPrintout::taStart;
    if (!title && col == Table->ColCount - 1)
        LastFilledRow = row;
}

const QFontMetrics &TMyDrawTable::Metrics(const TFont &font)
{
    for (const auto &[known, metrics] : m_metrics)
        if (known == font)
            return metrics;
    m_metrics.emplace_back(font, QFontMetrics(MakeQFont(font, m_dpiX, m_dpiY)));
    return m_metrics.back().second;
}

int TMyDrawTable::WidestWord(const TFont &font, const QString &text)
{
    // Words as the text layout breaks lines: at blanks, tabs and line breaks.
    const QFontMetrics &metrics = Metrics(font);
    int widest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end) {
            const QChar c = text[i];
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                continue;
        }
        if (i > start)
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, i - start)));
        start = i + 1;
    }
    return widest;
}

void TMyDrawTable::FitColumns(const TCanvas &canvas, const TRect &rect)
{
    m_dpiX = canvas.PixelsPerInchX();
    m_dpiY = canvas.PixelsPerInchY();
    m_room.clear();
    const int cols = Table->ColCount;
    const std::vector<int> edges = Table->ColumnEdges(rect);
    const int pad = 2 * Table->PadX(canvas);
    std::vector<int> widths(static_cast<size_t>(cols), 0), needs(static_cast<size_t>(cols), 0);
    bool anyShort = false;
    long long total = 0, needed = 0;
    for (int col = 0; col < cols; ++col) {
        const int width = edges[size_t(col) + 1] - edges[size_t(col)];
        widths[size_t(col)] = width;
        total += width;
        if (width <= 0)
            continue; // a column left out stays out
        int widest = TitleFromGrid ? WidestWord(TitleFont, Grid->Cell(col, 0)) : 0;
        for (int row = 1; row < Grid->RowCount(); ++row)
            widest = std::max(widest, WidestWord(*Font, Grid->Cell(col, row)));
        needs[size_t(col)] = widest + pad;
        needed += needs[size_t(col)];
        anyShort = anyShort || needs[size_t(col)] > width;
    }
    if (!anyShort)
        return;

    std::vector<int> fitted = widths;
    if (needed <= total) {
        // The short columns take what they lack from the others, each
        // giving in proportion to what it has beyond its own needs.
        long long lacking = 0, spare = 0;
        for (int col = 0; col < cols; ++col) {
            const long long gap = needs[size_t(col)] - widths[size_t(col)];
            (gap > 0 ? lacking : spare) += std::abs(gap);
        }
        long long given = 0;
        int roomiest = -1;
        for (int col = 0; col < cols; ++col) {
            const int width = widths[size_t(col)];
            const int need = needs[size_t(col)];
            if (need > width) {
                fitted[size_t(col)] = need;
            } else if (width > need) {
                const long long take = lacking * (width - need) / spare;
                fitted[size_t(col)] = int(width - take);
                given += take;
                if (roomiest < 0 || width - need > widths[size_t(roomiest)] - needs[size_t(roomiest)])
                    roomiest = col;
            }
        }
        if (roomiest >= 0)
            fitted[size_t(roomiest)] -= int(lacking - given); // what the rounding left
    } else {
        // Too little for every word: the columns share the page by what
        // they need, and the cells that still do not fit shrink.
        long long running = 0, placed = 0;
        for (int col = 0; col < cols; ++col) {
            if (widths[size_t(col)] <= 0)
                continue;
            running += needs[size_t(col)];
            const long long edge = total * running / needed;
            fitted[size_t(col)] = int(edge - placed);
            placed = edge;
        }
        m_room.assign(size_t(cols), 0);
        for (int col = 0; col < cols; ++col)
            m_room[size_t(col)] = std::max(1, fitted[size_t(col)] - pad);
    }
    Table->WidthUnits = tcwuRelative;
    Table->ColWidths = fitted;
}
