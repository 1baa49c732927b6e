/*
 * Keeps the program's translatable texts and applies a language file to them and to the bound
 * windows. TLangSequence runs one fixed order of lookups, each with an English default. It stores
 * message and word fields into TLangForm and writes captions, hints and item lists to targets
 * named by form, component and property. A TLangIo decides what each read and write does.
 * ApplyLanguage runs the sequence against the file and the registered bindings, and then runs the
 * applied handlers. Catalogue runs it against a recorder to list every target with the lookups
 * feeding it. The setters fit texts to the screen first.
 */
#include "LangUnit.h"

#include "IniFile.h"
#include "ProgramPaths.h"
#include "TextCodec.h"
#include "setari.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTextDocument>

// The global instance pointer; it starts null and nothing in this file assigns it.
TLangForm *LangForm = nullptr;

namespace {

// Links a field's name to its QString member and its built-in English, so that TextField,
// TextFieldNames and ResetTexts can all walk one table.
struct TTextFieldInfo
{
    QString TLangForm::*Field;
    const char *Name;
    const char *English; // null: no fixed built-in English
};

// Every text field with its built-in English, in the order of declaration.
// "\n" is a line feed inside the text.
const TTextFieldInfo kTextFields[] = {
    {&TLangForm::ConfirmPanelsChanges, "ConfirmPanelsChanges", "Save changes to Panels list?"},
    {&TLangForm::ConfirmPartsChanges, "ConfirmPartsChanges", "Save changes to Parts list?"},
    {&TLangForm::ConfirmOverwrite, "ConfirmOverwrite", "Overwrite existing file?"},
    {&TLangForm::ConfirmDelete, "ConfirmDelete", "Confirm deletion?"},
    {&TLangForm::ConfirmPanelsBooking, "ConfirmPanelsBooking", "Execute booking for panels?"},
    {&TLangForm::ConfirmOffcutsBooking, "ConfirmOffcutsBooking", "Execute booking for offcuts?"},
    {&TLangForm::AutoExecutePanelsBooking, "AutoExecutePanelsBooking", "Execute booking for panels after each optimization"},
    {&TLangForm::AutoExecuteOffcutsBooking, "AutoExecuteOffcutsBooking", "Execute booking for offcuts after each optimization"},
    {&TLangForm::NoPanelsDefined, "NoPanelsDefined", "No panels defined! Optimization can not continue"},
    {&TLangForm::NoLayouts, "NoLayouts", "No layouts were generated as a result of the optimization process!\nTry to adjust panels dimensions and material type and run optimization again."},
    {&TLangForm::NotAllPartsFit, "NotAllPartsFit", "Some parts can't fit on the specified panels!\nPlease check the panels and run optimization again."},
    {&TLangForm::IncompletePanels, "IncompletePanels", "Incomplete panels definition!\nPlease be sure to set length and width values for every panel in Panels list"},
    {&TLangForm::NoPartsDefined, "NoPartsDefined", "No parts defined! Optimization can not continue"},
    {&TLangForm::IncompleteParts, "IncompleteParts", "Incomplete parts definition!\nPlease be sure to set length and width values for every part in Parts list"},
    {&TLangForm::MismatchedMaterials, "MismatchedMaterials", "Panels and parts material does not match!\nPlease check the material field for panels and parts."},
    {&TLangForm::FileOpenError, "FileOpenError", "Error opening file"},
    {&TLangForm::NoPrintersInstalled, "NoPrintersInstalled", "There are no printers installed"},
    {&TLangForm::AddLabel, "AddLabel", "Add new label style"},
    {&TLangForm::IncompleteLabel, "IncompleteLabel", "Label width and height can not be 0!"},
    {&TLangForm::Nr, "Nr", "No."},
    {&TLangForm::Material, "Material", "Material"},
    {&TLangForm::LastUpdate, "LastUpdate", "Last updated"},
    {&TLangForm::Materials, "Materials", "Materials"},
    {&TLangForm::Length, "Length", "Length"},
    {&TLangForm::Width, "Width", "Width"},
    {&TLangForm::Height, "Height", "Height"},
    {&TLangForm::Qty, "Qty", "Qty"},
    {&TLangForm::Available, "Available", "Available"},
    {&TLangForm::Used, "Used", "Used"},
    {&TLangForm::Unused, "Unused", "Remaining"},
    {&TLangForm::Needed, "Needed", "Required"},
    {&TLangForm::Realised, "Realised", "Done"},
    {&TLangForm::Unrealised, "Unrealised", "Remaining"},
    {&TLangForm::Name, "Name", "Name"},
    {&TLangForm::Description, "Description", "Information"},
    {&TLangForm::Partcode, "Partcode", "Part code"},
    {&TLangForm::Turn, "Turn", "Turn"},
    {&TLangForm::Panels, "Panels", "Panels"},
    {&TLangForm::Panel, "Panel", "Panel"},
    {&TLangForm::PanelsNeeded, "PanelsNeeded", "Panels required"},
    {&TLangForm::Parts, "Parts", "Parts"},
    {&TLangForm::Part, "Part", "Part"},
    {&TLangForm::CuttingLayout, "CuttingLayout", "Cutting layout"},
    {&TLangForm::CuttingReport, "CuttingReport", "Cutting report"},
    {&TLangForm::StockReport, "StockReport", "Stock report"},
    {&TLangForm::LabelReport, "LabelReport", "Label Report"},
    {&TLangForm::Offcuts, "Offcuts", "Offcuts"},
    {&TLangForm::Offcut, "Offcut", "Offcut"},
    {&TLangForm::Usage, "Usage", "Usage"},
    {&TLangForm::BestUsage, "BestUsage", "Best usage"},
    {&TLangForm::AvgUsage, "AvgUsage", "Average usage"},
    {&TLangForm::RequiredPanels, "RequiredPanels", "Required panels"},
    {&TLangForm::Stoc, "Stoc", "Stock"},
    {&TLangForm::NoFilter, "NoFilter", "No filter"},
    {&TLangForm::Page, "Page", "Page"},
    {&TLangForm::Of, "Of", "of"},
    {&TLangForm::PanelDimension, "PanelDimension", "Panel dimension"},
    {&TLangForm::SawWidth, "SawWidth", "Saw width"},
    {&TLangForm::SelectDirectoryCaption, "SelectDirectoryCaption", "Select directory"},
    {&TLangForm::PanelMarginLength, "PanelMarginLength", "Panel margin length"},
    {&TLangForm::PanelMarginWidth, "PanelMarginWidth", "Panel margin width"},
    {&TLangForm::PartMarginLength, "PartMarginLength", "Part margin length"},
    {&TLangForm::PartMarginWidth, "PartMarginWidth", "Part margin width"},
    {&TLangForm::Units, "Units", "Units"},
    {&TLangForm::Columns, "Columns", "Column count"},
    {&TLangForm::Rows, "Rows", "Row count"},
    {&TLangForm::ColumnSpace, "ColumnSpace", "Horizontal spacing"},
    {&TLangForm::RowSpace, "RowSpace", "Vertical spacing"},
    {&TLangForm::TopStartPos, "TopStartPos", "Page top margin"},
    {&TLangForm::LeftStartPos, "LeftStartPos", "Page left margin"},
    {&TLangForm::Band1Start, "Band1Start", "Name band pos"},
    {&TLangForm::Band2Start, "Band2Start", "Dim band pos"},
    {&TLangForm::Band3Start, "Band3Start", "Material band pos"},
    {&TLangForm::Band4Start, "Band4Start", "Info band pos"},
    {&TLangForm::Band5Start, "Band5Start", "Barcode band pos"},
    {&TLangForm::BarcodeFont, "BarcodeFont", "Barcode font name/size"},
    {&TLangForm::BarcodeStartChar, "BarcodeStartChar", "Barcode start/stop char"},
    {&TLangForm::Orientation, "Orientation", "Page orientation"},
    {&TLangForm::AvailableLabelStyles, "AvailableLabelStyles", "Available label styles"},
    {&TLangForm::LabelView, "LabelView", "Label View"},
    {&TLangForm::ReportView, "ReportView", "Report View"},
    {&TLangForm::CuttingLayoutOrder, "CuttingLayoutOrder", "Cutting layout order"},
    {&TLangForm::CuttingReportOrder, "CuttingReportOrder", "Cutting report order"},
    {&TLangForm::CSVFiles, "CSVFiles", "CSV files"},
    {&TLangForm::LangFiles, "LangFiles", "Language files"},
    {&TLangForm::Select, "Select", "Select"},
    {&TLangForm::OldCuttingPlanError, "OldCuttingPlanError", "An error occured while opening the file.\nThis file was generated by an older version of Brivanto and can not be opened."},
    {&TLangForm::Jobs, "Jobs", nullptr},
    {&TLangForm::JobDetails, "JobDetails", nullptr},
    {&TLangForm::UntitledJob, "UntitledJob", "Untitled job"},
    {&TLangForm::Surface, "Surface", "Surface"},
    {&TLangForm::Scrap, "Scrap", "Scrap"},
    {&TLangForm::DBDIRChanged, "DBDIRChanged", "The DB location was changed.\nPlease restart Brivanto for the changes to take efect!"},
    {&TLangForm::ColumnsOrder, "ColumnsOrder", "Columns Order"},
    {&TLangForm::ConfirmManyLabels, "ConfirmManyLabels", "The number of labels is very high and it may take a long time to generate the print preview and to print them!\nAre you sure you want to continue?"},
    {&TLangForm::CheckingForUpdates, "CheckingForUpdates", nullptr},
    {&TLangForm::ErrorCheckingForUpdates, "ErrorCheckingForUpdates", "An error occured while trying to retrieve updates informations.\n\nPlease check if internet connection is available!"},
    {&TLangForm::ConfirmInstall, "ConfirmInstall", "The installation program needs to close Brivanto.\nContinue with the installation?"},
    {&TLangForm::AskCheckUpdates, "AskCheckUpdates", "Brivanto can check for updates and inform you\nwhen they are available (requires internet connection)!\n\nDo you want Brivanto to check for updates?\n"},
    {&TLangForm::NoUpdatesAvailable, "NoUpdatesAvailable", "No updates available"},
    {&TLangForm::MissingMaterial, "MissingMaterial", "This material is missing from the panels list!\nPlease add a panel with this type of material."},
    {&TLangForm::MissingMaterialFromList, "MissingMaterialFromList", "This material was not added to the materials list!\nTo add it now go to Edit -> Materials..."},
    {&TLangForm::MissingLength, "MissingLength", "The length of this item is missing!"},
    {&TLangForm::MissingWidth, "MissingWidth", "The width of this item is missing!"},
    {&TLangForm::MissingQty, "MissingQty", "The qty of this item is missing!"},
    {&TLangForm::GeneratingLabels, "GeneratingLabels", "Generating labels..."},
    {&TLangForm::Optimizing, "Optimizing", "Optimizing..."},
    {&TLangForm::TableNotFit, "TableNotFit", "One or more items could not be printed on the page.\nPlease change paper size, page orientation or reduce the font size."},
    {&TLangForm::LayoutNotSaved, "LayoutNotSaved", "To keep the changes you need to save the Cutting Layout."},
};

// The form name under which Store emits every stored field as a TLangProp::Text target, so that
// Catalogue lists the fields too.
const QString kLangForm = QStringLiteral("LangForm");
// The form names that targets carry. BindWindowTexts keeps a target only when its Form equals the
// form name it is given, so a window must be bound under exactly one of these names.
const QString kMain = QStringLiteral("Form1");
const QString kMaterials = QStringLiteral("Form3");
const QString kStockPicker = QStringLiteral("Form4");
const QString kSettings = QStringLiteral("SettingsForm");
const QString kPreview = QStringLiteral("PrintPreviewForm");
const QString kProgress = QStringLiteral("ProgressForm");
const QString kAbout = QStringLiteral("AboutBox");
const QString kDisplayOptions = QStringLiteral("DisplayOptionsForm");

// The message fields the language file sets, in the order they are read.
const char *const kMessageKeys[] = {
    "ConfirmPanelsChanges", "ConfirmPartsChanges", "ConfirmOverwrite", "ConfirmDelete",
    "ConfirmPanelsBooking", "ConfirmOffcutsBooking", "AutoExecutePanelsBooking",
    "AutoExecuteOffcutsBooking", "NoLayouts", "NotAllPartsFit", "NoPanelsDefined",
    "IncompletePanels", "NoPartsDefined", "IncompleteParts", "MismatchedMaterials",
    "MissingMaterial", "MissingMaterialFromList", "MissingLength", "MissingWidth", "MissingQty",
    "FileOpenError", "NoPrintersInstalled", "AddLabel", "IncompleteLabel", "OldCuttingPlanError",
    "DBDIRChanged", "CheckingForUpdates", "ErrorCheckingForUpdates", "ConfirmInstall",
    "GeneratingLabels", "TableNotFit", "LayoutNotSaved",
};

// The word fields the language file sets, in the order they are read.
const char *const kWordKeys[] = {
    "Nr", "Material", "Materials", "Length", "Width", "Qty", "Available", "Used", "Unused",
    "Needed", "Realised", "Unrealised", "Name", "Description", "Partcode", "Turn", "Select",
    "LabelReport", "StockReport", "CuttingReport", "CuttingLayout", "CSVFiles", "LangFiles",
    "Panels", "Panel", "PanelsNeeded", "Parts", "Part", "Offcuts", "Offcut", "Usage", "BestUsage",
    "AvgUsage", "RequiredPanels", "Stoc", "Jobs", "JobDetails", "NoFilter", "Page", "Of",
    "PanelDimension", "SawWidth", "PanelMarginLength", "PanelMarginWidth", "PartMarginLength",
    "PartMarginWidth", "Units", "Height", "Columns", "Rows", "ColumnSpace", "RowSpace",
    "TopStartPos", "LeftStartPos", "Band1Start", "Band2Start", "Band3Start", "Band4Start",
    "Band5Start", "BarcodeFont", "BarcodeStartChar", "LastUpdate", "Orientation", "LabelView",
    "ReportView", "CuttingLayoutOrder", "CuttingReportOrder", "UntitledJob", "Surface", "Scrap",
    "ColumnsOrder",
};

// Where ApplyLanguage reads from and writes to: the language file and the
// bound windows when applying, a recorder when listing the catalogue.
class TLangIo
{
public:
    virtual ~TLangIo() = default;
    // Returns the value for the key in the section, or def when there is none.
    virtual QString Read(const QString &section, const QString &key, const QString &def) = 0;
    // values holds one text for captions, hints and stored fields, or the full list for items;
    // keepSelection matters only for items.
    virtual void Write(const TLangTarget &target, const QStringList &values, bool keepSelection) = 0;
};

// The lookups and writes of one ApplyLanguage, in their fixed order. Every
// lookup whose default is a text field comes after the lookup that sets it.
class TLangSequence
{
public:
    // Both references must outlive the sequence, which holds no other state.
    TLangSequence(TLangForm &form, TLangIo &io) : f(form), m_io(io) {}

