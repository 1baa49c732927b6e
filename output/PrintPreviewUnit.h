#pragma once
// The print preview window: every printed document of the program is built
// here into Printout (rebuilt from scratch whenever the window is shown or a
// print option changes), looked at page by page and sent to the printer.
// Which document it builds depends on where it was asked for: the materials
// editor when that is open, otherwise the active tab of the main window.
// The labels tab shows the same Printout in its own preview, so a document
// is shared and lives as long as any preview shows it.

#include "Eticheta.h"
#include "ReportFrame.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QToolButton;
class TCellTable;
class TCutPanel;
class TOVPreview;
class TStatusBar;
class QWidget;

// A whole number typed by the user; anything else throws
// std::invalid_argument with the conversion message.
int WholeNumberOf(const QString &text);
// A zoom text onto a preview: "fitPage", "fitWidth" and "fitHeight" (exact)
// choose the zoom kind, any other text is a per cent (the part before a
// "%"); a text that is no number throws and keeps the zoom.
void ApplyZoomText(TOVPreview &preview, const QString &text);
// The file name a "PDF file" printer offers for a document of this title:
// the title with every character that a file name cannot hold (or that
// would lead into another folder) replaced, plus ".pdf".
QString PdfFileNameOf(const QString &title);
// "Page: 2 of 5" in the interface texts.
QString PageStatusText(int current, int count);
// The page buttons of a preview of `count` pages standing at `current`:
// first and previous off on the first page, next and last off on the last,
// all off below two pages.
void EnablePageButtons(int current, int count, QWidget *first, QWidget *previous, QWidget *next, QWidget *last);
// Passes the wheel (taken) and the mouse release on a preview's page area
// to the handlers, guarded as every event handler is.
void ForwardPreviewMouse(TOVPreview &preview, std::function<void(int delta)> wheel, std::function<void()> released);
// An editable zoom box: a text chosen from the list, or typed and confirmed
// with Enter, runs `apply` once (guarded); typed texts join no list.
void ConnectZoomBox(QComboBox &box, std::function<void()> apply);

// The tabs of the main window, by page index.
enum TMainTab { tabLists = 0, tabCuttingPlan = 1, tabTotals = 2, tabLabels = 3, tabStock = 4 };

// The grids the report documents print.
enum class TReportGrid { Jobs, Panels, Parts, PanelTotals, PartTotals, OffcutTotals, Stock, Materials };

using TLayoutList = std::vector<std::unique_ptr<TCutPanel>>;

// What the window asks of the rest of the program.
struct TPrintPreviewHost
{
    std::function<int()> ActiveTab;               // a TMainTab
    std::function<bool()> MaterialsEditorVisible;
    std::function<bool()> Busy;                   // the main window's busy flag
    std::function<int()> HelpContext;             // the help topic of the active tab
    std::function<void(int context)> ShowHelpTopic;
    // Shows the settings dialog modally on the given page.
    std::function<void(int page)> ShowSettingsDialog;

    // What the documents print. A document whose source is not connected
    // (an empty function) is not built at all; a source that answers
    // nothing (a null pointer) prints as empty.
    std::function<const TLayoutList *()> Layouts;  // the distinct layouts
    std::function<QString()> JobName;
    std::function<QString()> JobDescription;
    std::function<int()> CurrentJobRow;            // the current row of the jobs grid
    std::function<const TCellTable *(TReportGrid)> Grid;
    std::function<QString()> StockUpdatedText;     // the stock tab's last-update line
    // The open job's folder, where a "PDF file" printer offers to write;
    // empty without a job (the home folder then).
    std::function<QString()> JobFolder;

    // The main window's answers.
    static TPrintPreviewHost MainWindow();
};

class TPrintPreviewForm : public QDialog, public TReportFrame
{
    Q_OBJECT

public:
    explicit TPrintPreviewForm(QWidget *parent = nullptr, TPrintPreviewHost host = TPrintPreviewHost::MainWindow());
    ~TPrintPreviewForm() override;

    TPrintPreviewHost Host;

    // Copies of settings taken at every rebuild, and the job description
    // printed on the first page of a cutting plan. Title, FooterText,
    // PageNumberSample, Orientation, TableBorders and Printout come with
    // the report frame.
    bool PanelDetails = true;
    QString JobDescription = QStringLiteral(" ");

