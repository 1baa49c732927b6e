/*
 * Tests call SetPanels or SetParts to build a list, act through Form1, then check the tables and
 * Asked(). SetPanels and SetParts write panel and part records straight into the data module's
 * tables and refill the matching grid. Field, Whole, Column and RowNumbers read fields back by
 * record number, and each of them moves the table's current record as it reads. Asked drains the
 * scripted answers, so each check sees only the questions of its own step.
 */
#pragma once
// The main window started with temporary folders and scripted dialogs, and
// helpers that fill and read the panel and part lists.

#include "CellGrid.h"
#include "FormsFixture.h"
#include "GridCells.h"
#include "GridEditing.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "Unit2.h"
#include "setari.h"

#include <QDir>
#include <QFile>

#include <vector>

// Quantity, length and width go into the integer fields unchanged, so lengths are in stored units:
// the paste tests expect a typed 100 to be stored as 10000.
struct TPanelRow
{
    int Qty;
    int Length;
    int Width;
    QString Material;
    QString Comment;
};

// Turn is written to ALLOWTURN as "Y" or "N". Rows listed with only five values get no turn and an
// empty part code.
struct TPartRow
{
    int Qty;
    int Length;
    int Width;
    QString Material;
    QString Comment;
    bool Turn = false;
    QString Partcode = {};
};

inline TCell CellOf(const QString &value, const QVariant &custom)
{
    TCell cell;
    cell.Value = value;
    cell.Custom = custom;
    return cell;
}

class MainWindowFixture : public TFormsFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base setup ends SetUp here, before the separator is set or the
        // forms start.
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        // The point separator is in force when the forms start; tests that switch to ',' must set
        // it back.
        SetLocaleDecimalSeparator('.');
        StartForms({.Size = {1000, 700}});
    }

    // Table1 holds the panels, Table2 the parts and Table7 the jobs, as the tests below use them.
    static TDbaseTable *Panels() { return DataModule2->Table1; }
    static TDbaseTable *Parts() { return DataModule2->Table2; }
    static TDbaseTable *Jobs() { return DataModule2->Table7; }

    static QString Field(TDbaseTable *t, int recNo, const char *name)
    {
        // recNo counts from 1, as the loops below use it.
        t->SetRecNo(recNo);
        return t->FieldByName(name)->AsString();
    }
    static qint64 Whole(TDbaseTable *t, int recNo, const char *name)
    {
        t->SetRecNo(recNo);
        return t->FieldByName(name)->AsInteger();
    }
    // One field of every record, in record order.
    static QStringList Column(TDbaseTable *t, const char *field)
    {
        QStringList values;
        // Records run from 1 to RecordCount, so an empty table gives an empty list.
        for (int i = 1; i <= t->RecordCount(); ++i)
            values << Field(t, i, field);
        return values;
    }
    // The row numbers of the records, in record order.
    static std::vector<int> RowNumbers(TDbaseTable *t)
    {
        std::vector<int> numbers;
        for (int i = 1; i <= t->RecordCount(); ++i)
            numbers.push_back(int(Whole(t, i, "SORTORDER")));
        return numbers;
    }

    // Replaces a list with these rows, numbered in order, as the grid
    // shows them after a refill.
    static void SetPanels(const std::vector<TPanelRow> &rows)
    {
        TDbaseTable *t = Panels();
        // Pack follows EmptyTable so the appended rows are the only records and are numbered from
        // 1, as Field and Whole expect.
        t->EmptyTable();
        t->Pack();
        int n = 0;
        for (const TPanelRow &r : rows) {
            // Each new record is appended, made current with Last and opened with Edit, so the
            // field writes land on it before Post.
            t->Append();
            t->Last();
            t->Edit();
            t->FieldByName("QUANTITY")->SetAsInteger(r.Qty);
            t->FieldByName("LENGTH_")->SetAsInteger(r.Length);
            t->FieldByName("WIDTH_")->SetAsInteger(r.Width);
            t->FieldByName("MATERIAL")->SetAsString(r.Material);
            t->FieldByName("COMMENT")->SetAsString(r.Comment);
            // SORTORDER runs 1, 2, 3 in the vector's order, so RowNumbers of a fresh list reads
            // {1, 2, ...}.
            t->FieldByName("SORTORDER")->SetAsInteger(++n);
            t->Post();
        }
        // Without the refill the grid would still show the rows from before the table was emptied.
        Form1->FillPanelsGrid(-1);
    }
    static void SetParts(const std::vector<TPartRow> &rows)
    {
        TDbaseTable *t = Parts();
        t->EmptyTable();
        t->Pack();
        int n = 0;
        for (const TPartRow &r : rows) {
            t->Append();
            t->Last();
            t->Edit();
            t->FieldByName("QUANTITY")->SetAsInteger(r.Qty);
            t->FieldByName("LENGTH_")->SetAsInteger(r.Length);
            t->FieldByName("WIDTH_")->SetAsInteger(r.Width);
            t->FieldByName("MATERIAL")->SetAsString(r.Material);
            t->FieldByName("COMMENT")->SetAsString(r.Comment);
            t->FieldByName("ALLOWTURN")->SetAsString(r.Turn ? "Y" : "N");
            t->FieldByName("PARTCODE")->SetAsString(r.Partcode);
            t->FieldByName("SORTORDER")->SetAsInteger(++n);
            t->Post();
        }
        Form1->FillPartsGrid(-1, 1);
    }


    // No separator is added, so id 12 gives DataDir followed directly by "12".
    QString JobFolder(int id) const { return Form1->DataDir + QString::number(id); }
    // A file's bytes, as a text that test output shows readably.
    static std::string Read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>", so the comparison fails with readable
        // output instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
    }
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // A failed ASSERT returns from Write only; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Questions asked since the last look, and forgets them.
    QStringList Asked()
    {
        // The list is copied before Clear, so the returned questions survive.
        const QStringList asked = Answers.Messages();
        Answers.Clear();
        return asked;
    }
};
