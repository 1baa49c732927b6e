// The print preview window: options by tab, settings written by the
// options, zoom, page navigation and status, printing, printer set-up,
// help and closing.
#include "../OutputTestSupport.h"
#include "IniFile.h"
#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "StatusBar.h"
#include "UserRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test starts from a fresh form built in SetUp. The host callbacks read Tab and EditorVisible
// at the moment the form asks, so a test sets those fields before FormShow or a click. HelpTopics
// and SettingsPages record, in call order, what the form asked the host to open.
class PrintPreviewTest : public ::testing::Test
{
protected:
    TOutputEnvironment Env;
    // Tab the host reports as active; it also feeds HelpContext, so changing it changes the help
    // topic too.
    int Tab = tabLists;
    bool EditorVisible = false;
    std::vector<int> HelpTopics;
    std::vector<int> SettingsPages;
    std::unique_ptr<TPrintPreviewForm> Form;

    void SetUp() override { Form = MakeForm(); }

    // The host lambdas capture this, so a form made here must not outlive the fixture. Busy always
    // answers false. HelpContext answers 1001 + Tab, so the expected topic moves with the tab. The
    // form replaces Form only when the caller assigns it, as the icon and stored-zoom tests do.
    std::unique_ptr<TPrintPreviewForm> MakeForm()
    {
        TPrintPreviewHost host;
        host.ActiveTab = [this] { return Tab; };
        host.MaterialsEditorVisible = [this] { return EditorVisible; };
        host.Busy = [] { return false; };
        host.HelpContext = [this] { return 1001 + Tab; };
        host.ShowHelpTopic = [this](int context) { HelpTopics.push_back(context); };
        host.ShowSettingsDialog = [this](int page) { SettingsPages.push_back(page); };
        auto form = std::make_unique<TPrintPreviewForm>(nullptr, host);
        // A fixed preview size gives the zoom kinds a known viewport to fill, which ZoomChoices
        // measures against.
        form->OVPreview->resize(800, 600);
        return form;
    }

    // A framed document of `pages` pages in the window.
    void ShowPages(int pages)
    {
        Form->CreatePrintout();
        TOVPrintout &doc = *Form->Printout;
        doc.BeginDoc();
        for (int i = 0; i < pages; ++i) {
            doc.BeginPage();
            doc.EndPage();
        }
        Form->NumberPages();
        doc.EndDoc();
        Form->AttachPrintout();
        Form->RebuildPrintout();
    }

    // Panel 0 holds the page status, in the form "Page: n of m".
    QString Status() const { return Form->StatusBar1->PanelText(0); }
    // Button order is first, previous, next, last, matching SpeedButton51 to SpeedButton54 as
    // NavigationMovesThroughThePages clicks them.
    std::vector<bool> NavEnabled() const
    {
        return {Form->SpeedButton51->isEnabled(), Form->SpeedButton52->isEnabled(), Form->SpeedButton53->isEnabled(),
                Form->SpeedButton54->isEnabled()};
    }
    // Reads the "Settings" section of the settings file. "<missing>" comes back when the file or
    // key is absent, so a key never written is told apart from one written as empty.
    QString StoredSetting(const QString &key) const
    {
        TIniFile ini(ProgramPaths::SettingsFile());
        return ini.ReadString("Settings", key, "<missing>");
    }
};

// At the start the combo box shows fitPage while the preview is at zkPageHeight, so the text alone
// does not set the zoom. No printout exists until one is created.
TEST_F(PrintPreviewTest, StartsWithTheDesignValues)
{
    EXPECT_TRUE(Form->PanelDetails);
    EXPECT_EQ(Form->Title, " ");
    EXPECT_EQ(Form->JobDescription, " ");
    EXPECT_EQ(Form->FooterText, " ");
    EXPECT_EQ(Form->PageNumberSample, "Page 000 of 000");
    EXPECT_EQ(Form->Orientation, Printer().Orientation());
    EXPECT_EQ(Form->Printout, nullptr);
    EXPECT_EQ(Form->ComboBox1->currentText(), "fitPage");
    EXPECT_EQ(Form->ComboBox1->count(), 6);
    EXPECT_EQ(Form->ComboBox2->count(), 7);
    EXPECT_FALSE(Form->CheckBox1->isVisibleTo(Form.get()));
    EXPECT_FALSE(Form->CheckBox2->isVisibleTo(Form.get()));
    EXPECT_EQ(Form->OVPreview->ZoomKind(), zkPageHeight);
    EXPECT_EQ(Form->StatusBar1->PanelWidth(0), 120);
    // Texts come from the interface texts.
    Env.Lang->ApplyLanguage("english");
    EXPECT_EQ(Form->windowTitle(), "Preview");
    EXPECT_EQ(Form->CheckBox4->text(), "Material");
    EXPECT_EQ(Form->SpeedButton60->toolTip(), "Print");
}