    // Moving a step breaks the defaults that follow it. For example, LabelsTab writes f.LabelView,
    // which WordFields stores; if LabelsTab ran first, the radio buttons would show the English
    // even with a translated file.
    void Run()
    {
        MainMenus();
        MessageFields();
        MainWindow();
        WordFields();
        LabelsTab();
        MainGroups();
        OptimisationOptions();
        MainStatus();
        PrintPreview();
        Progress();
        MaterialsEditor();
        StockPicker();
        About();
        SettingsDialog();
        DisplayOptions();
        FilterLists();
    }

private:
    // Converts the key from Latin-1 and forwards it, so every lookup of the sequence passes
    // through m_io.
    QString Read(const QString &section, const char *key, const QString &def)
    {
        return m_io.Read(section, QString::fromLatin1(key), def);
    }
    void Caption(const QString &form, const char *component, const QString &value)
    {
        // A caption is a list of one text. keepSelection is false because only item lists use it.
        m_io.Write({form, QString::fromLatin1(component), TLangProp::Caption}, {value}, false);
    }
    void Hint(const QString &form, const char *component, const QString &value)
    {
        m_io.Write({form, QString::fromLatin1(component), TLangProp::Hint}, {value}, false);
    }
    void Items(const QString &form, const char *component, const QStringList &items, bool keepSelection)
    {
        m_io.Write({form, QString::fromLatin1(component), TLangProp::Items}, items, keepSelection);
    }
    // Sets the field and then also writes it as a Text target of kLangForm. The name must be in
    // kTextFields, because the pointer TextField returns is dereferenced here without a check.
    void Store(const char *name, const QString &value)
    {
        *f.TextField(QString::fromLatin1(name)) = value;
        m_io.Write({kLangForm, QString::fromLatin1(name), TLangProp::Text}, {value}, false);
    }
    // The field's current value, used as a lookup default; after ResetTexts that is the built-in
    // English.
    const QString &Field(const char *name) { return *f.TextField(QString::fromLatin1(name)); }

