// The labels tab: the style editor's write rules, adding and deleting
// styles, the table read back by another program, the views, the preview's
// pages and zoom, and the label document in both previews.

#include "FormsFixture.h"
#include "../OutputTestSupport.h"

#include "CellGrid.h"
#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "StatusBar.h"
#include "Unit2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <set>
#include <stdexcept>

namespace {

// One millimetre in the layouts' units, which count hundredths of a millimetre, so 2800 * Mm is a
// 2800 mm panel.
constexpr int Mm = 100;

class LabelsTabTest : public TFormsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture must finish its own set-up first; a fatal failure there stops this
        // SetUp before any form is started.
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        StartForms({.Size = {1200, 800}});
    }

    // A plan of `labels` part labels: one layout cut that often.
    static void Plan(int labels)
    {
        // Clearing first makes a later call replace the plan rather than add to it, as when
        // Plan(3) is followed by Plan(45).
        Form1->Layouts.clear();
        auto p = std::make_unique<TCutPanel>(0, 0, 2800 * Mm, 2070 * Mm, 400, 0, 0, "MDF", "");
        p->FreeRects.clear();
        // Each cut of the layout gives one label of its single part, so Plan(45) yields 45 labels
        // of the 300 x 200 mm MDF door.
        p->Count = labels;
        p->Parts.push_back(std::make_unique<TCutPart>(0, 0, 300 * Mm, 200 * Mm, 1, 0, 0, "MDF", "door", "A12"));
        Form1->Layouts.push_back(std::move(p));
        // The labels tab is made current and its pending events are run before the labels are
        // generated.
        Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
        QApplication::processEvents();
        Form1->GenerateLabels();
    }

    // Records are numbered from 1; combo box index 1 loads record 2, which is why the tests read
    // StyleField(2, ...) after ChooseStyle(1).
    static TDbaseTable *Styles() { return DataModule2->Table5; }
    static QString StyleField(int recNo, const char *name)
    {
        // The cursor is saved and put back, so reading a field never moves the record the form is
        // editing.
        const int at = Styles()->RecNo();
        Styles()->SetRecNo(recNo);
        const QString value = Styles()->FieldByName(QString::fromLatin1(name))->AsString();
        Styles()->SetRecNo(at);
        return value;
    }
    static QStringList StyleNames()
    {
        QStringList names;
        for (int i = 0; i < Form1->LabelsComboBox->count(); ++i)
            names << Form1->LabelsComboBox->itemText(i);
        return names;
    }
    static void ChooseStyle(int index)
    {
        // Setting the index alone does not load the style here; the handler is called as the
        // user's choice would call it.
        Form1->LabelsComboBox->setCurrentIndex(index);
        Form1->LabelsComboBoxChange();
    }
    // Types a value into a cell of the value grid as the grid stores it.
    static void Type(int col, int row, const QString &text)
    {
        // The cell is set first, since the handler is given the same text and may throw
        // std::invalid_argument for text that is not a whole number.
        Form1->StringGrid9->SetCell(col, row, text);
        Form1->StringGrid9CellChangedEx(col, row, text);
    }
    // What was asked, messages by their text and input boxes by their
    // title, since the last look.
    QStringList Asked()
    {
        // Input boxes are identified by title and messages by text; clearing the answers makes the
        // next call see only what came after this one.
        QStringList asked;
        for (const TDialogRequest &r : Answers.Requests())
            asked << (r.Kind == TDialogKind::Input ? r.Title : r.Text);
        Answers.Clear();
        return asked;
    }
    // The drawn text can differ from the stored value, e.g. a band start stored as 0 is shown as
    // "auto".
    static QString Shown(int col, int row) { return Form1->StringGrid9->DrawState(col, row).Text; }
    // -1 when there is no document at all, so it is not confused with an empty document of 0
    // pages.
    static int Pages() { return PrintPreviewForm->Printout ? PrintPreviewForm->Printout->PageCount() : -1; }
    static std::string NavigationButtons()
    {
        // One character per button from SpeedButton51 to SpeedButton54, '1' when enabled; on page
        // 1 of 3 the string is "0011".
        std::string s;
        for (QToolButton *b : {Form1->SpeedButton51, Form1->SpeedButton52, Form1->SpeedButton53, Form1->SpeedButton54})
            s += b->isEnabled() ? '1' : '0';
        return s;
    }
};

} // namespace

