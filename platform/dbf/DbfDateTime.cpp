/*
 * Converts between Qt dates and the tables' floating day counts by shifting Julian day numbers by
 * JulianDayOfZero. The date-time functions add or split off the fraction of a day.
 */
#include "DbfDateTime.h"

#include <cmath>

namespace DbfDateTime {

double FromDate(const QDate &date)
{
    return date.isValid() ? double(date.toJulianDay() - JulianDayOfZero) : 0.0;
}

QDate ToDate(double days)
{
    // Flooring makes -0.25 fall on the day before day zero, not on day zero.
    return QDate::fromJulianDay(qint64(std::floor(days)) + JulianDayOfZero);
}

double FromQDateTime(const QDateTime &moment)
{
    if (!moment.isValid())
        return 0.0;
    const double ms = moment.time().msecsSinceStartOfDay();
    return FromDate(moment.date()) + ms / 86400000.0;
}

QDateTime ToQDateTime(double days)
{
    const double whole = std::floor(days);
    // For example, 0.5 gives 43200000 ms, which is noon.
    qint64 ms = std::llround((days - whole) * 86400000.0);
    QDate date = ToDate(whole);
    // A fraction such as 0.9999999999 rounds to 86400000 ms, which becomes midnight of the next
    // day.
    if (ms >= 86400000) { // rounding up to the next midnight
        ms = 0;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

} // namespace DbfDateTime
