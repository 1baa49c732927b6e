#pragma once
// The main window: the frame of the program, its life cycle and the shared
// run state that every other window reaches through the global Form1.
//
// The class is declared here whole; its methods live in the files of their
// concern (Unit1.cpp life cycle, MainWindowLayout.cpp the widget tree,
// GridColumns.cpp the grid columns, and one file per later concern: Run,
// Jobs, Lists, ListFiles, Csv, PlanFile, Commands, GridEditing, Clipboard,
// Fonts, Updates, Stock in app/; PlanTab, Labels, LabelsTab in output/).
// Widgets carry their component names as Qt object names, so commands and
// tests find them by name.

#include "Clock.h"
#include "ColumnOrder.h"
#include "Cutpanel.h"
#include "Dialogs.h"
#include "Eticheta.h"
#include "LabelItems.h"
#include "LabelSheets.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Utils.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QPushButton;
class TCanvas;
class TCellGrid;
struct TCell;
class TGauge;
struct TCell;
struct TDrawState;
struct TEditControl;
struct TGridEditing;
struct TTablePaste;
struct TGridOnlyPaste;
class TLangForm;
class TOVPreview;
class TRadioGroup;
class TStatusBar;
class TUserRegistry;

// Column field-name tables: a grid column's ColumnKind code to the upper-case
// field name behind it (entry 0 and codes without a field: empty).
extern QStringList PartFieldNames;
extern QStringList PanelFieldNames;
extern QStringList StockFieldNames;
extern QStringList JobFieldNames;
void InitUnit1Globals();
void DoneUnit1Globals();

using TCutPanelList = std::vector<std::unique_ptr<TCutPanel>>;

class TForm1 : public QMainWindow
{
public:
    explicit TForm1(QWidget *owner = nullptr);
    ~TForm1() override;

    // ======================================================================
    // Shared state, in declaration order, with the initial values the
    // constructor gives.
    void *HtmlHelpFunc = nullptr; // unused here: help goes through THelpViewer
    bool GridsInitialized = false;
    TCutPanelList RawLayouts;
    TCutPanelList Layouts;
    TEtichetaList LabelPieces;
    TEtichetaList LabelEntries;
    TEtichetaList LabelList;
    TQueryList PartRequests;
    TQueryList StockRequests;
    QStringList MaterialNames;
    QSet<QString> MaterialKeys; // MaterialKey of each of MaterialNames
    QSet<QString> CatalogueKeys; // MaterialKey of each name of the materials table
    int32_t CurrentLayout = 0;
    bool StopRequested = false;
    QString HelpFile;  // the shipped help file (ProgramPaths::HelpFile)
    QString DataDir;   // with a trailing '/'; set while the data module is made
    QString SavePath;  // program folder + "SavedFiles", no trailing '/'
    bool MergeMode = false;
    bool Busy = false;
    bool LabelView = true;
    int32_t LabelViewType = 1;
    int32_t LabelID = 1;
    bool CuttingLayoutOrder = true;
    TCellGrid *ActiveGrid = nullptr;
    int32_t SelectedJob = 1;
    int32_t SelectedFileType = 0;
    const QString RegistryKey;
    bool Closing = false;
    bool LoadingLabelStyle = false;
    bool OpeningJob = false;
    bool JobsGridEditing = false;
    bool DeletingJob = false;
    bool PlanCommentsChanged = false;
    bool PlanModified = false;
    TColumnNames ColumnNames;
    int32_t VersionMajor = 2;
    int32_t VersionMinor = 5;
    int32_t VersionRelease = 1;

    // The command-line arguments after the program name; FormShow opens the
    // first (the constructor takes them from the application).
    QStringList Arguments;

    // "v 2.5.1": the version as the splash and about windows show it.
    QString VersionText() const;
    static QString FormatVersion(int32_t major, int32_t minor, int32_t release);

