#pragma once
// The per-user window and view values, kept where a desktop user expects
// them: $XDG_CONFIG_HOME/Quillmont/BrivantoPro.ini (~/.config by default).
// The registry key is a section of that file and each registry value one of
// its keys, under the same names. Booleans are stored as 0 or 1.
//
// Readers leave the caller's value alone when the value is missing (or
// unreadable) and say whether they read it. Writes stay in memory until
// Save(), which creates the folder and writes the file atomically.

#include "IniFile.h"

#include <QString>

// The program's key.
inline const QString kProgramRegistryKey = QStringLiteral("Software\\Quillmont\\BrivantoPro");

// The value names under the program's key.
namespace RegistryValue {
inline const QString Maximized = QStringLiteral("Maximized");
inline const QString Left = QStringLiteral("Left");
inline const QString Top = QStringLiteral("Top");
inline const QString Width = QStringLiteral("Width");
inline const QString Height = QStringLiteral("Height");
inline const QString SavePath = QStringLiteral("SavePath");
inline const QString StockLeft = QStringLiteral("stLeft");
inline const QString StockTop = QStringLiteral("stTop");
inline const QString StockWidth = QStringLiteral("stWidth");
inline const QString StockHeight = QStringLiteral("stHeight");
inline const QString MaterialsLeft = QStringLiteral("mtLeft");
inline const QString MaterialsTop = QStringLiteral("mtTop");
inline const QString MaterialsWidth = QStringLiteral("mtWidth");
inline const QString MaterialsHeight = QStringLiteral("mtHeight");
inline const QString LabelId = QStringLiteral("labelID");
inline const QString PrintPanelLabels = QStringLiteral("PrintPanelLabels");
inline const QString PrintPartLabels = QStringLiteral("PrintPartLabels");
inline const QString PrintOffcutLabels = QStringLiteral("PrintOffcutLabels");
inline const QString LabelView = QStringLiteral("labelView");
inline const QString LabelViewType = QStringLiteral("labelViewType");
inline const QString CuttingLayoutOrder = QStringLiteral("cuttingLayoutOrder");
inline const QString ZoomState = QStringLiteral("zoomState");
inline const QString LabelZoomState = QStringLiteral("labelZoomState");
inline const QString SelectedJob = QStringLiteral("selectedJob");
inline const QString SelectedFileType = QStringLiteral("selectedFileType");
inline const QString OptimizationType = QStringLiteral("optimizationType");
inline const QString OptimizationDirection = QStringLiteral("optimizationDirection");
inline const QString PanelsWidth = QStringLiteral("PanelsWidth");
inline const QString JobsHeight = QStringLiteral("JobsHeight");
inline const QString PlansWidth = QStringLiteral("PlansWidth");
inline const QString PlansPanelsHeight = QStringLiteral("PlansPanelsHeight");
inline const QString PlansPartsHeight = QStringLiteral("PlansPartsHeight");
inline const QString ReportLeftWidth = QStringLiteral("ReportLeftWidth");
inline const QString ReportLeftHeight = QStringLiteral("ReportLeftHeight");
inline const QString StocLeftWidth = QStringLiteral("StocLeftWidth");
inline const QString StocLeftHeight = QStringLiteral("StocLeftHeight");
} // namespace RegistryValue

class TUserRegistry
{
public:
    // Opens the key in the file at path (default: DefaultPath()). Nothing is
    // created until Save().
    explicit TUserRegistry(const QString &key = kProgramRegistryKey, const QString &path = DefaultPath());

    // $XDG_CONFIG_HOME/Quillmont/BrivantoPro.ini; a relative or unset
    // $XDG_CONFIG_HOME means ~/.config.
    static QString DefaultPath();

    const QString &Key() const { return m_key; }
    const QString &FileName() const { return m_ini.FileName(); }

    // Whether the key holds anything (stored or written since opening).
    bool KeyExists() const;
    bool ValueExists(const QString &name) const;

    bool ReadInteger(const QString &name, int &value) const;
    // Any non-zero integer is true.
    bool ReadBool(const QString &name, bool &value) const;
    bool ReadString(const QString &name, QString &value) const;

    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);
    void WriteString(const QString &name, const QString &value);

    // Creates the folder when missing and writes the file; false with the
    // reason in *error when it fails (the old file is then left alone).
    bool Save(QString *error = nullptr) const;

private:
    QString m_key;
    TIniFile m_ini;
};