    // Shorthands for the sections.
    QString Menu(const char *key, const char *def) { return Read(LangSection::Menu, key, def); }
    QString Nav(const char *key, const char *def) { return Read(LangSection::NavButtons, key, def); }
    // Area takes a QString default because many of its lookups default to a stored field rather
    // than to a literal.
    QString Area(const char *key, const QString &def) { return Read(LangSection::PanelsAndPartsArea, key, def); }
    QString Dialog(const char *key, const char *def) { return Read(LangSection::SettingsDialog, key, def); }

    // Nothing is stored yet, so all defaults here are literals. One key often feeds several
    // components; for example, Menu "Load" titles two menu entries and a hint, so one translation
    // changes them all.
    void MainMenus()
    {
        // The main menu.
        Caption(kMain, "Fisier1", Menu("File", "&File"));
        Caption(kMain, "Deschidere1", Menu("Open", "&Open..."));
        Caption(kMain, "Salvare1", Menu("Save", "&Save..."));
        Caption(kMain, "Tiparire1", Menu("Print", "&Print..."));
        Caption(kMain, "Iesire1", Menu("Exit", "E&xit"));
        Caption(kMain, "Edit2", Menu("Edit", "&Edit"));
        Caption(kMain, "Adauga3", Nav("Append", "Append"));
        Caption(kMain, "Addfromstock1", Menu("AddFromStock", "Add from stock..."));
        Caption(kMain, "Copy2", Menu("Copy", "Copy"));
        Caption(kMain, "Paste2", Menu("Paste", "Paste"));
        Caption(kMain, "Delete1", Nav("Delete", "Delete"));
        Caption(kMain, "Checkall1", Nav("CheckAll", "Check all"));
        Caption(kMain, "Unckeckall1", Nav("UncheckAll", "Uncheck all"));
        Caption(kMain, "Materiale1", Menu("Material", "&Materials..."));
        Caption(kMain, "Util1", Menu("Options", "&Options"));
        Caption(kMain, "Optimizare1", Nav("Optimize", "Optimize"));
        Caption(kMain, "Setari1", Menu("Settings", "&Settings..."));
        Caption(kMain, "Font1", Menu("FontOnScreen", "Font on screen..."));
        Caption(kMain, "Fontatprinter1", Menu("FontAtPrinter", "Font at printer..."));
        Caption(kMain, "Ajutor1", Menu("Help", "&Help"));
        Caption(kMain, "Ajutor2", Menu("BrivantoReference", "&Brivanto Reference"));
        Caption(kMain, "Updates1", Menu("Updates", "Updates..."));
        Caption(kMain, "Despre2", Menu("About", "&About Brivanto..."));

        // The panel list menu and tool buttons.
        Caption(kMain, "Listanoua1", Menu("New", "New"));
        Caption(kMain, "Deschide1", Menu("Load", "Load..."));
        Caption(kMain, "Adauga1", Menu("Load", "Load..."));
        Caption(kMain, "Adaugadinstoc1", Menu("AddFromStock", "Add from stock..."));
        Caption(kMain, "Importa1", Menu("Import", "Import..."));
        Caption(kMain, "Exporta1", Menu("Export", "Export..."));
        Caption(kMain, "Salveaza1", Menu("Save", "Save"));
        Caption(kMain, "Salveazaca1", Menu("SaveAs", "Save As..."));
        Caption(kMain, "Sterge1", Menu("Close", "Close"));
        Caption(kMain, "Adauga5", Nav("Append", "Append"));
        Caption(kMain, "Sterge3", Nav("Delete", "Delete"));
        // The tool buttons' hints reuse the menu keys, so a button's hint always matches its menu
        // entry.
        Hint(kMain, "SpeedButton13", Menu("New", "New"));
        Hint(kMain, "SpeedButton14", Menu("Load", "Load..."));
        Hint(kMain, "SpeedButton15", Menu("AddFromStock", "Add from stock..."));
        Hint(kMain, "SpeedButton16", Menu("Import", "Import..."));
        Hint(kMain, "SpeedButton17", Menu("Export", "Export..."));
        Hint(kMain, "SpeedButton18", Nav("Save", "Save"));
        Hint(kMain, "SpeedButton19", Nav("Append", "Append"));
        Hint(kMain, "SpeedButton20", Nav("Delete", "Delete"));

        // The part list menu and tool buttons.
        Caption(kMain, "MenuItem1", Menu("New", "New"));
        Caption(kMain, "Deschide2", Menu("Load", "Load..."));
        Caption(kMain, "Adauga2", Menu("Load", "Load..."));
        Caption(kMain, "Importa2", Menu("Import", "Import..."));
        Caption(kMain, "Exporta2", Menu("Export", "Export..."));
        Caption(kMain, "Salveaza2", Menu("Save", "Save"));
        Caption(kMain, "MenuItem3", Menu("SaveAs", "Save As..."));
        Caption(kMain, "MenuItem4", Menu("Close", "Close"));
        Caption(kMain, "Adauga4", Nav("Append", "Append"));
        Caption(kMain, "Sterge2", Nav("Delete", "Delete"));
        Hint(kMain, "SpeedButton6", Menu("New", "New"));
        Hint(kMain, "SpeedButton7", Menu("Load", "Load..."));
        Hint(kMain, "SpeedButton8", Menu("Import", "Import..."));
        Hint(kMain, "SpeedButton9", Menu("Export", "Export..."));
        Hint(kMain, "SpeedButton10", Nav("Save", "Save"));
        Hint(kMain, "SpeedButton11", Nav("Append", "Append"));
        Hint(kMain, "SpeedButton12", Nav("Delete", "Delete"));
        Hint(kMain, "SpeedButton22", Menu("FontOnScreen", "Font on screen..."));

        // The grid menus of the main window, the materials editor and the
        // stock picker.
        Caption(kMain, "Adaugare1", Nav("Append", "Append"));
        Caption(kMain, "Adaugaredinstoc1", Menu("AddFromStock", "Add from stock..."));
        Caption(kMain, "Copy1", Menu("Copy", "Copy"));
        Caption(kMain, "Paste1", Menu("Paste", "Paste"));
        Caption(kMain, "Stergere1", Nav("Delete", "Delete"));
        Caption(kMain, "Primul1", Nav("First", "First"));
        Caption(kMain, "Inapoi1", Nav("Previous", "Previous"));
        Caption(kMain, "Inainte1", Nav("Next", "Next"));
        Caption(kMain, "Ultimul1", Nav("Last", "Last"));
        Caption(kMain, "Selecteazatoate1", Nav("CheckAll", "Check all"));
        Caption(kMain, "Deselecteazatoate1", Nav("UncheckAll", "Uncheck all"));

        Caption(kMaterials, "Adaugare1", Nav("Append", "Append"));
        Caption(kMaterials, "Copy1", Menu("Copy", "Copy"));
        Caption(kMaterials, "Paste1", Menu("Paste", "Paste"));
        Caption(kMaterials, "Stergere1", Nav("Delete", "Delete"));
        Caption(kMaterials, "Primul1", Nav("First", "First"));
        Caption(kMaterials, "Inapoi1", Nav("Previous", "Previous"));
        Caption(kMaterials, "Inainte1", Nav("Next", "Next"));
        Caption(kMaterials, "Ultimul1", Nav("Last", "Last"));

        Caption(kStockPicker, "Primul1", Nav("First", "First"));
        Caption(kStockPicker, "Inapoi1", Nav("Previous", "Previous"));
        Caption(kStockPicker, "Inainte1", Nav("Next", "Next"));
        Caption(kStockPicker, "Ultimul1", Nav("Last", "Last"));
        Caption(kStockPicker, "Selecteazatoate1", Nav("CheckAll", "Check all"));
        Caption(kStockPicker, "Debifeazatoate1", Nav("UncheckAll", "Uncheck all"));
    }