TEST_F(LabelsTabTest, AnEditedValueIsWrittenByTheRulesOfItsRow)
{
    EXPECT_EQ(StyleNames(), (QStringList{"labels 95 x 50", "labels 45 x 45", "labels 45 x 25", "Barcodes"}));
    // Index 1 is "labels 45 x 45", whose width cell (1, 2) holds 45.
    ChooseStyle(1);
    EXPECT_EQ(Form1->StringGrid9->CustomData(1, 2).toInt(), 45);
    EXPECT_EQ(Shown(1, 10), "auto");

    struct TCase
    {
        int Col, Row;
        const char *Typed;
        const char *Field;
        const char *Stored;
        const char *Shown;
    };
    // The cases run in order on the same record: a column count of 0 is stored as 1, a barcode
    // size of 3 becomes 6 while 48 is kept, and an empty or "auto" band start stores 0 and shows
    // "auto".
    const TCase cases[] = {
        {1, 4, "0", "COLUMNS", "1", "1"},          {1, 5, "3", "ROWS", "3", "3"},
        {1, 10, "", "BAND1START", "0", "auto"},    {1, 11, "auto", "BAND2START", "0", "auto"},
        {1, 12, "12", "BAND3START", "12", "12"},   {2, 15, "3", "BARCODESIZE", "6", "6"},
        {2, 15, "48", "BARCODESIZE", "48", "48"},  {1, 15, "Arial", "BARCODEFONT", "Arial", "Arial"},
        {1, 16, "#", "BARCODESTART", "#", "#"},    {1, 2, "70", "WIDTH", "70", "70"},
    };
    for (const TCase &c : cases) {
        Type(c.Col, c.Row, QString::fromLatin1(c.Typed));
        EXPECT_EQ(StyleField(2, c.Field), c.Stored) << c.Field << " " << c.Typed;
        EXPECT_EQ(Shown(c.Col, c.Row), c.Shown) << c.Field << " " << c.Typed;
        // Back in browse state means each edit was posted, not left open.
        EXPECT_EQ(Styles()->State(), TDbaseTable::dsBrowse);
    }
    // A cleared name: an empty entry in the list.
    Form1->StringGrid9->ClearCell(1, 1);
    EXPECT_EQ(StyleField(2, "LABELNAME"), "");
    // Only the edited style's entry goes empty; the others keep their names.
    EXPECT_EQ(StyleNames().at(1), "");
    EXPECT_EQ(StyleNames().at(0), "labels 95 x 50");

    // A band toggled by the user; toggles while a style loads are ignored.
    Form1->StringGrid9->SetChecked(2, 13, false);
    Form1->StringGrid9CheckBoxChanged(2, 13);
    EXPECT_EQ(StyleField(2, "BAND4"), "False");
    // While a style loads, checkbox changes come from the loader, so the handler must leave BAND4
    // as the user set it.
    Form1->LoadingLabelStyle = true;
    Form1->StringGrid9->SetChecked(2, 13, true);
    Form1->StringGrid9CheckBoxChanged(2, 13);
    Form1->LoadingLabelStyle = false;
    EXPECT_EQ(StyleField(2, "BAND4"), "False");

    // No whole number: the conversion message, and the record as stored.
    Form1->StringGrid9->SetCell(1, 3, "4x");
    // The handler rejects "4x" with an exception; HEIGHT keeps 45, and the cell is drawn from the
    // stored value again.
    EXPECT_THROW(Form1->StringGrid9CellChangedEx(1, 3, "4x"), std::invalid_argument);
    EXPECT_EQ(StyleField(2, "HEIGHT"), "45");
    EXPECT_EQ(Styles()->State(), TDbaseTable::dsBrowse);
    EXPECT_EQ(Shown(1, 3), "45");
    // A number beyond the int range throws too, and BARCODESIZE keeps the 48 from the cases above.
    EXPECT_THROW(Type(2, 15, "99999999999"), std::invalid_argument);
    EXPECT_EQ(StyleField(2, "BARCODESIZE"), "48");

    // The up-down beside the chosen cell steps from the value last typed.
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
    QApplication::processEvents();
    // The current cell is moved onto the width row from another row, so the up-down is placed
    // beside it.
    Form1->StringGrid9->SetCurrentCell(1, 3);
    Form1->StringGrid9->SetCurrentCell(1, 2);
    ASSERT_TRUE(Form1->UpDown1->isVisible());
    Type(1, 2, "80");
    // The step starts from the typed 80, not from the 70 stored earlier, giving 81.
    Form1->UpDown1->stepBy(1);
    EXPECT_EQ(StyleField(2, "WIDTH"), "81");
    EXPECT_EQ(Shown(1, 2), "81");

    // The font face shows even when the printer lists it by another name.
    const auto face = [] {
        QComboBox *box = Form1->DBComboBox1;
        // With no current item the box shows its placeholder, which must still read "Arial".
        return box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
    };
    EXPECT_EQ(face(), "Arial");

    // The key filter: digits only from row 2, "a" in a band row gives "auto".
    const auto press = [](int row, QChar key) {
        QString text = "x";
        // The filter either keeps the key, replaces the text, or nulls the key; a nulled key
        // leaves the text "x" unless the filter changed it.
        Form1->StringGrid9KeyPressEx(1, row, key, text);
        return key.isNull() ? text : QString(key);
    };
    // Row 2 takes digits only, row 11 (a band start) turns "a" into "auto", and row 1, the name,
    // takes any key.
    EXPECT_EQ(press(2, 'a'), "x");
    EXPECT_EQ(press(2, '7'), "7");
    EXPECT_EQ(press(11, 'a'), "auto");
    EXPECT_EQ(press(1, 'a'), "a");
}

