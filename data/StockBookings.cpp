/*
 * Books grid rows into the stock table in two stages. CheckBookingRows turns each row's quantity,
 * length and width cells into whole numbers and throws on the first bad cell, before any record is
 * touched. BookRows then finds, for each row, the first live record with the same material and
 * size and changes its quantity. When there is none, it fills the blank last record or a newly
 * added one. The host supplies the time stamp, the part number, a way to add a stock row and an
 * optional callback per booked row.
 */
#include "StockBookings.h"

#include "Dbf.h"
#include "FieldAccess.h"

#include <QHash>

#include <limits>
#include <stdexcept>

using namespace DbfFields;

namespace {

// A number cell: empty is 0; a whole number within 32 bits; else nothing.
bool WholeNumber(const QVariant &value, qint32 &out)
{
    // `out` is set to 0 first, so an empty cell reports success with 0.
    out = 0;
    if (!value.isValid() || value.isNull())
        return true;
    bool ok = false;
    qlonglong number = 0;
    // Integer types are converted directly. Anything else goes through its trimmed text, where
    // "12.5" or "abc" fails.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        number = value.toLongLong(&ok);
        break;
    default: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return true;
        number = text.toLongLong(&ok, 10);
        break;
    }
    }
    // A value such as 3000000000 parses but lies outside 32 bits, so it is rejected.
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return false;
    out = qint32(number);
    return true;
}

QString Key(const QString &material, qint64 length, qint64 width)
{
    // The NUL separates the material from the size so the two cannot run together. For example,
    // "MDF 18", 1000, 500 becomes "MDF 18", NUL, "1000,500".
    return material + QChar(0) + QString::number(length) + QChar(',') + QString::number(width);
}

QString RecordKey(TDbaseTable &t)
{
    return Key(Text(t, "MATERIAL"), Whole(t, "LENGTH_"), Whole(t, "WIDTH_"));
}

// A last record that holds nothing yet (a copied material may stand).
bool Blank(TDbaseTable &t)
{
    return t.RecNo() > 0 && !t.IsDeleted() && Whole(t, "QUANTITY") == 0 && Whole(t, "LENGTH_") == 0
           && Whole(t, "WIDTH_") == 0 && Text(t, "PARTNO").isEmpty() && Text(t, "COMMENT").isEmpty();
}

} // namespace

std::vector<TBookingRow> CheckBookingRows(const std::vector<TBookingCells> &cells)
{
    std::vector<TBookingRow> rows;
    rows.reserve(cells.size());
    for (const TBookingCells &c : cells) {
        TBookingRow r;
        r.Row = c.Row;
        r.Material = c.Material;
        r.Comment = c.Comment;
        // The cells are checked in the order quantity, length, width, which decides which bad cell
        // the message names.
        const std::pair<const QVariant *, qint32 *> numbers[] = {
            {&c.Quantity, &r.Quantity}, {&c.Length, &r.Length}, {&c.Width, &r.Width}};
        for (const auto &[value, out] : numbers)
            if (!WholeNumber(*value, *out))
                throw std::runtime_error(QStringLiteral("Row %1: \"%2\" is not a whole number. Nothing was booked.")
                                             .arg(c.Row)
                                             .arg(value->toString())
                                             .toStdString());
        rows.push_back(r);
    }
    return rows;
}

void BookRows(TDbaseTable &stock, TBookingKind kind, const std::vector<TBookingRow> &rows, const TBookingHost &host)
{
    // The first live record of every material and size, in record order.
    QHash<QString, int> first;
    // Only the first record number seen for a key is kept, so duplicates in the table leave the
    // earliest record as the match.
    const auto remember = [&](const QString &key, int recNo) {
        if (!first.contains(key))
            first.insert(key, recNo);
    };
    for (stock.First(); !stock.Eof(); stock.Next())
        if (!stock.IsDeleted())
            remember(RecordKey(stock), stock.RecNo());

    for (const TBookingRow &row : rows) {
        // Rows with a quantity of 0 or less are skipped entirely; RowBooked is not called for
        // them.
        if (row.Quantity <= 0)
            continue;
        const QString key = Key(row.Material, row.Length, row.Width);
        const auto match = first.constFind(key);
        if (match != first.constEnd()) {
            stock.SetRecNo(match.value());
            EditRecord(stock, [&] {
                const qint64 quantity = Whole(stock, "QUANTITY");
                // For Panels the row's quantity is subtracted: 5 in stock and a row of 2 leave 3.
                // Any other kind adds it, giving 7.
                SetWhole(stock, "QUANTITY", kind == TBookingKind::Panels ? quantity - row.Quantity : quantity + row.Quantity);
                stock.FieldByName(QStringLiteral("UPDATED"))->SetAsDateTime(host.Now);
            });
        } else {
            // An empty table gets a row first so that Last lands on a record.
            if (stock.RecordCount() == 0)
                host.AddStockRow();
            stock.Last();
            if (!Blank(stock)) {
                host.AddStockRow();
                stock.Last();
            }
            const int recNo = stock.RecNo();
            // The reused blank record may have been the first match for its old key, such as a
            // material with size 0,0. Dropping that key stops later rows from matching the record
            // under what it held before.
            const QString old = RecordKey(stock);
            if (first.value(old) == recNo)
                first.remove(old);
            EditRecord(stock, [&] {
                const qint64 quantity = Whole(stock, "QUANTITY");
                // On a new record, Panels subtracts from the blank's quantity, which is 0 here, so
                // a row of 2 stores -2. Other kinds store the row's quantity.
                SetWhole(stock, "QUANTITY", kind == TBookingKind::Panels ? quantity - row.Quantity : row.Quantity);
                stock.FieldByName(QStringLiteral("PARTNO"))->SetAsString(host.PartNo);
                stock.FieldByName(QStringLiteral("MATERIAL"))->SetAsString(row.Material);
                SetWhole(stock, "LENGTH_", row.Length);
                SetWhole(stock, "WIDTH_", row.Width);
                stock.FieldByName(QStringLiteral("COMMENT"))->SetAsString(row.Comment);
                stock.FieldByName(QStringLiteral("UPDATED"))->SetAsDateTime(host.Now);
            });
            // As stored: a later row matches it only as the record reads.
            stock.SetRecNo(recNo);
            remember(RecordKey(stock), recNo);
        }
        if (host.RowBooked)
            host.RowBooked(row);
    }
}
