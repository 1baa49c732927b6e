#pragma once
// The numbers of the panel, part and stock lists, whichever way they come:
// typed, pasted or read from a CSV file. One rule each, so that a value one
// way takes is taken by the others and a refusal reads the same, short and
// in the user's terms: the value by its beginning and why ("is too large").

#include "GridEditing.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// A text as a message quotes it: in double quotes, a long one by its
// beginning and an ellipsis ("7777777777…").
QString Quoted(const QString &text);

// A quantity: blanks around it are dropped and an empty text is 0; else
// digits only (a '-' first where negative quantities are allowed), within
// the 32 bits a quantity holds; where the word is allowed, any text with
// "unlim" in it is an unlimited stock panel. So "12.0", "+3" and "1e3" are
// refused everywhere, "-5" everywhere but in the stock.
struct TQuantityRule
{
    bool Unlimited = false;
    bool Negative = false;

    // Whether a character typed into a quantity cell reaches its editor.
    bool Takes(QChar key) const;
    // The quantity, or nullopt with the reason.
    std::optional<int32_t> Read(const QString &text, QString &reason) const;
    // The quantity; throws the reason.
    int32_t Value(const QString &text) const;
};

// The rule behind each key filter of a quantity cell.
TQuantityRule QuantityRule(TQuantityKeys keys);
// The quantities of the panel list take the word, those of the part list
// digits only.
inline TQuantityKeys ListQuantityKeys(bool panels)
{
    return panels ? TQuantityKeys::DigitsOrUnlimited : TQuantityKeys::Digits;
}

// A length typed in the units of the settings, in hundredths of a
// millimetre, or nullopt with the reason.
std::optional<int32_t> ReadLength(const QString &text, QString &reason);
// The length; throws the reason.
int32_t LengthValue(const QString &text);
// A length as a list file holds it: whole hundredths of a millimetre (whole
// millimetres in an old file, `scale` 100), within the range of lengths, 0
// to the 32-bit limit; blanks around it are dropped and an empty text is 0.
// Nullopt with the reason, which quotes the text as the file has it.
std::optional<int32_t> ReadStoredLength(const QString &text, QString &reason, int scale = 1);

// The message that refuses a file: the title ("Error opening file" unless
// given), the file's path and the first fault, each on its own line.
QString FileRefusal(const QString &path, const QString &fault, const QString &title = QString());
// Where a refused value of a file stands and why: "Line 3, field 1
// (Quantity): ...", the field by its position and the list's column header
// for it (when it has one), or the line alone when position is 0.
QString FaultAt(size_t line, size_t position, const QString &name, const QString &reason);

// What the job's record keeps of its part list: the total area in square
// metres, summed in single precision part by part, and the number of parts.
struct TJobTotals
{
    float Area = 0;
    qint64 Count = 0;

    // A part of the list; one without a quantity adds nothing.
    void Add(qint64 quantity, qint64 length, qint64 width);
    // Why the job's record cannot hold these totals, or nullopt.
    std::optional<QString> Problem() const;
};

class TDbaseTable;

// The totals of the live records of a part table. `adjust`, when given, may
// first change a record's quantity, length and width (into what an edit
// would make them).
using TPartSizes = std::array<qint64, 3>; // quantity, length, width
TJobTotals PartTableTotals(TDbaseTable &parts, const std::function<void(int recNo, TPartSizes &sizes)> &adjust = {});
