/*
 * Gives the run's tests a fixture that starts the forms with no kerf, trims, margins or automatic
 * bookings, and empties the panel and part tables. It also gives helpers that append rows written
 * in whole millimetres and read or write one integer field by record number. Add scales each
 * length by Mm, so the tables hold 100 units per millimetre: a 600 mm row is stored as 60000.
 * MessageBoxes keeps only the message-kind requests from the scripted dialog answers, so a test
 * can count the messages a run showed.
 */
#pragma once
// The program's forms started in temporary folders with scripted dialogs,
// and the panel and part tables filled directly, for the run's tests.

#include "FormsFixture.h"
#include "Unit2.h"
#include "setari.h"

namespace runtest {

// Factor from whole millimetres to stored length units: a 280 mm length is written as 280 × 100 =
// 28000.
constexpr int Mm = 100;
constexpr int Unlimited = 9999999;

// One row as a test writes it; Quantity is written to both the Quantity and the RemainQuantity
// fields.
struct TRow
{
    int Quantity;
    int LengthMm;
    int WidthMm;
    QString Material;
    QString Comment = {};
    QString AllowTurn = QStringLiteral("N"); // parts only
    QString Partcode = {};                   // parts only
};

class RunFixture : public TFormsFixture
{
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE returns from SetUp when the base setup failed, so StartForms
        // never runs on a half-made environment.
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        StartForms();
        // Exact geometry: no kerf, trims or margins.
        SettingsForm->SawWidth = 0;
        SettingsForm->XPanel = SettingsForm->YPanel = 0;
        SettingsForm->XPart = SettingsForm->YPart = 0;
        // Automatic booking of panels and offcuts is off; a test that wants booking has to start
        // it itself.
        SettingsForm->AutoExecutePanelsBooking = false;
        SettingsForm->AutoExecuteOffcutsBooking = false;
        // Both tables start empty, so record numbers in a test count only the rows that test
        // added.
        Panels().EmptyTable();
        Parts().EmptyTable();
    }

    static TDbaseTable &Panels() { return *DataModule2->Table1; }
    static TDbaseTable &Parts() { return *DataModule2->Table2; }

    // Appends, moves to the last record and edits it. The lengths are multiplied in qint64, so the
    // product by Mm cannot overflow int before it is stored. AllowTurn and Partcode are written
    // only when the table has an AllowTurn field, which lets the same helper fill the panel table
    // as well as the part table.
    static void Add(TDbaseTable &t, const TRow &row)
    {
        t.Append();
        t.Last();
        t.Edit();
        t.FieldByName("Quantity")->SetAsInteger(row.Quantity);
        t.FieldByName("Length_")->SetAsInteger(qint64(row.LengthMm) * Mm);
        t.FieldByName("Width_")->SetAsInteger(qint64(row.WidthMm) * Mm);
        t.FieldByName("Material")->SetAsString(row.Material);
        t.FieldByName("Comment")->SetAsString(row.Comment);
        t.FieldByName("RemainQuantity")->SetAsInteger(row.Quantity);
        if (t.FindField("AllowTurn")) {
            t.FieldByName("AllowTurn")->SetAsString(row.AllowTurn);
            t.FieldByName("Partcode")->SetAsString(row.Partcode);
        }
        t.Post();
    }
    static void AddPanels(std::initializer_list<TRow> rows)
    {
        for (const TRow &r : rows)
            Add(Panels(), r);
    }
    static void AddParts(std::initializer_list<TRow> rows)
    {
        for (const TRow &r : rows)
            Add(Parts(), r);
    }

    // Positions the table on recNo before reading and leaves it there; the next Add or Field call
    // moves it again.
    static qint64 Field(TDbaseTable &t, int recNo, const char *field)
    {
        t.SetRecNo(recNo);
        return t.FieldByName(field)->AsInteger();
    }
    // Same positioning as Field, then edits and posts the single integer field at once.
    static void SetField(TDbaseTable &t, int recNo, const char *field, qint64 value)
    {
        t.SetRecNo(recNo);
        t.Edit();
        t.FieldByName(field)->SetAsInteger(value);
        t.Post();
    }

    // A layout that holds one part, for the state a run must leave alone or replace.
    static std::unique_ptr<TCutPanel> PanelWithPart(int number = 1, int32_t x = 0)
    {
        auto p = std::make_unique<TCutPanel>(0, 0, 100000, 50000, 0, 0, 0, "Board", "");
        p->Parts.push_back(std::make_unique<TCutPart>(x, 0, 10000, 10000, number, 0, 0, "Board", "", ""));
        return p;
    }

    // Keeps the recorded requests in their order and drops every other kind, such as colour
    // requests.
    std::vector<TDialogRequest> MessageBoxes() const
    {
        std::vector<TDialogRequest> boxes;
        for (const TDialogRequest &r : Answers.Requests())
            if (r.Kind == TDialogKind::Message)
                boxes.push_back(r);
        return boxes;
    }
};

} // namespace runtest
