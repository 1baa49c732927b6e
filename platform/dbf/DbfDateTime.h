#pragma once
// Date-times of the tables are floating day counts since 1899-12-30 in local
// time, whole days the date and the fraction the time of day; 0 means none.
#include <QDateTime>

namespace DbfDateTime {

constexpr qint64 JulianDayOfZero = 2415019; // Julian day number of 1899-12-30

double FromQDateTime(const QDateTime &moment);
QDateTime ToQDateTime(double days);
double FromDate(const QDate &date);
QDate ToDate(double days);
double Now();

} // namespace DbfDateTime
