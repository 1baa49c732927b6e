#pragma once
// The bookings of a plan into the stock, without any window: the rows of a
// stock-adjustment grid as plain values, checked as a whole before anything
// is booked, then matched against the stock records and posted one by one.
// The grid and the stock tab's add operation come in through the host.
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class TDbaseTable;

enum class TBookingKind { Panels, Offcuts };

// One grid row as its cells keep it (custom data).
struct TBookingCells
{
    int Row = 0; // the grid row, for messages and for taking it out
    QVariant Quantity, Length, Width;
    QString Material, Comment;
};

// One grid row checked: whole numbers within 32 bits.
struct TBookingRow
{
    int Row = 0;
    qint32 Quantity = 0, Length = 0, Width = 0;
    QString Material, Comment;
};

// The rows with their numbers; an empty cell is 0. A cell that holds no
// whole number within 32 bits (a pasted text) raises std::runtime_error
// naming its row and text, before anything is booked.
std::vector<TBookingRow> CheckBookingRows(const std::vector<TBookingCells> &cells);

struct TBookingHost
{
    // Adds a stock record behind the last row of the stock grid (the stock
    // tab's add operation, with the filter kept off); it becomes the last
    // record of the table.
    std::function<void()> AddStockRow;
    // A row was posted: it leaves the grid, so that a second booking after
    // a failure books only the rest.
    std::function<void(const TBookingRow &row)> RowBooked;
    // The change date stamped on every record touched, and the part number
    // of the records a booking creates.
    double Now = 0;
    QString PartNo;
};

// Books the rows into the stock: rows without a quantity are skipped; a
// row matches the first live record of the same material (exactly, case and
// blanks included), length and width; a row that matches nothing takes
// over a blank last record or gets a new one. Panels are taken out of the
// stock, offcuts put in. Table errors rise; what was posted stays posted.
void BookRows(TDbaseTable &stock, TBookingKind kind, const std::vector<TBookingRow> &rows, const TBookingHost &host);
