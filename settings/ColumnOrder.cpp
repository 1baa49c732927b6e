/*
 * Converts between the seven column numbers in the settings and the names by position. kEntries
 * pairs each internal name with member pointers to its number in TSettingsForm and its caption in
 * TLangForm. FillColumnOrderGrid writes grid rows from the numbers, ReadColumnOrderGrid writes the
 * numbers back from each row's custom data, and both finish with BuildColumnNames.
 */
#include "ColumnOrder.h"

#include "CellGrid.h"
#include "LangUnit.h"
#include "setari.h"

#include <cstdint>

namespace {

struct TColumnEntry
{
    // Refers to the ColumnName inline constants, which live as long as the program.
    const QString &Name;
    int32_t TSettingsForm::*Number;
    QString TLangForm::*Text;
};

// The fixed test order of the column numbers.
const TColumnEntry kEntries[] = {
    {ColumnName::Description, &TSettingsForm::DescColNumber, &TLangForm::Description},
    {ColumnName::Length, &TSettingsForm::LengthColNumber, &TLangForm::Length},
    {ColumnName::Width, &TSettingsForm::WidthColNumber, &TLangForm::Width},
    {ColumnName::Qty, &TSettingsForm::QtyColNumber, &TLangForm::Qty},
    {ColumnName::Turn, &TSettingsForm::TurnColNumber, &TLangForm::Turn},
    {ColumnName::Material, &TSettingsForm::MaterialColNumber, &TLangForm::Material},
    {ColumnName::Partcode, &TSettingsForm::PartcodeColNumber, &TLangForm::Partcode},
};

bool IsPosition(int32_t p) { return p >= 1 && p <= 7; }

} // namespace

TColumnNames DefaultColumnNames()
{
    return {QString(), ColumnName::Description, ColumnName::Length, ColumnName::Width, ColumnName::Qty,
            ColumnName::Turn, ColumnName::Material, ColumnName::Partcode};
}

void BuildColumnNames(const TSettingsForm &settings, TColumnNames &names)
{
    for (const TColumnEntry &e : kEntries) {
        // When two entries share a number, the later one overwrites the name at that position.
        const int32_t p = settings.*e.Number;
        if (IsPosition(p))
            names[size_t(p)] = e.Name;
    }
}

void FillColumnOrderGrid(TCellGrid &grid, const TSettingsForm &settings, const TLangForm &lang,
                         TColumnNames &names)
{
    grid.SetRowCount(8);
    // Makes the single column as wide as the visible area.
    grid.SetColMinWidth(0, grid.viewport()->width());
    grid.SetCell(0, 0, lang.ColumnsOrder);
    for (int row = 1; row <= 7; ++row) {
        for (const TColumnEntry &e : kEntries) {
            // Here the first entry with the row's number wins, unlike in BuildColumnNames. A row
            // that no entry numbers is left untouched.
            if (settings.*e.Number == row) {
                grid.Set(0, row, lang.*e.Text, e.Name);
                break;
            }
        }
    }
    BuildColumnNames(settings, names);
}

void ReadColumnOrderGrid(const TCellGrid &grid, TSettingsForm &settings, TColumnNames &names)
{
    // A name found in row 3 gets the number 3. A name that appears in no row keeps its old number.
    for (int row = 1; row < grid.RowCount(); ++row) {
        const QString name = grid.CustomData(0, row).toString();
        for (const TColumnEntry &e : kEntries)
            if (name == e.Name)
                settings.*e.Number = row;
    }
    BuildColumnNames(settings, names);
}