    // ======================================================================
    // Life cycle (Unit1.cpp)
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormActivate();
    // Closes the lists and writes every registry value. False, with both
    // lists and their modified flags kept, when a list the user chose to
    // save could not be written: the program then stays open.
    bool FormClose();
    void FormDestroy();
    // Commands 1 (help context) and 8 (context pop-up) show the topic;
    // callHelp is cleared and the request counts as handled in every case.
    bool FormHelp(int command, int data, bool &callHelp);
    void ShowHelpTopic(int context);
    void RestoreLayout();
    // The material drop-down from the materials table; the grids that mark
    // materials missing from it are drawn again.
    void FillMaterialsCombo();
    // A name of the materials table, without regard to case.
    bool InCatalogue(const QString &name) const;
    void ShowPartsCounter();
    void Panel6Resize();

    // What the data module needs of the main window.
    TDataModuleLinks DataModuleLinks();
    // Binds every caption, hint and list this window owns to the texts, and
    // the grid column set-up to the end of each language change.
    void BindLanguage(TLangForm &lang);

    // Pane sizes. A pane inside a splitter is sized through the splitter (a
    // value set before the window is laid out is kept until then); any
    // other pane gets a fixed size.
    static int PaneWidth(QWidget *pane);
    static int PaneHeight(QWidget *pane);
    static void SetPaneWidth(QWidget *pane, int width);
    static void SetPaneHeight(QWidget *pane, int height);

    // ======================================================================
    // Grid columns (GridColumns.cpp)
    void SetupGridColumns();

    // ======================================================================
    // Optimisation run (Run.cpp; requests and folding in RunRequests.cpp)
    void OptimizareF71Click();
    // Checks the lists, then cuts material by material, books the used
    // panels and placed parts, fills the totals and folds the layouts.
    void RunOptimization();
    // The part (Table2) and stock panel (Table1) rows of `material` with a
    // quantity left, as requests, largest net area first.
    void CollectParts(const QString &material);
    void CollectStockPanels(const QString &material);
    // Folds RawLayouts into Layouts with repeat counts; empties RawLayouts.
    void MergeIdenticalLayouts();
    // The highest position whose layout holds a part; 0 when none does.
    int32_t LastFilledLayoutIndex() const;
    int32_t LastFilledRawLayoutIndex() const;
    bool NoPlans() const { return Layouts.empty(); }


    // ======================================================================
    // Commands and tool bar state (Commands.cpp)
    void UpdateToolbarState();
    void EnableCommands(bool enabled);
    void PageControl1Change();
    void MainMenu1Change();
    void PopupMenu4Change();
    void PopupMenu1Popup();
    void PopupMenu2Popup();
    void Button2Click();
    void Button3Click();
    void SpeedButton51Click();
    void SpeedButton52Click();
    void SpeedButton53Click();
    void SpeedButton54Click();
    void SpeedButton55Click();
    void SpeedButton56Click();
    void SpeedButton61Click();
    void SpeedButton22Click();
    void Salvare1Click();
    void Tiparire1Click();
    void SpeedButton13Click();
    void Ajutor2Click();
    void Despre2Click();
    void Iesire1Click();
    void ToolButton30Click();
    void ToolButton21Click();
    void ToolButton11Click();
    void ToolButton22Click();
    void ToolButton24Click();
    void Adauga4Click();
    void Adauga5Click();
    void Sterge2Click();
    void Sterge3Click();
    void RadioGroup1Click();
    void RadioGroup2Click();
    // Row navigation of the active grid for the totals tab: first,
    // previous, next, last (the same as ToolButton21Click and its kin).
    void SpeedButton29Click();
    void SpeedButton30Click();
    void SpeedButton31Click();
    void SpeedButton32Click();

    // ======================================================================
    // Grid editing families (GridEditing.cpp; the shared pieces in
    // GridEditing.h)
    // Moves the row highlight to row (-1: the grid's current row).
    void HighlightSelectedRow(TCellGrid *grid, int row);
    // Makes current the first data row whose column 0 shows that number.
    void SelectRowByNumber(TCellGrid *grid, int number);
    // Gives a grid the shared families it asks for.
    void ConnectGridEditing(TCellGrid *grid, const TGridEditing &editing);
    // Wires the handlers of the jobs, panel and part grids.
    void ConnectListGrids();
    // One row up or down; the wheel never moves the current cell.
    void ScrollGridOneRow(TCellGrid *grid, bool up, bool &handled);
    void PanelsGridGetDrawState(int col, int row, TDrawState &state);
    void PartsGridGetDrawState(int col, int row, TDrawState &state);