TEST_F(LabelsTabTest, AddingAndDeletingStylesGoThroughTheDialogsAndReadBackElsewhere)
{
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
    // The queued text answers the input box that adding a style opens.
    Answers.Queue(TDialogAnswer::WithText("mine"));
    Form1->SpeedButton2->click();
    EXPECT_EQ(Asked(), QStringList{"Add new label style"});
    ASSERT_EQ(StyleNames().size(), 5);
    EXPECT_EQ(Form1->LabelsComboBox->currentIndex(), 4);
    // A new style's defaults for rows 1 to 5: name, width, height, columns and rows.
    const QStringList expected = {"mine", "90", "50", "4", "5"};
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(Form1->StringGrid9->Cell(1, row), expected[row - 1]);
    for (int row = 10; row <= 14; ++row) {
        EXPECT_EQ(Shown(1, row), "auto");
        EXPECT_TRUE(Form1->StringGrid9->Checked(2, row));
    }
    EXPECT_TRUE(Form1->DBCheckBox1->isChecked());
    EXPECT_EQ(Form1->ComboBox4->currentIndex(), 4);
    // Cancel adds nothing.
    Answers.Clear();
    // With the input box cancelled, SpeedButton55Click leaves the five records.
    Answers.Queue(TDialogAnswer::Cancel());
    Form1->SpeedButton55Click();
    EXPECT_EQ(Styles()->RecordCount(), 5);

    // Delete the second of the first four: asked, then gone and packed.
    Styles()->SetRecNo(5);
    Styles()->Delete();
    Styles()->Pack();
    Form1->FillLabelsComboBox();
    ChooseStyle(1);
    Answers.Clear();
    // The first confirmation is refused, so the record count stays 4; the second is accepted and
    // the style goes.
    Answers.Queue(TDialogAnswer::Press(mrCancel));
    Form1->SpeedButton3->click();
    EXPECT_EQ(Styles()->RecordCount(), 4);
    Answers.Queue(TDialogAnswer::Press(mrOK));
    Form1->SpeedButton56Click();
    EXPECT_EQ(Asked(), (QStringList{"Confirm deletion?", "Confirm deletion?"}));
    EXPECT_EQ(StyleNames(), (QStringList{"labels 95 x 50", "labels 45 x 25", "Barcodes"}));

    // The table as another program reads it.
    const QString path = Styles()->FullPath();
    DestroyForms();
    QProcess python;
    // The script prints one line per record, its fields joined by '|'.
    python.start("/usr/bin/python3",
                 {"-c", "import sys, dbfread\n"
                        "for r in dbfread.DBF(sys.argv[1]):\n"
                        "    print(r['LABELNAME'], r['WIDTH'], r['COLUMNS'], r['BORDER'], r['BARCODEFON'], sep='|')\n",
                  path});
    // The read may take up to 60 s; on a nonzero exit its standard error is shown.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // After the pack, the records are read in list order without the deleted "labels 45 x 45".
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"labels 95 x 50|95|4|True|Free 3 of 9 Extended",
                           "labels 45 x 25|45|4|False|Free 3 of 9 Extended",
                           "Barcodes|60|3|False|Free 3 of 9 Extended"}));
}

