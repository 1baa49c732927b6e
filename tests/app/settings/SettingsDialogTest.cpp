// The settings dialog and the plan-style dialog in the running program:
// mirroring, the edits, units, typed precision, Save and Close, the style
// preview, the column order, the data directory, languages and their
// import, the font commands and the texts of both dialogs.

#include "../lists/ListsTestSupport.h"

#include "Canvas.h"
#include "DisplayOptionsUnit.h"
#include "IniFile.h"
#include "LangBinding.h"
#include "ProgramPaths.h"
#include "QtDialogs.h"
#include "StatusBar.h"
#include "StyleShape.h"
#include "TextCodec.h"
#include "TextLocaleScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// One millimetre in stored length units: 5 typed in a millimetre display is saved as XPart 500,
// that is 5 × 100.
constexpr int Mm = 100;

// Works on the settings and plan-style dialogs of a started main window. The helpers read and
// write the settings file on disk, so a test can set stored values before Open and check what Save
// wrote.
class SettingsDialogTest : public MainWindowFixture
{
protected:
    static TSettingsForm *S() { return SettingsForm; }
    QString Cfg() const { return ProgramPaths::SettingsFile(); }
    // Reads one key of the Settings section fresh from the file on every call. "<missing>" marks
    // an absent key, so that case is told apart from a stored value.
    static QString Key(const char *key)
    {
        return TIniFile(ProgramPaths::SettingsFile()).ReadString("Settings", key, "<missing>");
    }
    // Writes every pair into the Settings section and saves once; the values reach the dialog only
    // at the next Open, which reloads the file.
    static void WriteKeys(const std::vector<std::pair<const char *, QString>> &keys)
    {
        TIniFile ini(ProgramPaths::SettingsFile());
        for (const auto &[key, value] : keys)
            ini.WriteString("Settings", key, value);
        ASSERT_TRUE(ini.Save());
    }
    // Opens the dialog as a user does (the opening reloads the file).
    static void Open()
    {
        S()->show();
        S()->activateWindow();
        // processEvents lets the show and activation handlers, the reload among them, run before
        // the test looks at any control.
        QApplication::processEvents();
    }
    static void Close()
    {
        // ToolButton4Click is the dialog's Close: it hides the dialog without writing the file, as
        // SaveWritesTheFileAndCloseLeavesItAlone checks byte for byte.
        S()->ToolButton4Click();
        QApplication::processEvents();
    }
    static void Type(QLineEdit *edit, const QString &text)
    {
        // Focus and select-all come first, so the typed keys replace the old text instead of being
        // added to it. No Enter is sent, so the edit's Return handler does not run.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void Enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // The seven length edits in the order EditTexts compares them; Edit8 comes before Edit7, and
    // the Enter test treats Edit7 as the last.
    static std::vector<QLineEdit *> LengthEdits()
    {
        return {S()->Edit1, S()->Edit2, S()->Edit3, S()->Edit4, S()->Edit5, S()->Edit8, S()->Edit7};
    }
    static QStringList EditTexts()
    {
        QStringList texts;
        for (QLineEdit *e : LengthEdits())
            texts << e->text();
        return texts;
    }
    // Runs `act` once the next modal window is up, then closes it.
    static void WhenModal(std::function<void(QWidget *)> act)
    {
        // A zero-delay timer fires only when an event loop runs. Here that loop is the modal
        // dialog's own, so activeModalWidget returns that dialog. Closing it afterwards lets the
        // blocking call in the test return.
        QTimer::singleShot(0, [act] {
            QWidget *modal = QApplication::activeModalWidget();
            if (act)
                act(modal);
            // With no modal window up, act still runs with a null pointer, and there is nothing to
            // close.
            if (modal)
                modal->close();
        });
    }
    // Whole-file contents for byte-for-byte comparisons of the settings file before and after an
    // action.
    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// ---------------------------------------------------------------------------
// Mirroring and the controls

TEST_F(SettingsDialogTest, StoredInchesCheckTheirButtonAndEnableOnlyTheFractionControls)
{
    // Precision 16 must select the "1/16" entry. XPanel 2540 is in stored units and is expected to
    // be shown through FormatLength.
    WriteKeys({{"DisplayUnits", "in"}, {"Precision", "16"}, {"XPanel", "2540"}});
    Open();
    EXPECT_TRUE(S()->RadioButton2->isChecked());
    EXPECT_TRUE(S()->RadioButton13->isChecked());
    EXPECT_EQ(S()->PrecisionComboBox->currentText(), "1/16");
    // In inches the fraction controls are enabled and the decimal ones disabled; the next test
    // shows the reverse for centimetres.
    for (QWidget *w : std::initializer_list<QWidget *>{S()->DenominatorCheckBox, S()->DenominatorLabel,
                                                        S()->PrecisionComboBox, S()->PrecisionLabel})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(S()->DecimalsComboBox->isEnabled());
    EXPECT_FALSE(S()->DecimalsLabel->isEnabled());
    EXPECT_EQ(S()->Edit1->text(), FormatLength(2540));
    EXPECT_FALSE(S()->CheckBox1->isVisibleTo(S()));

    // An unknown unit checks no button.
    Close();
    // "yd" matches none of the seven unit buttons, so every button stays unchecked and none is
    // taken as a default.
    WriteKeys({{"DisplayUnits", "yd"}});
    Open();
    for (QRadioButton *b : {S()->RadioButton1, S()->RadioButton2, S()->RadioButton3, S()->RadioButton4,
                            S()->RadioButton5, S()->RadioButton6, S()->RadioButton7})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    Close();
}

TEST_F(SettingsDialogTest, AnotherUnitRedrawsTheSevenEditsAndTheEnabledControls)
{
    // At 1000 stored units per centimetre, XPanel 1000 and YPanel 2000 read 1 cm and 2 cm, and
    // SawWidth 440 reads 0.44 cm.
    WriteKeys({{"XPanel", "1000"}, {"YPanel", "2000"}, {"SawWidth", "440"}});
    Open();
    // Clicking a unit button changes DisplayUnits and redraws the edits at once, before any Save.
    S()->RadioButton6->click();
    EXPECT_EQ(S()->DisplayUnits, "cm");
    EXPECT_EQ(EditTexts(), QStringList({"1 cm", "2 cm", "0 cm", "0 cm", "0.44 cm", "20 cm", "20 cm"}));
    EXPECT_TRUE(S()->DecimalsComboBox->isEnabled());
    EXPECT_FALSE(S()->PrecisionComboBox->isEnabled());
    S()->RadioButton12->click();
    EXPECT_EQ(S()->DataEntryUnits, "cm");
    Close();
}

// One text typed into the precision combo. Message tells whether exactly one message box must
// follow it.
struct TTypedCase
{
    const char *Name;
    QString Text;
    int32_t Precision; // the setting afterwards
    bool Message;
};

class TypedPrecisionTest : public SettingsDialogTest, public ::testing::WithParamInterface<TTypedCase>
{};

TEST_P(TypedPrecisionTest, OnlyAcceptedDenominatorsAreTaken)
{
    // Starts at 64, so a refused text shows up as the setting staying at 64.
    WriteKeys({{"DisplayUnits", "in"}, {"Precision", "64"}});
    Open();
    const QStringList before = EditTexts();
    Answers.Clear();
    // setCurrentText runs the combo's change handler as typing would; only a text giving an
    // accepted denominator changes Precision.
    S()->PrecisionComboBox->setCurrentText(GetParam().Text);
    EXPECT_EQ(S()->Precision, GetParam().Precision);
    EXPECT_EQ(Answers.Messages().size(), GetParam().Message ? 1 : 0);
    EXPECT_EQ(EditTexts(), before); // the edits wait for the next change of units
    Close();
}

// Only "1/32" is taken. "1/6", a text on the way to "1/64", together with "1/0", "1/-8" and "1/",
// keeps 64 without a word. Only "1/x", with no number after the slash, brings one message.
INSTANTIATE_TEST_SUITE_P(Cases, TypedPrecisionTest,
                         ::testing::Values(TTypedCase{"Taken", "1/32", 32, false},
                                           TTypedCase{"OnTheWayTo64", "1/6", 64, false},
                                           TTypedCase{"Zero", "1/0", 64, false},
                                           TTypedCase{"Negative", "1/-8", 64, false},
                                           TTypedCase{"NoNumber", "1/x", 64, true},
                                           TTypedCase{"NothingAfterTheSlash", "1/", 64, false}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(SettingsDialogTest, TypedDecimalsAreTakenWithinTheirRange)
{
    Open();
    // 3 lies in the range and is taken; 7 is then refused silently, and "x" with one message, both
    // leaving 3.
    S()->DecimalsComboBox->setCurrentText("3");
    EXPECT_EQ(S()->Decimals, 3);
    S()->DecimalsComboBox->setCurrentText("7");
    EXPECT_EQ(S()->Decimals, 3);
    Answers.Clear();
    S()->DecimalsComboBox->setCurrentText("x");
    EXPECT_EQ(S()->Decimals, 3);
    EXPECT_EQ(Answers.Messages().size(), 1);
    Close();
}

TEST_F(SettingsDialogTest, EnterInALengthEdit)
{
    Open();
    // Waiting for activation makes sure the dialog holds the focus, since the key events below go
    // to the focused widget.
    EXPECT_TRUE(QTest::qWaitForWindowActive(S()));
    // Unchanged: only the focus moves.
    S()->Edit1->setFocus();
    // Enter on an unchanged edit only moves the focus on; XPanel stays 0.
    Enter(S()->Edit1);
    EXPECT_EQ(QApplication::focusWidget(), S()->Edit2);
    EXPECT_EQ(S()->XPanel, 0);

    // A length in another unit is taken and shown in the display unit.
    Type(S()->Edit1, "1.5 m");
    // "1.5 m" in a millimetre display becomes 1500 mm, stored as 1500 × 100 = 150000, and the edit
    // is rewritten in the display unit.
    Enter(S()->Edit1);
    EXPECT_EQ(S()->XPanel, 150000);
    EXPECT_EQ(S()->Edit1->text(), "1500 mm");
    EXPECT_EQ(QApplication::focusWidget(), S()->Edit2);

    // The last edit moves back to the first.
    S()->Edit7->setFocus();
    // Enter on the last edit wraps the focus round to the first.
    Enter(S()->Edit7);
    EXPECT_EQ(QApplication::focusWidget(), S()->Edit1);

    // A text that is no length: the message, and field, text and focus kept.
    Answers.Clear();
    // "12x" does not parse: the edit keeps the bad text and the focus so the user can correct it,
    // and YPanel stays 0.
    Type(S()->Edit2, "12x");
    Enter(S()->Edit2);
    EXPECT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(S()->YPanel, 0);
    EXPECT_EQ(S()->Edit2->text(), "12x");
    EXPECT_EQ(QApplication::focusWidget(), S()->Edit2);
    // The edit with the focus shows the info-tip colour.
    EXPECT_EQ(S()->Edit2->palette().color(QPalette::Base), S()->palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(S()->Edit1->palette().color(QPalette::Base), QColor(Qt::white));
    Close();
}

TEST_F(SettingsDialogTest, NoButtonIsADefaultButton)
{
    // No button may be default or auto-default; otherwise Return in an edit would press that
    // button instead of reaching the edit's own handler.
    for (QPushButton *b : S()->findChildren<QPushButton *>())
        EXPECT_FALSE(b->autoDefault() || b->isDefault()) << b->objectName().toStdString();
    for (QPushButton *b : DisplayOptionsForm->findChildren<QPushButton *>())
        EXPECT_FALSE(b->autoDefault() || b->isDefault()) << b->objectName().toStdString();
}

// ---------------------------------------------------------------------------
// Save and Close

TEST_F(SettingsDialogTest, SaveWritesTheFileAndCloseLeavesItAlone)
{
    Open();
    Type(S()->Edit3, "5"); // taken at Save without Enter
    S()->ScrapCheckBox->setChecked(false);
    // ToolButton2Click is Save. It takes every edit, writes the file and hides the dialog; the 5
    // typed in millimetres becomes XPart 500.
    S()->ToolButton2Click();
    EXPECT_FALSE(S()->isVisible());
    EXPECT_EQ(Key("XPart"), "500");
    EXPECT_EQ(Key("ScrapInfo"), "0");

    // Snapshot after Save: changing the unit and then closing must leave these bytes exactly as
    // they are.
    const QByteArray stored = Bytes(Cfg());
    Open();
    S()->RadioButton2->click();
    Close();
    EXPECT_EQ(Bytes(Cfg()), stored);
    EXPECT_EQ(S()->DisplayUnits, "in"); // in force until the next opening
    Open();
    // Opening reloads from the file, so the unsaved inches are dropped and mm comes back.
    EXPECT_EQ(S()->DisplayUnits, "mm");
    Close();
}

TEST_F(SettingsDialogTest, ABadSecondEditStoresNothing)
{
    Open();
    const QByteArray stored = Bytes(Cfg());
    Type(S()->Edit1, "7");
    Type(S()->Edit2, "zz");
    Answers.Clear();
    // The click checks every edit before storing any. Edit1 holds a valid 7, yet XPanel stays 0
    // and the file keeps its bytes, because Edit2 fails.
    S()->SpeedButton1->click();
    EXPECT_EQ(Answers.Messages().size(), 1);
    EXPECT_TRUE(S()->isVisible());
    EXPECT_EQ(S()->XPanel, 0);
    EXPECT_EQ(Bytes(Cfg()), stored);
    // The focus goes to the edit that failed, so the user lands on the text to correct.
    EXPECT_EQ(QApplication::focusWidget(), S()->Edit2);
    Close();
}

TEST_F(SettingsDialogTest, AnUnwritableFileIsReportedAndTheDialogStaysOpen)
{
    Open();
    QFile::remove(Cfg());
    // The settings path is replaced by a folder that has contents, so writing the file there has
    // to fail.
    ASSERT_TRUE(QDir().mkpath(Cfg() + "/inner"));
    Answers.Clear();
    // The failed write is reported in exactly one message, and the dialog stays open so nothing
    // typed is lost.
    S()->ToolButton2Click();
    EXPECT_EQ(Answers.Messages().size(), 1);
    EXPECT_TRUE(S()->isVisible());
    Close();
}

TEST_F(SettingsDialogTest, AfterSaveInInchesTheJobAndTheStatusBarsShowInches)
{
    Open();
    // RadioButton2 selects inches, the same button the stored "in" checked in the first test.
    S()->RadioButton2->click();
    S()->ToolButton2Click();
    // ASSERT_GT stops the test before a cell of a missing length column is read.
    const int col = Col(Form1->PartsGrid, ColumnKind::Length);
    ASSERT_GT(col, 0);
    EXPECT_TRUE(Form1->PartsGrid->Cell(col, 1).contains('"')) << Form1->PartsGrid->Cell(col, 1).toStdString();
    // Every status bar listed shows the display unit in its first panel after Save.
    for (TStatusBar *bar : {Form1->StatusBar1, Form1->StatusBar3, Form1->StatusBar4, Form1->StatusBar6})
        EXPECT_EQ(bar->PanelText(0), "Units: in");
}

TEST_F(SettingsDialogTest, CloseRefreshesTheUnitsOfTheStatusBars)
{
    Open();
    // RadioButton4 gives metres. Close stores nothing, yet it still refreshes the status bars with
    // the unit now in force.
    S()->RadioButton4->click();
    Close();
    EXPECT_EQ(Form1->StatusBar1->PanelText(0), "Units: m");
}

// ---------------------------------------------------------------------------
// Plan styles and the preview

TEST_F(SettingsDialogTest, APlanStyleSurvivesSaveAndCloseRestoresTheStoredOne)
{
    Open();
    // QColor(0x11, 0x22, 0x33) is expected back as 0x332211, with red in the low byte and blue in
    // the high one, as the PlanStyle check below shows.
    Answers.Queue(TDialogAnswer::WithColor(QColor(0x11, 0x22, 0x33)));
    WhenModal([](QWidget *modal) {
        ASSERT_EQ(modal, DisplayOptionsForm);
        // Brush index 4 is chosen and confirmed inside the modal dialog; the timer from WhenModal
        // does this while the dialog is up.
        DisplayOptionsForm->ComboBox1->setCurrentIndex(4);
        DisplayOptionsForm->Button2Click();
    });
    // Handing a shape name to StyleAreaMouseUp opens the plan-style dialog modally for that
    // shape's style.
    S()->StyleAreaMouseUp("ShapeScreenOffcut");
    EXPECT_EQ(S()->ScreenOffcutStyle, (PlanStyle{4, 0x332211, 0x808000, 0x80FFFF}));
    // The chosen brush index 4 must show on the preview shape as bsCross.
    EXPECT_EQ(S()->ShapeScreenOffcut->Brush.Style, bsCross);
    EXPECT_TRUE(S()->isVisible()); // the choice is kept until Save
    S()->ToolButton2Click();
    EXPECT_EQ(Key("ScreenOffcutBrush"), "4");
    EXPECT_EQ(Key("ScreenOffcutBrushColor"), QString::number(0x332211));

    Open();
    // A second edit, brush 1 on the printer part, is dropped by Close; the reopening then restores
    // the stored brush 0.
    WhenModal([](QWidget *) { DisplayOptionsForm->ComboBox1->setCurrentIndex(1); });
    S()->StyleAreaMouseUp("ShapePrinterPart");
    EXPECT_EQ(S()->PrinterPartStyle.Brush, 1);
    Close();
    Open();
    EXPECT_EQ(S()->PrinterPartStyle.Brush, 0);
    Close();
}

TEST_F(SettingsDialogTest, ThePlanStyleDialogShowsTheStyleAndKeepsItOnCancel)
{
    Open();
    QColor sampleBrush;
    // Inside the modal dialog the current style must show: brush 1, its three stored colours, a
    // fixed size and the stay-on-top flag.
    WhenModal([&](QWidget *) {
        EXPECT_EQ(DisplayOptionsForm->ComboBox1->currentIndex(), 1);
        EXPECT_EQ(DisplayOptionsForm->BrushColor(), 0xE5E5E5);
        EXPECT_EQ(DisplayOptionsForm->FontColor(), 0x808000);
        EXPECT_EQ(DisplayOptionsForm->FontBgColor(), 0x80FFFF);
        EXPECT_EQ(DisplayOptionsForm->size(), QSize(388, 176));
        EXPECT_TRUE(DisplayOptionsForm->windowFlags() & Qt::WindowStaysOnTopHint);
        // The queued Cancel answers the colour dialog that Button3Click opens, so the font colour
        // stays 0x808000.
        Answers.Queue(TDialogAnswer::Cancel());
        DisplayOptionsForm->Button3Click();
        EXPECT_EQ(DisplayOptionsForm->FontColor(), 0x808000);
    });
    S()->StyleAreaMouseUp("ShapeScreenOffcut");
    EXPECT_EQ(S()->ScreenOffcutStyle, (PlanStyle{1, 0xE5E5E5, 0x808000, 0x80FFFF}));

    // An unknown shape edits nothing.
    const PlanStyle before = S()->ScreenPartStyle;
    // "ShapeNothing" matches no shape, so ApplyStyle changes no style.
    DisplayOptionsForm->StyleShape = "ShapeNothing";
    DisplayOptionsForm->ApplyStyle();
    EXPECT_EQ(S()->ScreenPartStyle, before);
    Close();
}

// One click in the style preview. Printer picks Panel2 instead of Panel1. With CutLines off, the
// cut line is not in the way, and the same point reaches the panel beneath it.
struct THitCase
{
    const char *Name;
    bool Printer;
    QPoint Point;        // in the preview panel; (-1, -1): the centre of Label
    const char *Label;   // a label of the preview, or nullptr
    bool CutLines;
    const char *Style;   // the shape name the plan-style dialog gets, or nullptr
    bool ColourDialog;   // the cut-line colour is asked instead
};

class PreviewHitTest : public SettingsDialogTest, public ::testing::WithParamInterface<THitCase>
{};

TEST_P(PreviewHitTest, AMouseUpOpensWhatLiesThere)
{
    const THitCase &c = GetParam();
    Open();
    // Page 2 holds the previews; it is shown and laid out before childAt is asked, so the widgets
    // have their real geometry.
    S()->PageControl1->setCurrentIndex(2);
    S()->CuttingLinesCheckBox->setChecked(c.CutLines);
    QApplication::processEvents();
    QWidget *panel = c.Printer ? S()->Panel2 : S()->Panel1;
    QPoint point = c.Point;
    if (c.Label) {
        auto *label = panel->findChild<QLabel *>(c.Label);
        ASSERT_TRUE(label);
        point = label->geometry().center();
    }
    // childAt finds the topmost widget at the point, and the click is sent to it in its own
    // coordinates through mapFrom.
    QWidget *target = panel->childAt(point);
    ASSERT_TRUE(target);
    QString opened;
    // Only cases that expect the style dialog set up a WhenModal. The queued Cancel answers a
    // colour request, if one comes instead.
    if (c.Style)
        WhenModal([&](QWidget *) { opened = DisplayOptionsForm->StyleShape; });
    Answers.Clear();
    Answers.Queue(TDialogAnswer::Cancel());
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(panel, point));
    QApplication::processEvents();
    EXPECT_EQ(opened, c.Style ? QString(c.Style) : QString());
    // A colour request counts only when it is the last request recorded, after Clear emptied the
    // record.
    const bool askedColour = !Answers.Requests().empty() && Answers.Requests().back().Kind == TDialogKind::Color;
    EXPECT_EQ(askedColour, c.ColourDialog);
    Close();
}

// Points are in panel coordinates: (150, 50) is a part, (150, 85) an offcut, (150, 118) and (212,
// 60) the panel, and (203, 60) the vertical cut line. With cut lines off, (203, 60) opens the
// panel style.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewHitTest,
    ::testing::Values(THitCase{"ScreenPart", false, {150, 50}, nullptr, true, "ShapeScreenPart", false},
                      THitCase{"ScreenOffcut", false, {150, 85}, nullptr, true, "ShapeScreenOffcut", false},
                      THitCase{"ScreenPanelBelow", false, {150, 118}, nullptr, true, "ShapeScreenPanel", false},
                      THitCase{"ScreenPanelRight", false, {212, 60}, nullptr, true, "ShapeScreenPanel", false},
                      THitCase{"ScreenCutLine", false, {203, 60}, nullptr, true, nullptr, true},
                      THitCase{"ScreenCutLineOff", false, {203, 60}, nullptr, false, "ShapeScreenPanel", false},
                      THitCase{"ScreenPartLabel", false, {}, "LabelScreenPartText", true, "ShapeScreenPart", false},
                      THitCase{"ScreenOffcutLabel", false, {}, "LabelScreenOffcutText", true, "ShapeScreenOffcut",
                               false},
                      THitCase{"ScreenPanelLabel", false, {}, "LabelScreenPanelText", true, "ShapeScreenPanel", false},
                      THitCase{"ScreenCutLabel", false, {}, "LabelScreenCutLine", true, nullptr, true},
                      THitCase{"PrinterPart", true, {150, 50}, nullptr, true, "ShapePrinterPart", false},
                      THitCase{"PrinterOffcut", true, {150, 85}, nullptr, true, "ShapePrinterOffcut", false},
                      THitCase{"PrinterPanel", true, {150, 118}, nullptr, true, "ShapePrinterPanel", false},
                      THitCase{"PrinterCutLine", true, {203, 60}, nullptr, true, nullptr, true},
                      THitCase{"PrinterCutLineOff", true, {203, 60}, nullptr, false, "ShapePrinterPanel", false},
                      THitCase{"PrinterPanelLabel", true, {}, "LabelPrinterPanelText", true, "ShapePrinterPanel",
                               false}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(SettingsDialogTest, ACutLineColourIsTakenWhenConfirmed)
{
    Open();
    // Red 255, 0, 0 is stored as 0x0000FF, in the same byte order as the plan-style colours.
    Answers.Queue(TDialogAnswer::WithColor(QColor(255, 0, 0)));
    // true edits the printer cut line and false the screen one. The Cancel before the second call
    // leaves the screen colour at 0.
    S()->CutLineMouseUp(true);
    EXPECT_EQ(S()->PrinterCutLineColor, 0x0000FF);
    EXPECT_EQ(S()->ShapePrinterVerticalCut->Pen.Color, 0x0000FF);
    Answers.Queue(TDialogAnswer::Cancel());
    S()->CutLineMouseUp(false);
    EXPECT_EQ(S()->ScreenCutLineColor, 0);
    // The preview's labels use the printer font.
    EXPECT_EQ(S()->LabelScreenPartText->font().family(), S()->PrinterFontName);
    Close();
}

// ---------------------------------------------------------------------------
// Column order

TEST_F(SettingsDialogTest, ColumnOrderMovesAndSaveReordersThePartList)
{
    Open();
    TCellGrid *g = S()->ColOrderGrid;
    // Row 0 is the "Columns Order" title and rows 1 to 7 are the columns to order.
    ASSERT_EQ(g->RowCount(), 8);
    EXPECT_EQ(g->Cell(0, 0), "Columns Order");
    // Up on the first entry and down on the last change nothing, so ColumnOrderChanged stays
    // false.
    g->SetRow(1);
    S()->SpeedButton3Click();
    EXPECT_FALSE(S()->ColumnOrderChanged);
    g->SetRow(7);
    S()->SpeedButton4Click();
    EXPECT_FALSE(S()->ColumnOrderChanged);
    EXPECT_EQ(g->Cell(0, 1), "Information");

    // Information down one place: Length comes first.
    g->SetRow(1);
    // Moving Information down from row 1 swaps it with Length, and the selection follows it to row
    // 2.
    S()->SpeedButton4Click();
    EXPECT_TRUE(S()->ColumnOrderChanged);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Cell(0, 1), "Length");
    EXPECT_EQ(g->Cell(0, 2), "Information");
    // Save writes the new column numbers, Length 1 and Information 2, and the parts grid shows
    // Length in column 1.
    S()->ToolButton2Click();
    EXPECT_EQ(Key("LengthColNumber"), "1");
    EXPECT_EQ(Key("DescColNumber"), "2");
    EXPECT_EQ(Form1->PartsGrid->ColumnKind(1), ColumnKind::Length);

    // Reopening clears the flag.
    Open();
    EXPECT_FALSE(S()->ColumnOrderChanged);
    Close();
}

TEST_F(SettingsDialogTest, ADraggedRowMovesAndMarksTheOrder)
{
    Open();
    S()->PageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    TCellGrid *g = S()->ColOrderGrid;
    const QRect from = g->visualRect(g->model()->index(0, 0));
    const QRect to = g->visualRect(g->model()->index(2, 0));
    // A press and a release on different rows of the viewport drag an entry. Information, which
    // started at the top of the order, ends in row 3, and the order counts as changed.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, from.center());
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, to.center());
    EXPECT_TRUE(S()->ColumnOrderChanged);
    EXPECT_EQ(g->Cell(0, 3), "Information");
    Close();
}

// ---------------------------------------------------------------------------
// Data directory and language

TEST_F(SettingsDialogTest, BrowseWritesTheDataDirectoryAtOnce)
{
    Open();
    // DataDir is kept so the test can show that the main window's folder is still the same after
    // the reopening.
    const QString dataDir = Form1->DataDir;
    const QString chosen = Home.path() + "/elsewhere";
    Answers.Queue(TDialogAnswer::WithText(chosen));
    // Browse writes DBDir to the file at once, before any Save, and shows exactly one message.
    S()->BitBtn1Click();
    EXPECT_EQ(S()->Edit6->text(), chosen);
    EXPECT_EQ(Key("DBDir"), chosen);
    EXPECT_EQ(Answers.Messages().size(), 1);
    Close();
    Open();
    EXPECT_EQ(Form1->DataDir, dataDir);
    // The dialog's DBDir carries a trailing slash, while the file holds the chosen path as it was
    // given.
    EXPECT_EQ(S()->DBDir, chosen + "/");
    // Cancelled: nothing changes.
    Answers.Queue(TDialogAnswer::Cancel());
    S()->BitBtn1Click();
    EXPECT_EQ(Key("DBDir"), chosen);
    Close();
}

TEST_F(SettingsDialogTest, ClickingAnotherLanguageWritesAndAppliesIt)
{
    QDir().mkpath(ProgramPaths::LanguageDir());
    // deutsch sorts ahead of english, so it is row 0 and english row 1.
    Write(ProgramPaths::LanguageDir() + "deutsch.lng", "[SettingsDialog]\nCaption=Einstellungen\n");
    Write(ProgramPaths::LanguageDir() + "english.lng", "");
    Open();
    ASSERT_EQ(S()->ListBox1->count(), 2);
    EXPECT_EQ(S()->ListBox1->currentItem()->text(), "english");
    const QByteArray stored = Bytes(Cfg());
    // Row 1 is english, which is already in force, so nothing is written and the file stays
    // byte-identical.
    S()->ListBox1->setCurrentRow(1); // the same language: nothing
    EXPECT_EQ(Bytes(Cfg()), stored);
    // Choosing deutsch writes the Language key and applies its texts at once, as the new window
    // title shows.
    S()->ListBox1->setCurrentRow(0);
    EXPECT_EQ(S()->Language, "deutsch");
    EXPECT_EQ(Key("Language"), "deutsch");
    EXPECT_EQ(S()->windowTitle(), "Einstellungen");
    Close();
}

// UTF-16 with a byte-order mark, as an editor saves a language file.
QByteArray Utf16Le(const QString &text)
{
    // WriteBom puts the byte-order mark ahead of the text, so a reader can tell the encoding from
    // the first bytes.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// CRLF line ends, and a message with a "|" that the loaded text turns into a line break, as the
// expected ConfirmDelete shows.
const QString kDeutsch = QString::fromUtf8("[Tabs]\r\nPanelsAndParts=Platten und Teile\r\n"
                                           "[SettingsDialog]\r\nCaption=Einstellungen\r\n"
                                           "[Messages]\r\nConfirmDelete=L\u00F6schen?|Wirklich\r\n");

// A language file put into the language folder by hand, in any text
// encoding, is listed and its texts shown, at start and when chosen; a
// file that is no text is not listed.
TEST_F(SettingsDialogTest, ALanguageFilePutByHandIsReadInItsEncoding)
{
    const QString dir = ProgramPaths::LanguageDir();
    QDir().mkpath(dir);
    Write(dir + "english.lng", "");
    Write(dir + "deutsch.lng", Utf16Le(kDeutsch));
    // Bytes that are no text; this file must stay out of the list.
    Write(dir + "bild.lng", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // A file holding a control byte in a value is left out of the list too, as the expected
    // Languages shows.
    Write(dir + "steuer.lng", "[Menu]\nSave=\x1b[0m\n");
    Open();
    EXPECT_EQ(S()->Languages, (QStringList{"deutsch", "english"}));
    ASSERT_EQ(S()->ListBox1->count(), 2);
    S()->ListBox1->setCurrentRow(0);
    // Reading the UTF-16 file with its mark raises no message.
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().join("|").toStdString();
    EXPECT_EQ(Key("Language"), "deutsch");
    EXPECT_EQ(S()->windowTitle(), "Einstellungen");
    EXPECT_EQ(LangForm->ConfirmDelete, QString::fromUtf8("L\u00F6schen?\nWirklich"));
    Close();

    // The next start shows the chosen language from the first.
    StartForms({.Size = {1000, 700}});
    EXPECT_EQ(Form1->PageControl1->tabText(0), "Platten und Teile");
    EXPECT_EQ(LangForm->ConfirmDelete, QString::fromUtf8("L\u00F6schen?\nWirklich"));
}

// A file that stopped being text after the list was filled: choosing it
// says why it cannot be read, and the texts are the English ones.
TEST_F(SettingsDialogTest, ChoosingALanguageWhoseFileCannotBeReadSaysSoAndKeepsEnglish)
{
    const QString dir = ProgramPaths::LanguageDir();
    QDir().mkpath(dir);
    Write(dir + "english.lng", "");
    // francais.lng is valid when the list is filled; it is rewritten with a NUL byte only after
    // Open.
    Write(dir + "francais.lng", "[SettingsDialog]\nCaption=Param\xE8tres\n");
    Open();
    ASSERT_EQ(S()->Languages, (QStringList{"english", "francais"}));
    Write(dir + "francais.lng", QByteArray("[SettingsDialog]\nCaption=a\0b\n", 29));
    Answers.Clear();
    S()->ListBox1->setCurrentRow(1);
    // The offset counts from 1. "[SettingsDialog]\n" takes 17 bytes and "Caption=a" 9 more, so the
    // NUL is byte 27 of the 29.
    EXPECT_EQ(Answers.Messages(), QStringList{"Error opening file " + dir + "francais.lng\na NUL byte at byte 27"});
    // The title and ConfirmDelete show the English texts, because the unreadable file was not
    // applied.
    EXPECT_EQ(S()->windowTitle(), "Settings");
    EXPECT_EQ(LangForm->ConfirmDelete, "Confirm deletion?");
    Close();
    // No longer listed at the next opening.
    Open();
    EXPECT_EQ(S()->Languages, QStringList{"english"});
    Close();
}

// A program folder made from nothing, whichever kind it is, gets the shipped
// English file: the dialog lists it, and its captions (the jobs pane's and
// the jobs grid's totals header, which only that file holds) are shown.
struct TFreshFolderCase
{
    const char *Name;
    bool Home;          // BRIVANTO_HOME names it
    bool EarlierExe;    // else the executable's folder, holding an earlier
                        // installation's data folder; else the data folder
};

// Lets googletest print a case by its name in failure output.
void PrintTo(const TFreshFolderCase &c, std::ostream *out) { *out << c.Name; }

class FreshProgramFolderTest : public TFormsFixture, public ::testing::WithParamInterface<TFreshFolderCase>
{
protected:
    void TearDown() override
    {
        TFormsFixture::TearDown();
        // The shared folders are cleared after each case, so the next test starts without this
        // one's source tree.
        ProgramPaths::SetSharedDirs({});
    }
};

TEST_P(FreshProgramFolderTest, ListsAndShowsTheShippedEnglish)
{
    const TFreshFolderCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
    QFile settings(Home.filePath("brivanto.cfg"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray quiet = settings.readAll(); // no update question
    ProgramPaths::TInputs in;
    // With Home the named folder is used. Otherwise the home variable is unset, so resolution
    // falls to the executable's folder or the data folder.
    if (c.Home)
        in.Home = Home.filePath("fresh");
    else
        qunsetenv("BRIVANTO_HOME");
    in.ExecutableDir = Home.filePath("bin");
    // A "db" folder under bin stands for an earlier installation, which makes bin/ the program
    // folder; without it, the data folder is used.
    QDir().mkpath(Home.filePath(c.EarlierExe ? "bin/db" : "bin"));
    in.DataHome = Home.filePath("data");
    // Where the build finds the shipped files: here the source tree's lang/.
    in.SharedDirs = {qEnvironmentVariable("BRIVANTO_SOURCE_DIR") + "/"};
    ProgramPaths::SetSharedDirs(in.SharedDirs);
    const QString dir = ProgramPaths::ResolveProgramDir(in);
    EXPECT_EQ(dir, Home.filePath(c.Home ? "fresh/" : c.EarlierExe ? "bin/" : "data/BrivantoPro/"));
    QFile fresh(dir + "brivanto.cfg");
    // The copied settings keep the fresh start from asking the update question.
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly) && fresh.write(quiet) == quiet.size());
    fresh.close();
    ProgramPaths::SetProgramDir(dir);
    StartForms({.Size = {1000, 700}});

    // Only the shipped English file is found. It is listed once and selected when the dialog
    // opens.
    EXPECT_EQ(SettingsForm->Languages, QStringList{"english"});
    SettingsForm->show();
    QApplication::processEvents();
    ASSERT_EQ(SettingsForm->ListBox1->count(), 1);
    EXPECT_EQ(SettingsForm->ListBox1->item(0)->text(), "english");
    EXPECT_TRUE(SettingsForm->ListBox1->item(0)->isSelected());
    SettingsForm->ToolButton4Click();
    // These two captions exist only in the shipped file, so seeing them proves that file was
    // applied.
    EXPECT_EQ(Form1->GroupBox13->title(), "Jobs");
    EXPECT_EQ(Form1->JobsGrid->Cell(2, 0), "Job details");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FreshProgramFolderTest,
                         ::testing::Values(TFreshFolderCase{"Home", true, true},
                                           TFreshFolderCase{"ExecutableFolder", false, true},
                                           TFreshFolderCase{"DataFolder", false, false}),
                         [](const auto &info) { return std::string(info.param.Name); });

struct TImportCase
{
    const char *Name;
    const char *Source;      // file name chosen, in the source folder; nullptr: Cancel
    QByteArray Content;      // written there unless Unreadable
    bool Unreadable;         // the chosen file does not exist
    // Runs before the source file is written, to put the language folder into the state the case
    // needs.
    std::function<void(const QString &langDir)> Prepare;
    const char *Stored;      // the file in the language folder afterwards, or nullptr
    QString Text;            // its text (UTF-8)
    int Messages;
};

class ImportTest : public SettingsDialogTest, public ::testing::WithParamInterface<TImportCase>
{
protected:
    const TTextLocaleScope Western{"en_US.UTF-8"}; // for the Windows-1252 file
};

TEST_P(ImportTest, ALanguageFileIsCopiedAsUtf8AndListed)
{
    const TImportCase &c = GetParam();
    const QString langDir = ProgramPaths::LanguageDir();
    // The language folder is removed first, so each case starts without it;
    // AMissingLangFolderIsMade depends on this.
    QDir(langDir).removeRecursively();
    if (c.Prepare)
        c.Prepare(langDir);
    const QString sourceDir = Home.path() + "/source/";
    QDir().mkpath(sourceDir);
    if (c.Source && !c.Unreadable)
        Write(sourceDir + c.Source, c.Content);
    Open();
    Answers.Clear();
    // The queued answer is the file dialog's chosen path, or Cancel when the case names no source.
    Answers.Queue(c.Source ? TDialogAnswer::WithText(sourceDir + c.Source) : TDialogAnswer::Cancel());
    S()->BitBtn3Click();
    EXPECT_EQ(Answers.Messages().size(), c.Messages);
    ASSERT_FALSE(Answers.Requests().empty());
    // The file dialog's filter is a description with the pattern in brackets, then a "|" and the
    // pattern again.
    EXPECT_EQ(Answers.Requests().front().Filter, "Language files (*.lng)|*.lng");
    if (c.Stored) {
        const QByteArray bytes = Bytes(langDir + c.Stored);
        EXPECT_EQ(QString::fromUtf8(bytes), c.Text);
        EXPECT_TRUE(IsValidUtf8(bytes));
        // chopped(4) strips ".lng": "francais.lng" is listed as "francais", exactly once in both
        // the list and the list box.
        const QString name = QString(c.Stored).chopped(4);
        EXPECT_EQ(S()->Languages.count(name), 1);
        EXPECT_EQ(S()->ListBox1->findItems(name, Qt::MatchExactly).size(), 1);
    } else if (c.Source) {
        // Refused: no file of that name is written or listed.
        const QString name = QFileInfo(c.Source).completeBaseName();
        EXPECT_FALSE(QFileInfo(langDir + name + ".lng").isFile());
        EXPECT_EQ(S()->Languages.count(name), 0);
        EXPECT_TRUE(S()->ListBox1->findItems(name, Qt::MatchExactly).isEmpty());
    }
    Close();
}

// Bytes read as Windows-1252; the expected text after import is kWin1252Text.
const QByteArray kWin1252 = "[Messages]\nConfirmDelete=Supprim\xe9 \x80 \xdf \x92\n";
const QString kUtf16Text = QString::fromUtf8("[Menu]\r\nSave=\u00c9t\u00e9 \u20ac\r\n");
// kUtf16Text in UTF-16, with its byte-order mark.
QByteArray Utf16(bool littleEndian)
{
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::WriteBom);
    return encoder(kUtf16Text);
}
const QString kWin1252Text = QString::fromUtf8("[Messages]\nConfirmDelete=Supprim\u00e9 \u20ac \u00df \u2019\n");

// x.LNG is stored with a lower-case extension. A NUL byte, UTF-16 without its mark (mid(2) cuts
// the two mark bytes) and non-text bytes are each refused with one message. Cancel shows none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportTest,
    ::testing::Values(
        TImportCase{"ANewName", "francais.lng", "[Menu]\nSave=Enregistrer\n", false, {}, "francais.lng",
                    "[Menu]\nSave=Enregistrer\n", 0},
        TImportCase{"TheSameNameReplacesIt", "english.lng", "[Menu]\nSave=Keep\n", false,
                    [](const QString &dir) {
                        // An older english.lng is put in place first, to show that the import
                        // replaces it.
                        QDir().mkpath(dir);
                        QFile f(dir + "english.lng");
                        (void)f.open(QIODevice::WriteOnly);
                        f.write("old");
                    },
                    "english.lng", "[Menu]\nSave=Keep\n", 0},
        TImportCase{"AnUnreadableSource", "missing.lng", {}, true, {}, nullptr, {}, 1},
        TImportCase{"AMissingLangFolderIsMade", "new.lng", "x=1\n", false, {}, "new.lng", "x=1\n", 0},
        TImportCase{"AnUnwritableTargetKeepsWhatWasThere", "busy.lng", "x=1\n", false,
                    [](const QString &dir) { QDir().mkpath(dir + "busy.lng/inner"); }, nullptr, {}, 1},
        TImportCase{"ALangFileInPlaceOfTheFolder", "new.lng", "x=1\n", false,
                    [](const QString &dir) {
                        // dir.chopped(1) drops the trailing slash, so a plain file takes the
                        // folder's name and the folder cannot be made.
                        QFile f(dir.chopped(1));
                        (void)f.open(QIODevice::WriteOnly);
                        f.write("not a folder");
                    },
                    nullptr, {}, 1},
        TImportCase{"UpperCaseExtension", "x.LNG", "y=1\n", false, {}, "x.lng", "y=1\n", 0},
        TImportCase{"Windows1252", "w.lng", kWin1252, false, {}, "w.lng", kWin1252Text, 0},
        TImportCase{"Utf8WithAMark", "b.lng", "\xef\xbb\xbf[Menu]\nSave=\xc3\xa9\n", false, {}, "b.lng",
                    QString::fromUtf8("[Menu]\nSave=\u00e9\n"), 0},
        TImportCase{"Utf16LittleEndian", "le.lng", Utf16(true), false, {}, "le.lng", kUtf16Text, 0},
        TImportCase{"Utf16BigEndian", "be.lng", Utf16(false), false, {}, "be.lng", kUtf16Text, 0},
        TImportCase{"NulBytesAreRefused", "nul.lng", QByteArray("[Menu]\nSave=a\0b\n", 16), false, {}, nullptr, {}, 1},
        TImportCase{"Utf16WithoutAMarkIsRefused", "nomark.lng", Utf16(true).mid(2), false, {}, nullptr, {}, 1},
        TImportCase{"BinaryIsRefused", "picture.lng", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x01\x02", 18),
                    false, {}, nullptr, {}, 1},
        TImportCase{"Cancel", nullptr, {}, false, {}, nullptr, {}, 0}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(SettingsDialogTest, ABarInTheFileTypeWordDoesNotSplitTheFilter)
{
    // A "|" inside the file-type word would cut the filter's description from its pattern, so it
    // is shown as a space.
    LangForm->LangFiles = "Sprach|dateien";
    Answers.Queue(TDialogAnswer::Cancel());
    S()->BitBtn3Click();
    ASSERT_EQ(Answers.Requests().size(), 1u);
    EXPECT_EQ(Answers.Requests().front().Filter, "Sprach dateien (*.lng)|*.lng");
}

TEST_F(SettingsDialogTest, AnImportedWindows1252FileGivesTheSameTexts)
{
    // The locale scope is set for the Windows-1252 source, as in the ImportTest fixture.
    const TTextLocaleScope western("en_US.UTF-8");
    QDir().mkpath(ProgramPaths::LanguageDir());
    Write(Home.path() + "/w.lng", kWin1252);
    Answers.Queue(TDialogAnswer::WithText(Home.path() + "/w.lng"));
    S()->BitBtn3Click();
    // After the import, applying "w" reads the stored UTF-8 copy; its message must match the
    // original characters.
    LangForm->ApplyLanguage("w");
    EXPECT_EQ(LangForm->ConfirmDelete, QString::fromUtf8("Supprim\u00e9 \u20ac \u00df \u2019"));
    LangForm->ApplyLanguage("english");
}

// ---------------------------------------------------------------------------
// Help

TEST_F(SettingsDialogTest, EachPageHasItsHelpContext)
{
    // Help contexts for pages 0 to 4 in page order.
    const int contexts[] = {1007, 1008, 1013, 1009, 1010};
    for (int page = 0; page < 5; ++page) {
        S()->PageControl1->setCurrentIndex(page);
        EXPECT_EQ(S()->HelpContext(), contexts[page]);
    }
    bool callHelp = true;
    // FormHelp handles the request for context 1013 itself, returning true and clearing callHelp.
    EXPECT_TRUE(S()->FormHelp(1, 1013, callHelp));
    EXPECT_FALSE(callHelp);
}

// ---------------------------------------------------------------------------
// Fonts and the settings commands

TEST_F(SettingsDialogTest, ABoldFontIsStoredAsNameAndSizeAndReopensPlain)
{
    QFont bold("Liberation Serif", 12);
    bold.setBold(true);
    Answers.Queue(TDialogAnswer::WithFont(bold));
    Form1->Font1Click();
    EXPECT_EQ(S()->ScreenFontName, "Liberation Serif");
    EXPECT_EQ(S()->ScreenFontSize, 12);
    EXPECT_EQ(Key("ScreenFontName"), "Liberation Serif");
    EXPECT_EQ(Key("ScreenFontSize"), "12");
    EXPECT_EQ(Form1->PartsGrid->GridFont().family(), "Liberation Serif");
    // Only family and size are kept, so the grids get a plain font even though a bold one was
    // chosen.
    EXPECT_FALSE(Form1->PartsGrid->GridFont().bold());
    EXPECT_EQ(Form1->StringGrid8->GridFont().pointSize(), 12);

    Answers.Queue(TDialogAnswer::Cancel());
    Form1->Font1Click();
    // The dialog opens again with the stored family and size and without bold.
    EXPECT_FALSE(Form1->FontDialog1.Initial.bold());
    EXPECT_EQ(Form1->FontDialog1.Initial.family(), "Liberation Serif");
    EXPECT_EQ(Form1->FontDialog1.Initial.pointSize(), 12);
    EXPECT_EQ(S()->ScreenFontSize, 12); // Cancel changes nothing
}

TEST_F(SettingsDialogTest, ApplyChangesTheGridsAndTheFileWhileTheDialogIsOpen)
{
    QFont applied("Liberation Mono", 14);
    int sizeWhileOpen = 0;
    QString keyWhileOpen;
    TDialogAnswer answer = TDialogAnswer::Cancel();
    // The answer applies the mono font and then cancels. The grid and the file must already show
    // the applied font while the dialog is still open.
    answer.Applied = {applied};
    Answers.Queue(answer);
    Form1->FontDialog1.OnApply = nullptr;
    Form1->Font1Click();
    sizeWhileOpen = Form1->JobsGrid->GridFont().pointSize();
    keyWhileOpen = Key("ScreenFontName");
    EXPECT_EQ(sizeWhileOpen, 14);
    EXPECT_EQ(keyWhileOpen, "Liberation Mono");

    // At the printer: the file, and the captions of the plan drawing.
    TDialogAnswer printer = TDialogAnswer::WithFont(QFont("Liberation Serif", 11));
    Answers.Queue(printer);
    // The printer font goes to its own keys; the grids keep the screen font.
    Form1->Fontatprinter1Click();
    EXPECT_EQ(Key("PrinterFontName"), "Liberation Serif");
    EXPECT_EQ(Key("PrinterFontSize"), "11");
    EXPECT_EQ(Form1->JobsGrid->GridFont().family(), "Liberation Mono"); // the screen font stays

    Form1->Layouts.clear();
    // A one-layout plan with a single part is drawn to a recording canvas; at least one text
    // operation must use the printer font.
    auto p = std::make_unique<TCutPanel>(0, 0, 280000, 207000, 400, 0, 0, "MDF", "");
    p->FreeRects.clear();
    p->Parts.push_back(std::make_unique<TCutPart>(0, 0, 60000, 40000, 1, 0, 0, "MDF", "", ""));
    Form1->Layouts.push_back(std::move(p));
    Form1->CurrentLayout = 0;
    TRecordingCanvas canvas;
    Form1->DrawCurrentPlan(canvas, 800, 600);
    int texts = 0;
    for (const TDrawOp &op : canvas.Ops)
        if (op.Type == TDrawOp::Text && op.Font.Name == "Liberation Serif")
            ++texts;
    EXPECT_GT(texts, 0);
}

TEST(FontPickDialog, OffersSizesEightToSixteenAndKeepsAnAliasedFamily)
{
    TFontDialogOptions options;
    options.Initial = QFont("Arial", 20);
    options.Initial.setItalic(true);
    // Sizes run from 8 to 16 and only scalable families are offered.
    options.MinSize = 8;
    options.MaxSize = 16;
    options.ScalableOnly = true;
    std::vector<QFont> applied;
    options.OnApply = [&](const QFont &f) { applied.push_back(f); };
    TFontPickDialog dialog(options);
    QStringList sizes;
    for (int i = 0; i < dialog.Sizes->count(); ++i)
        sizes << dialog.Sizes->itemText(i);
    EXPECT_EQ(sizes, QStringList({"8", "9", "10", "11", "12", "13", "14", "15", "16"}));
    // The initial size 20 lies above MaxSize, so the combo shows 16, the largest size offered.
    EXPECT_EQ(dialog.Sizes->currentText(), "16");
    EXPECT_EQ(dialog.ChosenFont().family(), "Arial");
    // Italic from the initial font is not carried into the chosen font.
    EXPECT_FALSE(dialog.ChosenFont().italic());
    ASSERT_TRUE(dialog.Apply);
    // Apply reports the chosen font once, at size 16.
    dialog.Apply->click();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].pointSize(), 16);
    // Scalable Latin families, each once, by its plain name.
    QStringList listed;
    for (int i = 0; i < dialog.Families->count(); ++i)
        listed << dialog.Families->itemText(i);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed, TFontPickDialog::OfferedFamilies(true));
    const QStringList latin = QFontDatabase::families(QFontDatabase::Latin);
    for (const QString &family : listed) {
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(family)) << family.toStdString();
        EXPECT_FALSE(family.contains(" [")) << family.toStdString();
        EXPECT_EQ(listed.count(family), 1) << family.toStdString();
        // A family counts as Latin when it is listed as it is or in a "family [foundry]" form.
        EXPECT_TRUE(latin.contains(family) || !latin.filter(family + " [").isEmpty()) << family.toStdString();
    }
}

TEST(FontPickDialog, AFamilyOfSeveralFoundriesIsListedOnce)
{
    // Bracketed foundry suffixes are dropped and names are compared ignoring case, so "nimbus
    // sans" joins "Nimbus Sans", keeping the first spelling. A "[" without a closing bracket stays
    // part of the name.
    EXPECT_EQ(TFontPickDialog::UniqueFamilies({"C059 [UKWN]", "C059 [urw]", "DejaVu Sans", "Nimbus Sans [URW ]",
                                               "Nimbus Sans [urw]", "nimbus sans", "Odd [name", "Z003"}),
              QStringList({"C059", "DejaVu Sans", "Nimbus Sans", "Odd [name", "Z003"}));
}

TEST_F(SettingsDialogTest, EachFontDialogIsCaptionedWithTheFontItChanges)
{
    Answers.Clear();
    Answers.Queue(TDialogAnswer::Cancel());
    Form1->Font1Click();
    Answers.Queue(TDialogAnswer::Cancel());
    Form1->Fontatprinter1Click();
    ASSERT_EQ(Answers.Requests().size(), 2u);
    // Each font command captions its dialog after the font it changes, the screen font first.
    EXPECT_EQ(Answers.Requests()[0].Title, "Font on screen");
    EXPECT_EQ(Answers.Requests()[1].Title, "Font at printer");

    TFontDialogOptions options;
    options.Title = "Font at printer";
    EXPECT_EQ(TFontPickDialog(options).windowTitle(), "Font at printer");
}

TEST_F(SettingsDialogTest, TheSettingsCommandsOpenTheirPagesAndRefreshAfterwards)
{
    struct TCommand
    {
        // Pointer to the TForm1 command to run, called through Form1 below.
        void (TForm1::*Run)();
        int Page;
    };
    S()->PageControl1->setCurrentIndex(3);
    for (const TCommand &c : {TCommand{&TForm1::Setari1Click, 3}, TCommand{&TForm1::SpeedButton23Click, 0},
                              TCommand{&TForm1::SpeedButton21Click, 1}}) {
        int page = -1;
        WhenModal([&](QWidget *modal) {
            EXPECT_EQ(modal, S());
            page = S()->PageControl1->currentIndex();
        });
        (Form1->*c.Run)();
        EXPECT_EQ(page, c.Page);
        EXPECT_FALSE(S()->isVisible());
    }
    EXPECT_TRUE(Form1->SpeedButton48->isEnabled());
}

TEST_F(SettingsDialogTest, TheFontButtonsOfTheDialogRunTheFontCommands)
{
    Answers.Queue(TDialogAnswer::WithFont(QFont("Liberation Mono", 10)));
    // SpeedButton22 runs the screen-font command and SpeedButton5 the printer-font one. The
    // preview labels follow the printer font.
    S()->SpeedButton22->click();
    EXPECT_EQ(S()->ScreenFontName, "Liberation Mono");
    Answers.Queue(TDialogAnswer::WithFont(QFont("Liberation Serif", 13)));
    S()->SpeedButton5->click();
    EXPECT_EQ(S()->PrinterFontName, "Liberation Serif");
    EXPECT_EQ(S()->LabelPrinterOffcutText->font().family(), "Liberation Serif");
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(SettingsDialogTest, BothDialogsHaveEveryTargetOfTheirTexts)
{
    // Both windows are expected to give an empty list back from the binding.
    EXPECT_EQ(BindWindowTexts(*LangForm, SettingsForm, "SettingsForm"), QStringList());
    EXPECT_EQ(BindWindowTexts(*LangForm, DisplayOptionsForm, "DisplayOptionsForm"), QStringList());
}

TEST_F(SettingsDialogTest, AFileOfKeyNamesGivesEveryControlItsValue)
{
    // Every key holds its own "Section/Key" name; "<b>x</b>" shows literally.
    std::map<QString, std::map<QString, QString>> sections;
    // Builds a language file in which every key's value is its own "Section/Key" name, so each
    // shown text points back to its lookup.
    for (const TLangUse &use : TLangForm::Catalogue())
        for (const TLangLookup &l : use.Lookups)
            sections[l.Section][l.Key] = l.Section + "/" + l.Key;
    sections["SettingsDialog"]["Browse"] = "<b>x</b>";
    QByteArray file;
    for (const auto &[section, keys] : sections) {
        file += "[" + section.toUtf8() + "]\n";
        for (const auto &[key, value] : keys)
            file += key.toUtf8() + "=" + value.toUtf8() + "\n";
    }
    QDir().mkpath(ProgramPaths::LanguageDir());
    Write(ProgramPaths::LanguageDir() + "keys.lng", file);
    LangForm->ApplyLanguage("keys");

    std::map<QString, QString> values;
    for (const auto &[section, keys] : sections)
        for (const auto &[key, value] : keys)
            values[section + "/" + key] = value;
    int checked = 0;
    for (const TLangUse &use : TLangForm::Catalogue()) {
        const TLangTarget &t = use.Target;
        if (t.Form != "SettingsForm" && t.Form != "DisplayOptionsForm")
            continue;
        // Only uses with a single lookup and a named component are checked, since a text built
        // from several lookups cannot equal one key name.
        if (use.Lookups.size() != 1 || t.Component.isEmpty())
            continue;
        QWidget *window = t.Form == "SettingsForm" ? static_cast<QWidget *>(S()) : DisplayOptionsForm;
        QWidget *w = window->findChild<QWidget *>(t.Component);
        ASSERT_TRUE(w) << t.Component.toStdString();
        const QString expected = values[use.Lookups[0].Section + "/" + use.Lookups[0].Key];
        QString shown;
        if (t.Prop == TLangProp::Hint)
            shown = w->toolTip();
        else if (auto *l = qobject_cast<QLabel *>(w))
            shown = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            shown = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            shown = g->title();
        else if (w->parentWidget() && w->parentWidget()->parentWidget() == S()->PageControl1)
            shown = S()->PageControl1->tabText(S()->PageControl1->indexOf(w));
        // startsWith allows a caption that adds text after the looked-up value.
        EXPECT_TRUE(shown.startsWith(expected)) << t.Component.toStdString() << ": " << shown.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 60);
    // The tags show literally on the button and are not drawn as rich text.
    EXPECT_EQ(S()->BitBtn1->text(), "<b>x</b>");
    // English is applied again so later tests see the default texts.
    LangForm->ApplyLanguage("english");
}

// ---------------------------------------------------------------------------
// Pictures for people to look at (not asserted).

TEST_F(SettingsDialogTest, PicturesOfThePagesAndThePlanStyleDialog)
{
    const QString out = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT");
    // Without an output folder in the environment there is nowhere to save the pictures, so the
    // test is skipped.
    if (out.isEmpty())
        GTEST_SKIP() << "BRIVANTO_TEST_OUTPUT is not set";
    QDir().mkpath(out + "/settings");
    Open();
    for (int i = 0; i < S()->PageControl1->count(); ++i) {
        S()->PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        // One picture per page, numbered from 1.
        S()->grab().save(QStringLiteral("%1/settings/settings-page-%2.png").arg(out).arg(i + 1));
    }
    // The plan-style dialog is grabbed once it is up, and the timer then closes it.
    WhenModal([&](QWidget *modal) {
        QApplication::processEvents();
        if (modal)
            modal->grab().save(out + "/settings/plan-style.png");
    });
    S()->StyleAreaMouseUp("ShapeScreenOffcut");
    Close();
}

} // namespace
