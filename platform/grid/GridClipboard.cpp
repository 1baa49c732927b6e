#include "GridClipboard.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringList>

#include <exception>

namespace GridClipboard {

namespace {
constexpr quint32 kMagic = 0x42474331; // format tag and version of the cell form
}

QString CellMimeType() { return QStringLiteral("application/x-brivanto-grid-cells"); }

QByteArray EncodeCells(const TCellBlock &block)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << qint32(block.Cols) << qint32(block.Rows);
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
    in >> magic >> cols >> rows;
    // Each cell takes at least a few bytes, which bounds what a damaged or
    // foreign clipboard can make us allocate.
    if (in.status() != QDataStream::Ok || magic != kMagic || cols < 0 || rows < 0
        || qint64(cols) * rows > data.size())
        return std::nullopt;
    if (cols == 0 || rows == 0)
        cols = rows = 0;
    TCellBlock block;
    block.Cols = cols;
    block.Rows = rows;
    block.Cells.resize(size_t(cols) * rows);
    for (TCell &cell : block.Cells)
        in >> cell.Value >> cell.Custom >> cell.Literal >> cell.CheckBox >> cell.Checked;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return block;
}

QString EncodeText(const TCellBlock &block)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    QString text;
    for (int r = 0; r < block.Rows; ++r) {
        QStringList fields;
        for (int c = 0; c < block.Cols; ++c) {
            QString value = block.At(c, r).Value;
            fields << value.replace(breaks, QStringLiteral(" "));
        }
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

TCellBlock DecodeText(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\n|\\r"));
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    std::vector<QStringList> rows;
    int cols = 0;
    for (const QString &line : lines) {
        rows.push_back(line.split(QLatin1Char('\t')));
        cols = std::max(cols, int(rows.back().size()));
    }
    TCellBlock block;
    block.Cols = cols;
    block.Rows = int(rows.size());
    block.Cells.resize(size_t(block.Cols) * block.Rows);
    for (int r = 0; r < block.Rows; ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            block.Cells[size_t(r) * cols + c].Value = rows[r][c];
    return block;
}

QMimeData *MakeMimeData(const TCellBlock &block)
{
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
            return content;
        }
    }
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
    const auto resize = [&](int count) {
        if (setRowCount)
            setRowCount(count);
        else
            table.SetRowCount(count);
    };
    const int oldRowCount = table.RowCount();
    int stored = 0;
    std::exception_ptr failure;
    try {
        if (content.Form == TClipContent::Picture) {
            bool refuse = false;
            if (handlers.PasteGraphics)
                handlers.PasteGraphics(col, row, refuse);
            // A picture never enters a cell, refused or not.
        } else if (content.Form != TClipContent::Empty && col >= 0 && row >= 0) {
            const TCellBlock &block = content.Block;
            if (addRows && row + block.Rows > table.RowCount())
                resize(row + block.Rows);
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
                            cell.Color = table.At(c, r).Color;
                            table.Put(c, r, cell);
                            ++stored;
                        }
                    } else {
                        if (handlers.PastePlainText)
                            handlers.PastePlainText(c, r, source.Value, refuse);
                        if (!refuse) {
                            table.SetTyped(c, r, source.Value);
                            ++stored;
                        }
                    }
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
        if (table.RowCount() > oldRowCount)
            resize(oldRowCount);
    }
    if (handlers.EndPaste) {
        try {
            handlers.EndPaste();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return stored;
}

} // namespace GridClipboard