TEST_F(LabelsTabTest, WithoutAnyStyleNothingIsShownDeletedOrWritten)
{
    // Record 1 is deleted and packed until none is left.
    while (Styles()->RecordCount() > 0) {
        Styles()->SetRecNo(1);
        Styles()->Delete();
        Styles()->Pack();
    }
    Form1->FillLabelsComboBox();
    Form1->LabelsComboBoxChange();
    EXPECT_EQ(Form1->LabelsComboBox->count(), 0);
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
    Answers.Clear();
    // Each of these handlers is reached with no style loaded; none may write a record, tick the
    // border, or ask anything.
    Form1->SpeedButton56Click();
    Type(1, 2, "70");
    Form1->ComboBox4Change();
    Form1->ToolButton12Click();
    Form1->DBCheckBox1->setChecked(true);
    Form1->DBCheckBox1MouseUp();
    Form1->LabelsComboBoxKeyDown(Qt::Key_Return);
    EXPECT_EQ(Styles()->RecordCount(), 0);
    EXPECT_FALSE(Form1->DBCheckBox1->isChecked());
    EXPECT_TRUE(Asked().isEmpty());
}

TEST_F(LabelsTabTest, TheOptionControlsWriteTheChosenStyleAndTheSheetFollows)
{
    Plan(3);
    ChooseStyle(1);
    ASSERT_EQ(Pages(), 1);
    const TOVPrintout *doc = nullptr;
    // sheet() stores the current document in doc before returning it, so text() must come after a
    // sheet() call, hence the comma expressions below.
    const auto sheet = [&] { return doc = PrintPreviewForm->Printout.get(); };
    const auto text = [&](const char *str) { return FindText(*doc, 1, QString::fromLatin1(str)); };
    // The pen styles of the label outlines on page 1.
    const auto outlines = [&] {
        std::set<TPenStyle> pens;
        // Rectangles with a diagonal brush are the label outlines; only their pen styles are
        // collected.
        for (const TDrawOp &op : sheet()->Page(1).Ops)
            if (op.Type == TDrawOp::Rectangle && op.Brush.Style == bsBDiagonal)
                pens.insert(op.Pen.Style);
        return pens;
    };
    QComboBox *faces = Form1->DBComboBox1;
    ASSERT_GT(faces->count(), 0);
    // The last face in the list is taken so that the choice changes the stored font.
    const QString face = faces->itemText(faces->count() - 1);

    struct TCase
    {
        const char *Name;
        std::function<void()> Act;
        const char *Field;
        QString Stored;
        std::function<bool()> OnTheSheet;
    };
    // Each case acts, names the field and value it must write, and checks the rebuilt page, e.g.
    // landscape makes the paper wider than tall.
    const TCase cases[] = {
        {"landscape", [] { Form1->ComboBox5->setCurrentIndex(1), Form1->ComboBox5Change(); }, "PAGEORIENT", "1",
         [&] { return sheet()->PaperSize().width() > doc->PaperSize().height(); }},
        {"dash-dot", [] { Form1->ComboBox4->setCurrentIndex(2), Form1->ComboBox4Change(); }, "BORDERSTYL", "2",
         [&] { return outlines() == std::set<TPenStyle>{psDashDot}; }},
        {"centred", [] { Form1->ToolButton13Click(); }, "ALIGNMENT", "1", [] { return true; }},
        {"face", [&] { faces->setCurrentIndex(faces->count() - 1), Form1->DBComboBox1Change(); }, "FONTFACE", face,
         [&] { return sheet(), text("MDF") && text("MDF")->Font.Name == face; }},
        {"size",
         [] {
             Form1->DBComboBox2->setCurrentIndex(Form1->DBComboBox2->findText("20"));
             Form1->DBComboBox2Change();
         },
         "FONTSIZE", "20", [&] { return sheet(), text("MDF") && text("MDF")->Font.Size == 20; }},
        {"no border", [] { Form1->DBCheckBox1->setChecked(false), Form1->DBCheckBox1MouseUp(); }, "BORDER", "False",
         [&] { return outlines() == std::set<TPenStyle>{psClear}; }},
    };
    for (const TCase &c : cases) {
        const TOVPrintout *before = PrintPreviewForm->Printout.get();
        c.Act();
        EXPECT_EQ(StyleField(2, c.Field), c.Stored) << c.Name;
        EXPECT_EQ(Styles()->State(), TDbaseTable::dsBrowse) << c.Name;
        // A changed document pointer shows each option rebuilt the sheet.
        EXPECT_NE(PrintPreviewForm->Printout.get(), before) << c.Name << ": not rebuilt";
        EXPECT_TRUE(c.OnTheSheet()) << c.Name;
    }
    // Loaded again, the style shows what was written.
    ChooseStyle(0);
    ChooseStyle(1);
    EXPECT_EQ(Form1->ComboBox5->currentIndex(), 1);
    EXPECT_EQ(Form1->ComboBox4->currentIndex(), 2);
    EXPECT_TRUE(Form1->ToolButton13->isChecked());
    EXPECT_EQ(faces->currentText(), face);
    EXPECT_EQ(Form1->DBComboBox2->currentText(), "20");
    EXPECT_FALSE(Form1->DBCheckBox1->isChecked());

    // The order buttons choose the list of the sheet: the layouts' labels,
    // or the pieces of the totals (none here: the totals are not filled).
    Form1->RadioButton5Click();
    // Totals order gives 0 pages, since the totals are not filled; layout order brings back the
    // one page.
    EXPECT_FALSE(Form1->CuttingLayoutOrder);
    EXPECT_EQ(Pages(), 0);
    Form1->RadioButton4Click();
    EXPECT_TRUE(Form1->CuttingLayoutOrder);
    EXPECT_EQ(Pages(), 1);

    // The in-place editors of the style grid.
    struct TEditorCase
    {
        int Col, Row;
        TEditorKind Kind;
        QComboBox *Items;
        int MaxLength;
    };
    // For each cell: the expected editor kind, its maximum length, and the form combo box whose
    // items it must offer.
    for (const TEditorCase &e : {TEditorCase{1, 15, TEditorKind::DropDown, Form1->FontsComboBox, 20},
                                 TEditorCase{2, 15, TEditorKind::DropDown, Form1->FontsSizeComboBox, 0},
                                 TEditorCase{1, 16, TEditorKind::DropDown, Form1->StartCharComboBox, 20},
                                 TEditorCase{1, 1, TEditorKind::Text, nullptr, 50},
                                 TEditorCase{1, 2, TEditorKind::Text, nullptr, 0}}) {
        TEditControl control;
        Form1->StringGrid9GetEditControl(e.Col, e.Row, control);
        EXPECT_EQ(control.Kind, e.Kind) << e.Row;
        EXPECT_EQ(control.MaxLength, e.MaxLength) << e.Row;
        if (e.Items) {
            ASSERT_GT(e.Items->count(), 0);
            // The items must match the source box in count and first entry.
            EXPECT_EQ(control.Items.size(), e.Items->count()) << e.Row;
            EXPECT_EQ(control.Items.first(), e.Items->itemText(0)) << e.Row;
        }
    }
}

