#pragma once
// Percentages as the user sees them: fixed notation with four significant
// digits and at most two decimals, always showing two, then " %"
// ("87.50 %", "100.00 %", "123.50 %" for an uncapped figure).

#include <QString>

// The figure alone, without the unit: rounded half away from zero at four
// significant digits or two decimals, whichever comes first, and written
// with the locale's decimal separator. A figure of five or more whole
// digits is written in scientific notation ("1.235E+04").
QString FixedFigureText(float value);

// The figure followed by " %".
QString PercentText(float value);

// What follows the saw width: "   ( ~1.25 %)", its share of the area, or
// nothing when the share is not above 0.
QString KerfShareText(float kerfPercent);
