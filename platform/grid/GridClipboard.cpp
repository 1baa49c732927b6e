/*
 * Converts cell blocks to and from the clipboard's two forms and lays a pasted block onto a cell
 * table. EncodeCells and DecodeCells write and read the binary cell form with QDataStream, while
 * EncodeText and DecodeText go through DelimitedText with tabs. MakeMimeData stores both forms.
 * ReadMimeData takes the cell form when it decodes and keeps a text copy in TextBlock, then falls
 * back to text and then to a picture. FitForm chooses between those two copies for the target grid
 * before Paste writes them cell by cell through the handlers.
 */
#include "GridClipboard.h"

#include "DelimitedText.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <exception>

namespace GridClipboard {

namespace {
// Written first and checked first on reading, so data of another layout is refused before any of
// its sizes are trusted.
constexpr quint32 kMagic = 0x42474332; // format tag and version of the cell form
}

QString CellMimeType() { return QStringLiteral("application/x-brivanto-grid-cells"); }

QByteArray EncodeCells(const TCellBlock &block)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Both sides set the same stream version, so the QString and QVariant encodings match between
    // writer and reader.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << qint32(block.Cols) << qint32(block.Rows) << block.Source;
    for (int c = 0; c < block.Cols; ++c)
        out << qint32(c < int(block.Kinds.size()) ? block.Kinds[size_t(c)] : 0);
    for (const TCell &cell : block.Cells)
        out << cell.Value << cell.Custom << cell.Literal << cell.CheckBox << cell.Checked;
    return data;
}

std::optional<TCellBlock> DecodeCells(const QByteArray &data)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 cols = 0;
    qint32 rows = 0;
    QString source;
    in >> magic >> cols >> rows >> source;
    // Each cell takes at least a few bytes, which bounds what a damaged or
    // foreign clipboard can make us allocate.
    if (in.status() != QDataStream::Ok || magic != kMagic || cols < 0 || rows < 0
        || qint64(cols) * rows > data.size())
        return std::nullopt;
    // A block with no columns or no rows is kept as 0 by 0, and then no kinds or cells are read.
    if (cols == 0 || rows == 0)
        cols = rows = 0;
    TCellBlock block;
    block.Cols = cols;
    block.Rows = rows;
    block.Source = source;
    block.Kinds.resize(size_t(cols));
    for (int &kind : block.Kinds) {
        qint32 k = 0;
        in >> k;
        kind = k;
    }
    // Cells are read row by row in the order EncodeCells wrote them, which is the order
    // TCellBlock::At indexes.
    block.Cells.resize(size_t(cols) * rows);
    for (TCell &cell : block.Cells)
        in >> cell.Value >> cell.Custom >> cell.Literal >> cell.CheckBox >> cell.Checked;
    // A stream that ends early sets a failing status, so a partly read block is never returned.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return block;
}

QString EncodeText(const TCellBlock &block)
{
    std::vector<DelimitedText::TRow> rows(size_t(block.Rows));
    for (int r = 0; r < block.Rows; ++r) {
        for (int c = 0; c < block.Cols; ++c) {
            const TCell &cell = block.At(c, r);
            QString value = cell.Value;
            // A check-box cell keeps its own text when it has one; only an empty one is written as
            // its box state.
            if (cell.CheckBox && value.isEmpty())
                value = cell.Checked ? QStringLiteral("Y") : QStringLiteral("N");
            rows[size_t(r)].push_back(value.toStdString());
        }
    }
    return QString::fromStdString(DelimitedText::Write(rows, '\t', "\n"));
}

TCellBlock DecodeText(const QString &text)
{
    DelimitedText::TTable table = DelimitedText::Read(text.toStdString(), '\t');
    const auto blank = [](const DelimitedText::TRow &row) {
        for (const std::string &field : row)
            if (!field.empty())
                return false;
        return true;
    };
    // Dropping blank rows at the end keeps a final line end or trailing empty lines from adding
    // rows to a paste.
    while (!table.Rows.empty() && blank(table.Rows.back()))
        table.Rows.pop_back();
    int cols = 0;
    for (const DelimitedText::TRow &row : table.Rows)
        cols = std::max(cols, int(row.size()));
    TCellBlock block;
    block.Cols = cols;
    block.Rows = int(table.Rows.size());
    block.Cells.resize(size_t(block.Cols) * block.Rows);
    for (int r = 0; r < block.Rows; ++r) {
        const DelimitedText::TRow &row = table.Rows[size_t(r)];
        for (int c = 0; c < int(row.size()); ++c)
            block.Cells[size_t(r) * cols + c].Value = QString::fromStdString(row[size_t(c)]);
    }
    return block;
}