TEST_F(LabelsTabTest, ThePreviewPagesAndZoom)
{
    Plan(3);
    Form1->BitBtn2Click();
    EXPECT_EQ(Pages(), 1);
    // All navigation is off on a single page, and both the tab and the preview form show the same
    // document.
    EXPECT_EQ(NavigationButtons(), "0000");
    EXPECT_EQ(Form1->StatusBar5->PanelText(0), "Page: 1 of 1");
    EXPECT_EQ(Form1->OVLabelPreview->OVPrintout(), PrintPreviewForm->Printout);

    // 45 labels of 45 x 45 mm: three pages of 20, 20 and 5.
    Plan(45);
    ChooseStyle(1);
    EXPECT_EQ(Pages(), 3);
    EXPECT_EQ(NavigationButtons(), "0011");
    Form1->SpeedButton53Click();
    EXPECT_EQ(NavigationButtons(), "1111");
    EXPECT_EQ(Form1->StatusBar5->PanelText(0), "Page: 2 of 3");
    Form1->SpeedButton54Click();
    EXPECT_EQ(NavigationButtons(), "1100");
    Form1->SpeedButton51Click();
    EXPECT_EQ(Form1->OVLabelPreview->CurrentPage(), 1);

    // The edit text is set and the change handler called directly, as an edit of the box would.
    const auto zoom = [](const QString &text) {
        Form1->LabelZoomComboBox->setEditText(text);
        Form1->LabelZoomComboBoxChange();
    };
    zoom("fitHeight");
    EXPECT_EQ(Form1->OVLabelPreview->ZoomKind(), zkPageHeight);
    zoom("150 %");
    EXPECT_EQ(Form1->OVLabelPreview->ZoomKind(), zkPercent);
    EXPECT_EQ(Form1->OVLabelPreview->Zoom(), 150);
    // Text that is no number throws and leaves the zoom at 150.
    EXPECT_THROW(zoom("abc"), std::invalid_argument);
    EXPECT_EQ(Form1->OVLabelPreview->Zoom(), 150);

    // The wheel on the page scrolls it and goes no further, in both
    // previews; a click on the page gives the tab's preview the focus.
    for (TOVPreview *preview : {Form1->OVLabelPreview, PrintPreviewForm->OVPreview}) {
        // At 150 % in a 600 x 400 view the page is taller than the viewport, so it can scroll.
        preview->resize(600, 400);
        preview->SetZoom(150);
        QScrollBar *bar = preview->verticalScrollBar();
        bar->setValue(0);
        const QPointF at(10, 10);
        // A wheel turn of -120 is one notch down, sent from the top of the page.
        QWheelEvent down(at, preview->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        EXPECT_TRUE(QApplication::sendEvent(preview->viewport(), &down));
        EXPECT_GT(bar->value(), 0);
    }
    // Focus is moved away first so the release must give it back.
    Form1->StringGrid9->setFocus();
    QTest::mouseRelease(Form1->OVLabelPreview->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Form1->OVLabelPreview->hasFocus());
}

TEST_F(LabelsTabTest, AZoomTypedWithEnterIsAppliedOnceAndJoinsNoList)
{
    Plan(3);
    for (QComboBox *box : {Form1->LabelZoomComboBox, PrintPreviewForm->ComboBox1}) {
        // Both zoom boxes get the same steps: the tab's box drives the tab's preview and the
        // preview form's box its own.
        SCOPED_TRACE(box->objectName().toStdString());
        TOVPreview *preview = box == Form1->LabelZoomComboBox ? Form1->OVLabelPreview : PrintPreviewForm->OVPreview;
        const auto type = [box](const QString &text) {
            box->lineEdit()->clear();
            QTest::keyClicks(box->lineEdit(), text);
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        };
        // Earlier requests are cleared so only this box's message is counted.
        Asked();
        type("75%");
        EXPECT_EQ(preview->ZoomKind(), zkPercent);
        EXPECT_EQ(preview->Zoom(), 75);
        type("abc");
        EXPECT_EQ(Asked(), QStringList{"'abc' is not a valid integer value"});
        EXPECT_EQ(preview->Zoom(), 75);
        // Six items means neither typed zoom joined the list.
        EXPECT_EQ(box->count(), 6);
        // A choice from the list applies once too.
        box->setCurrentIndex(box->findText("fitWidth"));
        // Picking from the list is simulated by setting the index and emitting the activation
        // signal.
        emit box->textActivated("fitWidth");
        EXPECT_EQ(preview->ZoomKind(), zkPageWidth);
        EXPECT_TRUE(Asked().isEmpty());
    }
}

// A user's keys come from the window system to the window, which hands
// them to its focused widget: the zoom box itself, not its text field.
TEST_F(LabelsTabTest, AZoomTypedWithTheUsersKeysAppliesOnEnter)
{
    Plan(3);
    // The preview form is shown so its window can be made active and take keys.
    PrintPreviewForm->show();
    QApplication::processEvents();
    struct Step
    {
        const char *Text;
        Qt::Key Confirm;
        int Zoom;             // afterwards, in per cent
        const char *Messages; // shown on the way, '|' between two
    };
    const Step steps[] = {
        {"150 %", Qt::Key_Return, 150, ""},
        {"75", Qt::Key_Enter, 75, ""},
        {"abc", Qt::Key_Return, 75, "'abc' is not a valid integer value"},
        {"150", Qt::Key_Return, 150, ""},
    };
    for (QComboBox *box : {Form1->LabelZoomComboBox, PrintPreviewForm->ComboBox1}) {
        TOVPreview *preview = box == Form1->LabelZoomComboBox ? Form1->OVLabelPreview : PrintPreviewForm->OVPreview;
        QWidget *window = box->window();
        // Each box is driven twice: once through its window's handle, as the window system
        // delivers keys, and once straight to the box.
        for (const bool throughWindow : {true, false}) {
            SCOPED_TRACE(box->objectName().toStdString() + (throughWindow ? " through its window" : " to the box"));
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            box->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), box);
            // A nonzero character is sent as a character key, otherwise the key code, e.g. Return
            // to confirm.
            const auto key = [&](Qt::Key k, char c) {
                if (throughWindow)
                    c ? QTest::keyClick(window->windowHandle(), c) : QTest::keyClick(window->windowHandle(), k);
                else
                    c ? QTest::keyClick(box, c) : QTest::keyClick(box, k);
            };
            // Both handlers reset the zoom to fit-page, so each pass begins from a zoom that is
            // not a percentage.
            box->setEditText("fitPage");
            Form1->LabelZoomComboBoxChange();
            PrintPreviewForm->ComboBox1Change();
            box->setFocus();
            Asked();
            for (const Step &step : steps) {
                SCOPED_TRACE(step.Text);
                box->lineEdit()->clear();
                for (const char *c = step.Text; *c; ++c)
                    key(Qt::Key_unknown, *c);
                // The typed text must be in the box before the confirm key is sent.
                ASSERT_EQ(box->currentText(), step.Text);
                key(step.Confirm, 0);
                EXPECT_EQ(preview->ZoomKind(), zkPercent);
                EXPECT_EQ(preview->Zoom(), step.Zoom);
                EXPECT_EQ(Asked().join('|').toStdString(), step.Messages);
                EXPECT_EQ(box->count(), 6);
                // Focus is put back on the box so the next step's keys reach it.
                box->setFocus();
            }
        }
    }
    PrintPreviewForm->hide();
}