    // Message texts: a '|' in their values is a line break.
    void MessageFields()
    {
        // Each key is read from the Messages section, defaulting to the field's English, and its
        // bars become line breaks. For example, "First line|Second line" is stored as "First
        // line\nSecond line". The English defaults contain no bar, so they pass unchanged.
        for (const char *key : kMessageKeys)
            Store(key, TLangForm::BarsToLineBreaks(Read(LangSection::Messages, key, Field(key))));
    }

    void MainWindow()
    {
        const QString &tabs = LangSection::Tabs;
        // The keys of the Tabs section. Key "Report" titles the third tab.
        Caption(kMain, "TabSheet1", Read(tabs, "PanelsAndParts", "Panels and Parts"));
        Caption(kMain, "TabSheet2", Read(tabs, "CuttingLayout", "Cutting Layout"));
        Caption(kMain, "TabSheet3", Read(tabs, "Report", "Cutting Report"));
        Caption(kMain, "TabSheet4", Read(tabs, "Labels", "Labels"));
        Caption(kMain, "TabSheet5", Read(tabs, "Stoc", "Stock Management"));

        Caption(kMain, "SpeedButton21", Nav("Settings", "Settings"));
        Caption(kMain, "SpeedButton23", Nav("Settings", "Settings"));
        Hint(kMain, "SpeedButton48", Nav("Settings", "Settings"));
        Hint(kMain, "SpeedButton49", Nav("Optimize", "Optimize"));
        Hint(kMain, "SpeedButton50", Nav("Preview", "Preview"));
        Hint(kMain, "SpeedButton51", Nav("First", "First"));
        Hint(kMain, "SpeedButton52", Nav("Previous", "Previous"));
        Hint(kMain, "SpeedButton53", Nav("Next", "Next"));
        Hint(kMain, "SpeedButton54", Nav("Last", "Last"));
        Hint(kMain, "SpeedButton55", Nav("Append", "Append"));
        Hint(kMain, "SpeedButton56", Nav("Delete", "Delete"));
        Hint(kMain, "SpeedButton57", Nav("Help", "Help"));
        Hint(kMain, "SpeedButton58", Nav("Exit", "Exit"));
        Hint(kMain, "SpeedButton60", Nav("Print", "Print"));
        Hint(kMain, "SpeedButton61", Nav("Save", "Save"));
        Hint(kMain, "SpeedButton62", Nav("Open", "Load"));

        Caption(kMain, "SpeedButton24", Area("Panels", "Panels"));
        Caption(kMain, "SpeedButton25", Area("Parts", "Parts"));
        Caption(kMain, "SpeedButton27", Area("Refresh", "Refresh"));
        Caption(kMain, "SpeedButton26", Area("Refresh", "Refresh"));
        // The arrows are appended after the lookup, so the language file holds only the words.
        Caption(kMain, "SpeedButton35", Area("ExecuteBooking", "Execute booking") + "   >>");
        Caption(kMain, "SpeedButton28", Area("ExecuteBooking", "Execute booking") + "   >>");
        // These two are captions, not messages: a '|' in them stays.
        Caption(kMain, "CheckBox4",
                Read(LangSection::Messages, "s_AutoExecutePanelsBooking", f.AutoExecutePanelsBooking));
        Caption(kMain, "CheckBox5",
                Read(LangSection::Messages, "s_AutoExecuteOffcutsBooking", f.AutoExecuteOffcutsBooking));
    }

    void WordFields()
    {
        // The key in PanelsAndPartsArea is the field's own name, and the English is the default. A
        // word missing from the file therefore stays English.
        for (const char *key : kWordKeys)
            Store(key, Area(key, Field(key)));
    }

    void LabelsTab()
    {
        // These captions are built only from stored fields, with no lookup of their own. Catalogue
        // records them with no lookups, and they follow whatever WordFields read. For example,
        // LabelView "Label View" gives "Label View 1" and "Label View 2".
        Caption(kMain, "RadioButton1", f.LabelView + " 1");
        Caption(kMain, "RadioButton3", f.LabelView + " 2");
        Caption(kMain, "RadioButton2", f.ReportView);
        Caption(kMain, "RadioButton4", f.CuttingLayoutOrder);
        Caption(kMain, "RadioButton5", f.CuttingReportOrder);
        Caption(kMain, "BitBtn2", Nav("Preview", "Preview"));
        Hint(kMain, "SpeedButton4", Nav("Settings", "Settings"));
        // The field is both the default of a second lookup of the same key and the text that gets
        // the appended colon.
        Caption(kMain, "Label9", Area("Orientation", f.Orientation) + ":");
    }

