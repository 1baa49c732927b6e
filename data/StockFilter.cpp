/*
 * Turns the filter row's chosen field, comparison and typed value into a filter expression for the
 * stock table, and switches that filter on or off. BuildStockFilter builds the text,
 * ApplyStockFilter hands it to the table, and TStockFilterRow reads its three controls and reports
 * errors to the user. Two scope guards switch the table's filter off for a while: TStockFilterOff
 * restores only the caller's flag, while TWholeStock restores the filter switch itself.
 */
#include "StockFilter.h"

#include "Dbf.h"
#include "Dialogs.h"
#include "Lengths.h"

#include <QComboBox>
#include <QLineEdit>

#include <stdexcept>

namespace {

// Each quote inside the text is doubled, so it's becomes 'it''s' and the table reads the quote as
// part of the value.
QString Quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// A quantity as typed, checked before it joins the expression: "<" with
// ">5" would otherwise read as "<>5".
QString WholeNumber(const QString &text)
{
    // Only the trimmed text is checked and returned: " 12" passes as "12", while "12a" or a text
    // of blanks throws.
    const QString t = text.trimmed();
    bool ok = false;
    t.toInt(&ok, 10);
    if (!ok)
        throw std::runtime_error(QStringLiteral("\"%1\" is not a valid quantity.").arg(text).toStdString());
    return t;
}

} // namespace

TStockFilter BuildStockFilter(int field, const QString &op, const QString &text)
{
    TStockFilter f;
    f.On = true;
    // The field is the combo index, so an index outside the enum reaches default and turns the
    // filter off. The comparison is pasted in as given: Qty with ">=" and " 12" gives
    // Quantity>=12.
    switch (TStockFilterField(field)) {
    case TStockFilterField::Material:
        f.Expression = QStringLiteral("Material") + op + Quoted(text);
        break;
    case TStockFilterField::Length:
    case TStockFilterField::Width:
        // An empty length or width leaves On true with an empty expression, which lets every
        // record through. Material and information are quoted even when empty.
        if (!text.isEmpty()) {
            const QString name = field == int(TStockFilterField::Length) ? QStringLiteral("Length_") : QStringLiteral("Width_");
            f.Expression = name + op + QString::number(ParseLength(text));
        }
        break;
    case TStockFilterField::Qty:
        if (!text.isEmpty())
            f.Expression = QStringLiteral("Quantity") + op + WholeNumber(text);
        break;
    case TStockFilterField::Information:
        f.Expression = QStringLiteral("Comment") + op + Quoted(text);
        break;
    default:
        f.On = false;
        break;
    }
    return f;
}

void ApplyStockFilter(TDbaseTable &stock, const TStockFilter &filter)
{
    if (!filter.On) {
        // The old expression is cleared as well as switched off, so a later SetFiltered(true)
        // elsewhere filters nothing.
        stock.SetFilter(QString());
        stock.SetFiltered(false);
        return;
    }
    stock.SetFilter(filter.Expression); // raises and keeps the old one when refused
    stock.SetFiltered(true);
}

TStockFilter TStockFilterRow::Filter() const
{
    return BuildStockFilter(Field->currentIndex(), Compare->currentText(), Value->text());
}

bool TStockFilterRow::Apply(TDbaseTable &stock) const
{
    try {
        ApplyStockFilter(stock, Filter());
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        return false;
    }
    return true;
}

bool TStockFilterRow::FieldChosen() const
{
    const bool field = Field->currentIndex() > 0;
    Value->clear();
    Compare->setEnabled(field);
    Value->setEnabled(field);
    if (!field)
        Compare->setCurrentIndex(0);
    return !field;
}

bool TStockFilterRow::AppliesOnKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

TStockFilterOff::TStockFilterOff(TDbaseTable &stock, bool &flag) : m_Flag(flag), m_Was(flag)
{
    m_Flag = true;
    if (stock.Active())
        stock.SetFiltered(false);
}

TStockFilterOff::~TStockFilterOff() { m_Flag = m_Was; }

TWholeStock::TWholeStock(TDbaseTable &stock) : m_Stock(stock), m_Was(stock.Filtered())
{
    if (m_Was)
        m_Stock.SetFiltered(false);
}

TWholeStock::~TWholeStock()
{
    // The table may have been closed during the guard's life, and only an open table gets its
    // filter switched back on.
    if (m_Was && m_Stock.Active())
        m_Stock.SetFiltered(true);
}
