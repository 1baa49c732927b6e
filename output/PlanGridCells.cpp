/*
 * Reads and writes the cells of the plan and totals grids, finds columns by the kind in their
 * header, and orders cells by number where a column's kind asks for it. Each setter writes the
 * shown text and the custom data in one call, so the two stay in step. Offcuts are judged and the
 * screen font is built from the settings in force, with plain defaults when no settings or
 * language form exists.
 */
#include "PlanGridCells.h"

#include "CellGrid.h"
#include "Cutsubpanel.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "MadeFont.h"
#include "setari.h"

namespace PlanCells {

int KindColumn(const TCellGrid &grid, int kind)
{
    // Starts at 1, so column 0, the row number, is never returned.
    for (int col = 1; col < grid.ColCount(); ++col)
        if (grid.ColumnKind(col) == kind)
            return col;
    return -1;
}

void SetNumber(TCellGrid &grid, int col, int row, int64_t value)
{
    grid.Set(col, row, QString::number(value), QVariant::fromValue<qlonglong>(value));
}

void AddToNumber(TCellGrid &grid, int col, int row, int64_t amount)
{
    // The sum starts from the custom data, not the shown text; a cell with none counts as 0.
    SetNumber(grid, col, row, grid.CustomData(col, row).toLongLong() + amount);
}

void SetLength(TCellGrid &grid, int col, int row, int32_t length)
{
    grid.Set(col, row, FormatLength(float(length)), length);
}

void SetText(TCellGrid &grid, int col, int row, const QString &text) { grid.Set(col, row, text, text); }

int64_t Number(const TCellGrid &grid, int col, int row)
{
    const TCell &cell = grid.At(col, row);
    // A shown text such as " 12 " gives 12; a text that is not a whole number gives 0.
    return cell.HasCustom() ? cell.Custom.toLongLong() : cell.Value.trimmed().toLongLong();
}

int Compare(const TCellGrid &grid, int col, const TCell &a, const TCell &b, std::initializer_list<int> numericKinds)
{
    if (!a.HasCustom() || !b.HasCustom())
        return TCellGrid::DefaultCompare(a, b);
    const int kind = grid.ColumnKind(col);
    bool numeric = false;
    for (int k : numericKinds)
        numeric = numeric || k == kind;
    if (!numeric)
        return TCellGrid::DefaultCompare(a, b);
    bool okA = false;
    bool okB = false;
    const double x = a.Custom.toDouble(&okA);
    const double y = b.Custom.toDouble(&okB);
    // Custom data that does not read as a number, such as a text, falls back to the grid's own
    // order.
    if (!okA || !okB)
        return TCellGrid::DefaultCompare(a, b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool IsUsableOffcut(const TCutSubPanel &rect)
{
    // Without settings both minimums are 0, so only exclusion and a positive size decide.
    const int32_t minLength = SettingsForm ? SettingsForm->OffcutLength : 0;
    const int32_t minWidth = SettingsForm ? SettingsForm->OffcutWidth : 0;
    return !rect.Excluded && rect.Length >= minLength && rect.Width >= minWidth && rect.Length > 0 && rect.Width > 0;
}

QString OffcutWord() { return LangForm ? LangForm->Offcut : QStringLiteral("Offcut"); }

QFont ScreenFont(const QFont &base)
{
    if (!SettingsForm)
        return base;
    // thread_local keeps one TMadeFont per thread across calls, never shared between threads.
    thread_local TMadeFont made;
    return made.Get(base, SettingsForm->ScreenFontName, SettingsForm->ScreenFontSize,
                    [](QFont font, const QString &name, int size) {
                        if (!name.isEmpty())
                            font.setFamily(name);
                        if (size > 0)
                            font.setPointSize(size);
                        return font;
                    });
}

} // namespace PlanCells
