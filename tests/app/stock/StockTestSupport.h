/*
 * Provides the fixture for the stock tests. It starts the forms under a fixed manual clock with a
 * point as the decimal separator, and it offers static helpers. SetStock rewrites the stock table
 * directly and refills the grid. Field, Whole and SortOrders read records by number with the
 * filter switched off, then restore it. Filter drives the filter row as a user would. Asked
 * collects and clears the dialog messages.
 */
#pragma once
// The main window started with temporary folders and scripted dialogs, and
// helpers that fill and read the stock table and the stock tab's grids.

#include "CellGrid.h"
#include "ColumnKind.h"
#include "Clock.h"
#include "DbfDateTime.h"
#include "FormsFixture.h"
#include "GridCells.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "Unit2.h"
#include "setari.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <vector>

// One stock record. Rows that omit the last fields get an empty comment, a zero date and an empty
// part number.
struct TStockRow
{
    int Qty;
    QString Material;
    int Length;
    int Width;
    QString Comment = {};
    double Updated = 0;
    QString PartNo = {};
};

class StockFixture : public TFormsFixture
{
protected:
    // The clock is installed for the fixture's lifetime, and tests advance it to see new date
    // stamps.
    TManualClock ManualClock{QDateTime(QDate(2025, 3, 14), QTime(9, 30))};
    TClockScope ClockScope{ManualClock};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        // The decimal separator is set before the forms start, so number parsing and formatting do
        // not depend on the host locale.
        SetLocaleDecimalSeparator('.');
        StartForms({.Size = {1200, 800}});
    }

    static TDbaseTable *Stock() { return DataModule2->Table6; }
    static TCellGrid *Grid() { return Form1->StocGrid; }

    // Replaces the stock with these records, sort order 1..n in this order.
    static void SetStock(const std::vector<TStockRow> &rows)
    {
        TDbaseTable *t = Stock();
        // The filter is cleared and switched off first, so that emptying, packing and appending
        // reach every record.
        t->SetFilter(QString());
        t->SetFiltered(false);
        t->EmptyTable();
        t->Pack();
        int n = 0;
        for (const TStockRow &r : rows) {
            // Each row is appended, moved to with Last and put in edit mode before its fields are
            // set and posted.
            t->Append();
            t->Last();
            t->Edit();
            t->FieldByName("PARTNO")->SetAsString(r.PartNo);
            t->FieldByName("QUANTITY")->SetAsInteger(r.Qty);
            t->FieldByName("MATERIAL")->SetAsString(r.Material);
            t->FieldByName("LENGTH_")->SetAsInteger(r.Length);
            t->FieldByName("WIDTH_")->SetAsInteger(r.Width);
            t->FieldByName("COMMENT")->SetAsString(r.Comment);
            t->FieldByName("SORTORDER")->SetAsInteger(++n);
            t->FieldByName("UPDATED")->SetAsDateTime(r.Updated);
            t->Post();
        }
        Form1->FillStockGrid(1);
    }

    // A filter could hide the requested record, so the filter is switched off for the read and its
    // previous state is put back afterwards.
    static QString Field(int recNo, const char *name)
    {
        TDbaseTable *t = Stock();
        const bool filtered = t->Filtered();
        t->SetFiltered(false);
        t->SetRecNo(recNo);
        const QString value = t->FieldByName(name)->AsString();
        t->SetFiltered(filtered);
        return value;
    }
    // The field text is parsed as a 64-bit integer, and text that does not parse gives 0.
    static qint64 Whole(int recNo, const char *name) { return Field(recNo, name).toLongLong(); }
    // The sort order numbers in record order, of the whole stock.
    static std::vector<int> SortOrders()
    {
        std::vector<int> numbers;
        TDbaseTable *t = Stock();
        const bool filtered = t->Filtered();
        t->SetFiltered(false);
        for (int i = 1; i <= t->RecordCount(); ++i) {
            t->SetRecNo(i);
            numbers.push_back(int(t->FieldByName("SORTORDER")->AsInteger()));
        }
        t->SetFiltered(filtered);
        return numbers;
    }
    // Column 0 of the grid's data rows, top to bottom.
    static QStringList Column(TCellGrid *g, int col)
    {
        // Row 0 is the header and is skipped; the column read is the one passed in.
        QStringList values;
        for (int r = 1; r < g->RowCount(); ++r)
            values << g->Cell(col, r);
        return values;
    }

    // Sets the filter row and presses OK.
    static void Filter(int field, const QString &op, const QString &text)
    {
        // The field's change handler is called directly before the operator is chosen by its text.
        // An operator missing from the list gives index -1, which leaves none chosen.
        Form1->ComboBox1->setCurrentIndex(field);
        Form1->ComboBox1Change();
        Form1->ComboBox2->setCurrentIndex(Form1->ComboBox2->findText(op));
        Form1->Edit1->setText(text);
        Form1->SpeedButton47Click();
    }

    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        // A missing file reads as a marker text, so a byte comparison with a real file still
        // fails.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QString StockPath() { return Form1->DataDir + "stock.db"; }

    QStringList Asked()
    {
        // Returns the messages shown since the last call and clears them.
        const QStringList asked = Answers.Messages();
        Answers.Clear();
        return asked;
    }
};
