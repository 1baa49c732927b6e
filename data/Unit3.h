#pragma once
// The materials editor: a modal window over the material catalogue. Every
// cell edit, clear and paste into an existing row reaches the table at once;
// closing rewrites the whole catalogue from the grid, in the grid's order.
// What it needs of the main window and the preview comes through its host.

#include <QDialog>

#include <functional>

class QGroupBox;
class QMenu;
class QToolButton;
class TCellGrid;
struct TCell;
struct TDrawState;

struct TMaterialsEditorHost
{
    // Refills the main window's material drop-down (TForm1::FillMaterialsCombo)
    // and hides it.
    std::function<void()> FillMaterialsCombo;
    std::function<void()> HideMaterialsCombo;
    std::function<void(int context)> ShowHelpTopic;
    // Shows the print preview modally; it builds the materials document
    // while this window is visible.
    std::function<void()> ShowPreview;
};

class TForm3 : public QDialog
{
public:
    explicit TForm3(QWidget *owner = nullptr);
    // Hidden while the window is whole: hiding asks the grid for its looks,
    // which the window's handlers give.
    ~TForm3() override { hide(); }

    static constexpr int HelpContext = 1011;
    TMaterialsEditorHost Host;

    TCellGrid *MaterialsGrid;
    QGroupBox *GroupBox2;
    QToolButton *SpeedButton60, *SpeedButton51, *SpeedButton52, *SpeedButton53, *SpeedButton54, *SpeedButton55,
        *SpeedButton56, *SpeedButton57, *SpeedButton58;
    QMenu *PopupMenu1;

    void FillMaterialsGrid(int row);
    void AddMaterialRow();
    void DeleteMaterialRows();

    void FormCreate();
    void FormShow();
    // Rewrites the catalogue from the grid; false, with the reason shown,
    // when the new file could not be written (the old one is kept).
    bool FormClose();
    void SpeedButton55Click();
    void SpeedButton56Click();
    void SpeedButton51Click();
    void SpeedButton52Click();
    void SpeedButton53Click();
    void SpeedButton54Click();
    void SpeedButton60Click();
    void SpeedButton57Click();
    void SpeedButton58Click();
    bool FormHelp(int command, int data, bool &callHelp);
    void MaterialsGridKeyUp(int key, Qt::KeyboardModifiers shift);
    void Copy1Click();
    void Paste1Click();
    void MaterialsGridCellChangedEx(int col, int row, const QString &value);
    void MaterialsGridClearCell(int col, int row);
    void MaterialsGridPaste(int col, int row, const TCell &cell, bool &refuse);
    void MaterialsGridPastePlainText(int col, int row, const QString &text, bool &refuse);
    void MaterialsGridPasteGraphics(int col, int row, bool &refuse);
    void MaterialsGridEndPaste();
    void MaterialsGridSelectCell(int col, int row, bool &canSelect);
    void MaterialsGridGetDrawState(int col, int row, TDrawState &state);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm3 *Form3;