    void MainGroups()
    {
        // Where the key equals a word key, the lookup reads back what WordFields stored. Where it
        // differs, the field default lets the word carry over. For example, a file with Stoc set
        // but no Stock key still titles GroupBox11 with the Stoc text.
        Caption(kMain, "GroupBox3", Area("Panel", "Panel"));
        Caption(kMain, "GroupBox4", Area("Parts", f.Parts));
        Caption(kMain, "GroupBox5", Area("Offcuts", f.Offcuts));
        Caption(kMain, "GroupBox6", Area("Panels", f.Panels));
        Caption(kMain, "GroupBox7", Area("Parts", f.Parts));
        Caption(kMain, "GroupBox8", Area("Offcuts", f.Offcuts));
        Caption(kMain, "GroupBox9", Area("RequiredPanels", f.RequiredPanels));
        Caption(kMain, "GroupBox10", Area("Offcuts", f.Offcuts));
        Caption(kMain, "GroupBox11", Area("Stock", f.Stoc));
        Caption(kMain, "GroupBox12", Area("Filter", "Filter"));
        Caption(kMain, "GroupBox15", Area("AvailableLabels", f.AvailableLabelStyles));
        Caption(kMain, "DBCheckBox1", Area("Border", "Border"));
        Caption(kMain, "GroupBox13", Area("Jobs", f.Jobs));
    }

    // The item positions are the direction and level codes of the run, so
    // the order is fixed and the selection is kept by position.
    void OptimisationOptions()
    {
        // Each group's title is written before its items; keepSelection is true for both.
        Caption(kMain, "RadioGroup1", Area("Direction", "Direction"));
        Items(kMain, "RadioGroup1",
              {Area("AlongWidth", "Along width"), Area("AlongLength", "Along length"),
               Area("Automatic", "Automatic")},
              true);
        Caption(kMain, "RadioGroup2", Area("Level", "Level"));
        Items(kMain, "RadioGroup2", {Area("Quick", "Quick"), Area("Full", "Full (slower)")}, true);
        // The trailing space is appended after the lookup, so the file holds the bare word.
        Caption(kMain, "SpeedButton1", Nav("Optimize", "Optimize") + " ");
    }

    // The three check boxes show the stored words, with no lookup of their own.
    void MainStatus()
    {
        Caption(kMain, "CheckBox1", f.Panels);
        Caption(kMain, "CheckBox2", f.Parts);
        Caption(kMain, "CheckBox3", f.Offcuts);
        // Joins the units word and the settings dialog's DisplayUnits with ": ". Without a
        // settings dialog the text ends after the colon.
        const QString units = f.Units + ": " + (SettingsForm ? SettingsForm->DisplayUnits : QString());
        // Each status bar is its own target with the same text, so all four are written
        // separately.
        for (const char *bar : {"StatusBar1", "StatusBar3", "StatusBar4", "StatusBar6"})
            Caption(kMain, bar, units);
        Caption(kMain, "LastUpdatedLabel", f.LastUpdate + " : ");
    }

    void PrintPreview()
    {
        Hint(kPreview, "SpeedButton48", Nav("Settings", "Settings"));
        Hint(kPreview, "SpeedButton51", Nav("First", "First"));
        Hint(kPreview, "SpeedButton52", Nav("Previous", "Previous"));
        Hint(kPreview, "SpeedButton53", Nav("Next", "Next"));
        Hint(kPreview, "SpeedButton54", Nav("Last", "Last"));
        Hint(kPreview, "SpeedButton57", Nav("Help", "Help"));
        Hint(kPreview, "SpeedButton58", Nav("Exit", "Exit"));
        Hint(kPreview, "SpeedButton60", Nav("Print", "Print"));
        Hint(kPreview, "SpeedButton1", Nav("Settings", "Settings"));
        Caption(kPreview, "PanelDetailsCheckBox", Dialog("PrintPanelDetails", "Print panel details on each page"));
        Caption(kPreview, "HideLayoutsCheckBox", Area("HideLayouts", "Hide layouts"));
        Caption(kPreview, "Label1", Area("LayoutsPerPage", "Layouts per page"));
        // An empty component targets the window itself, which shows the text as its window title.
        Caption(kPreview, "", Nav("Preview", "Preview"));
        Caption(kPreview, "CheckBox1", f.Nr);
        Caption(kPreview, "CheckBox2", f.Description);
        Caption(kPreview, "CheckBox3", f.Turn);
        Caption(kPreview, "CheckBox4", f.Material);
        Caption(kPreview, "CheckBox5", f.Partcode);
    }

    // The field is reset to "Optimizing..." but read with "Optimizing ..."
    // as its default, so a file without the key gives the spaced form.
    void Progress()
    {
        Store("Optimizing", Area("Optimizing", QStringLiteral("Optimizing ...")));
        // Uses the field Store has just set, so the progress caption is whatever the lookup gave.
        Caption(kProgress, "Label1", f.Optimizing);
        Caption(kProgress, "BitBtn1", Area("Stop", "Stop"));
    }

    void MaterialsEditor()
    {
        // The window title and GroupBox2 read the same key with the same default, so they always
        // show the same text.
        Caption(kMaterials, "", Area("Materials", f.Materials));
        Hint(kMaterials, "SpeedButton60", Nav("Print", "Print"));
        Hint(kMaterials, "SpeedButton51", Nav("First", "First"));
        Hint(kMaterials, "SpeedButton52", Nav("Previous", "Previous"));
        Hint(kMaterials, "SpeedButton53", Nav("Next", "Next"));
        Hint(kMaterials, "SpeedButton54", Nav("Last", "Last"));
        Hint(kMaterials, "SpeedButton55", Nav("Append", "Append"));
        Hint(kMaterials, "SpeedButton56", Nav("Delete", "Delete"));
        Hint(kMaterials, "SpeedButton57", Nav("Help", "Help"));
        Hint(kMaterials, "SpeedButton58", Nav("Exit", "Exit"));
        Caption(kMaterials, "GroupBox2", Area("Materials", f.Materials));
    }

    void StockPicker()
    {
        // Reads the key "Stock" with the field Stoc as its default, like GroupBox11 of the main
        // window.
        Caption(kStockPicker, "", Area("Stock", f.Stoc));
        Hint(kStockPicker, "SpeedButton23", Nav("Save", "Save"));
        Hint(kStockPicker, "SpeedButton3", Nav("First", "First"));
        Hint(kStockPicker, "SpeedButton4", Nav("Previous", "Previous"));
        Hint(kStockPicker, "SpeedButton5", Nav("Next", "Next"));
        Hint(kStockPicker, "SpeedButton6", Nav("Last", "Last"));
        Hint(kStockPicker, "SpeedButton7", Nav("Help", "Help"));
        Hint(kStockPicker, "SpeedButton8", Nav("Exit", "Exit"));
        Caption(kStockPicker, "GroupBox12", Area("Filter", "Filter"));
        Caption(kStockPicker, "GroupBox2", Area("Stock", f.Stoc));
    }

    // The only lookup in the AboutBox section; it sets the about window's title.
    void About() { Caption(kAbout, "", Read(LangSection::AboutBox, "Caption", "About Brivanto")); }

