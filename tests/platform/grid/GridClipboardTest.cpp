/*
 * Exercises GridClipboard between plain text, a binary cell form and a TCellTable. DecodeText and
 * EncodeText turn tab- and line-separated text into a TCellBlock and back, EncodeCells and
 * DecodeCells round-trip the cell form, and ReadMimeData picks the content form. FitForm decides
 * whether content keeps its cell form for a target grid and column, and Paste writes it into a
 * table through TPasteHandlers callbacks, asked about the block and then each cell.
 */
#include "GridClipboard.h"

#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {
// One string per row with the values joined by '|', so a 2x2 block of a,b,c,d gives {"a|b",
// "c|d"}.
QStringList Values(const TCellBlock &b)
{
    QStringList out;
    for (int r = 0; r < b.Rows; ++r) {
        QStringList row;
        for (int c = 0; c < b.Cols; ++c)
            row << b.At(c, r).Value;
        out << row.join('|');
    }
    return out;
}
} // namespace

TEST(GridClipboard, TextIsSplitIntoCells)
{
    struct Case { QString Text; QStringList Rows; };
    // Rows shorter than the widest are padded with empty cells ("a|"), a leading empty row is
    // kept, and a quote at the start of a cell opens a field that may hold tabs and line breaks,
    // while one after other text stays in the value.
    const Case cases[] = {
        {"a\tb\nc\td\n", {"a|b", "c|d"}},
        {"a\tb\r\nc\td", {"a|b", "c|d"}},
        {"a\rb\tc\r", {"a|", "b|c"}},        // a carriage return alone ends a line
        {"1\t\t3\n\n\t\n", {"1||3"}},      // trailing rows without text go
        {"\n1\n", {"", "1"}},
        {"\"two\nlines\"\tx\n", {"two\nlines|x"}},
        {"12\"\t\"a\tb\"\n", {"12\"|a\tb"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Values(GridClipboard::DecodeText(c.Text)), c.Rows) << c.Text.toStdString();
}

TEST(GridClipboard, CellFormRoundTripsAndRefusesGarbage)
{
    TCellBlock block;
    block.Cols = 2;
    block.Rows = 1;
    TCell a;
    a.Value = "2 440";
    a.Custom = 244000;
    TCell b;
    b.CheckBox = true;
    b.Checked = true;
    b.Custom = "Y";
    b.Literal = true;
    block.Cells = {a, b};
    const QByteArray data = GridClipboard::EncodeCells(block);
    const auto back = GridClipboard::DecodeCells(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->At(0, 0).Custom.toInt(), 244000);
    EXPECT_TRUE(back->At(1, 0).Checked && back->At(1, 0).CheckBox && back->At(1, 0).Literal);
    // Data cut three bytes short decodes to nothing, not a partial block.
    EXPECT_FALSE(GridClipboard::DecodeCells(data.left(data.size() - 3)));
    EXPECT_FALSE(GridClipboard::DecodeCells("not a grid"));
    // The same first four bytes followed by oversized values must also decode to nothing.
    QByteArray huge = data.left(4);
    huge.append(QByteArray::fromHex("7fffffff7fffffff"));
    EXPECT_FALSE(GridClipboard::DecodeCells(huge));
    // Tabs and line breaks inside a value are quoted; a check box without a
    // text is written as its letter.
    block.Cells[0].Value = "x\ty\nz";
    EXPECT_EQ(GridClipboard::EncodeText(block), "\"x\ty\nz\"\tY\n");
    block.Cells[1].Checked = false;
    // Once unchecked, the check box is written as N and reads back as that letter.
    EXPECT_EQ(Values(GridClipboard::DecodeText(GridClipboard::EncodeText(block))), QStringList{"x\ty\nz|N"});
}

TEST(GridClipboard, PasteAddsRowsAsksPerCellAndEndsOnce)
{
    TCellTable table(3, 2);
    table.Set(1, 1, "old", 1);
    QStringList log;
    TPasteHandlers handlers;
    handlers.PastePlainText = [&](int col, int row, const QString &text, bool &refuse) {
        log << QString("%1,%2=%3").arg(col).arg(row).arg(text);
        refuse = col == 2;
    };
    handlers.EndPaste = [&] { log << "end"; };
    TClipContent content;
    content.Form = TClipContent::Text;
    content.Block = GridClipboard::DecodeText("'007\tx\tcut off\n5\ty\n");
    // The block lands at (1,1) in a 3-column table: its third column falls past column 2 and is
    // dropped, one row is added for its second row, and column 2 cells are refused, so 2 cells are
    // stored and returned.
    EXPECT_EQ(GridClipboard::Paste(table, 1, 1, content, true, handlers), 2);
    EXPECT_EQ(table.RowCount(), 3);
    // Handlers see the text with its leading apostrophe, while the stored value drops it and sets
    // Literal; EndPaste comes once after all cells.
    EXPECT_EQ(log.join(' '), "1,1='007 2,1=x 1,2=5 2,2=y end");
    EXPECT_EQ(table.Cell(1, 1), "007");
    EXPECT_TRUE(table.At(1, 1).Literal);
    EXPECT_EQ(table.CustomData(1, 1).toInt(), 1); // a text paste leaves the custom data
    EXPECT_EQ(table.Cell(2, 1), "");

    // Without added rows the block is clipped at the last row.
    TCellTable fixed(3, 2);
    // With empty handlers and no added rows, only block row 1 fits, giving its 2 cells.
    EXPECT_EQ(GridClipboard::Paste(fixed, 1, 1, content, false, {}), 2);
    EXPECT_EQ(fixed.RowCount(), 2);
}

TEST(GridClipboard, AFailingCellEndsThePasteAndTakesTheNewRowsBack)
{
    TCellTable table(2, 2);
    bool ended = false;
    TPasteHandlers handlers;
    handlers.PastePlainText = [&](int, int row, const QString &, bool &) {
        if (row == 2)
            throw std::runtime_error("'abc' is not a valid length");
    };
    handlers.EndPaste = [&] { ended = true; };
    TClipContent content;
    content.Form = TClipContent::Text;
    content.Block = GridClipboard::DecodeText("1\nabc\n3\n");
    // Rows 1 to 3 would be filled with two rows added; the exception from row 2 reaches the
    // caller, but EndPaste runs, the added rows go and row 1 keeps its value.
    EXPECT_THROW(GridClipboard::Paste(table, 1, 1, content, true, handlers), std::runtime_error);
    EXPECT_TRUE(ended);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(1, 1), "1");
}

TEST(GridClipboard, PicturesNeverEnterACell)
{
    QMimeData mime;
    mime.setImageData(QImage(4, 4, QImage::Format_RGB32));
    const TClipContent content = GridClipboard::ReadMimeData(&mime);
    EXPECT_EQ(content.Form, TClipContent::Picture);
    TCellTable table(2, 2);
    int asked = 0;
    TPasteHandlers handlers;
    handlers.PasteGraphics = [&](int, int, bool &refuse) { ++asked; refuse = true; };
    // PasteGraphics is asked once at the anchor; refused, nothing is stored and the count is 0.
    EXPECT_EQ(GridClipboard::Paste(table, 1, 1, content, true, handlers), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(table.RowCount(), 2);
}

TEST(GridClipboard, CellFormOnlyOntoTheSameGridAndLikeColumns)
{
    TCellBlock block;
    block.Cols = 2;
    block.Rows = 1;
    block.Cells.resize(2);
    block.Cells[0].Value = "5";
    block.Cells[0].Custom = 5;
    block.Cells[1].Value = "1 000 mm";
    block.Cells[1].Custom = 100000;
    block.Source = "PartsGrid";
    block.Kinds = {1, 3};
    QMimeData mime;
    mime.setData(GridClipboard::CellMimeType(), GridClipboard::EncodeCells(block));
    mime.setText(GridClipboard::EncodeText(block));
    // With both the cell form and text present, the cells win, keeping source grid and column
    // kinds.
    const TClipContent content = GridClipboard::ReadMimeData(&mime);
    ASSERT_EQ(content.Form, TClipContent::Cells);
    EXPECT_EQ(content.Block.Source, "PartsGrid");
    EXPECT_EQ(content.Block.Kinds, (std::vector<int>{1, 3}));

    TCellTable table(5, 2);
    for (int col = 1; col < 5; ++col)
        table.SetCustomData(col, 0, col); // kinds 1, 2, 3, 4
    struct Case { int Col; QString Target; TClipContent::Kind Form; };
    const Case cases[] = {
        {1, "PartsGrid", TClipContent::Text},  // quantity, then a material column
        {2, "PartsGrid", TClipContent::Text},
        {1, "PanelsGrid", TClipContent::Text}, // another grid
    };
    // Row 0's custom data gives each column's kind: column 1 lands on kinds 1,2 and column 2 on
    // 2,3, neither matching the block's 1,3.
    for (const Case &c : cases)
        EXPECT_EQ(GridClipboard::FitForm(content, table, c.Col, c.Target).Form, c.Form) << c.Col;
    // Column 2 now has kind 3, so pasting at column 1 lands on kinds 1,3 and keeps the cell form.
    table.SetCustomData(2, 0, 3);
    const TClipContent fitted = GridClipboard::FitForm(content, table, 1, "PartsGrid");
    EXPECT_EQ(fitted.Form, TClipContent::Cells);
    // Past the last column nothing lands, so only landing columns count.
    EXPECT_EQ(GridClipboard::FitForm(content, table, 4, "PartsGrid").Form, TClipContent::Text);
    table.SetCustomData(4, 0, 1);
    EXPECT_EQ(GridClipboard::FitForm(content, table, 4, "PartsGrid").Form, TClipContent::Cells);
    // Kinds 3,4 do not match, and the text fallback carries the display values.
    const TClipContent text = GridClipboard::FitForm(content, table, 3, "PartsGrid");
    EXPECT_EQ(Values(text.Block), QStringList{"5|1 000 mm"});
}

TEST(GridClipboard, ARefusedBlockStoresNothing)
{
    TCellTable table(3, 2);
    table.Set(1, 1, "old", 1);
    int cells = 0;
    bool ended = false;
    TPasteHandlers handlers;
    handlers.CheckPaste = [&](int col, int row, const TClipContent &content, bool &refuse) {
        EXPECT_EQ(col, 1);
        EXPECT_EQ(row, 1);
        refuse = content.Block.Rows == 3;
    };
    handlers.PastePlainText = [&](int, int, const QString &, bool &) { ++cells; };
    handlers.EndPaste = [&] { ended = true; };
    TClipContent content;
    content.Form = TClipContent::Text;
    content.Block = GridClipboard::DecodeText("a\nb\nc\n");
    // CheckPaste sees the whole block once at the anchor before any cell; refusing it stores no
    // cell, skips EndPaste and adds no row.
    EXPECT_EQ(GridClipboard::Paste(table, 1, 1, content, true, handlers), 0);
    EXPECT_EQ(cells, 0);
    EXPECT_FALSE(ended);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(1, 1), "old");
    content.Block = GridClipboard::DecodeText("a\nb\n");
    EXPECT_EQ(GridClipboard::Paste(table, 1, 1, content, true, handlers), 2);
    EXPECT_TRUE(ended);
}
