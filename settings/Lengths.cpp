/*
 * Bridges the settings store and the unit functions. The decimal separator is read once from the
 * system locale and kept in a function-local static. CurrentUnitSettings copies units, precision,
 * decimals and the lowest-denominator flag from SettingsForm and adds that separator. The QString
 * wrappers convert the text and hand it to the std::string overloads with those settings.
 * FormatLength keeps a per-thread table of texts keyed by the float's bits, and empties it when
 * the settings that shape a text, or the separator, change.
 */
#include "Lengths.h"

#include "setari.h"

#include <QLocale>

#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

// A function-local static has its empty state before any caller, however early; it stays empty
// until the first read or a SetLocaleDecimalSeparator call fills it.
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
        // Only one printable ASCII character fits the char the unit functions take, so a separator
        // of several units or outside ASCII falls back to '.'.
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
    // With no settings form, the TUnitSettings defaults stand, but the separator is still the
    // locale's.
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
    // Plans, totals and labels show the same few lengths over and over, and
    // writing one exactly takes thousands of instructions: each is written
    // once for the units in force. The settings that shape a length are
    // compared as they stand, since making the units' record of them for
    // every length cost more than finding the text.
    struct TCache
    {
        bool Set = false;
        const TSettingsForm *Form = nullptr;
        QString DisplayUnits;
        int32_t Precision = 0, Decimals = 0;
        bool LowestDenominator = false;
        char DecimalSeparator = 0;
        TUnitSettings Units;
        std::unordered_map<quint32, QString> Texts;
    };
    // thread_local, so each thread fills its own map and no two threads ever share one.
    thread_local TCache cache;
    const TSettingsForm *form = SettingsForm;
    const char separator = LocaleDecimalSeparator();
    // With no form, only the form pointer and the separator are compared; with a form, the four
    // fields that shape a length's text are compared as well.
    const bool same = cache.Set && cache.Form == form && cache.DecimalSeparator == separator &&
                      (!form || (cache.DisplayUnits == form->DisplayUnits && cache.Precision == form->Precision &&
                                 cache.Decimals == form->Decimals &&
                                 cache.LowestDenominator == form->LowestDenominator));
    // The size check bounds memory: at 4096 texts the table starts over instead of evicting
    // entries one by one.
    if (!same || cache.Texts.size() >= 4096) {
        cache.Set = true;
        cache.Form = form;
        cache.DecimalSeparator = separator;
        cache.DisplayUnits = form ? form->DisplayUnits : QString();
        cache.Precision = form ? form->Precision : 0;
        cache.Decimals = form ? form->Decimals : 0;
        cache.LowestDenominator = form && form->LowestDenominator;
        // The units record is built only here, once per change of settings, and not once per
        // length.
        cache.Units = CurrentUnitSettings();
        cache.Texts.clear();
    }
    // The float's bit pattern is the key, so 0.0f and -0.0f are separate entries and each exact
    // value gets its own text.
    quint32 key = 0;
    static_assert(sizeof key == sizeof value);
    std::memcpy(&key, &value, sizeof key);
    const auto known = cache.Texts.find(key);
    if (known != cache.Texts.end())
        return known->second;
    QString text = QString::fromStdString(FormatLength(value, cache.Units));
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
    // Only ASCII characters are passed on to the char overload; any wider character is never a
    // length character.
    return c.unicode() < 0x80 && IsLengthChar(char(c.unicode()));
}

QString CommasToSemicolons(const QString &text)
{
    // The argument is copied first because replace works in place and the argument is const.
    return QString(text).replace(u',', u';');
}

QString SemicolonsToCommas(const QString &text)
{
    return QString(text).replace(u';', u',');
}
