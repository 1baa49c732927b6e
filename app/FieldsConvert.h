#pragma once
// Whether records read from a file fit a table, tried on a scratch table of
// the same fields before the real one is touched, so that a file that
// cannot be read whole leaves the list as it was.

#include "Dbf.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct TFieldFailure
{
    size_t Record = 0; // 0-based, in the order given
    int Field = 0;     // 1-based field of the table
    QString Reason;    // why, without the scratch table's path or field name
};

// Stores field f of each record (records[i][f - 1]) into field f of a
// scratch record of a table of `defs`; the first refusal, or nullopt when
// every field converts. `shortened`, when given, counts the texts that a
// field cut to its size.
std::optional<TFieldFailure> FieldsConvert(const QList<TFieldDef> &defs, const std::vector<QStringList> &records,
                                           int *shortened = nullptr);