TEST_F(LabelsTabTest, TheStyleControlsListTheirSizesAndShowTheirTextsWhole)
{
    const auto items = [](const QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    const QStringList sizes = {"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "28", "36", "48"};
    // The grid's size editor offers two sizes beyond those of the style box.
    const QStringList editorSizes = sizes + QStringList{"60", "72"};
    EXPECT_EQ(items(Form1->DBComboBox2), sizes);
    EXPECT_EQ(items(Form1->FontsSizeComboBox), editorSizes);

    // Every item of the orientation and border-style boxes fits their text field.
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
    QApplication::processEvents();
    for (QComboBox *box : {Form1->ComboBox5, Form1->ComboBox4}) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        // The width of the text field is taken from the style, without the arrow.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        for (const QString &item : items(box))
            EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(item)) << item.toStdString();
    }

    // The barcode font's name, wider than its column, wraps in a row that
    // grows to hold it; so does a long style name in the first row.
    ChooseStyle(3);
    TCellGrid *grid = Form1->StringGrid9;
    for (const auto &[row, width] : {std::pair{15, grid->ColWidth(1)}, {1, grid->ColWidth(1) + grid->ColWidth(2)}}) {
        const TDrawState state = grid->DrawState(1, row);
        const QFontMetrics metrics(state.Font);
        if (row == 15) {
            // Only the barcode font is required to be wider than its column, so the row must wrap
            // it.
            ASSERT_GT(metrics.horizontalAdvance(state.Text), width) << state.Text.toStdString();
        }
        // The text is wrapped in the cell's width less 8 pixels, and the row must be at least that
        // tall.
        const int needed = metrics.boundingRect(QRect(0, 0, width - 8, 1000), Qt::TextWordWrap, state.Text).height();
        EXPECT_GE(grid->RowHeight(row), needed) << row;
    }
    // The long name is typed, and the style is loaded again to lay the rows out anew.
    Type(1, 1, "a label style with a name too long for one line");
    ChooseStyle(3);
    EXPECT_GT(grid->RowHeight(1), grid->RowHeight(2));
}

