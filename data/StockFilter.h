#pragma once
// The filter row of the stock tab and of the stock picker: the field chosen,
// a comparison and a typed value become the one-field filter of the stock
// table. Both windows build it here, so they read the same values the same way.
#include <QString>

class QComboBox;
class QLineEdit;
class TDbaseTable;

// The fields of the filter row, in the order its field list shows them.
enum class TStockFilterField { None = 0, Material, Length, Width, Qty, Information };

struct TStockFilter
{
    // False: no filter at all (the table's filter is switched off).
    bool On = false;
    // What the table filters by; empty lets every record through.
    QString Expression;
};

// Builds the filter. A quantity that is not a whole number and a length that
// the length units refuse raise std::runtime_error with a message for the
// user; texts are quoted with their own quotes doubled, so they are matched
// literally.
TStockFilter BuildStockFilter(int field, const QString &op, const QString &text);

// Gives the stock table that filter. A filter the table refuses raises and
// leaves the table's filter and switch as they were.
void ApplyStockFilter(TDbaseTable &stock, const TStockFilter &filter);

// The controls of the filter row, which both windows have: the field,
// the comparison and the value.
struct TStockFilterRow
{
    QComboBox *Field = nullptr;
    QComboBox *Compare = nullptr;
    QLineEdit *Value = nullptr;

    // The filter the row shows; raises as BuildStockFilter does.
    TStockFilter Filter() const;
    // Builds the row's filter and gives it to the stock table. A row that
    // makes no filter, or a filter the table refuses, is reported to the
    // user and leaves the filter and its switch as they were (false).
    bool Apply(TDbaseTable &stock) const;
    // After the user chose a field: for a field the comparison and the
    // value come on and the value is emptied; for "No filter" both go back
    // and off. True when the filter is to be applied at once.
    bool FieldChosen() const;
    // The keys in the value that apply the filter.
    static bool AppliesOnKey(int key);
};

// Switches the stock table's filter off for its life and leaves it off:
// what was set before is not brought back (a booking leaves the whole stock
// shown), but the flag tells the stock tab not to re-apply its filter row.
class TStockFilterOff
{
public:
    TStockFilterOff(TDbaseTable &stock, bool &flag);
    ~TStockFilterOff();
    TStockFilterOff(const TStockFilterOff &) = delete;
    TStockFilterOff &operator=(const TStockFilterOff &) = delete;

private:
    bool &m_Flag;
    bool m_Was;
};

// Makes every record of the stock table visible for its life and then puts
// the filter switch back, for walks that must see the whole stock.
class TWholeStock
{
public:
    explicit TWholeStock(TDbaseTable &stock);
    ~TWholeStock();
    TWholeStock(const TWholeStock &) = delete;
    TWholeStock &operator=(const TWholeStock &) = delete;

private:
    TDbaseTable &m_Stock;
    bool m_Was;
};