    void SettingsDialog()
    {
        const QString &s = kSettings;
        // The dialog's title comes from key "Caption" of the SettingsDialog section.
        Caption(s, "", Dialog("Caption", "Settings"));
        Caption(s, "TabSheet1", Read(LangSection::Tabs, "PanelsAndParts", "Panels and parts"));
        Caption(s, "GroupBox3", Area("Panels", "Panels"));
        Caption(s, "Label1", Dialog("XMargin", "Margin in X"));
        Caption(s, "Label2", Dialog("YMargin", "Margin in Y"));
        Caption(s, "GroupBox4", Area("Parts", "Parts"));
        Caption(s, "Label6", Dialog("XMargin", "Margin in X"));
        Caption(s, "Label7", Dialog("YMargin", "Margin in Y"));
        Caption(s, "Label8", Dialog("SawWidth", "Saw width"));
        Caption(s, "CheckBox2", Dialog("PartsQtyStatus", "Display parts quantity status bar"));
        Caption(s, "GroupBox2", Dialog("MinimumOffcuts", "Minimum offcuts values"));
        Caption(s, "Label5", f.Length);
        Caption(s, "Label4", f.Width);
        Caption(s, "TabSheet4", Dialog("Units", "Units"));
        Caption(s, "GroupBox1", Dialog("DisplayUnits", "Display Units"));
        // The sample readings are appended after the lookup, so a translation replaces only the
        // unit's name.
        Caption(s, "RadioButton1", Dialog("FeetAndInches", "Feet and inches") + " ( 4' 11 4/64\" )");
        Caption(s, "RadioButton2", Dialog("Inches", "Inches") + " ( 59 4/64\" )");
        Caption(s, "RadioButton3", Dialog("DecimalInches", "Decimal inches") + " ( 59.0551\" )");
        Caption(s, "RadioButton4", Dialog("Meters", "Meters") + " ( 1.5 m )");
        Caption(s, "RadioButton5", Dialog("Decimeters", "Decimeters") + " ( 15 dm )");
        Caption(s, "RadioButton6", Dialog("Centimeters", "Centimeters") + " ( 150 cm )");
        Caption(s, "RadioButton7", Dialog("Milimeters", "Milimeters") + " ( 1500 mm )");
        Caption(s, "PrecisionLabel", Dialog("DisplayPrecision", "Display precision"));
        Caption(s, "DecimalsLabel", Dialog("NumberOfDecimals", "Number of decimals"));
        Caption(s, "DenominatorLabel", Dialog("DenominatorLabel", "Convert to the lowest common denominator"));
        Caption(s, "GroupBox5", Dialog("DataEntryUnits", "Default Data Entry Units"));
        Caption(s, "RadioButton9", Dialog("Inches", "Inches"));
        Caption(s, "RadioButton8", Dialog("DecimalInches", "Decimal inches"));
        Caption(s, "RadioButton10", Dialog("Meters", "Meters"));
        Caption(s, "RadioButton11", Dialog("Decimeters", "Decimeters"));
        Caption(s, "RadioButton12", Dialog("Centimeters", "Centimeters"));
        Caption(s, "RadioButton13", Dialog("Milimeters", "Milimeters"));
        Caption(s, "CheckBox1", Dialog("UseTabKey", "Use TAB Key in input grids"));
        Caption(s, "TabSheet5", Dialog("Database", "Database"));
        Caption(s, "Label3", Dialog("DBLocation", "Database location"));
        Caption(s, "BitBtn1", Dialog("Browse", "Browse"));
        Hint(s, "SpeedButton1", Nav("Save", "Save"));
        Hint(s, "SpeedButton2", Nav("Exit", "Exit"));
        Hint(s, "SpeedButton57", Nav("Help", "Help"));
        Caption(s, "TabSheet6", Dialog("Language", "Language"));
        Caption(s, "BitBtn3", Nav("Open", "Load"));
        Caption(s, "Label16", Dialog("ChangeLanguage", "Change the language"));
        Caption(s, "TabSheet2", Dialog("PrintDisplay", "Print and Display"));
        Caption(s, "GroupBox6", Dialog("Options", "Options"));
        Caption(s, "PanelDetailsCheckBox", Dialog("PrintPanelDetails", "Print panel details on each page"));
        Caption(s, "CuttingLinesCheckBox", Dialog("PrintCuttingLines", "Print cutting lines on layouts"));
        Caption(s, "TableBorderCheckBox", Dialog("PrintTableBorder", "Print full border for tabels"));
        Caption(s, "JobDescriptionCheckBox", Dialog("PrintJobDescription", "Print job description"));
        Caption(s, "SurfaceCheckBox", Dialog("PrintSurfaceInfo", "Print surface info"));
        Caption(s, "ScrapCheckBox", Dialog("PrintOffcutsScrapInfo", "Print offcuts and scrap info"));
        Caption(s, "Label11", Dialog("DisplayOptions", "Display options"));
        Caption(s, "Label12", Dialog("DisplayOptionsOnScreen", "On screen"));
        Caption(s, "Label13", Dialog("DisplayOptionsAtPrinter", "At printer"));
        Caption(s, "Label21", Dialog("DisplayOptionsHelp", "Click on an item to change its settings"));
        // The style preview names its areas with the word fields.
        Caption(s, "LabelScreenPartText", f.Parts);
        Hint(s, "ShapeScreenPart", f.Parts);
        Caption(s, "LabelScreenOffcutText", f.Offcuts);
        Hint(s, "ShapeScreenOffcut", f.Offcuts);
        Caption(s, "LabelScreenPanelText", f.Scrap);
        Hint(s, "ShapeScreenPanel", f.Scrap);
        Caption(s, "LabelPrinterPartText", f.Parts);
        Hint(s, "ShapePrinterPart", f.Parts);
        Caption(s, "LabelPrinterOffcutText", f.Offcuts);
        Hint(s, "ShapePrinterOffcut", f.Offcuts);
        Caption(s, "LabelPrinterPanelText", f.Scrap);
        Hint(s, "ShapePrinterPanel", f.Scrap);
        Caption(s, "LabelScreenCutLine", Dialog("CuttingLines", "Cutting lines"));
        Caption(s, "LabelPrinterCutLine", Dialog("CuttingLines", "Cutting lines"));
        Hint(s, "ShapeScreenVerticalCut", Dialog("CuttingLines", "Cutting lines"));
        Hint(s, "ShapePrinterVerticalCut", Dialog("CuttingLines", "Cutting lines"));
        Caption(s, "SpeedButton22", Menu("FontOnScreen", "Font on screen..."));
        Caption(s, "SpeedButton5", Menu("FontAtPrinter", "Font at printer..."));
    }

    void DisplayOptions()
    {
        const QString &d = kDisplayOptions;
        // The dialog is reached under the form name DisplayOptionsForm, the object name its
        // constructor sets.
        Caption(d, "", Dialog("DisplayOptions", "Display options"));
        Caption(d, "Label1", Dialog("DisplayOptionsBgStyle", "Background style"));
        // Button1 is the text background, Button2 the background and Button3 the text colour, the
        // same pairing as the dialog's click handlers.
        Caption(d, "Button1", Dialog("DisplayOptionsTextBgColor", "Text background color"));
        Caption(d, "Button2", Dialog("DisplayOptionsBgColor", "Background color"));
        Caption(d, "Button3", Dialog("DisplayOptionsTextColor", "Text color"));
        // Close is written without a lookup, so no language file changes it.
        Caption(d, "Button4", QStringLiteral("Close"));
    }

