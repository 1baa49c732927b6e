/*
 * Loads and saves the program settings in the "Settings" section of an INI file. Three tables of
 * keys, defaults and member pointers drive both LoadSettings and SaveSettings, so a key's name and
 * default live in one place. TReader checks each value and falls back to its default, and TWriter
 * writes values unchecked. LoadSettings reads every field, sets up the data directory once, fills
 * the language list and then mirrors the fields into the controls. SaveSettings first takes the
 * values back from the controls, writes every key, saves the file and sends any failure through
 * Report; the Write*Key methods rewrite only a few keys.
 */
#include "setari.h"

#include "IniFile.h"
#include "LangUnit.h"
#include "ProgramPaths.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

// Starts null.
TSettingsForm *SettingsForm = nullptr;

// Indexed by PlanStyle::Brush in the same order as BrushPatternNames, so index 2 is the backward
// diagonal in both.
const std::array<Qt::BrushStyle, kBrushPatternCount> BrushPatterns = {
    Qt::SolidPattern, Qt::NoBrush,  Qt::BDiagPattern, Qt::FDiagPattern,
    Qt::CrossPattern, Qt::DiagCrossPattern, Qt::HorPattern, Qt::VerPattern,
};

const std::array<const char *, kBrushPatternCount> BrushPatternNames = {
    "Solid", "Clear", "BDiagonal", "FDiagonal", "Cross", "DiagCross", "Horizontal", "Vertical",
};

