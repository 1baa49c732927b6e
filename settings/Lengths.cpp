#include "Lengths.h"

#include "setari.h"

#include <QLocale>

#include <cstring>
#include <optional>
#include <unordered_map>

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

namespace {

bool SameUnits(const TUnitSettings &a, const TUnitSettings &b)
{
    return a.DisplayUnits == b.DisplayUnits && a.Precision == b.Precision && a.Decimals == b.Decimals
           && a.LowestDenominator == b.LowestDenominator && a.DecimalSeparator == b.DecimalSeparator;
}

} // namespace

QString FormatLength(float value)
{
    // Plans, totals and labels show the same few lengths over and over, and
    // writing one exactly takes thousands of instructions: each is written
    // once for the units in force.
    struct TCache
    {
        TUnitSettings Units;
        std::unordered_map<quint32, QString> Texts;
    };
    thread_local TCache cache;
    const TUnitSettings units = CurrentUnitSettings();
    if (!SameUnits(units, cache.Units) || cache.Texts.size() >= 4096) {
        cache.Units = units;
        cache.Texts.clear();
    }
    quint32 key = 0;
    static_assert(sizeof key == sizeof value);
    std::memcpy(&key, &value, sizeof key);
    const auto known = cache.Texts.find(key);
    if (known != cache.Texts.end())
        return known->second;
    QString text = QString::fromStdString(FormatLength(value, units));
    cache.Texts.emplace(key, text);
    return text;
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
