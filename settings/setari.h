#pragma once
// The settings store: one public field per setting, loaded from and saved to
// the settings file "brivanto.cfg" (INI section "Settings") in the program
// folder. The settings dialog is the visible face of this same object; the
// store works without any of its controls.
//
// Loading sets the fields directly and never runs a change handler of any
// window. Saving builds the whole file in memory (keeping every line it
// does not own) and writes it atomically; a failed write is reported and
// leaves the old file as it was.

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TCellGrid;
class TStyleShape;

// How one kind of area is drawn in plans: a brush pattern index into
// BrushPatterns and three Windows colour values (0x00BBGGRR).
struct PlanStyle
{
    int32_t Brush = 0;
    int32_t BrushColor = 0;
    int32_t FontColor = 0;
    int32_t FontBgColor = 0;
    bool operator==(const PlanStyle &) const = default;
};

// Brush pattern of each PlanStyle::Brush index, in the order of the pattern
// list of the plan-style dialog, with that list's texts.
inline constexpr int kBrushPatternCount = 8;
extern const std::array<Qt::BrushStyle, kBrushPatternCount> BrushPatterns;
extern const std::array<const char *, kBrushPatternCount> BrushPatternNames;

// Windows colour values (0x00BBGGRR) to and from Qt colours.
QColor ColorRefToQColor(int32_t colorRef);
int32_t QColorToColorRef(const QColor &color);

class TSettingsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSettingsForm(QWidget *parent = nullptr);

    // The settings file: ProgramPaths::SettingsFile().
    static QString SettingsFileName();
    // The key "Language" read straight from the settings file ("english"
    // when missing), as the main window does at its first showing.
    static QString StoredLanguage();

    // Fills every stored field from the settings file (defaults for missing
    // or out-of-range values), sets the data directory on the first run,
    // rebuilds the language list and mirrors the values into the dialog.
    void LoadSettings();
    // Writes every stored field, in the fixed key order, then applies the
    // language when reapplyLanguage is set. Returns false, with the reason
    // in *error and reported through OnError, when the file could not be
    // written; the old file then stays as it was.
    bool SaveSettings(bool reapplyLanguage, QString *error = nullptr);

    // Single keys written straight to the file from their fields, keeping
    // everything else in it: "DBDir"; "Language"; "PanelDetails" and
    // "LayoutsPerPage". Same failure rule as SaveSettings.
    bool WriteDBDirKey(QString *error = nullptr);
    bool WriteLanguageKey(QString *error = nullptr);
    bool WritePrintPreviewKeys(QString *error = nullptr);

    // The data directory in force for the tables and job folders (with a
    // trailing '/'): set by the first LoadSettings of the program's life
    // and never changed afterwards. The main window reads it as its DataDir.
    const QString &DataDir() const { return m_dataDir; }
    bool DataDirSet() const { return m_dataDirSet; }
    // The default data directory: the program folder followed by "db/".
    static QString DefaultDataDir();

    // The update server address kept when none or a bad one is stored.
    static inline const QString kDefaultUpdateServer = QStringLiteral("https://www.brivanto.example");
    // An http or https address of a host (and port) without path, query or
    // user, as "scheme://host[:port]"; anything else gives the default.
    static QString CheckedUpdateServer(const QString &value);
    // The host of UpdateServer.
    QString UpdateHost() const;

    // Index in Languages of the item equal to Language (case-sensitive),
    // or -1.
    int SelectedLanguageIndex() const;

    // Told about every failure the user should see (a settings file that
    // cannot be written, a data directory that cannot be used). Unset, the
    // messages go to the log.
    std::function<void(const QString &message)> OnError;
    // Applies a language (the interface texts set this); used by
    // SaveSettings when reapplyLanguage is set.
    std::function<void(const QString &language)> OnApplyLanguage;

    // Settings fields, in their order of declaration. Lengths are in
    // hundredths of a millimetre.
    int32_t XPart = 0;
    int32_t YPart = 0;
    int32_t XPanel = 0;
    int32_t YPanel = 0;
    int32_t SawWidth = 0;
    int32_t OffcutLength = 0;
    int32_t OffcutWidth = 0;
    int32_t Precision = 0;
    int32_t Decimals = 0;
    int32_t OptimizationType = 0;
    int32_t OptimizationDirection = 0;
    bool UseTabKey = false;
    bool PartsQtyStatus = false;
    bool LowestDenominator = false;
    bool PanelDetails = false;
    bool CuttingLines = false;
    bool TableBorders = false;
    bool JobDescription = false;
    bool SurfaceInfo = false;
    bool ScrapInfo = false;
    bool CheckUpdates = false;
    bool AskedUpdates = false;
    QString DisplayUnits;
    QString DataEntryUnits;
    QString DBDir;
    QString Language;
    QString ScreenFontName;
    int32_t ScreenFontSize = 0;
    QString PrinterFontName;
    int32_t PrinterFontSize = 0;
    PlanStyle ScreenPanelStyle;
    PlanStyle PrinterPanelStyle;
    PlanStyle ScreenPartStyle;
    PlanStyle PrinterPartStyle;
    PlanStyle ScreenOffcutStyle;
    PlanStyle PrinterOffcutStyle;
    int32_t ScreenCutLineColor = 0;
    int32_t PrinterCutLineColor = 0;
    int32_t DescColNumber = 0;
    int32_t QtyColNumber = 0;
    int32_t LengthColNumber = 0;
    int32_t WidthColNumber = 0;
    int32_t MaterialColNumber = 0;
    int32_t PartcodeColNumber = 0;
    int32_t TurnColNumber = 0;
    int32_t LayoutsPerPage = 0;
    int32_t MaxLabels = 0;
    int32_t UpdateInterval = 0;
    int32_t RemindInterval = 0;
    int32_t MinVersion = 0;
    bool PrintTurnCol = false;
    bool PrintMaterialCol = false;
    bool PrintPartcodeCol = false;
    bool AutoExecutePanelsBooking = false;
    bool AutoExecuteOffcutsBooking = false;
    // The update server and home page: scheme, host and port only.
    QString UpdateServer = kDefaultUpdateServer;
    // The publisher's Ed25519 key that signs update packages (base64 of its
    // DER SubjectPublicKeyInfo); empty: no package can be verified.
    QString UpdatePublisherKey;
    bool ColumnOrderChanged = false;
    const QString SquareFeetText;
    const QString SquareMetresText;

    // The language names found in the language folder at the last load:
    // every "*.lng" file (the extension in lower case) that can be read as
    // text, without it, sorted without regard to case.
    QStringList Languages;

    // ======================================================================
    // The dialog (SettingsDialog.cpp). Every control carries its component
    // name as its object name, so the texts find it.

    // What the dialog asks of the main window and the print preview, set at
    // start-up; an unset link does nothing.
    std::function<void()> OnSaved;            // bring the main window up to date after Save
    std::function<void()> OnClosed;           // the dialog closed, by Save or Close
    std::function<void()> OnScreenFont;       // the two Font buttons
    std::function<void()> OnPrinterFont;
    std::function<void(bool checked)> OnPanelDetails; // the print preview's own box
    std::function<void(int context)> OnShowHelpTopic;

    // Reloads the stored settings, refills the column order grid and clears
    // ColumnOrderChanged: runs each time the dialog is opened.
    void FormActivate();
    // Save: takes every changed length edit (the first that cannot be read
    // is shown, gets the focus and nothing is stored), writes the file,
    // brings the main window up to date and closes. A failed write is
    // reported and the dialog stays open.
    void ToolButton2Click();
    void ToolButton4Click(); // Close
    void ShowLengths();
    void UpdateColorPreview();
    // Enter in length edit `index` (0 to 6, in the order of the edits'
    // table): a changed text becomes the field and is shown again; the
    // focus moves to the next edit either way.
    void LengthEditEnter(int index);
    void DisplayUnitsClick(const QString &unit);
    void DataEntryUnitsClick(const QString &unit);
    void PrecisionComboBoxChange();
    void DecimalsComboBoxChange();
    void CheckBoxClick(QCheckBox *box);
    // A mouse-up on a style area or its label ("ShapeScreenPart", ...) and
    // on a cut line of either preview.
    void StyleAreaMouseUp(const QString &shapeName);
    void CutLineMouseUp(bool printer);
    void SpeedButton3Click(); // column up
    void SpeedButton4Click(); // column down
    void ColOrderGridRowMoved();
    void BitBtn1Click();  // browse for the data directory
    void ListBox1Click(); // choose a language
    void BitBtn3Click();  // load a language file
    // The help context of the page shown.
    int HelpContext() const;
    void SpeedButton57Click();
    // Help requests of the kinds context (1) and context pop-up (8) go to
    // the main window's help; always handled, the platform's own help never.
    bool FormHelp(int command, int data, bool &callHelp);

    QToolButton *SpeedButton1, *SpeedButton57, *SpeedButton2;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet4, *TabSheet2, *TabSheet5, *TabSheet6;
    // Panels and parts
    QGroupBox *GroupBox3, *GroupBox4, *GroupBox2;
    QLabel *Label1, *Label2, *Label6, *Label7, *Label8, *Label5, *Label4;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit8, *Edit7;
    QCheckBox *CheckBox2;
    // Units
    QGroupBox *GroupBox1, *GroupBox5;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6,
        *RadioButton7, *RadioButton8, *RadioButton9, *RadioButton10, *RadioButton11, *RadioButton12,
        *RadioButton13;
    QCheckBox *DenominatorCheckBox, *CheckBox1;
    QLabel *DenominatorLabel, *PrecisionLabel, *DecimalsLabel;
    QComboBox *PrecisionComboBox, *DecimalsComboBox;
    // Print and display
    QGroupBox *GroupBox6;
    QCheckBox *PanelDetailsCheckBox, *CuttingLinesCheckBox, *TableBorderCheckBox, *JobDescriptionCheckBox,
        *SurfaceCheckBox, *ScrapCheckBox;
    TCellGrid *ColOrderGrid;
    QToolButton *SpeedButton3, *SpeedButton4;
    QLabel *Label11, *Label12, *Label13, *Label21;
    QFrame *Panel1, *Panel2;
    TStyleShape *ShapeScreenPanel, *ShapeScreenPart, *ShapeScreenOffcut, *ShapeScreenVerticalCut;
    TStyleShape *ShapePrinterPanel, *ShapePrinterPart, *ShapePrinterOffcut, *ShapePrinterVerticalCut;
    QLabel *LabelScreenPanelText, *LabelScreenPartText, *LabelScreenOffcutText, *LabelScreenCutLine;
    QLabel *LabelPrinterPanelText, *LabelPrinterPartText, *LabelPrinterOffcutText, *LabelPrinterCutLine;
    QToolButton *SpeedButton22, *SpeedButton5;
    // Database
    QLabel *Label3;
    QLineEdit *Edit6;
    QPushButton *BitBtn1;
    // Language
    QLabel *Label16;
    QListWidget *ListBox1;
    QPushButton *BitBtn3;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildComponents();
    void ConnectHandlers();
    // The edit of a length and the field it edits, by index.
    QLineEdit *LengthEdit(int index) const;
    void SetFractionControlsEnabled(bool fractions);

    // Writes every control of the dialog from the fields with the
    // controls' signals blocked (no controls without the dialog).
    void MirrorIntoControls();
    // Takes what the dialog's data directory field and column order grid
    // hold into DBDir and the column numbers before a save (nothing
    // without the dialog).
    void TakeFromControls();
    void FillLanguageList();
    void SetUpDataDir();
    bool Report(bool ok, const QString &message, QString *error);

    QString m_dataDir;
    bool m_dataDirSet = false;
};

extern TSettingsForm *SettingsForm;