// The navigation buttons are enabled only where there is a page to move to. One page disables all
// four. An empty document disables all four and reports 0 of 0.
TEST_F(PrintPreviewTest, PageStatusAndNavigationButtons)
{
    struct Case
    {
        int Pages;
        int Page;
        std::vector<bool> Enabled; // first, previous, next, last
        QString Status;
    };
    // For example, 5 pages at page 3 can go both ways, so all four are enabled. At page 5 only
    // first and previous remain.
    const Case cases[] = {
        {0, 0, {false, false, false, false}, "Page: 0 of 0"},
        {1, 1, {false, false, false, false}, "Page: 1 of 1"},
        {5, 1, {false, false, true, true}, "Page: 1 of 5"},
        {5, 3, {true, true, true, true}, "Page: 3 of 5"},
        {5, 5, {true, true, false, false}, "Page: 5 of 5"},
    };
    for (const Case &c : cases) {
        // ShowPages runs again on the same form for each case, replacing the printout of the case
        // before.
        ShowPages(c.Pages);
        Form->OVPreview->SetCurrentPage(c.Page);
        Form->UpdatePageStatus();
        EXPECT_EQ(NavEnabled(), c.Enabled) << c.Pages << "/" << c.Page;
        EXPECT_EQ(Status(), c.Status);
    }
}

// The page moves from 1 through next twice to 3, previous to 2, last to 4 and first to 1. The
// clicks refresh the status without an explicit UpdatePageStatus.
TEST_F(PrintPreviewTest, NavigationMovesThroughThePages)
{
    ShowPages(4);
    EXPECT_EQ(Form->OVPreview->CurrentPage(), 1);
    Form->SpeedButton53->click();
    Form->SpeedButton53->click();
    EXPECT_EQ(Form->OVPreview->CurrentPage(), 3);
    EXPECT_EQ(Status(), "Page: 3 of 4");
    Form->SpeedButton52->click();
    EXPECT_EQ(Form->OVPreview->CurrentPage(), 2);
    Form->SpeedButton54->click();
    EXPECT_EQ(Form->OVPreview->CurrentPage(), 4);
    EXPECT_EQ(Status(), "Page: 4 of 4");
    Form->SpeedButton51->click();
    EXPECT_EQ(Form->OVPreview->CurrentPage(), 1);
}

// The three names map to zoom kinds. Any other text is read as a percentage, with spaces and a
// trailing % allowed, so "200" without a sign still means 200 percent.
TEST_F(PrintPreviewTest, ZoomChoices)
{
    ShowPages(1);
    struct Case
    {
        QString Text;
        TZoomKind Kind;
        int Percent;
    };
    const Case cases[] = {
        {"fitPage", zkWholePage, 0}, {"fitWidth", zkPageWidth, 0}, {"fitHeight", zkPageHeight, 0},
        {"50%", zkPercent, 50},      {" 75 %", zkPercent, 75},    {"200", zkPercent, 200},
    };
    for (const Case &c : cases) {
        Form->ComboBox1->setEditText(c.Text);
        Form->ApplyZoomChoice();
        EXPECT_EQ(Form->OVPreview->ZoomKind(), c.Kind) << c.Text.toStdString();
        if (c.Kind == zkPercent) {
            EXPECT_EQ(Form->OVPreview->Zoom(), c.Percent);
        }
    }
    // The zoom kinds fill the known widget size.
    const QSize view = Form->OVPreview->viewport()->size();
    Form->OVPreview->SetZoomKind(zkPageWidth);
    EXPECT_NEAR(Form->OVPreview->PageSizeOnScreen().width(), view.width() - 20, 1);
    Form->OVPreview->SetZoomKind(zkPageHeight);
    EXPECT_NEAR(Form->OVPreview->PageSizeOnScreen().height(), view.height() - 20, 1);
    Form->OVPreview->SetZoomKind(zkWholePage);
    EXPECT_LE(Form->OVPreview->PageSizeOnScreen().width(), view.width() - 19);
    EXPECT_LE(Form->OVPreview->PageSizeOnScreen().height(), view.height() - 19);
}

