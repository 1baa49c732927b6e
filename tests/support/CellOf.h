#pragma once
// A grid cell with a display value and custom data, the rest as a new cell has it.
#include "CellTable.h"

inline TCell CellOf(const QString &value, const QVariant &custom)
{
    TCell cell;
    cell.Value = value;
    cell.Custom = custom;
    return cell;
}