    // ======================================================================
    // Clipboard (Clipboard.cpp; the table-backed paste in TablePaste.h)
    void Copy1Click();
    void Paste1Click();
    // Hooks the paste handlers of the jobs, panel and part grids.
    void ConnectPasteHandlers();
    // Column 2 takes no paste; any other goes through the write-back.
    void JobsGridPaste(int col, int row, const TCell &cell, bool &refuse);
    void JobsGridPastePlainText(int col, int row, const QString &text, bool &refuse);
    // One piece per grid that shows a table.
    std::vector<std::shared_ptr<TTablePaste>> TablePastes;
    std::vector<std::shared_ptr<TGridOnlyPaste>> AdjustPastes;

    // ======================================================================
    // Fonts and the settings commands (Fonts.cpp)
    void ApplyGridFont();
    // The grids that carry the screen font, in the order it is put on them;
    // those not made yet are left out.
    std::vector<TCellGrid *> ScreenFontGrids() const;
    // Each of them sized to its texts, header row and column included.
    void FitScreenFontGrids();
    void Setari1Click();
    void Font1Click();
    void Fontatprinter1Click();
    // Apply in the font dialog: the font so far, for the device it is open for.
    void FontDialog1Apply(const QFont &font);
    // The font dialog for the screen or the printer font; OK stores the font.
    void ChooseFont(bool printer);
    void SpeedButton21Click();
    void SpeedButton23Click();
    // The settings dialog on a page (-1: where it was last), then what the
    // main window refreshes after it, however it was closed.
    void ShowSettingsDialog(int page);
    // What Save in the settings dialog brings up to date: the stock and
    // jobs grids, the current job reopened in the new units and column
    // order, the plan drawing and the parts counter.
    void SettingsSaved();
    // Panel 0 of the status bars: the display units in force.
    void ShowUnitsStatus();
    bool FontDialogForPrinter = false;

    // ======================================================================
    // Update check (Updates.cpp)
    void TimerUpdateTimer();
    // Whether a check is due (or the stored note is shown again) from
    // "updates.cfg" and the intervals; shows the update window when so.
    void CheckForUpdates();
    void Updates1Click();

    // ======================================================================
    // Jobs (Jobs.cpp)
    // The job whose lists and plan are loaded: its ID, 0 before the first
    // job is opened. Every job-folder path comes from it.
    int32_t OpenJobId = 0;
    // DataDir followed by OpenJobId (no trailing '/'); empty without a job.
    QString JobFolder() const;
    // Rebuilds the jobs grid (row -1 keeps the current row).
    void FillJobsGrid(int row);
    // Makes the job of that jobs record current, loading its lists and
    // plan. A changed list is first offered for saving into the job open
    // until then; false when such a save failed, and then nothing changed.
    bool OpenJob(int recNo, bool load);
    void EnsureStartJob();
    // Removes the temporary files that writes stopped by a kill left in the
    // job folders (Jobs.cpp); run at start, once the data folder is held.
    void RemoveInterruptedJobWrites();
    void NewJob();
    void DeleteJob();
    // Recomputes the open job's totals from the parts table.
    void UpdateJobTotals();
    // The totals text of the jobs grid ("" for no parts or no area).
    static QString JobTotalsText(float area, int32_t count, const QString &unit);
    QString CurrentJobName();
    QString CurrentJobDescription();
    // Shows the open job's name in the window caption and the plan, totals
    // and labels status bars.
    void ShowJobName(const QString &name);
    void JobsGridEnter();
    void JobsGridSelectCell(int col, int row, bool &canSelect);
    void JobsGridKeyDown(int &key, Qt::KeyboardModifiers shift);
    int JobsGridCompareCells(int col, const TCell &a, const TCell &b);
    void JobsGridCellChangedEx(int col, int row, const QString &value);
    void JobsGridGetEditControl(int col, int row, TEditControl &control);
    void JobsGridGetEditControlResult(int col, int row);
    void JobsGridCellExit(int col, int row);
    void JobsGridClearCell(int col, int row);
    void JobsGridGetDrawState(int col, int row, TDrawState &state);
    // The jobs record of a grid row and the job ID of a jobs record (0 for none).
    int JobIdOfRecord(int recNo);
    int JobRecordOfId(int id);
    bool FillingJobsGrid = false;

