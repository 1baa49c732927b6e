#pragma once
// The interface texts: every message, column title and report word the
// program shows or prints, in built-in English or from a language file, and
// the captions, hints and list items of every window.
//
// Readers take the text fields directly when they show a message or build a
// title. Windows do not read the language file themselves: each one binds
// its controls to the targets it owns (form name, component name, property)
// and ApplyLanguage writes every bound target, in one fixed order, from the
// language file or from the built-in English when the file lacks the key.
// A target no window has bound yet is skipped.

#include "CellTable.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// What a text goes into.
enum class TLangProp {
    Caption, // a window (component ""), tab, group, label, check box, button,
             // menu item; panel 0 of a status bar
    Hint,    // the hint of a speed button or shape
    Items,   // the entries of a radio group or combo box list, replaced whole
    Text,    // a text field of LangForm itself (form "LangForm")
};

struct TLangTarget
{
    QString Form;
    QString Component;
    TLangProp Prop = TLangProp::Caption;

    bool operator==(const TLangTarget &) const = default;
    auto operator<=>(const TLangTarget &o) const
    {
        if (auto c = Form.compare(o.Form); c != 0)
            return c <=> 0;
        if (auto c = Component.compare(o.Component); c != 0)
            return c <=> 0;
        return Prop <=> o.Prop;
    }
};

// One read of the language file: the value of the key, or Default when the
// file lacks it.
struct TLangLookup
{
    QString Section;
    QString Key;
    QString Default;
};

// One write of ApplyLanguage: the target, the lookups its value comes from
// (none for a caption built from text fields alone) and the value it gets
// when no language file is found.
struct TLangUse
{
    TLangTarget Target;
    std::vector<TLangLookup> Lookups;
    QStringList English; // one entry, or the list entries of an Items target
};

// Section names of the language file.
namespace LangSection {
inline const QString Menu = QStringLiteral("Menu");
inline const QString Tabs = QStringLiteral("Tabs");
inline const QString NavButtons = QStringLiteral("NavButtons");
inline const QString PanelsAndPartsArea = QStringLiteral("PanelsAndPartsArea");
inline const QString SettingsDialog = QStringLiteral("SettingsDialog");
inline const QString Messages = QStringLiteral("Messages");
inline const QString AboutBox = QStringLiteral("AboutBox");
} // namespace LangSection

class TLangForm
{
public:
    // Every text field starts empty; the first ApplyLanguage fills them.
    TLangForm();
    TLangForm(const TLangForm &) = delete;
    TLangForm &operator=(const TLangForm &) = delete;

    // Resets the texts to the built-in English, reads
    // ProgramPaths::LanguageDir() + LanguageName + ".lng" and writes the texts into the
    // fields and every bound target, then runs the applied handlers. A
    // missing or unreadable file, or a name that is not a bare file name,
    // gives the built-in English. Never fails and reports nothing.
    void ApplyLanguage(QString LanguageName);

    // The language file of a language name: ProgramPaths::LanguageDir() +
    // name + ".lng"; empty for a name that is not a bare file name.
    static QString LanguageFilePath(const QString &languageName);
    // The text of a language file: UTF-16 with a byte-order mark, UTF-8, or
    // the code page of the user's locale. Nothing, with the reason in
    // *problem, when the file cannot be read or holds no text.
    static std::optional<QString> ReadLanguageFile(const QString &path, QString *problem = nullptr);

    // A copy of the text with every '|' replaced by a line feed.
    static QString BarsToLineBreaks(QString text);

    // The compare events of the scratch tables: on column 0, when both cells
    // carry custom data, the custom data as signed 32-bit integers (-1, 0,
    // 1); otherwise the table's default comparison. Usable as the compare
    // function of TCellTable::SortRows.
    static int PrintGridCompareCells(int col, const TCell &cell1, const TCell &cell2);
    static int tmpPrintGridCompareCells(int col, const TCell &cell1, const TCell &cell2);

    // --- Binding windows -------------------------------------------------
    using TTextSetter = std::function<void(const QString &value)>;
    // keepSelection: the control selects again the position it had selected
    // before; otherwise it ends with nothing selected.
    using TItemsSetter = std::function<void(const QStringList &items, bool keepSelection)>;

    // Binds one target to a control. The binding ends when owner is
    // destroyed (a null owner binds for the life of LangForm) or when owner
    // is unbound; binding a target again replaces the earlier binding.
    void Bind(QObject *owner, const QString &form, const QString &component, TLangProp prop,
              TTextSetter set);
    void BindItems(QObject *owner, const QString &form, const QString &component, TItemsSetter set);
    // Runs at the end of every ApplyLanguage, in the order bound (the grid
    // columns are rebuilt from the text fields here).
    void BindApplied(QObject *owner, std::function<void()> handler);
    void Unbind(QObject *owner);

    // Every write ApplyLanguage performs, in its order, with the lookups
    // behind each (the text fields included, as form "LangForm"). The
    // English values are those of a first ApplyLanguage without a file.
    static std::vector<TLangUse> Catalogue();

    // Host name of the update server, part of the English
    // CheckingForUpdates; set by whoever owns the server address.
    QString UpdateHost;

