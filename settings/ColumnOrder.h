#pragma once
// The user's column order of the part list: seven column numbers in the
// settings store, one per internal column name, and the names by position
// that the grid set-up walks. The settings dialog shows the order in a
// one-column grid whose rows keep the internal names in their custom data.

#include <QString>

#include <array>

class TCellGrid;
class TLangForm;
class TSettingsForm;

// Entry p (1 to 7) is the internal name shown at position p; entry 0 is
// not used.
using TColumnNames = std::array<QString, 8>;

namespace ColumnName {
inline const QString Description = QStringLiteral("Description");
inline const QString Length = QStringLiteral("Length");
inline const QString Width = QStringLiteral("Width");
inline const QString Qty = QStringLiteral("Qty");
inline const QString Turn = QStringLiteral("Turn");
inline const QString Material = QStringLiteral("Material");
inline const QString Partcode = QStringLiteral("Partcode");
} // namespace ColumnName

// The names in the default order.
TColumnNames DefaultColumnNames();

// Rebuilds names from the column numbers, in the order Description,
// Length, Width, Qty, Turn, Material, Partcode (a later name wins a shared
// number). A number outside 1 to 7 places nothing.
void BuildColumnNames(const TSettingsForm &settings, TColumnNames &names);

// Fills the dialog's column order grid from the column numbers (8 rows,
// the title in row 0) and rebuilds names.
void FillColumnOrderGrid(TCellGrid &grid, const TSettingsForm &settings, const TLangForm &lang,
                         TColumnNames &names);

// Takes the column numbers back from the grid's rows and rebuilds names.
// A row without one of the seven names changes nothing.
void ReadColumnOrderGrid(const TCellGrid &grid, TSettingsForm &settings, TColumnNames &names);