// A text that is no number makes ApplyZoomChoice throw std::invalid_argument and leaves the zoom
// unchanged. Names are matched exactly, so "FitPage" is refused, and a lone "%" is refused too.
TEST_F(PrintPreviewTest, ZoomTextThatIsNoNumberIsRefusedAndChangesNothing)
{
    ShowPages(1);
    // The zoom is first set to 150 through the combo box handler, so the later checks see a value
    // that differs from the default.
    Form->ComboBox1->setEditText("150%");
    Form->ComboBox1Change();
    for (const QString text : {"abc", "FitPage", "%"}) {
        Form->ComboBox1->setEditText(text);
        EXPECT_THROW(Form->ApplyZoomChoice(), std::invalid_argument);
        EXPECT_EQ(Form->OVPreview->Zoom(), 150);
    }
    // Through the combo box the error is shown and the window goes on.
    Form->ComboBox1->setEditText("abc");
    // Through the textActivated signal the exception is caught, shown as one message naming the
    // text, and the zoom is kept.
    emit Form->ComboBox1->textActivated("abc");
    ASSERT_EQ(Env.Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Env.Dialogs.Messages()[0].contains("'abc' is not a valid integer value"));
    EXPECT_EQ(Form->OVPreview->Zoom(), 150);
}

// The icon theme and every search path are cleared before a new form is built, so each picture has
// to come from the form itself. Each button is grabbed and compared with a blank button of the
// same style, state and geometry. More than an eighth of the icon area must differ, for example
// more than 32 pixels for a 16 x 16 icon. The grabs are saved only when PictureDir is set.
TEST_F(PrintPreviewTest, EveryToolBarButtonShowsItsPictureWithoutAnIconTheme)
{
    QIcon::setThemeName(QString());
    QIcon::setThemeSearchPaths({});
    QIcon::setFallbackSearchPaths({});
    // The form is rebuilt after the theme is cleared because the icons are set when the form is
    // constructed.
    Form = MakeForm();
    Form->resize(900, 500);
    Form->show();
    // Processing events lets the layout give the buttons their geometry before they are grabbed.
    QApplication::processEvents();
    for (QToolButton *button : {Form->SpeedButton48, Form->SpeedButton60, Form->SpeedButton1, Form->SpeedButton51,
                                Form->SpeedButton52, Form->SpeedButton53, Form->SpeedButton54, Form->SpeedButton57,
                                Form->SpeedButton58}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The same button with nothing on it, in the same place.
        QToolButton blank(button->parentWidget());
        blank.setAutoRaise(button->autoRaise());
        blank.setToolButtonStyle(button->toolButtonStyle());
        blank.setEnabled(button->isEnabled());
        blank.setGeometry(button->geometry());
        const QImage shown = button->grab().toImage();
        const QImage empty = blank.grab().toImage();
        ASSERT_EQ(shown.size(), empty.size());
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != empty.pixel(x, y);
        const QSize icon = button->iconSize();
        EXPECT_GT(differing, icon.width() * icon.height() / 8);
        if (!PictureDir().isEmpty())
            shown.save(PictureDir() + "/preview-" + button->objectName() + ".png");
    }
}

// Return in the line edit applies the typed zoom. The typed text is not inserted into the list,
// and no message is shown.
TEST_F(PrintPreviewTest, TypedZoomAppliesOnEnter)
{
    ShowPages(1);
    Form->ComboBox1->lineEdit()->setText("75%");
    QTest::keyClick(Form->ComboBox1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Form->OVPreview->ZoomKind(), zkPercent);
    EXPECT_EQ(Form->OVPreview->Zoom(), 75);
    EXPECT_EQ(Form->ComboBox1->count(), 6); // typed texts are not added to the list
    EXPECT_TRUE(Env.Dialogs.Messages().isEmpty());
}