    // The filter code reads the selected position, not the text, so the
    // order of the entries is fixed. The main window keeps its selection;
    // the stock picker ends with none.
    void FilterLists()
    {
        // Positions 0 to 5 are no filter, material, length, width, quantity and description, in
        // that order.
        const QStringList filters{f.NoFilter, f.Material, f.Length, f.Width, f.Qty, f.Description};
        Items(kMain, "ComboBox1", filters, true);
        Items(kStockPicker, "ComboBox1", filters, false);
    }

    // The form whose fields are stored and read as defaults.
    TLangForm &f;
    // The sink for every lookup and write.
    TLangIo &m_io;
};

} // namespace

// The text fields start empty until ResetTexts or ApplyLanguage fills them.
TLangForm::TLangForm() : PrintGrid(3, 2), tmpPrintGrid(3, 2) {}

// Searches kTextFields linearly for an exact name match and returns that member of this object, or
// null for an unknown name. For example, "Stoc" gives &Stoc.
QString *TLangForm::TextField(const QString &name)
{
    for (const TTextFieldInfo &t : kTextFields)
        if (name == QLatin1String(t.Name))
            return &(this->*t.Field);
    return nullptr;
}

// Lists the names in table order, which is the order of declaration.
QStringList TLangForm::TextFieldNames()
{
    QStringList names;
    for (const TTextFieldInfo &t : kTextFields)
        names << QString::fromLatin1(t.Name);
    return names;
}

// Fields whose table English is null keep their current value: empty on a new form, otherwise
// whatever the last language left. CheckingForUpdates is built from UpdateHost instead; a host H
// gives "Checking for updates on H...".
void TLangForm::ResetTexts()
{
    for (const TTextFieldInfo &t : kTextFields)
        if (t.English)
            this->*t.Field = QString::fromUtf8(t.English);
    CheckingForUpdates = "Checking for updates on " + UpdateHost + "...";
}

// Takes the text by value, so the caller's string is unchanged. For example, "a|b|c" gives
// "a\nb\nc".
QString TLangForm::BarsToLineBreaks(QString text)
{
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return text;
}

// In column 0, when both cells have a custom value, the cells are ordered by that value read as a
// number. For example, "9" sorts before "10", whereas text order would put "10" first. A value
// that is not a number reads as 0. Other columns, or a cell without a custom value, use the
// default order.
int TLangForm::PrintGridCompareCells(int col, const TCell &cell1, const TCell &cell2)
{
    if (col == 0 && cell1.HasCustom() && cell2.HasCustom()) {
        const qint32 a = cell1.Custom.toInt();
        const qint32 b = cell2.Custom.toInt();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    return TCellTable::DefaultCompare(cell1, cell2);
}

// The temporary grid sorts exactly like PrintGrid.
int TLangForm::tmpPrintGridCompareCells(int col, const TCell &cell1, const TCell &cell2)
{
    return PrintGridCompareCells(col, cell1, cell2);
}

// Each target holds one binding, so binding the same target again replaces the earlier binding.
// Item lists and stored Text targets are not taken here, and neither is an empty setter. Owned
// notes that an owner was given, so an ownerless binding never counts as dead.
void TLangForm::Bind(QObject *owner, const QString &form, const QString &component, TLangProp prop,
                     TTextSetter set)
{
    if (prop == TLangProp::Items || prop == TLangProp::Text || !set)
        return;
    m_bindings[{form, component, prop}] = TBinding{owner, owner != nullptr, std::move(set), {}};
}

// Takes only item-list setters and stores them under the Items property of the component,
// replacing any earlier binding of that target.
void TLangForm::BindItems(QObject *owner, const QString &form, const QString &component, TItemsSetter set)
{
    if (!set)
        return;
    m_bindings[{form, component, TLangProp::Items}] = TBinding{owner, owner != nullptr, {}, std::move(set)};
}

// Handlers are appended, so each call adds one more handler, even a duplicate. They run in this
// order after every ApplyLanguage.
void TLangForm::BindApplied(QObject *owner, std::function<void()> handler)
{
    if (handler)
        m_applied.push_back({owner, owner != nullptr, std::move(handler)});
}

// A null owner does nothing, so bindings made without an owner cannot be removed this way.
void TLangForm::Unbind(QObject *owner)
{
    if (!owner)
        return;
    // Removes every binding and applied handler of this owner, whatever their targets.
    std::erase_if(m_bindings, [owner](const auto &b) { return b.second.Owner == owner; });
    std::erase_if(m_applied, [owner](const TAppliedHandler &h) { return h.Owner == owner; });
}

// Drops entries whose owner was given but has since become null; entries made without an owner
// stay.
void TLangForm::DropDeadBindings()
{
    std::erase_if(m_bindings, [](const auto &b) { return b.second.Owned && !b.second.Owner; });
    std::erase_if(m_applied, [](const TAppliedHandler &h) { return h.Owned && !h.Owner; });
}

QString TLangForm::LanguageFilePath(const QString &languageName)
{
    // Only a bare file name inside the language folder: a name that could
    // reach another folder gives no file, and so the English texts.
    if (languageName.isEmpty() || languageName.contains(u'/') || languageName.contains(u'\\')
        || languageName.contains(QLatin1String("..")))
        return {};
    // For example, "German" gives the language folder followed by "German.lng", while "..\x" or an
    // empty name gives an empty path.
    return ProgramPaths::LanguageDir() + languageName + QLatin1String(".lng");
}

// Returns the decoded text of the file, or no value together with a reason when problem is given.
// An empty path is reported as "no such language file", and a failure to open or read gives the
// file's own error. Decoding failures come from DecodeTextFile.
std::optional<QString> TLangForm::ReadLanguageFile(const QString &path, QString *problem)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = path.isEmpty() ? QStringLiteral("no such language file") : file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (problem)
            *problem = file.errorString();
        return std::nullopt;
    }
    return DecodeTextFile(bytes, problem);
}

void TLangForm::ApplyLanguage(QString LanguageName)
{
    // Reads the language file and writes into the bound windows.
    class TApplyIo : public TLangIo
    {
    public:
        // Reads go to the parsed language file and writes go to this form's bindings; the form and
        // the file must outlive this object.
        TApplyIo(TLangForm &form, const TIniFile &ini) : m_form(form), m_ini(ini) {}
        QString Read(const QString &section, const QString &key, const QString &def) override
        {
            return m_ini.ReadString(section, key, def);
        }
        // Does nothing for a target without a binding, or one whose owner is gone, so stored Text
        // targets and windows never opened are skipped.
        void Write(const TLangTarget &target, const QStringList &values, bool keepSelection) override
        {
            const auto it = m_form.m_bindings.find(target);
            if (it == m_form.m_bindings.end() || (it->second.Owned && !it->second.Owner))
                return;
            // A copy: the setter may bind or unbind while it runs.
            const TBinding binding = it->second;
            if (target.Prop == TLangProp::Items)
                binding.SetItems(values, keepSelection);
            else
                binding.Set(values.value(0));
        }

    private:
        TLangForm &m_form;
        const TIniFile &m_ini;
    };

    // Resets first, so that a key missing from the new file falls back to English rather than to
    // the previous language's text.
    ResetTexts();
    // Dead bindings are removed before any write, and Write also skips one that has died since.
    DropDeadBindings();
    {
        // A file that cannot be read as text gives the built-in English.
        const QString path = LanguageFilePath(LanguageName);
        // A missing or undecodable file gives an empty text, so every lookup returns its default
        // and all texts come out in English.
        const TIniFile ini = TIniFile::FromText(path, ReadLanguageFile(path).value_or(QString()));
        TApplyIo io(*this, ini);
        TLangSequence(*this, io).Run();
    }
    // The handlers are run from a copy, because a handler may bind or unbind while the loop runs.
    const std::vector<TAppliedHandler> handlers = m_applied;
    for (const TAppliedHandler &h : handlers)
        if (!h.Owned || h.Owner)
            h.Run();
}

