#include "MyDrawTable.h"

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
    const int align = col >= 0 && col < int(Alignments->size()) ? (*Alignments)[col] : OVPrintout::taStart;
    cell.HAlign = align;
    cell.LastLineAlign = align == OVPrintout::taJustify ? OVPrintout::taStart : align;
    cell.VAlign = OVPrintout::taStart;
    if (!title && col == Table->ColCount - 1)
        LastFilledRow = row;
}
