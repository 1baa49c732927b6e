#pragma once
// The stock picker: a modal window that lists the stock with a check box
// per row, narrows it with the stock tab's filter row, and copies the
// checked records into the current job's panel list. What it needs of the
// main window comes through its host.

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;
class TCellGrid;
class QGroupBox;
struct TCell;
struct TDrawState;

struct TStockPickerHost
{
    // Starts a new panel list (TForm1::Listanoua1Click).
    std::function<void()> NewPanelList;
    // Inserts panel rows after the current one; the record of the first.
    std::function<int(int count)> AddPanelRow;
    // Refills the panel grid keeping its current row.
    std::function<void()> FillPanelsGrid;
    // Hides the main window's in-cell material drop-down.
    std::function<void()> HideMaterialsCombo;
    std::function<void(int context)> ShowHelpTopic;
};

class TForm4 : public QDialog
{
public:
    explicit TForm4(QWidget *owner = nullptr);
    // Hidden while the window is whole: hiding asks the grid for its looks,
    // which the window's handlers give.
    ~TForm4() override { hide(); }

    static constexpr int HelpContext = 1006;
    TStockPickerHost Host;

    TCellGrid *StocGrid;
    QGroupBox *GroupBox12, *GroupBox2;
    QComboBox *ComboBox1, *ComboBox2;
    QLineEdit *Edit1;
    QToolButton *SpeedButton47, *SpeedButton23, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
        *SpeedButton7, *SpeedButton8;
    QMenu *PopupMenu1;

    void FormCreate();
    void FormShow();
    void FillStockGrid();
    void SpeedButton47Click();
    void ComboBox1Change();
    void Edit1KeyDown(int key);
    void SpeedButton23Click();
    void ToolButton14Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void Selecteazatoate1Click();
    void Debifeazatoate1Click();
    void SpeedButton7Click();
    bool FormHelp(int command, int data, bool &callHelp);
    void StocGridSelectCell(int col, int row, bool &canSelect);
    int StocGridCompareCells(int col, const TCell &a, const TCell &b);
    void StocGridGetDrawState(int col, int row, TDrawState &state);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetAllChecks(bool checked);
};

extern TForm4 *Form4;
