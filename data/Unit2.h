#pragma once
// The data module: the six tables of the program, their start-up creation,
// conversion of older files and seed rows, the handlers that give new
// records their defaults, and the modified flags of the current job's lists.
#include "DataDirLock.h"
#include "Dbf.h"

#include <QObject>
#include <QStringList>

#include <functional>

// The grids whose current column the after-insert handlers move.
enum class TDataGrid { Panels, Parts, Stock, Jobs };

// What the data module needs of the windows, handed in by whoever creates
// it (the main window at start-up, a test elsewhere). Every link may be left
// empty; an empty link does nothing and reads as false, 0 or empty, except
// the two settings links, which then go to the settings store SettingsForm.
struct TDataModuleLinks
{
    // Loads the settings file; afterwards DataDir gives the data directory.
    // Empty: SettingsForm->LoadSettings().
    std::function<void()> LoadSettings;
    // The data directory, with a trailing separator (TForm1::DataDir).
    // Empty: SettingsForm->DataDir().
    std::function<QString()> DataDir;
    // TForm1::Busy: while set, posts mark no list as modified.
    std::function<bool()> Busy;
    // Whether the main window is shown (it is not during start-up).
    std::function<bool()> MainWindowVisible;
    // The record number that PanelsGrid's selected row keeps in the custom
    // data of its first cell; 0 when there is none.
    std::function<int()> SelectedPanelRecNo;
    // Makes a column of a grid current.
    std::function<void(TDataGrid grid, int column)> SetGridColumn;
    // Enables a list's Save button (SpeedButton18 panels, SpeedButton10 parts).
    std::function<void(TDataGrid grid)> EnableSaveButton;
    // Shows a message box; used for what start-up reports and goes on after.
    std::function<void(const QString &text)> ShowMessage;
};

class TDataModule2 : public QObject
{
    Q_OBJECT

public:
    // Loads the settings, takes the data directory for this program's
    // life, then creates, converts or opens every table. Raises on failure
    // (a table that cannot be made or opened, data that another instance
    // holds, a seed job folder that cannot be created).
    explicit TDataModule2(TDataModuleLinks links, QObject *owner = nullptr);
    ~TDataModule2() override;

    TDbaseTable *Table1;              // "panels.db": stock panels of the current job
    TDbaseTable *Table2;              // "parts.db": parts of the current job
    TDbaseTable *Table4;              // "material.db": material catalogue
    TDbaseTable *Table5;              // "labels.db": label styles (deleted records hidden)
    TDataSource *DataSource5;  // what the labels tab's bound controls follow
    TDbaseTable *Table6;              // "stock.db": stock
    TDbaseTable *Table7;              // "jobs.db": jobs

    bool PanelsModified = false;
    bool PartsModified = false;

    TDataModuleLinks Links;

    // What start-up reported and went on after, in order.
    QStringList StartupMessages;

    void DataModuleDestroy();

    void Table1_AfterInsert(TDbaseTable &DataSet);
    void Table2_AfterInsert(TDbaseTable &DataSet);
    void Table4_AfterInsert(TDbaseTable &DataSet);
    void Table6_AfterInsert(TDbaseTable &DataSet);
    void Table7AfterInsert(TDbaseTable &DataSet);
    void Table1AfterPost(TDbaseTable &DataSet);
    void Table2AfterPost(TDbaseTable &DataSet);

    static QList<TFieldDef> PanelsFieldDefs();
    static QList<TFieldDef> PartsFieldDefs();
    static QList<TFieldDef> MaterialFieldDefs();
    static QList<TFieldDef> LabelsFieldDefs();
    static QList<TFieldDef> StockFieldDefs();
    static QList<TFieldDef> JobsFieldDefs();

    // Writes a table under a temporary name, lets fill add its records,
    // and renames it over target last; raises and leaves target as it was
    // when any step fails.
    void BuildTable(const QString &target, const QList<TFieldDef> &defs,
                    const std::function<void(TDbaseTable &)> &fill);

private:
    TDbaseTable *MakeTable(const QString &fileName, const QList<TFieldDef> &defs, bool showDeleted);
    void OpenTable(TDbaseTable *table);
    void Report(const QString &text);

    QString DataDir() const;
    bool IsBusy() const;
    void MoveGrid(TDataGrid grid, int column);

    // Start-up steps, each making its table's file exist.
    void EnsureTable(TDbaseTable *table);
    // Makes a list table exist and opens it; a damaged one is moved aside
    // and made anew, with a message.
    void OpenListTable(TDbaseTable *table);
    void StockStep();
    void JobsStep();
    void LabelsStep();

    // Opens an older table for reading only, without changing it.
    static std::unique_ptr<TDbaseTable> OpenOldTable(const QString &fileName);
    // Why an older table is not of the layout a conversion reads; empty
    // when it is.
    static QString LayoutProblem(TDbaseTable &old, int fieldCount, const QStringList &fieldNames);
    void ReportNotConverted(const QString &oldPath, const QString &why, const QString &newFile);
    void PackOldTable(const QString &path);

    TDataDirLock m_Lock;
};

extern TDataModule2 *DataModule2;