    // ======================================================================
    // Panel and part lists (Lists.cpp)
    enum class TListKind { Panels, Parts };
    TCellGrid *ListGrid(TListKind list) const;
    TDbaseTable *ListTable(TListKind list) const;
    // Rebuild a grid from its table (row and column -1 keep the current one).
    void FillPanelsGrid(int row);
    void FillPartsGrid(int row, int col);
    void UpdatePartsCounter();
    // TForm1::MaterialNames from the panels table.
    void FillMaterialsList();
    // A material name as the case-insensitive comparison sees it.
    static QString MaterialKey(const QString &name);
    // One of MaterialNames, without regard to case.
    bool KnownMaterial(const QString &name) const;
    // Empty when the list's table can take `rows` more records (`replacing`:
    // in place of all it holds), else the message that refuses them.
    QString ListFullMessage(TListKind list, qint64 rows, bool replacing) const;
    // Insert rows after the current row; return the record number of the
    // first one added.
    int AddPanelRow(int count);
    int AddPartRow(int count);
    // Delete the rows of the grid's selection.
    void DeletePanelRows();
    void DeletePartRows();
    // Offer to save a changed list (unless a job is being deleted), then
    // start an empty list of one blank row. False when the user asked to
    // save and the save failed: the list is then kept as it was.
    bool NewPanelList();
    bool NewPartList();
    void PanelsGridEnter();
    void PartsGridEnter();
    void PanelsGridSelectCell(int col, int row, bool &canSelect);
    void PartsGridSelectCell(int col, int row, bool &canSelect);
    // The write-back of a committed cell into its record.
    void PanelsGridCellChangedEx(int col, int row, const QString &value);
    void PartsGridCellChangedEx(int col, int row, const QString &value);
    void PartsGridCheckBoxChanged(int col, int row);
    int PanelsGridCompareCells(int col, const TCell &a, const TCell &b);
    int PartsGridCompareCells(int col, const TCell &a, const TCell &b);
    void PanelsGridGetEditControl(int col, int row, TEditControl &control);
    void PartsGridGetEditControl(int col, int row, TEditControl &control);
    // What the two lists share, by list.
    bool &ListModified(TListKind list) const;
    void FillList(TListKind list, int row, int col);
    int AddListRows(TListKind list, int count);
    void DeleteListRows(TListKind list);
    // Asks whether to save a changed list; false when the save failed.
    bool OfferToSaveList(TListKind list);
    // Empties the list's table to one blank record and shows it.
    void StartNewList(TListKind list);
    void CloseList(TListKind list);
    // Offers a changed list for saving as closing it does (the jobs and
    // lists tab shown for the question); false when the save failed.
    bool OfferToSaveClosingList(TListKind list);
    // Empties and closes the list's table, its changes dropped.
    void CloseListUnasked(TListKind list);
    void SaveListCommand(TListKind list);
    // The write-back of a list cell. Without upkeep the parts counter and
    // the panel materials are left for the caller to bring up to date once
    // (a paste of many cells), with ListUpkeep.
    void ListCellChangedEx(TListKind list, int col, int row, const QString &value, bool upkeep = true);
    void ListUpkeep(TListKind list);
    void SetAllTurns(bool allowed);
    // Marks the list changed as a post does (not while Busy).
    void MarkListModified(TListKind list);
    void Listanoua1Click();
    void MenuItem1Click();
    void Sterge1Click();
    void MenuItem4Click();
    void Salveaza1Click();
    void Salveaza2Click();
    void Selecteazatoate1Click();
    void Deselecteazatoate1Click();