// The stored zoom is written and saved before the form is made, because the form reads it at
// construction. The stored text appears in the combo box and takes effect with the first shown
// document. Both "75%" and the bare "200" become percentages.
TEST_F(PrintPreviewTest, StoredZoomIsRestoredAndApplied)
{
    for (const auto &[stored, percent] : {std::pair<QString, int>{"75%", 75}, {"200", 200}}) {
        TUserRegistry registry;
        registry.WriteString(RegistryValue::ZoomState, stored);
        ASSERT_TRUE(registry.Save());
        Form = MakeForm();
        EXPECT_EQ(Form->ComboBox1->currentText(), stored);
        ShowPages(1);
        EXPECT_EQ(Form->OVPreview->ZoomKind(), zkPercent);
        EXPECT_EQ(Form->OVPreview->Zoom(), percent);
    }
}

// The plan panel shows only on the cutting-plan tab while the materials editor is hidden. The
// columns panel shows on the lists and totals tabs. The turn box is disabled only on totals.
// CheckBox3 is re-enabled before each FormShow, so FormShow has to disable it itself.
TEST_F(PrintPreviewTest, OptionPanelsByContext)
{
    struct Case
    {
        int Tab;
        bool Editor;
        bool Plan;    // Panel2
        bool Columns; // Panel3
        bool Turn;    // CheckBox3 enabled
    };
    const Case cases[] = {
        {tabCuttingPlan, false, true, false, true}, {tabLists, false, false, true, true},
        {tabTotals, false, false, true, false},     {tabLabels, false, false, false, true},
        {tabStock, false, false, false, true},      {tabCuttingPlan, true, false, false, true},
    };
    for (const Case &c : cases) {
        Tab = c.Tab;
        EditorVisible = c.Editor;
        Form->CheckBox3->setEnabled(true);
        Form->FormShow();
        EXPECT_EQ(Form->Panel2->isVisibleTo(Form.get()), c.Plan) << c.Tab << c.Editor;
        EXPECT_EQ(Form->Panel3->isVisibleTo(Form.get()), c.Columns) << c.Tab << c.Editor;
        EXPECT_EQ(Form->CheckBox3->isEnabled(), c.Turn) << c.Tab;
        // A shown panel is at least as wide as designed (the screen
        // allowing) and grows with its texts; a hidden one is 1 wide.
        const int room = QGuiApplication::primaryScreen()->availableGeometry().width() - 8;
        EXPECT_EQ(Form->Panel2->minimumWidth(), c.Plan ? std::min(550, room) : 1);
        EXPECT_EQ(Form->Panel2->maximumWidth(), c.Plan ? QWIDGETSIZE_MAX : 1);
        EXPECT_EQ(Form->Panel3->minimumWidth(), c.Columns ? std::min(500, room) : 1);
        EXPECT_EQ(Form->Panel3->maximumWidth(), c.Columns ? QWIDGETSIZE_MAX : 1);
    }
}

// Showing copies the settings into the boxes. ComboBox2 takes index LayoutsPerPage - 1, so 4 gives
// index 3. No settings file is created.
TEST_F(PrintPreviewTest, ShowingMirrorsTheSettingsWithoutWritingThem)
{
    SettingsForm->PrintTurnCol = true;
    SettingsForm->PrintMaterialCol = false;
    SettingsForm->PrintPartcodeCol = true;
    SettingsForm->PanelDetails = false;
    SettingsForm->LayoutsPerPage = 4;
    Tab = tabCuttingPlan;
    Form->show();
    EXPECT_TRUE(Form->CheckBox3->isChecked());
    EXPECT_FALSE(Form->CheckBox4->isChecked());
    EXPECT_TRUE(Form->CheckBox5->isChecked());
    EXPECT_FALSE(Form->PanelDetailsCheckBox->isChecked());
    EXPECT_TRUE(Form->ComboBox2->isEnabled());
    EXPECT_EQ(Form->ComboBox2->currentIndex(), 3);
    EXPECT_FALSE(QFile::exists(ProgramPaths::SettingsFile()));
    Form->hide();
}