TEST_F(LabelsTabTest, TheReportViewTurnsTheStyleControlsOffAndPrintsTheEntries)
{
    Plan(4);
    // The report view turns the label view off and every style control with it.
    Form1->RadioButton2->click();
    EXPECT_FALSE(Form1->LabelView);
    for (QWidget *w : std::initializer_list<QWidget *>{Form1->LabelsComboBox, Form1->StringGrid9, Form1->DBCheckBox1,
                                                      Form1->ComboBox4, Form1->RadioButton4, Form1->RadioButton5,
                                                      Form1->SpeedButton55, Form1->SpeedButton56, Form1->SpeedButton2})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    ASSERT_GE(Pages(), 1);
    bool title = false;
    // The report's first page carries a title ending in " - Label Report".
    for (const TDrawOp *op : PrintPreviewForm->Printout->Page(1).Texts())
        title = title || op->Str.endsWith(" - Label Report");
    EXPECT_TRUE(title);

    // A tab change keeps them as the view left them.
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet1);
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
    EXPECT_FALSE(Form1->StringGrid9->isEnabled());
    EXPECT_FALSE(Form1->RadioButton4->isEnabled());

    Form1->RadioButton1->click();
    EXPECT_TRUE(Form1->LabelView);
    EXPECT_EQ(Form1->LabelViewType, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{Form1->LabelsComboBox, Form1->StringGrid9, Form1->RadioButton4,
                                                      Form1->SpeedButton55})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // View type 2 keeps the style grid but disables the layout order button.
    Form1->RadioButton3->click();
    EXPECT_EQ(Form1->LabelViewType, 2);
    EXPECT_FALSE(Form1->RadioButton4->isEnabled());
    EXPECT_TRUE(Form1->StringGrid9->isEnabled());
}