    // ======================================================================
    // List files (ListFiles.cpp)
    // Write the list into the open job's folder, atomically. A failure is
    // reported and leaves the file and the modified flag as they were.
    bool SavePanelList();
    bool SavePartList();
    // Read a list file into the list, replacing it or, while MergeMode is
    // set, inserting its rows at the current row. A file that cannot be
    // read completely is reported and leaves the list as it was.
    bool LoadPanelList(const QString &path);
    bool LoadPartList(const QString &path);
    // The text of a list file holding these records, in this order.
    QByteArray ListFileText(TListKind list, const std::vector<int> &recNos);
    // Writes a list file atomically; a failure is reported.
    static bool WriteListFile(const QString &path, const QByteArray &text);
    bool LoadList(TListKind list, const QString &path);
    // Save as: the rows in the grid's order under a name the user picks.
    void SaveListAs(TListKind list);
    // Asks for a list file and reads it (merging while MergeMode is set).
    void OpenListFile(TListKind list);
    // Merges a list file the user picks into the list.
    void AddListFile(TListKind list);
    void Deschide1Click();
    void Deschide2Click();
    void Adauga1Click();
    void Adauga2Click();
    void Salveazaca1Click();
    void MenuItem3Click();

    // ======================================================================
    // CSV files (Csv.cpp; the text in CsvFormat.h)
    void Importa1Click();
    void Exporta1Click();
    void Importa2Click();
    void Exporta2Click();
    // Ask for a file name and write the list's rows in the grid's order; a
    // file that cannot be written is reported and the old one kept.
    void ExportPanelsCsv();
    void ExportPartsCsv();
    // Ask for a file and replace the list by its records. A file that cannot
    // be read whole is reported (line, field, why) and changes nothing.
    void ImportPanelsCsv();
    void ImportPartsCsv();
    void ExportCsv(TListKind list);
    void ImportCsv(TListKind list);
    bool ImportCsvFile(TListKind list, const QString &path);

    // ======================================================================
    // Plan file and plan text export (PlanFile.cpp). The writers report a
    // file they cannot write and return true only when it was written.
    // Writes the totals grids and Layouts (nothing when there is no plan or
    // no path) and then clears PlanModified.
    bool SavePlanFile(const QString &path);
    // Replaces the totals grids' rows and Layouts by the plan in the file
    // and refills the plan views. A file that is not a whole plan is
    // reported and changes nothing; false then.
    bool LoadPlanFile(const QString &path);
    bool ExportPlanText(const QString &path);
    // ".pln" writes the plan file, ".txt" the text export (case-sensitive);
    // any other extension writes nothing.
    bool SavePlanAs(const QString &path, const QString &extension);
    // The plan Save dialog: asks for the file and its type, asks before
    // replacing a file, then writes it.
    void SavePlanWithDialog();
    // The file name the Save dialog suggests for a job's name: characters
    // a file name cannot hold, path separators among them, become '_'.
    static QString PlanFileNameFor(const QString &jobName);

    // ======================================================================
    // Stock tab (Stock.cpp)
    // Rebuilds the stock grid from the stock table under its filter (row -1
    // keeps the current row).
    void FillStockGrid(int row);
    // The newest change date of the whole stock into LastUpdatedLabel.
    void ShowLatestStockUpdate();
    // A new stock record after the one of the grid's current row.
    void AddStockRow();
    // The record part of AddStockRow: a new stock record with the number
    // after `after`, the later ones moved up (none when `last` says no
    // record has a higher number); the grid is left as it is. Returns the
    // new record's number.
    qint64 InsertStockRecord(qint64 after, bool last = false);
    // The sort order number of the record of a stock grid row; 0 for the
    // placeholder.
    qint64 StockSortOrderOfRow(int row);
    // The filter of the filter row again, after a change that turned it off
    // (not while a booking keeps it off).
    void RestoreStockFilter();
    // Deletes the records of the selected rows; the stock keeps 1..n.
    void DeleteStockRows();
    // The filter row: builds and applies the filter, then refills.
    void SpeedButton47Click();
    void ComboBox1Change();
    void Edit1KeyDown(int key);
    void StocGridEnter();
    void StocGridSelectCell(int col, int row, bool &canSelect);
    void StocGridCellChangedEx(int col, int row, const QString &value);
    int StocGridCompareCells(int col, const TCell &a, const TCell &b);
    void StocGridGetEditControl(int col, int row, TEditControl &control);
    void StocGridGetDrawState(int col, int row, TDrawState &state);
    void ConnectStockGrids();
    // Set while a booking runs: the stock filter stays off, also when a
    // stock row is added.
    bool BookingStock = false;