// A colour ref packs red in the low byte, green in the next and blue in the third: 0x808000 gives
// red 0, green 0x80 and blue 0x80.
QColor ColorRefToQColor(int32_t colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

// Inverse of ColorRefToQColor; alpha is dropped, so the result stays within 0 to 0xFFFFFF and
// passes IsColor.
int32_t QColorToColorRef(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

namespace {

const QString kSection = QStringLiteral("Settings");

// The seven lengths, in the order they are read and written.
struct TLengthKey
{
    const char *Key;
    // A member pointer lets the same table assign fields in LoadSettings and read them in
    // SaveSettings.
    int32_t TSettingsForm::*Field;
    int32_t Default;
};
const TLengthKey kLengths[] = {
    {"XPanel", &TSettingsForm::XPanel, 0},
    {"YPanel", &TSettingsForm::YPanel, 0},
    {"XPart", &TSettingsForm::XPart, 0},
    {"YPart", &TSettingsForm::YPart, 0},
    {"SawWidth", &TSettingsForm::SawWidth, 0},
    {"OffcutLength", &TSettingsForm::OffcutLength, 20000},
    {"OffcutWidth", &TSettingsForm::OffcutWidth, 20000},
};

// The six plan styles, in the order they are read and written; each has
// the keys prefix + "Brush", "BrushColor", "FontColor", "FontBgColor".
struct TStyleKey
{
    const char *Prefix;
    PlanStyle TSettingsForm::*Field;
    // The defaults are in field order Brush, BrushColor, FontColor, FontBgColor, the order
    // TReader::Style builds them in.
    PlanStyle Default;
};
const TStyleKey kStyles[] = {
    {"ScreenPanel", &TSettingsForm::ScreenPanelStyle, {2, 0x808080, 0, 0xFFFFFF}},
    {"PrinterPanel", &TSettingsForm::PrinterPanelStyle, {1, 0, 0, 0xFFFFFF}},
    {"ScreenPart", &TSettingsForm::ScreenPartStyle, {0, 0xFFFFFF, 0, 0xFFFFFF}},
    {"PrinterPart", &TSettingsForm::PrinterPartStyle, {0, 0xFFFFFF, 0, 0xFFFFFF}},
    {"ScreenOffcut", &TSettingsForm::ScreenOffcutStyle, {1, 0xE5E5E5, 0x808000, 0x80FFFF}},
    {"PrinterOffcut", &TSettingsForm::PrinterOffcutStyle, {0, 0xFFFFFF, 0, 0xFFFFFF}},
};

// The part list's column positions, in the order they are read and written.
struct TColumnKey
{
    const char *Key;
    int32_t TSettingsForm::*Field;
    int32_t Default;
};
// The defaults use positions 1 to 7 once each; material is 6 and turn is 5, so the table order is
// not the position order.
const TColumnKey kColumns[] = {
    {"DescColNumber", &TSettingsForm::DescColNumber, 1},
    {"LengthColNumber", &TSettingsForm::LengthColNumber, 2},
    {"WidthColNumber", &TSettingsForm::WidthColNumber, 3},
    {"QtyColNumber", &TSettingsForm::QtyColNumber, 4},
    {"MaterialColNumber", &TSettingsForm::MaterialColNumber, 6},
    {"TurnColNumber", &TSettingsForm::TurnColNumber, 5},
    {"PartcodeColNumber", &TSettingsForm::PartcodeColNumber, 7},
};

// Validators for TReader::Int; a false result replaces the stored value with the default.
bool AnyInt(int32_t) { return true; }
bool NonNegative(int32_t v) { return v >= 0; }
bool Positive(int32_t v) { return v > 0; }
bool IsBrush(int32_t v) { return v >= 0 && v < kBrushPatternCount; }
bool IsDecimals(int32_t v) { return v >= 0 && v <= 4; }
// Only these five values pass; a stored 12 reads back as the default 64.
bool IsPrecision(int32_t v) { return v == 64 || v == 32 || v == 16 || v == 10 || v == 8; }
// A plain RGB colour value, without palette or system colour flags.
bool IsColor(int32_t v) { return v >= 0 && v <= 0xFFFFFF; }

// Reads of the section "Settings": a missing key or an unreadable or
// out-of-range value gives the default.
class TReader
{
public:
    explicit TReader(const TIniFile &ini) : m_ini(ini) {}

    // The default also goes through the validator when the key is missing, so each default given
    // must pass its own check. For example, a stored Decimals of 7 fails IsDecimals and 2 is
    // returned.
    int32_t Int(const QString &key, int32_t def, bool (*valid)(int32_t) = AnyInt) const
    {
        const int32_t v = m_ini.ReadInteger(kSection, key, def);
        return valid(v) ? v : def;
    }
    bool Bool(const QString &key, bool def) const { return m_ini.ReadBool(kSection, key, def); }
    QString Text(const QString &key, const QString &def) const { return m_ini.ReadString(kSection, key, def); }
    // Each of the four keys falls back on its own, so a bad BrushColor keeps a valid Brush.
    PlanStyle Style(const QString &prefix, const PlanStyle &def) const
    {
        return {Int(prefix + "Brush", def.Brush, IsBrush), Int(prefix + "BrushColor", def.BrushColor, IsColor),
                Int(prefix + "FontColor", def.FontColor, IsColor),
                Int(prefix + "FontBgColor", def.FontBgColor, IsColor)};
    }

private:
    const TIniFile &m_ini;
};

class TWriter
{
public:
    explicit TWriter(TIniFile &ini) : m_ini(ini) {}
    void Int(const QString &key, int32_t v) { m_ini.WriteInteger(kSection, key, v); }
    void Bool(const QString &key, bool v) { m_ini.WriteBool(kSection, key, v); }
    void Text(const QString &key, const QString &v) { m_ini.WriteString(kSection, key, v); }
    // Uses the same four suffixes as TReader::Style, so a written style reads back under the same
    // keys.
    void Style(const QString &prefix, const PlanStyle &s)
    {
        Int(prefix + "Brush", s.Brush);
        Int(prefix + "BrushColor", s.BrushColor);
        Int(prefix + "FontColor", s.FontColor);
        Int(prefix + "FontBgColor", s.FontBgColor);
    }

private:
    TIniFile &m_ini;
};

} // namespace

// Builds the widgets and connects the handlers; nothing is read from the file here, since
// LoadSettings fills the fields and controls.
TSettingsForm::TSettingsForm(QWidget *parent)
    : QDialog(parent)
    , SquareFeetText(QStringLiteral("ft\u00B2"))
    , SquareMetresText(QStringLiteral("m\u00B2"))
{
    BuildComponents();
    ConnectHandlers();
}

QString TSettingsForm::SettingsFileName()
{
    return ProgramPaths::SettingsFile();
}

QString TSettingsForm::StoredLanguage()
{
    // Opens the file itself, so it works before any LoadSettings; a missing key gives "english".
    return TIniFile(SettingsFileName()).ReadString(kSection, QStringLiteral("Language"), QStringLiteral("english"));
}

QString TSettingsForm::DefaultDataDir()
{
    // The result ends with a slash, which LoadSettings chops off when it offers this path as the
    // DBDir default.
    return ProgramPaths::ProgramDir() + QStringLiteral("db/");
}

void TSettingsForm::LoadSettings()
{
    const TIniFile ini(SettingsFileName());
    const TReader r(ini);

    DisplayUnits = r.Text("DisplayUnits", "mm");
    DataEntryUnits = r.Text("DataEntryUnits", "mm");
    Precision = r.Int("Precision", 64, IsPrecision);
    Decimals = r.Int("Decimals", 2, IsDecimals);
    UseTabKey = r.Bool("UseTabKey", false);
    PartsQtyStatus = r.Bool("PartsQtyStatus", true);
    LowestDenominator = r.Bool("LowestDenominator", true);
    ScreenFontName = r.Text("ScreenFontName", "Arial");
    ScreenFontSize = r.Int("ScreenFontSize", 9, Positive);
    PrinterFontName = r.Text("PrinterFontName", "Arial");
    PrinterFontSize = r.Int("PrinterFontSize", 9, Positive);
    // Written for the record but never read: every run sets them from the
    // main window's choices.
    OptimizationType = 1;
    OptimizationDirection = 2;
    // A negative stored length reverts to that key's default.
    for (const TLengthKey &k : kLengths)
        this->*k.Field = r.Int(k.Key, k.Default, NonNegative);
    PanelDetails = r.Bool("PanelDetails", true);
    LayoutsPerPage = r.Int("LayoutsPerPage", 1, Positive);
    MaxLabels = r.Int("MaxLabels", 5000, Positive);
    CuttingLines = r.Bool("CuttingLines", true);
    TableBorders = r.Bool("TableBorders", true);
    JobDescription = r.Bool("JobDescription", true);
    SurfaceInfo = r.Bool("SurfaceInfo", true);
    ScrapInfo = r.Bool("ScrapInfo", true);
    for (const TStyleKey &k : kStyles)
        this->*k.Field = r.Style(k.Prefix, k.Default);
    ScreenCutLineColor = r.Int("ScreenCutLineColor", 0, IsColor);
    PrinterCutLineColor = r.Int("PrinterCutLineColor", 0, IsColor);

    // The column positions must be 1 to 7, each once; anything else would
    // build broken grids, so the whole set falls back to its defaults.
    std::array<bool, 8> seen{};
    // Once false, the flag stays false and seen is no longer updated. The range test runs before
    // seen[v] is read, so the index stays within 1 to 7 (slot 0 is unused). For example, Desc 1
    // and Length 1 fail at Length, and all seven reset.
    bool permutation = true;
    for (const TColumnKey &k : kColumns) {
        const int32_t v = r.Int(k.Key, k.Default);
        permutation = permutation && v >= 1 && v <= 7 && !seen[v];
        if (permutation)
            seen[v] = true;
        // Stored even when invalid; the loop below then overwrites every column.
        this->*k.Field = v;
    }
    if (!permutation)
        for (const TColumnKey &k : kColumns)
            this->*k.Field = k.Default;

    CheckUpdates = r.Bool("CheckUpdates", false);
    AskedUpdates = r.Bool("AskedUpdates", false);
    UpdateInterval = r.Int("UpdateInterval", 604800, Positive);
    // 0 is the reminder switched off ("Do not install this update").
    RemindInterval = r.Int("RemindInterval", 86400, NonNegative);
    MinVersion = r.Int("MinVersion", 0);
    AutoExecutePanelsBooking = r.Bool("AutoExecutePanelsBooking", false);
    AutoExecuteOffcutsBooking = r.Bool("AutoExecuteOffcutsBooking", false);
    PrintTurnCol = r.Bool("PrintTurnCol", false);
    PrintMaterialCol = r.Bool("PrintMaterialCol", true);
    PrintPartcodeCol = r.Bool("PrintPartcodeCol", false);
    // A stored server that fails the checks becomes kDefaultUpdateServer.
    UpdateServer = CheckedUpdateServer(r.Text("UpdateServer", kDefaultUpdateServer));
    UpdatePublisherKey = r.Text("UpdatePublisherKey", QString()).trimmed();

    // An empty stored directory means the default one.
    const QString defaultDir = DefaultDataDir();
    DBDir = r.Text("DBDir", defaultDir.chopped(1));
    if (DBDir.isEmpty())
        DBDir = defaultDir;
    DBDir = ProgramPaths::WithSlash(DBDir);
    // Runs only once per dialog, so a later LoadSettings that changes DBDir leaves m_dataDir as it
    // was.
    if (!m_dataDirSet)
        SetUpDataDir();

    // Languages is filled before Language is read; a stored language without a readable file gives
    // SelectedLanguageIndex -1.
    FillLanguageList();
    Language = r.Text("Language", "english");

    MirrorIntoControls();
}

void TSettingsForm::SetUpDataDir()
{
    const QString defaultDir = DefaultDataDir();
    QString dir = DBDir;
    // mkpath also creates missing parents; a directory that exists but cannot be written fails
    // isWritable.
    auto usable = [](const QString &d) {
        return QDir().mkpath(d) && QFileInfo(d).isDir() && QFileInfo(d).isWritable();
    };
    const auto unusable = [](const QString &d) {
        return tr("The data directory %1 cannot be created or written to.").arg(QDir::toNativeSeparators(d));
    };
    // The chosen directory is tried first and then the default. Report gets no error string, so
    // messages reach only OnError or the log. If both fail, m_dataDir still becomes the default.
    if (!usable(dir)) {
        // The default itself (an earlier installation's folder that can no
        // longer be written, say): there is nothing else to offer.
        if (dir == defaultDir) {
            Report(false, unusable(dir), nullptr);
        } else {
            Report(false,
                   tr("The data directory %1 cannot be created or written to. The default data directory %2 is "
                      "used instead; choose another data directory in the settings.")
                       .arg(QDir::toNativeSeparators(dir), QDir::toNativeSeparators(defaultDir)),
                   nullptr);
            dir = defaultDir;
            if (!usable(dir))
                Report(false, unusable(dir), nullptr);
        }
    }
    // DBDir is left unchanged, so the stored choice survives even when the default is in use.
    m_dataDir = dir;
    m_dataDirSet = true;
}

void TSettingsForm::FillLanguageList()
{
    Languages.clear();
    const QString suffix = QStringLiteral(".lng");
    for (const QString &name : QDir(ProgramPaths::LanguageDir()).entryList(QDir::Files)) {
        // Skips a bare ".lng" and other suffixes; the match is case-sensitive, so "x.LNG" is
        // skipped.
        if (name.size() <= suffix.size() || !name.endsWith(suffix, Qt::CaseSensitive))
            continue;
        // A file that cannot be read as text would only give English.
        const QString language = name.chopped(suffix.size());
        if (TLangForm::ReadLanguageFile(TLangForm::LanguageFilePath(language)))
            Languages << language;
    }
    // Case-insensitive order; the stable sort keeps names that differ only in case in directory
    // order.
    std::stable_sort(Languages.begin(), Languages.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

int TSettingsForm::SelectedLanguageIndex() const
{
    // -1 when Language is not in the list.
    return int(Languages.indexOf(Language));
}

bool TSettingsForm::SaveSettings(bool reapplyLanguage, QString *error)
{
    // The controls are read first, so the file gets what the dialog shows.
    TakeFromControls();
    // Built on the file as it stands, so keys and sections of others stay.
    TIniFile ini(SettingsFileName());
    TWriter w(ini);

    for (const TLengthKey &k : kLengths)
        w.Int(k.Key, this->*k.Field);
    w.Int("OptimizationDirection", OptimizationDirection);
    w.Int("OptimizationType", OptimizationType);
    w.Text("DBDir", DBDir);
    w.Text("DisplayUnits", DisplayUnits);
    w.Text("DataEntryUnits", DataEntryUnits);
    w.Int("Precision", Precision);
    w.Int("Decimals", Decimals);
    w.Bool("UseTabKey", UseTabKey);
    w.Bool("PartsQtyStatus", PartsQtyStatus);
    w.Bool("LowestDenominator", LowestDenominator);
    w.Bool("CheckUpdates", CheckUpdates);
    w.Bool("AskedUpdates", AskedUpdates);
    w.Int("UpdateInterval", UpdateInterval);
    w.Int("RemindInterval", RemindInterval);
    w.Int("MinVersion", MinVersion);
    w.Text("ScreenFontName", ScreenFontName);
    w.Int("ScreenFontSize", ScreenFontSize);
    w.Text("PrinterFontName", PrinterFontName);
    w.Int("PrinterFontSize", PrinterFontSize);
    w.Bool("PanelDetails", PanelDetails);
    w.Bool("CuttingLines", CuttingLines);
    w.Bool("TableBorders", TableBorders);
    w.Bool("JobDescription", JobDescription);
    w.Int("LayoutsPerPage", LayoutsPerPage);
    w.Int("MaxLabels", MaxLabels);
    w.Bool("SurfaceInfo", SurfaceInfo);
    w.Bool("ScrapInfo", ScrapInfo);
    for (const TStyleKey &k : kStyles)
        w.Style(k.Prefix, this->*k.Field);
    w.Int("ScreenCutLineColor", ScreenCutLineColor);
    w.Int("PrinterCutLineColor", PrinterCutLineColor);
    for (const TColumnKey &k : kColumns)
        w.Int(k.Key, this->*k.Field);
    w.Bool("PrintTurnCol", PrintTurnCol);
    w.Bool("PrintMaterialCol", PrintMaterialCol);
    w.Bool("PrintPartcodeCol", PrintPartcodeCol);
    w.Bool("AutoExecutePanelsBooking", AutoExecutePanelsBooking);
    w.Bool("AutoExecuteOffcutsBooking", AutoExecuteOffcutsBooking);
    // An empty Language leaves the stored key as it was.
    if (!Language.isEmpty())
        w.Text("Language", Language);
    w.Text("UpdateServer", UpdateServer);
    w.Text("UpdatePublisherKey", UpdatePublisherKey);

    QString why;
    // On a failed save the language is not reapplied and false is returned.
    if (!Report(ini.Save(&why), why, error))
        return false;
    // Runs only after the file was saved and only when a callback is set.
    if (reapplyLanguage && !Language.isEmpty() && OnApplyLanguage)
        OnApplyLanguage(Language);
    return true;
}

QString TSettingsForm::CheckedUpdateServer(const QString &value)
{
    const QUrl url(value.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != "/") ||
        url.hasQuery() || url.hasFragment())
        return kDefaultUpdateServer;
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    // port() is -1 when none was given, and that leaves the port out of the result.
    base.setPort(url.port());
    return base.toString();
}

// Parses the stored server again on each call; CheckedUpdateServer has already normalised it.
QString TSettingsForm::UpdateHost() const { return QUrl(UpdateServer).host(); }

// Rewrites only DBDir in the existing file, leaving the other keys as stored.
bool TSettingsForm::WriteDBDirKey(QString *error)
{
    TIniFile ini(SettingsFileName());
    TWriter(ini).Text("DBDir", DBDir);
    QString why;
    return Report(ini.Save(&why), why, error);
}

bool TSettingsForm::WriteLanguageKey(QString *error)
{
    TIniFile ini(SettingsFileName());
    TWriter(ini).Text("Language", Language);
    QString why;
    return Report(ini.Save(&why), why, error);
}

// Rewrites only the two keys the print preview can change.
bool TSettingsForm::WritePrintPreviewKeys(QString *error)
{
    TIniFile ini(SettingsFileName());
    TWriter w(ini);
    w.Bool("PanelDetails", PanelDetails);
    w.Int("LayoutsPerPage", LayoutsPerPage);
    QString why;
    return Report(ini.Save(&why), why, error);
}

// Returns ok unchanged. On failure, the message goes into *error when one is given and to OnError,
// or to qWarning when no handler is set.
bool TSettingsForm::Report(bool ok, const QString &message, QString *error)
{
    if (ok)
        return true;
    if (error)
        *error = message;
    if (OnError)
        OnError(message);
    else
        qWarning().noquote() << message;
    return false;
}