TClipContent FitForm(const TClipContent &content, const TCellTable &table, int col, const QString &target)
{
    if (content.Form != TClipContent::Cells)
        return content;
    // Cells from a grid with another name never fit; within the same grid, each pasted column's
    // kind must equal the target column's header custom data.
    bool fits = content.Block.Source == target;
    // Columns that fall past the table's last column are not checked, because Paste clips them
    // anyway.
    for (int c = 0; fits && c < content.Block.Cols && col + c < table.ColCount(); ++c) {
        const int kind = c < int(content.Block.Kinds.size()) ? content.Block.Kinds[size_t(c)] : 0;
        fits = kind == table.CustomData(col + c, 0).toInt();
    }
    if (fits)
        return content;
    TClipContent text;
    text.Form = TClipContent::Text;
    // The fallback holds values only, so the custom data, literal flags and check boxes of the
    // copied cells do not reach the target.
    text.Block = content.TextBlock;
    return text;
}

QMimeData *MakeMimeData(const TCellBlock &block)
{
    // The object is new and has no parent; the caller owns it or hands it on.
    auto *mime = new QMimeData;
    mime->setData(CellMimeType(), EncodeCells(block));
    mime->setText(EncodeText(block));
    return mime;
}

TClipContent ReadMimeData(const QMimeData *mime)
{
    TClipContent content;
    if (!mime)
        return content;
    if (mime->hasFormat(CellMimeType())) {
        if (std::optional<TCellBlock> block = DecodeCells(mime->data(CellMimeType()))) {
            content.Form = TClipContent::Cells;
            content.Block = std::move(*block);
            // When there is no text beside the cell form, the text copy is built from the cells,
            // so FitForm always has a fallback.
            content.TextBlock = DecodeText(mime->hasText() ? mime->text() : EncodeText(content.Block));
            return content;
        }
    }
    // Cell data that fails to decode falls through to here and is read as text.
    if (mime->hasText()) {
        content.Form = TClipContent::Text;
        content.Block = DecodeText(mime->text());
        return content;
    }
    if (mime->hasImage())
        content.Form = TClipContent::Picture;
    return content;
}

int Paste(TCellTable &table, int col, int row, const TClipContent &content, bool addRows,
          const TPasteHandlers &handlers, const std::function<void(int)> &setRowCount)
{
    // The setRowCount callback lets a widget hear both of growth and of the shrink back after a
    // failure.
    const auto resize = [&](int count) {
        if (setRowCount)
            setRowCount(count);
        else
            table.SetRowCount(count);
    };
    const int oldRowCount = table.RowCount();
    int stored = 0;
    // The first exception is kept and rethrown only after EndPaste has run.
    std::exception_ptr failure;
    try {
        // Empty content, or a negative start cell, stores nothing, but EndPaste still runs.
        if (content.Form == TClipContent::Picture) {
            bool refuse = false;
            if (handlers.PasteGraphics)
                handlers.PasteGraphics(col, row, refuse);
            // A picture never enters a cell, refused or not.
        } else if (content.Form != TClipContent::Empty && col >= 0 && row >= 0) {
            const TCellBlock &block = content.Block;
            if (handlers.CheckPaste) {
                bool refuse = false;
                handlers.CheckPaste(col, row, content, refuse);
                if (refuse)
                    return 0;
            }
            if (addRows && row + block.Rows > table.RowCount())
                resize(row + block.Rows);
            // Example: a 5-column, 10-row table with a 3 by 4 block at column 3, row 8 and addRows
            // grows to 12 rows, and lastCol = min(5, 6) = 5 clips the paste to columns 3 and 4, so
            // at most 8 cells are stored.
            const int lastRow = std::min(table.RowCount(), row + block.Rows);
            const int lastCol = std::min(table.ColCount(), col + block.Cols);
            for (int r = row; r < lastRow; ++r) {
                for (int c = col; c < lastCol; ++c) {
                    const TCell &source = block.At(c - col, r - row);
                    bool refuse = false;
                    if (content.Form == TClipContent::Cells) {
                        if (handlers.Paste)
                            handlers.Paste(c, r, source, refuse);
                        if (!refuse) {
                            TCell cell = source;
                            // The target cell keeps its own colour, because the cell form carries
                            // none.
                            cell.Color = table.At(c, r).Color;
                            table.Put(c, r, cell);
                            ++stored;
                        }
                    } else {
                        if (handlers.PastePlainText)
                            handlers.PastePlainText(c, r, source.Value, refuse);
                        if (!refuse) {
                            // Text goes through SetTyped, so a leading apostrophe marks the value
                            // as literal text.
                            table.SetTyped(c, r, source.Value);
                            ++stored;
                        }
                    }
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
        // Only the growth this paste made is undone; values that were already stored stay.
        if (table.RowCount() > oldRowCount)
            resize(oldRowCount);
    }
    if (handlers.EndPaste) {
        try {
            handlers.EndPaste();
        } catch (...) {
            // An exception from EndPaste is rethrown only when the paste itself did not fail.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return stored;
}

} // namespace GridClipboard