    // ======================================================================
    // Stock bookings (StockBookings.cpp)
    // Both stock-adjustment grids from the panel and offcut totals.
    void FillStockAdjustGrids();
    // Book the rows of StringGrid7 out of / StringGrid8 into the stock.
    void AdjustStockByNeededPanels();
    void AdjustStockByOffcuts();
    void AddNeededPanelRow();
    void AddOffcutRow();
    void DeleteNeededPanelRows();
    void DeleteOffcutRows();
    void SpeedButton27Click();
    void SpeedButton28Click();
    void SpeedButton35Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void StringGrid7Enter();
    void StringGrid8Enter();
    void ConnectStockAdjustGrids();

    // ======================================================================
    // Stock picker and materials editor (Stock.cpp)
    TStockPickerHost StockPickerHost();
    TMaterialsEditorHost MaterialsEditorHost();
    void Adaugaredinstoc1Click();
    void Adaugadinstoc1Click();
    void Materiale1Click();

    // ======================================================================
    // Plan tab (output/PlanTab.cpp)
    void PaintBox1Paint(QPainter &painter);
    void Vizualizare1Click();
    // Asks for a repaint of the drawing and brings the status texts up to
    // date at once (they do not wait for the paint).
    void DrawCurrentPlan();
    // The paint itself: a white ground, then, unless there is no plan or the
    // run is busy, the current layout fitted to width x height and the
    // status texts.
    void DrawCurrentPlan(TCanvas &canvas, int width, int height);
    void TabSheet2Show();
    // Layout navigation: first, previous, next, last.
    void SpeedButton16Click();
    void SpeedButton17Click();
    void SpeedButton18Click();
    void SpeedButton19Click();

    // ======================================================================
    // Plan and totals grids (output/PlanGrids.cpp, output/Totals.cpp)
    void FillPlanGrids();
    void FillOffcutTotals();
    void ResetPlanPartsSort();
    void RefreshPlanGridHeaders();
    // Comment edits written back into the current layout: newValue is what
    // the cell is about to hold and becomes empty when it may not be edited.
    void StringGrid5CellChangedEx(int col, int row, QString &newValue, const QString &oldValue);
    void StringGrid6CellChangedEx(int col, int row, QString &newValue, const QString &oldValue);
    void StringGrid3CellChangedEx(int col, int row, QString &newValue, const QString &oldValue);
    int StringGrid6CompareCells(int col, const TCell &a, const TCell &b) const;
    int StringGrid3CompareCells(int col, const TCell &a, const TCell &b) const;
    int StringGrid1CompareCells(int col, const TCell &a, const TCell &b) const;
    int StringGrid2CompareCells(int col, const TCell &a, const TCell &b) const;
    int StringGrid4CompareCells(int col, const TCell &a, const TCell &b) const;
    void StringGrid1Enter();
    void StringGrid2Enter();
    void StringGrid4Enter();
    void StringGrid1SelectCell(int col, int row, bool &canSelect);
    void StringGrid6SelectCell(int col, int row, bool &canSelect);
    // Hook the events of the three plan grids and of the three totals grids.
    void ConnectPlanGrids();
    void ConnectTotalsGrids();
    // Header cells (grid, column) of the plan grids that tell the user a
    // comment edit is not saved yet.
    std::vector<std::pair<const TCellGrid *, int>> UnsavedCommentHeaders;

    // ======================================================================
    // Label items (output/Labels.cpp)
    // Builds the three label lists with the progress window; while it runs
    // the window takes nothing but Stop, and a nested call returns at once.
    void GenerateLabels();
    void BuildLabelList();
    void BuildLabelItems();
    void TimerLabelsTimer();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    TLabelKinds WantedLabels() const;
    bool GeneratingLabels = false;