    // Scratch tables of the printouts: 3 columns and 2 rows to start with,
    // row 0 the title row, no fixed column, sorted on column 0 through
    // their compare events. The printout code fills and prints them.
    TCellTable PrintGrid;
    TCellTable tmpPrintGrid;
    static constexpr int PrintGridFixedRows = 1;
    static constexpr int PrintGridSortColumn = 0;

    // --- Text fields, in the order of declaration -------------------------
    QString ConfirmPanelsChanges;
    QString ConfirmPartsChanges;
    QString ConfirmOverwrite;
    QString ConfirmDelete;
    QString ConfirmPanelsBooking;
    QString ConfirmOffcutsBooking;
    QString AutoExecutePanelsBooking;
    QString AutoExecuteOffcutsBooking;
    QString NoPanelsDefined;
    QString NoLayouts;
    QString NotAllPartsFit;
    QString IncompletePanels;
    QString NoPartsDefined;
    QString IncompleteParts;
    QString MismatchedMaterials;
    QString FileOpenError;
    QString NoPrintersInstalled;
    QString AddLabel;
    QString IncompleteLabel;
    QString Nr;
    QString Material;
    QString LastUpdate;
    QString Materials;
    QString Length;
    QString Width;
    QString Height;
    QString Qty;
    QString Available;
    QString Used;
    QString Unused;
    QString Needed;
    QString Realised;
    QString Unrealised;
    QString Name;
    QString Description;
    QString Partcode;
    QString Turn;
    QString Panels;
    QString Panel;
    QString PanelsNeeded;
    QString Parts;
    QString Part;
    QString CuttingLayout;
    QString CuttingReport;
    QString StockReport;
    QString LabelReport;
    QString Offcuts;
    QString Offcut;
    QString Usage;
    QString BestUsage;
    QString AvgUsage;
    QString RequiredPanels;
    QString Stoc;
    QString NoFilter;
    QString Page;
    QString Of;
    QString PanelDimension;
    QString SawWidth;
    QString SelectDirectoryCaption;
    QString PanelMarginLength;
    QString PanelMarginWidth;
    QString PartMarginLength;
    QString PartMarginWidth;
    QString Units;
    QString Columns;
    QString Rows;
    QString ColumnSpace;
    QString RowSpace;
    QString TopStartPos;
    QString LeftStartPos;
    QString Band1Start;
    QString Band2Start;
    QString Band3Start;
    QString Band4Start;
    QString Band5Start;
    QString BarcodeFont;
    QString BarcodeStartChar;
    QString Orientation;
    QString AvailableLabelStyles;
    QString LabelView;
    QString ReportView;
    QString CuttingLayoutOrder;
    QString CuttingReportOrder;
    QString CSVFiles;
    QString LangFiles;
    QString Select;
    QString OldCuttingPlanError;
    QString Jobs;       // no built-in English; kept across languages
    QString JobDetails; // no built-in English; kept across languages
    QString UntitledJob;
    QString Surface;
    QString Scrap;
    QString DBDIRChanged;
    QString ColumnsOrder;
    QString ConfirmManyLabels;
    QString CheckingForUpdates;
    QString ErrorCheckingForUpdates;
    QString ConfirmInstall;
    QString AskCheckUpdates;
    QString NoUpdatesAvailable;
    QString MissingMaterial;
    QString MissingMaterialFromList;
    QString MissingLength;
    QString MissingWidth;
    QString MissingQty;
    QString GeneratingLabels;
    QString Optimizing;
    QString TableNotFit;
    QString LayoutNotSaved;

    // The field of the given name (case-sensitive), or null.
    QString *TextField(const QString &name);
    // Names of every text field, in the order of declaration.
    static QStringList TextFieldNames();

private:
    struct TBinding
    {
        QPointer<QObject> Owner;
        bool Owned = false;
        TTextSetter Set;
        TItemsSetter SetItems;
    };
    struct TAppliedHandler
    {
        QPointer<QObject> Owner;
        bool Owned = false;
        std::function<void()> Run;
    };

    // Step one of ApplyLanguage: the built-in English of every field that
    // has one.
    void ResetTexts();
    void DropDeadBindings();

    std::map<TLangTarget, TBinding> m_bindings;
    std::vector<TAppliedHandler> m_applied;
};

extern TLangForm *LangForm;

// Setters for the usual controls. Texts from language files are shown as
// plain text, never as rich text; a setter does nothing once its control is
// gone.
class QComboBox;
class QWidget;
class QFont;
class QScreen;
// The part of a text that a control in this font can show on the screen:
// the lines that fit the screen's height, each cut where it would pass the
// screen's width, an ellipsis marking what is left out. A text that fits
// comes back as it is. Texts of language files may be of any length, and
// a control sized to a text wider or taller than the screen makes its
// window larger still. No screen: the primary one.
QString LangShownText(const QString &text, const QFont &font, const QScreen *screen = nullptr);
// QLabel (plain-text format), QAbstractButton, QGroupBox, QAction, QMenu,
// QTabWidget page (its tab text) or a window (its title); each gets the
// part of the text it can show (LangShownText).
TLangForm::TTextSetter LangCaptionSetter(QObject *control);
// The tool tip of a widget or action.
TLangForm::TTextSetter LangHintSetter(QObject *control);
// Replaces the entries of a combo box (each as far as it can be shown),
// selecting the earlier position again when asked, else nothing.
TLangForm::TItemsSetter LangComboItemsSetter(QComboBox *control);