// Each column box writes its SettingsForm field and the settings file at once, as "1" or "0".
TEST_F(PrintPreviewTest, ColumnOptionsAreSavedAtOnce)
{
    struct Case
    {
        QCheckBox *Box;
        QString Key;
        bool TSettingsForm::*Field;
    };
    const Case cases[] = {
        {Form->CheckBox3, "PrintTurnCol", &TSettingsForm::PrintTurnCol},
        {Form->CheckBox4, "PrintMaterialCol", &TSettingsForm::PrintMaterialCol},
        {Form->CheckBox5, "PrintPartcodeCol", &TSettingsForm::PrintPartcodeCol},
    };
    Form->FormShow();
    for (const Case &c : cases) {
        // Each box is set to the opposite of the current value, so its state really changes and
        // its toggle signal fires; Qt emits nothing when the state stays the same.
        const bool next = !(SettingsForm->*c.Field);
        c.Box->setChecked(next);
        EXPECT_EQ(SettingsForm->*c.Field, next) << c.Key.toStdString();
        EXPECT_EQ(StoredSetting(c.Key), next ? "1" : "0");
    }
}

// ComboBox2 index 2 gives 3 layouts per page, which is index + 1. Turning on panel details
// disables the per-page choice. Deleting the file before FormClose shows that closing on the
// cutting-plan tab writes both keys again.
TEST_F(PrintPreviewTest, PlanOptionsAreSavedAndWrittenAgainOnClose)
{
    Tab = tabCuttingPlan;
    SettingsForm->PanelDetails = false;
    Form->FormShow();
    Form->ComboBox2->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated in Qt, so the signal is sent by hand to reach
    // the handler.
    emit Form->ComboBox2->activated(2);
    EXPECT_EQ(SettingsForm->LayoutsPerPage, 3);
    EXPECT_EQ(StoredSetting("LayoutsPerPage"), "3");

    Form->PanelDetailsCheckBox->setChecked(true);
    EXPECT_TRUE(SettingsForm->PanelDetails);
    EXPECT_FALSE(Form->ComboBox2->isEnabled());
    EXPECT_EQ(StoredSetting("PanelDetails"), "1");

    // Closing on the cutting-plan tab writes the two keys again.
    ASSERT_TRUE(QFile::remove(ProgramPaths::SettingsFile()));
    Form->FormClose();
    EXPECT_EQ(StoredSetting("PanelDetails"), "1");
    EXPECT_EQ(StoredSetting("LayoutsPerPage"), "3");
}

// On the labels tab, closing hides the window and keeps the same printout. On any other tab tried
// here, closing drops the printout from the form and the preview. The weak pointer expiring shows
// that no other owner is left.
TEST_F(PrintPreviewTest, ClosingKeepsTheDocumentOnlyOnTheLabelsTab)
{
    Tab = tabLabels;
    ShowPages(2);
    std::shared_ptr<TOVPrintout> labels = Form->Printout;
    Form->show();
    Form->SpeedButton58->click();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->Printout, labels);

    Tab = tabTotals;
    ShowPages(2);
    std::weak_ptr<TOVPrintout> totals = Form->Printout;
    Form->show();
    Form->SpeedButton58->click();
    EXPECT_EQ(Form->Printout, nullptr);
    EXPECT_EQ(Form->OVPreview->OVPrintout(), nullptr);
    EXPECT_TRUE(totals.expired());
    EXPECT_FALSE(QFile::exists(ProgramPaths::SettingsFile())); // not the plan tab
}

// When the set-up dialog is cancelled, the zoom stays at 150 percent and the orientation stays
// portrait. When it is confirmed, the orientation is copied to the form, the rebuild applies
// fitWidth again, and new printouts come out landscape.
TEST_F(PrintPreviewTest, PrinterSetUpRebuildsOnlyWhenConfirmed)
{
    ShowPages(2);
    Form->ComboBox1->setEditText("fitWidth");
    Form->OVPreview->SetZoom(150); // a rebuild would apply the combo box again

    SetPrinterSetupDialog([](TPrinter &, QWidget *) { return false; });
    Form->SpeedButton1->click();
    EXPECT_EQ(Form->OVPreview->ZoomKind(), zkPercent);
    EXPECT_EQ(Form->Orientation, poPortrait);

    SetPrinterSetupDialog([](TPrinter &printer, QWidget *) {
        printer.SetOrientation(poLandscape);
        return true;
    });
    Form->SpeedButton1->click();
    EXPECT_EQ(Form->Orientation, poLandscape);
    EXPECT_EQ(Form->OVPreview->ZoomKind(), zkPageWidth);
    Form->CreatePrintout();
    EXPECT_EQ(Form->Printout->Orientation(), poLandscape);
}

