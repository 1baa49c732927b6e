#pragma once
// Short forms for one field of a table's current record, by name, and for
// editing one record as a whole.
#include <QString>

#include <utility>

#include "Dbf.h"

namespace DbfFields {

inline qint64 Whole(TDbaseTable &t, const char *field) { return t.FieldByName(QLatin1String(field))->AsInteger(); }
inline void SetWhole(TDbaseTable &t, const char *field, qint64 value)
{
    t.FieldByName(QLatin1String(field))->SetAsInteger(value);
}
inline QString Text(TDbaseTable &t, const char *field) { return t.FieldByName(QLatin1String(field))->AsString(); }

// Edits the current record and posts it, or leaves it as it was when a
// value is refused.
template <class F> void EditRecord(TDbaseTable &t, F &&change)
{
    t.Edit();
    try {
        change();
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
}

inline qint64 Whole(TDbaseTable *t, const char *field) { return Whole(*t, field); }
inline void SetWhole(TDbaseTable *t, const char *field, qint64 value) { SetWhole(*t, field, value); }
inline QString Text(TDbaseTable *t, const char *field) { return Text(*t, field); }
template <class F> void EditRecord(TDbaseTable *t, F &&change) { EditRecord(*t, std::forward<F>(change)); }

} // namespace DbfFields