namespace {

// Records every lookup and write instead of performing them.
class TCatalogueIo : public TLangIo
{
public:
    // Returns the default, so the sequence goes on with the English texts. The lookup is held
    // until the next write, which claims it.
    QString Read(const QString &section, const QString &key, const QString &def) override
    {
        m_pending.push_back({section, key, def});
        return def;
    }
    // Gives this target every lookup made since the previous write. For example, SpeedButton35
    // gets its one ExecuteBooking lookup, while a LabelsTab radio button gets none. clear() leaves
    // the moved-from list empty for the next target.
    void Write(const TLangTarget &target, const QStringList &values, bool) override
    {
        Uses.push_back({target, std::move(m_pending), values});
        m_pending.clear();
    }

    std::vector<TLangUse> Uses;

private:
    std::vector<TLangLookup> m_pending;
};

} // namespace

// Runs the sequence on a fresh form reset to English, with the recorder as its sink, so no
// language file is read and no window changes. The uses come in write order.
std::vector<TLangUse> TLangForm::Catalogue()
{
    TLangForm form;
    form.ResetTexts();
    TCatalogueIo io;
    TLangSequence(form, io).Run();
    return std::move(io.Uses);
}

// Fits a text to the available area of its screen. A text whose every character could be as wide
// as the widest one, and which has fewer line breaks than fit lines, passes unchanged. Otherwise
// each line is cut to the screen width, and the lines stop at the screen height. For example, a
// width of 1920 with a widest character of 20 lets up to 96 characters pass.
QString LangShownText(const QString &text, const QFont &font, const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, an area of 1920 x 1080 is assumed.
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1920, 1080);
    const QFontMetrics metrics(font);
    const int width = std::max(1, room.width());
    // The number of lines that fit, never less than 1. For example, a height of 1080 with a line
    // spacing of 20 gives 54.
    const qsizetype lines = std::max(1, room.height() / std::max(1, metrics.lineSpacing()));
    // Fits when even its widest characters would: nothing is measured.
    const qint64 widest = std::max(1, metrics.maxWidth());
    if (text.size() * widest <= width && text.count(u'\n') < lines)
        return text;
    const QChar ellipsis(0x2026);
    QString shown;
    qsizetype start = 0;
    for (qsizetype line = 0;; ++line) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        // No character is narrower than a pixel, so a longer line is cut
        // before it is measured.
        QString part = text.mid(start, std::min<qsizetype>(end - start, width));
        const bool cut = part.size() < end - start;
        // Only a line that could be too wide is measured, and it is then elided on the right to
        // the width in pixels.
        if (part.size() * widest > width)
            part = metrics.elidedText(part, Qt::ElideRight, width);
        // A line cut by characters gets an ellipsis even if eliding added none, so that the loss
        // always shows.
        if (cut && !part.endsWith(ellipsis))
            part += ellipsis;
        shown += part;
        if (end == text.size())
            break;
        // At the last line that fits, the remaining lines are dropped and the text ends with an
        // ellipsis. With 54 lines, a text of 60 lines keeps 54.
        if (line + 1 == lines) {
            if (!shown.endsWith(ellipsis))
                shown += ellipsis;
            break;
        }
        shown += u'\n';
        start = end + 1;
    }
    return shown;
}

namespace {

// A widget or action font, or the application font for any other object.
QFont FontOf(const QObject *control)
{
    if (const auto *widget = qobject_cast<const QWidget *>(control))
        return widget->font();
    if (const auto *action = qobject_cast<const QAction *>(control))
        return action->font();
    return QGuiApplication::font();
}

// Null for anything that is not a widget, so LangShownText falls back to the primary screen.
const QScreen *ScreenOf(const QObject *control)
{
    const auto *widget = qobject_cast<const QWidget *>(control);
    return widget ? widget->screen() : nullptr;
}

} // namespace

// The setter holds a QPointer and does nothing once the control is destroyed. The kinds are tested
// in order, and labels, group boxes and menus must come before the generic widget case because
// they are widgets too. A label takes plain text, so markup in a translation shows as typed.
TLangForm::TTextSetter LangCaptionSetter(QObject *control)
{
    QPointer<QObject> c(control);
    return [c](const QString &full) {
        if (!c)
            return;
        const QString text = LangShownText(full, FontOf(c), ScreenOf(c));
        if (auto *label = qobject_cast<QLabel *>(c)) {
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
        } else if (auto *button = qobject_cast<QAbstractButton *>(c)) {
            button->setText(text);
        } else if (auto *group = qobject_cast<QGroupBox *>(c)) {
            group->setTitle(text);
        } else if (auto *action = qobject_cast<QAction *>(c)) {
            action->setText(text);
        } else if (auto *menu = qobject_cast<QMenu *>(c)) {
            menu->setTitle(text);
        } else if (auto *widget = qobject_cast<QWidget *>(c)) {
            // A page of a tab widget shows its caption on its tab.
            QTabWidget *tabs = nullptr;
            // Looks for the nearest QTabWidget ancestor, not only the direct parent. A widget that
            // is not one of its pages gets index -1 and takes the text as its window title.
            for (QWidget *p = widget->parentWidget(); p && !tabs; p = p->parentWidget())
                tabs = qobject_cast<QTabWidget *>(p);
            const int index = tabs ? tabs->indexOf(widget) : -1;
            if (index >= 0)
                tabs->setTabText(index, text);
            else
                widget->setWindowTitle(text);
        }
    };
}

// Hints are not shortened. A destroyed control makes both casts null, so nothing happens.
TLangForm::TTextSetter LangHintSetter(QObject *control)
{
    QPointer<QObject> c(control);
    return [c](const QString &text) {
        // Tool tips take what looks like markup as rich text: such a text is
        // turned into markup that shows it literally.
        const QString tip = Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
        if (auto *widget = qobject_cast<QWidget *>(c))
            widget->setToolTip(tip);
        else if (auto *action = qobject_cast<QAction *>(c))
            action->setToolTip(tip);
    };
}

// Refills the combo box with shortened items and restores the previous index only when
// keepSelection is set and that index still exists. For example, index 4 with three new items
// gives -1, meaning nothing is selected. The box's signals stay unblocked, so its index-change
// handlers run during the refill.
TLangForm::TItemsSetter LangComboItemsSetter(QComboBox *control)
{
    QPointer<QComboBox> c(control);
    return [c](const QStringList &items, bool keepSelection) {
        if (!c)
            return;
        const int index = c->currentIndex();
        c->clear();
        for (const QString &item : items)
            c->addItem(LangShownText(item, c->font(), c->screen()));
        c->setCurrentIndex(keepSelection && index < items.size() ? index : -1);
    };
}
