#pragma once
// Lengths in the units of the settings in force: thin wrappers over the
// optimiser's unit functions that take the unit settings from SettingsForm
// (the defaults when there is none) and the decimal separator of the
// user's locale.

#include "LengthUnits.h"

#include <QChar>
#include <QString>

// The locale's decimal separator, taken once from the system locale ('.'
// when the locale's separator is not a plain ASCII character).
char LocaleDecimalSeparator();
// Replaces it (tests); a later call replaces it again.
void SetLocaleDecimalSeparator(char separator);

// The unit settings of SettingsForm with the locale's separator.
TUnitSettings CurrentUnitSettings();

QString FormatLength(float value);
// These throw EConvertError, whose message names the text.
int32_t ParseLength(const QString &text);
int32_t ParseMetricLength(const QString &text);
int32_t ParseImperialLength(const QString &text);

bool IsLengthChar(QChar c);
QString CommasToSemicolons(const QString &text);
QString SemicolonsToCommas(const QString &text);