// The settings button asks the host for page 2, then rebuilds, and the rebuild applies fitHeight
// again.
TEST_F(PrintPreviewTest, SettingsButtonOpensThePrintingPageAndRebuilds)
{
    ShowPages(1);
    Form->ComboBox1->setEditText("fitHeight");
    Form->OVPreview->SetZoom(150);
    Form->SpeedButton48->click();
    EXPECT_EQ(SettingsPages, std::vector<int>{2});
    EXPECT_EQ(Form->OVPreview->ZoomKind(), zkPageHeight);
}

// RebuildPrintout works with no printout shown and copies PanelDetails and TableBorders from the
// settings.
TEST_F(PrintPreviewTest, RebuildTakesTheSettingsCopies)
{
    SettingsForm->PanelDetails = false;
    SettingsForm->TableBorders = false;
    Form->RebuildPrintout();
    EXPECT_FALSE(Form->PanelDetails);
    EXPECT_FALSE(Form->TableBorders);
}

// A cancelled dialog writes nothing. The dialog is offered the document's page count as MaxPage. A
// range of 2 to 3 printed to PDF yields exactly those two pages. An empty output file makes
// printing fail, and the failure is shown as one error message.
TEST_F(PrintPreviewTest, PrintsThroughThePrintDialog)
{
    ShowPages(3);
    const QString pdf = Env.Home() + "printed.pdf";
    SetPrintDialog([](const TPrinterSetup &, TPrintRequest &, QWidget *) { return false; });
    Form->SpeedButton60->click();
    EXPECT_FALSE(QFile::exists(pdf));

    int offeredMax = 0;
    SetPrintDialog([&](const TPrinterSetup &, TPrintRequest &request, QWidget *) {
        offeredMax = request.MaxPage;
        request.FromPage = 2;
        request.ToPage = 3;
        request.OutputFile = pdf;
        return true;
    });
    Form->SpeedButton60->click();
    EXPECT_EQ(offeredMax, 3);
    ASSERT_TRUE(QFile::exists(pdf));
    // The \b after the number keeps a count such as 20 from matching.
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\b")));
    const QString text = RunTool("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains("Page: 2 of 3"));
    EXPECT_FALSE(text.contains("Page: 1 of 3"));
    EXPECT_TRUE(Env.Dialogs.Messages().isEmpty());

    // A failure is reported, not passed over.
    SetPrintDialog([&](const TPrinterSetup &, TPrintRequest &request, QWidget *) {
        request.OutputFile.clear();
        return true;
    });
    Form->SpeedButton60->click();
    ASSERT_EQ(Env.Dialogs.Messages().size(), 1);
    EXPECT_EQ(Env.Dialogs.Requests()[0].Type, mtError);
}

// The help button uses HelpContext, which is 1001 + Tab. FormHelp returns true for each command
// tried, but only commands 1 and 8 forward their data as a topic; command 2 adds none.
TEST_F(PrintPreviewTest, HelpGoesToTheActiveTabsTopic)
{
    Tab = tabTotals;
    Form->SpeedButton57->click();
    EXPECT_TRUE(Form->FormHelp(1, 1005));
    EXPECT_TRUE(Form->FormHelp(8, 1002));
    EXPECT_TRUE(Form->FormHelp(2, 1004));
    EXPECT_EQ(HelpTopics, (std::vector<int>{1003, 1005, 1002}));
}

TEST_F(PrintPreviewTest, MouseReleaseFocusesThePreview)
{
    Form->show();
    Form->ComboBox1->setFocus();
    // A left-button release at (5, 5) with no buttons still held.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Form->OVPreview->viewport(), &release);
    EXPECT_EQ(Form->focusWidget(), Form->OVPreview);
    Form->hide();
}

} // namespace