TEST_F(LabelsTabTest, ASheetThatStopsEarlyShowsItsEmptyDocumentNotTheOldOne)
{
    Plan(5);
    ChooseStyle(1);
    ASSERT_EQ(Pages(), 1);
    // The current document is kept to show that the next one replaces it.
    const auto old = PrintPreviewForm->Printout;
    // Too wide for the page: the new, empty document in both previews.
    Type(1, 2, "300");
    EXPECT_EQ(Pages(), 0);
    EXPECT_NE(PrintPreviewForm->Printout, old);
    EXPECT_EQ(Form1->OVLabelPreview->OVPrintout(), PrintPreviewForm->Printout);
    EXPECT_EQ(PrintPreviewForm->OVPreview->OVPrintout(), PrintPreviewForm->Printout);
    EXPECT_EQ(Form1->StatusBar5->PanelText(0), "Page: 0 of 0");
    // A width of 0: the message, and the document stays.
    const auto empty = PrintPreviewForm->Printout;
    Answers.Clear();
    // A width of 0 only gives the message; no document is built, so the empty one stays.
    Type(1, 2, "0");
    EXPECT_EQ(Asked(), QStringList{"Label width and height can not be 0!"});
    EXPECT_EQ(PrintPreviewForm->Printout, empty);
}