    // ======================================================================
    // Labels tab and label styles (output/LabelsTab.cpp)
    void FillLabelsComboBox();
    void LabelsComboBoxChange();
    void LabelsComboBoxKeyDown(int key);
    void StringGrid9CellChangedEx(int col, int row, const QString &value);
    void StringGrid9ClearCell(int col, int row);
    void StringGrid9SelectCell(int col, int row, bool &canSelect);
    void StringGrid9ColumnResized();
    void UpDown1Click();
    void StringGrid9CheckBoxChanged(int col, int row);
    void StringGrid9GetEditControl(int col, int row, TEditControl &control);
    void StringGrid9GetDrawState(int col, int row, TDrawState &state);
    void StringGrid9KeyPressEx(int col, int row, QChar &key, QString &text);
    void ComboBox5Change();
    void ComboBox4Change();
    void ToolButton12Click();
    void ToolButton13Click();
    void ToolButton14Click();
    void DBComboBox1Change();
    void DBComboBox2Change();
    void DBCheckBox1MouseUp();
    void BitBtn2Click();
    void RadioButton1Click();
    void RadioButton3Click();
    void RadioButton2Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void EnableLabelControls(bool enabled);
    void SpeedButton4Click();
    void LabelPreviewFirst();
    void LabelPreviewPrevious();
    void LabelPreviewNext();
    void LabelPreviewLast();
    void UpdateLabelPreviewStatus();
    void OVLabelPreviewMouseWheel(int delta);
    void OVLabelPreviewMouseUp();
    void OVLabelPreviewPageChange();
    void ApplyLabelZoom();
    void LabelZoomComboBoxChange();
    // The style the sheet is built from: the tab's controls and the
    // current record of the style table.
    TLabelStyle CurrentLabelStyle() const;
    // Whether the Preview button is on: label options then rebuild.
    bool LabelPreviewOn() const;
    // Rebuilds the label document when the Preview button is on.
    void RebuildLabels();
    // Hooks the controls of the labels tab, and lets them go before the
    // window's own parts are destroyed.
    void ConnectLabelsTab();
    void DisconnectLabelsTab();
    // The bound controls show the style table's current record.
    void RefreshBoundLabelControls();
    // The chosen style's record of the style table; null without one.
    TDbaseTable *CurrentStyleRecord() const;

    // ======================================================================
    // Components (MainWindowLayout.cpp builds them)
    // Menus
    QMenu *Fisier1, *Edit2, *Util1, *Ajutor1;
    QMenu *PopupMenu1, *PopupMenu2, *PopupMenu4;
    // Main tool bar
    QToolBar *ToolBar6;
    QToolButton *SpeedButton48, *SpeedButton49, *SpeedButton50, *SpeedButton61, *SpeedButton62,
        *SpeedButton60, *SpeedButton51, *SpeedButton52, *SpeedButton53, *SpeedButton54, *SpeedButton55,
        *SpeedButton56, *SpeedButton57, *SpeedButton58;
    QTabWidget *PageControl1;
    // The page switched off with the commands; null while they are on.
    QPointer<QWidget> PageOff;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;

    // Tab 1: jobs and lists
    QWidget *Panel1, *Panel17, *Panel2, *Panel9, *Panel11, *Panel4;
    QGroupBox *GroupBox13, *GroupBox1, *GroupBox2;
    QSplitter *Splitter9, *Splitter1;
    TCellGrid *JobsGrid, *PanelsGrid, *PartsGrid;
    QToolButton *SpeedButton1;
    TRadioGroup *RadioGroup1, *RadioGroup2;
    QToolBar *ToolBar4, *ToolBar2;
    QToolButton *SpeedButton24, *SpeedButton13, *SpeedButton14, *SpeedButton15, *SpeedButton16,
        *SpeedButton17, *SpeedButton18, *SpeedButton19, *SpeedButton20, *SpeedButton23;
    QToolButton *SpeedButton25, *SpeedButton6, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10,
        *SpeedButton11, *SpeedButton12, *SpeedButton21, *SpeedButton22;
    TGauge *PartsCGauge;
    QLabel *Label1;
    TStatusBar *StatusBar1;

