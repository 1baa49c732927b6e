#include "Lengths.h"

#include "setari.h"

#include <QLocale>

#include <optional>

namespace {

std::optional<char> &Separator()
{
    static std::optional<char> separator;
    return separator;
}

} // namespace

char LocaleDecimalSeparator()
{
    if (!Separator()) {
        const QString point = QLocale::system().decimalPoint();
        const bool plain = point.size() == 1 && point[0].unicode() > ' ' && point[0].unicode() < 0x7F;
        Separator() = plain ? char(point[0].unicode()) : '.';
    }
    return *Separator();
}

void SetLocaleDecimalSeparator(char separator)
{
    Separator() = separator;
}

TUnitSettings CurrentUnitSettings()
{
    TUnitSettings units;
    if (SettingsForm) {
        units.DisplayUnits = SettingsForm->DisplayUnits.toStdString();
        units.DataEntryUnits = SettingsForm->DataEntryUnits.toStdString();
        units.Precision = SettingsForm->Precision;
        units.Decimals = SettingsForm->Decimals;
        units.LowestDenominator = SettingsForm->LowestDenominator;
    }
    units.DecimalSeparator = LocaleDecimalSeparator();
    return units;
}

QString FormatLength(float value)
{
    return QString::fromStdString(FormatLength(value, CurrentUnitSettings()));
}

int32_t ParseLength(const QString &text)
{
    return ParseLength(text.toStdString(), CurrentUnitSettings());
}

int32_t ParseMetricLength(const QString &text)
{
    return ParseMetricLength(text.toStdString(), CurrentUnitSettings());
}

int32_t ParseImperialLength(const QString &text)
{
    return ParseImperialLength(text.toStdString(), CurrentUnitSettings());
}

bool IsLengthChar(QChar c)
{
    return c.unicode() < 0x80 && IsLengthChar(char(c.unicode()));
}

QString CommasToSemicolons(const QString &text)
{
    return QString(text).replace(u',', u';');
}

QString SemicolonsToCommas(const QString &text)
{
    return QString(text).replace(u';', u',');
}