    // Components.
    TOVPreview *OVPreview;
    TStatusBar *StatusBar1;
    QFrame *ToolBar6;
    QToolButton *SpeedButton48; // settings
    QToolButton *SpeedButton60; // print
    QToolButton *SpeedButton1;  // printer set-up
    QToolButton *SpeedButton51; // first page
    QToolButton *SpeedButton52; // previous page
    QToolButton *SpeedButton53; // next page
    QToolButton *SpeedButton54; // last page
    QFrame *Panel1;
    QComboBox *ComboBox1;       // zoom
    QToolButton *SpeedButton57; // help
    QToolButton *SpeedButton58; // close
    QFrame *Panel2;             // cutting-plan options
    QCheckBox *PanelDetailsCheckBox;
    QLabel *Label1;
    QComboBox *ComboBox2;       // layouts per page, 1 to 7
    QCheckBox *HideLayoutsCheckBox;
    QFrame *Panel3;             // column options of the list printouts
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox3;       // Turn
    QCheckBox *CheckBox4;       // Material
    QCheckBox *CheckBox5;       // Part code

    // Builds the document of the current context and shows its first page.
    void RebuildPrintout();
    void UpdatePageStatus();
    // Applies the zoom text of ComboBox1; a text that is neither a zoom
    // kind nor a number throws std::invalid_argument and changes nothing.
    void ApplyZoomChoice();
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    // Shows Printout in the window's preview.
    void AttachPrintout();
    // The file a "PDF file" printer offers: the document's title in the
    // job's folder.
    QString SuggestedPdfFile() const;

    // The documents, one per context.
    void BuildMaterialsPrintout();
    void BuildOptimizationListsPrintout();
    void BuildTotalsPrintout();
    void BuildStockPrintout();
    void BuildCuttingPlansPrintout();
    // The label documents (LabelSheets.cpp). Label View 1 is false when
    // nothing was built.
    void BuildLabelsPrintout(bool fullCount);
    bool BuildLabelView1Printout(bool fullCount);
    void BuildLabelView2Printout();
    void BuildReportViewPrintout();
    // Shows Printout in this window's preview and the labels tab's.
    void AttachLabelPrintout();
    // The label styles of the labels tab (LabelsTab.cpp).
    void AddLabelStyle();
    void DeleteLabelStyle();

    // The pieces of the cutting plan: the two footer lines of a layout page
    // (with the plan's best and average usage), the details table of one
    // layout from y on, and the summary pages (-1 without layouts, else 1).
    QString LayoutFooterText(const TCutPanel &layout, float bestUsage, float averageUsage) const;
    void PrintPanelDetails(const TCutPanel &layout, TOVPrintout &printout, int y);
    int PrintSummaryTables(TOVPrintout &printout);

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    // Help requests of the kinds context (1) and context pop-up (8) go to
    // the main window's help; always handled.
    bool FormHelp(int command, int data);
    void ComboBox1Change();
    void ComboBox2Change();
    void PanelDetailsCheckBoxClick();
    void HideLayoutsCheckBoxClick();
    void CheckBox1Click() {}
    void CheckBox2Click() {}
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void SpeedButton1Click();
    void SpeedButton48Click();
    void SpeedButton51Click() { FirstPage(); }
    void SpeedButton52Click() { PreviousPage(); }
    void SpeedButton53Click() { NextPage(); }
    void SpeedButton54Click() { LastPage(); }
    void SpeedButton57Click();
    void SpeedButton58Click();
    void SpeedButton60Click();
    void OVPreviewMouseWheel(int delta);
    void OVPreviewMouseUp();
    void OVPreviewPageChange();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool BuildLabelSheet(const TEtichetaList &labels, bool quantities, bool fullCount);
    void BuildComponents();
    void BindTexts();
    void ColumnOptionChanged();
    bool SaveSettings();

    // The cutting plan's description block with its dotted rule, from y on.
    void PrintJobDescription(TOVPrintout &printout, int &y);
    // Fills PrintGrid with the details table of one layout; gives the
    // widths and alignments of its printed columns and whether the
    // information column is wide enough to print.
    bool FillDetailsTable(const TCutPanel &layout, std::vector<int> &widths, std::vector<int> &alignments);
    // The report documents' shared frame: a new document on its first page.
    void BeginReport(const QString &title, const QString &footer);
    void EndReport();
    // Copies one source grid into PrintGrid and prints it; the options say
    // which kind of table it is.
    struct TCopyRules;
    void PrintSourceGrid(TReportGrid source, const TCopyRules &rules, int &y, const QString &caption);
};

extern TPrintPreviewForm *PrintPreviewForm;