    // Tab 2: cutting plan
    QWidget *Panel7, *Panel25, *Panel26, *PaintBox1, *Panel6;
    QSplitter *Splitter2, *Splitter3;
    QGroupBox *GroupBox3, *GroupBox4, *GroupBox5;
    TCellGrid *StringGrid5, *StringGrid6, *StringGrid3;
    TStatusBar *StatusBar2, *StatusBar3, *StatusBar7;

    // Tab 3: totals
    QWidget *Panel5, *Panel12;
    QSplitter *Splitter5, *Splitter6;
    QGroupBox *GroupBox6, *GroupBox7, *GroupBox8;
    TCellGrid *StringGrid1, *StringGrid2, *StringGrid4;
    TStatusBar *StatusBar4;

    // Tab 4: labels
    QWidget *Panel18, *Panel24, *Panel8, *Panel10, *Panel3, *Panel27, *Panel22, *Panel19, *Panel20, *Panel21;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
    QRadioButton *RadioButton1, *RadioButton3, *RadioButton2, *RadioButton4, *RadioButton5;
    QComboBox *LabelZoomComboBox;
    TOVPreview *OVLabelPreview;
    QGroupBox *GroupBox15;
    QComboBox *LabelsComboBox, *ComboBox5, *ComboBox4, *DBComboBox1, *DBComboBox2;
    QToolButton *SpeedButton2, *SpeedButton3, *SpeedButton4;
    QPushButton *BitBtn2;
    QLabel *Label9;
    QCheckBox *DBCheckBox1;
    QToolBar *ToolBar1;
    QToolButton *ToolButton12, *ToolButton13, *ToolButton14;
    TCellGrid *StringGrid9;
    QSpinBox *UpDown1;
    QComboBox *FontsComboBox, *FontsSizeComboBox, *StartCharComboBox;
    TStatusBar *StatusBar5;

    // Tab 5: stock
    QWidget *Panel13, *Panel28, *Panel29, *Panel14, *Panel15, *Panel30;
    QSplitter *Splitter7, *Splitter8;
    QGroupBox *GroupBox9, *GroupBox10, *GroupBox12, *GroupBox11;
    TCellGrid *StringGrid7, *StringGrid8, *StocGrid;
    QToolButton *SpeedButton26, *SpeedButton28, *SpeedButton27, *SpeedButton35, *SpeedButton47;
    QCheckBox *CheckBox4, *CheckBox5;
    QComboBox *ComboBox1, *ComboBox2;
    QLineEdit *Edit1;
    QLabel *LastUpdatedLabel;
    TStatusBar *StatusBar6;

    // Hidden helpers, timers and dialog set-ups
    QComboBox *MaterialsComboBox, *ComboBox6;
    TTimer TimerUpdate;
    TTimer TimerLabels;
    TFileDialogOptions OpenDialog1;
    TFileDialogOptions SaveDialog1;
    TFontDialogOptions FontDialog1;

    // Every grid of the window, in the order of the tabs.
    std::vector<TCellGrid *> Grids() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class TLabelsScope;
    void LabelOptionClick();
    void BindStyleControls();
    QMetaObject::Connection m_styleBinding;
    // The widget tree with its design values (MainWindowLayout.cpp).
    void CreateComponents();
    void CreateMenus();
    void CreateToolBar();
    void CreateJobsAndListsTab();
    void CreatePlanTab();
    void CreateTotalsTab();
    void CreateLabelsTab();
    void CreateStockTab();
    void ConnectHandlers();

public:
    // The file the first argument names, as given (relative to the current
    // folder when relative), with the extension of its name from the last
    // dot on; nullopt when there is no argument or no such file.
    struct TCommandLineFile
    {
        QString Path;
        QString Extension;
    };
    static std::optional<TCommandLineFile> CommandLineFile(const QStringList &arguments);

private:
    // Keeps the bounds read from the registry on a screen.
    void KeepOnScreen();
    // Opens the file named on the command line.
    void OpenCommandLineFile();
    // The same once the window stands on the screen (waiting `tries` turns
    // of 20 ms at most): a large file keeps the program busy for a while,
    // and the busy cursor then shows over the window.
    void OpenCommandLineFileWhenShown(int tries);
    void WriteRegistry(TUserRegistry &reg) const;

    bool m_shown = false;
};

extern TForm1 *Form1;
