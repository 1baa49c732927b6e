// The settings dialog: the visible face of the settings store. Its controls
// mirror the fields; each control writes back into its field at once
// (lengths at Enter or Save), so a change is in force in memory before it
// is saved. Save writes the file, Close writes nothing, and every opening
// reloads what is stored.

#include "setari.h"

#include "AtomicFile.h"
#include "Application.h"
#include "CellGrid.h"
#include "Colors.h"
#include "ColumnOrder.h"
#include "Dialogs.h"
#include "DisplayOptionsUnit.h"
#include "Glyphs.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "ProgramPaths.h"
#include "StyleShape.h"
#include "TextCodec.h"
#include "WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The seven length edits in the order Save reads them; Enter moves on to
// the next one, the last back to the first.
struct TLengthEdit
{
    // A pointer to the dialog's edit member and to the int32 field it shows, so one table drives
    // showing, Enter, Save and the event filter alike.
    QLineEdit *TSettingsForm::*Edit;
    int32_t TSettingsForm::*Field;
};
// The order matters: Enter in entry i moves to entry i+1, and Save parses in this order, so the
// first bad edit found is the earliest one here. Edit8 (offcut length) deliberately comes before
// Edit7.
const TLengthEdit kLengthEdits[] = {
    {&TSettingsForm::Edit1, &TSettingsForm::XPanel},      {&TSettingsForm::Edit2, &TSettingsForm::YPanel},
    {&TSettingsForm::Edit3, &TSettingsForm::XPart},       {&TSettingsForm::Edit4, &TSettingsForm::YPart},
    {&TSettingsForm::Edit5, &TSettingsForm::SawWidth},    {&TSettingsForm::Edit8, &TSettingsForm::OffcutLength},
    {&TSettingsForm::Edit7, &TSettingsForm::OffcutWidth},
};
// Seven entries: this sizes the values buffer in ToolButton2Click and is the modulus for Enter's
// wrap from the last edit to the first.
constexpr int kLengthCount = int(std::size(kLengthEdits));

// The unit buttons in the order a stored unit is matched against them.
struct TUnitButton
{
    QRadioButton *TSettingsForm::*Button;
    const char *Unit;
};
// Display units include feet and entry units do not. Matching is on exact text, so a stored unit
// written in another case checks no button.
const TUnitButton kDisplayUnits[] = {
    {&TSettingsForm::RadioButton1, "ft"}, {&TSettingsForm::RadioButton2, "in"},
    {&TSettingsForm::RadioButton3, "din"}, {&TSettingsForm::RadioButton4, "m"},
    {&TSettingsForm::RadioButton5, "dm"}, {&TSettingsForm::RadioButton6, "cm"},
    {&TSettingsForm::RadioButton7, "mm"},
};
// The table starts with RadioButton9 and then RadioButton8, so "in" is matched before "din" as in
// the display table.
const TUnitButton kEntryUnits[] = {
    {&TSettingsForm::RadioButton9, "in"},  {&TSettingsForm::RadioButton8, "din"},
    {&TSettingsForm::RadioButton10, "m"},  {&TSettingsForm::RadioButton11, "dm"},
    {&TSettingsForm::RadioButton12, "cm"}, {&TSettingsForm::RadioButton13, "mm"},
};

// Feet and inches show inch fractions; every other unit decimals.
bool ShowsFractions(const QString &unit) { return unit == QLatin1String("ft") || unit == QLatin1String("in"); }

// The check boxes with a handler, and the field each one writes.
struct TCheckBoxField
{
    QCheckBox *TSettingsForm::*Box;
    bool TSettingsForm::*Field;
};
// Eight boxes. CheckBox1 is not listed, so it has no handler and is only set from UseTabKey in
// MirrorIntoControls.
const TCheckBoxField kCheckBoxes[] = {
    {&TSettingsForm::CheckBox2, &TSettingsForm::PartsQtyStatus},
    {&TSettingsForm::DenominatorCheckBox, &TSettingsForm::LowestDenominator},
    {&TSettingsForm::PanelDetailsCheckBox, &TSettingsForm::PanelDetails},
    {&TSettingsForm::CuttingLinesCheckBox, &TSettingsForm::CuttingLines},
    {&TSettingsForm::TableBorderCheckBox, &TSettingsForm::TableBorders},
    {&TSettingsForm::JobDescriptionCheckBox, &TSettingsForm::JobDescription},
    {&TSettingsForm::SurfaceCheckBox, &TSettingsForm::SurfaceInfo},
    {&TSettingsForm::ScrapCheckBox, &TSettingsForm::ScrapInfo},
};

// The six areas of the two style previews.
struct TStyleArea
{
    TStyleShape *TSettingsForm::*Shape;
    QLabel *TSettingsForm::*Label;
    PlanStyle TSettingsForm::*Style;
};
// The shape and the label of one area share a style. A click on either opens the style editor,
// which is told the area by the shape's object name.
const TStyleArea kStyleAreas[] = {
    {&TSettingsForm::ShapeScreenPart, &TSettingsForm::LabelScreenPartText, &TSettingsForm::ScreenPartStyle},
    {&TSettingsForm::ShapeScreenOffcut, &TSettingsForm::LabelScreenOffcutText, &TSettingsForm::ScreenOffcutStyle},
    {&TSettingsForm::ShapeScreenPanel, &TSettingsForm::LabelScreenPanelText, &TSettingsForm::ScreenPanelStyle},
    {&TSettingsForm::ShapePrinterPart, &TSettingsForm::LabelPrinterPartText, &TSettingsForm::PrinterPartStyle},
    {&TSettingsForm::ShapePrinterOffcut, &TSettingsForm::LabelPrinterOffcutText,
     &TSettingsForm::PrinterOffcutStyle},
    {&TSettingsForm::ShapePrinterPanel, &TSettingsForm::LabelPrinterPanelText, &TSettingsForm::PrinterPanelStyle},
};

// The dialog's client area at the designed font; it grows with a larger one.
constexpr QSize kDesignedSize(497, 487);
// The width of the column order grid at the designed font.
constexpr int kColOrderWidth = 150;

// The help context of each page, by index.
constexpr int kPageHelpContexts[] = {1007, 1008, 1013, 1009, 1010};

// Sizes of the preview: the white panel, the part and offcut areas at its
// top left and the vertical cut line.
constexpr int kPreviewWidth = 220;
// 130 high: the 70-pixel part area and the 33-pixel offcut area leave a band of 27 pixels for the
// panel's own label.
constexpr int kPreviewHeight = 130;
// Part and offcut areas are 201 wide, leaving the right side of the 220-wide panel showing.
constexpr int kAreaWidth = 201;
constexpr int kPartHeight = 70;
constexpr int kOffcutHeight = 33;
// The cut line starts one pixel right of the 201-wide areas and, being 2 wide, ends at 204 inside
// the 220-wide panel.
constexpr int kCutLineLeft = 202;
constexpr int kCutLineWidth = 2;

// Gives empty text while there is no language form, so captions and messages built before one
// exists come out blank.
QString Text(QString TLangForm::*field) { return LangForm ? LangForm->*field : QString(); }

// Sets the object name and returns the same widget, so creating and naming fit in one assignment.
template <class W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *NewLabel(QWidget *parent, const char *name)
{
    auto *label = Named(new QLabel(parent), name);
    // Plain text, so a translated string that looks like markup is shown exactly as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *NewButton(QWidget *parent, const char *name)
{
    auto *button = Named(new QPushButton(parent), name);
    // Neither auto-default nor default, so Enter pressed in the dialog presses no push button;
    // Enter in a length edit is handled by the event filter instead.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QToolButton *NewToolButton(QWidget *parent, const char *name, TGlyph glyph)
{
    auto *button = Named(new QToolButton(parent), name);
    // Auto-raise gives the toolbar's flat look; the icon comes from the glyph set.
    button->setAutoRaise(true);
    button->setIcon(GlyphIcon(glyph));
    return button;
}

// Sets a radio button without running its handler; no button of a group
// may be checked at all, so exclusivity is lifted while unchecking.
void SetRadio(QRadioButton *button, bool checked)
{
    // Blocked, so toggled is never emitted and DisplayUnitsClick or DataEntryUnitsClick does not
    // run while the controls are being mirrored.
    const QSignalBlocker block(button);
    if (!checked && button->isChecked()) {
        // In an auto-exclusive group Qt will not uncheck the checked button, so exclusivity is
        // turned off around the uncheck and restored afterwards.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    } else if (checked) {
        button->setChecked(true);
    }
}

void SetBox(QCheckBox *box, bool checked)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void SetComboText(QComboBox *combo, const QString &text)
{
    const QSignalBlocker block(combo);
    combo->setCurrentText(text);
}

// An edit shows `text` as not changed by the user.
void SetEditText(QLineEdit *edit, const QString &text)
{
    // Blocked, so no handler runs. setModified(false) marks the text as untouched, which is what
    // Save and Enter check before they parse an edit.
    const QSignalBlocker block(edit);
    edit->setText(text);
    edit->setModified(false);
}

// The number after the first '/' of a precision text, or the decimals text:
// empty when there is nothing to take; a text that is no whole number
// raises the conversion error.
std::optional<int32_t> TypedNumber(const QString &text)
{
    // Example: " 16 " gives 16, "" and "   " give nothing, and "abc" throws EConvertError with a
    // message quoting 'abc'.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok)
        throw EConvertError(("'" + trimmed + "' is not a valid integer value").toStdString());
    return value;
}

} // namespace

// ---- Building ---------------------------------------------------------------

void TSettingsForm::BuildComponents()
{
    setObjectName(QStringLiteral("SettingsForm"));
    // Fixed-size hint and only the title, system menu and close buttons, so there is no minimise
    // or maximise button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The designed 497x487 is the starting size, and WindowFit may enlarge it for a bigger font.
    setFixedSize(kDesignedSize);
    // Larger where the font in force needs it.
    WindowFit::KeepFitted(this, kDesignedSize);
    setModal(true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 2, 4, 4);
    auto *toolBar = new QHBoxLayout();
    // SpeedButton1 saves, SpeedButton57 opens help and SpeedButton2 closes without saving;
    // ConnectHandlers wires all three.
    SpeedButton1 = NewToolButton(this, "SpeedButton1", TGlyph::Save);
    SpeedButton57 = NewToolButton(this, "SpeedButton57", TGlyph::Help);
    SpeedButton2 = NewToolButton(this, "SpeedButton2", TGlyph::Exit);
    for (QToolButton *b : {SpeedButton1, SpeedButton57, SpeedButton2})
        toolBar->addWidget(b);
    toolBar->addStretch();
    root->addLayout(toolBar);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    // Every page's tab stays in sight, whole: the window widens for them
    // rather than hiding some behind scroll arrows.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideNone);
    root->addWidget(PageControl1);
    // Five pages in tab order: lengths, units, print and display, database, language.
    // kPageHelpContexts is indexed in this same order.
    TabSheet1 = Named(new QWidget(), "TabSheet1");
    TabSheet4 = Named(new QWidget(), "TabSheet4");
    TabSheet2 = Named(new QWidget(), "TabSheet2");
    TabSheet5 = Named(new QWidget(), "TabSheet5");
    TabSheet6 = Named(new QWidget(), "TabSheet6");
    for (QWidget *page : {TabSheet1, TabSheet4, TabSheet2, TabSheet5, TabSheet6})
        PageControl1->addTab(page, QString());

    // Panels and parts.
    {
        auto *page = new QVBoxLayout(TabSheet1);
        // Each length edit is a fixed 120 pixels wide beside its label, so the rows of all three
        // groups line up alike.
        auto lengthRow = [](QGridLayout *grid, int row, QLabel *label, QLineEdit *edit) {
            edit->setFixedWidth(120);
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row, 1);
        };
        GroupBox3 = Named(new QGroupBox(TabSheet1), "GroupBox3");
        auto *panels = new QGridLayout(GroupBox3);
        Label1 = NewLabel(GroupBox3, "Label1");
        Edit1 = Named(new QLineEdit(GroupBox3), "Edit1");
        Label2 = NewLabel(GroupBox3, "Label2");
        Edit2 = Named(new QLineEdit(GroupBox3), "Edit2");
        lengthRow(panels, 0, Label1, Edit1);
        lengthRow(panels, 1, Label2, Edit2);

        GroupBox4 = Named(new QGroupBox(TabSheet1), "GroupBox4");
        auto *parts = new QGridLayout(GroupBox4);
        Label6 = NewLabel(GroupBox4, "Label6");
        Edit3 = Named(new QLineEdit(GroupBox4), "Edit3");
        Label7 = NewLabel(GroupBox4, "Label7");
        Edit4 = Named(new QLineEdit(GroupBox4), "Edit4");
        Label8 = NewLabel(GroupBox4, "Label8");
        Edit5 = Named(new QLineEdit(GroupBox4), "Edit5");
        lengthRow(parts, 0, Label6, Edit3);
        lengthRow(parts, 1, Label7, Edit4);
        lengthRow(parts, 2, Label8, Edit5);
        CheckBox2 = Named(new QCheckBox(GroupBox4), "CheckBox2");
        // The parts quantity box spans both columns beneath the three part lengths.
        parts->addWidget(CheckBox2, 3, 0, 1, 2);

        GroupBox2 = Named(new QGroupBox(TabSheet1), "GroupBox2");
        auto *offcuts = new QGridLayout(GroupBox2);
        Label5 = NewLabel(GroupBox2, "Label5");
        Edit8 = Named(new QLineEdit(GroupBox2), "Edit8");
        Label4 = NewLabel(GroupBox2, "Label4");
        Edit7 = Named(new QLineEdit(GroupBox2), "Edit7");
        // Edit8 (offcut length) sits above Edit7, matching the order of kLengthEdits.
        lengthRow(offcuts, 0, Label5, Edit8);
        lengthRow(offcuts, 1, Label4, Edit7);

        for (QGroupBox *g : {GroupBox3, GroupBox4, GroupBox2})
            page->addWidget(g);
        page->addStretch();
    }

    // Units.
    {
        auto *page = new QVBoxLayout(TabSheet4);
        GroupBox1 = Named(new QGroupBox(TabSheet4), "GroupBox1");
        auto *display = new QGridLayout(GroupBox1);
        RadioButton7 = Named(new QRadioButton(GroupBox1), "RadioButton7");
        RadioButton6 = Named(new QRadioButton(GroupBox1), "RadioButton6");
        RadioButton5 = Named(new QRadioButton(GroupBox1), "RadioButton5");
        RadioButton4 = Named(new QRadioButton(GroupBox1), "RadioButton4");
        RadioButton3 = Named(new QRadioButton(GroupBox1), "RadioButton3");
        RadioButton2 = Named(new QRadioButton(GroupBox1), "RadioButton2");
        RadioButton1 = Named(new QRadioButton(GroupBox1), "RadioButton1");
        int row = 0;
        // Display units are laid out from mm at the top to ft at the bottom, the reverse of
        // kDisplayUnits.
        for (QRadioButton *b : {RadioButton7, RadioButton6, RadioButton5, RadioButton4, RadioButton3, RadioButton2,
                                RadioButton1})
            display->addWidget(b, row++, 0);
        PrecisionLabel = NewLabel(GroupBox1, "PrecisionLabel");
        PrecisionComboBox = Named(new QComboBox(GroupBox1), "PrecisionComboBox");
        PrecisionComboBox->setEditable(true);
        // Only the denominators PrecisionComboBoxChange accepts are offered. The box is editable,
        // so other text may be typed, but it is ignored.
        PrecisionComboBox->addItems({"1/64", "1/32", "1/16", "1/10", "1/8"});
        DecimalsLabel = NewLabel(GroupBox1, "DecimalsLabel");
        DecimalsComboBox = Named(new QComboBox(GroupBox1), "DecimalsComboBox");
        DecimalsComboBox->setEditable(true);
        // 0 to 4, the same range DecimalsComboBoxChange accepts.
        DecimalsComboBox->addItems({"0", "1", "2", "3", "4"});
        DenominatorCheckBox = Named(new QCheckBox(GroupBox1), "DenominatorCheckBox");
        DenominatorLabel = NewLabel(GroupBox1, "DenominatorLabel");
        DenominatorLabel->setWordWrap(true);
        auto *options = new QGridLayout();
        options->addWidget(PrecisionLabel, 0, 0);
        options->addWidget(PrecisionComboBox, 0, 1);
        options->addWidget(DecimalsLabel, 1, 0);
        options->addWidget(DecimalsComboBox, 1, 1);
        options->addWidget(DenominatorCheckBox, 2, 0, Qt::AlignRight);
        options->addWidget(DenominatorLabel, 2, 1);
        options->setRowStretch(3, 1);
        // The options grid spans all seven unit rows beside the buttons.
        display->addLayout(options, 0, 1, 7, 1);

        GroupBox5 = Named(new QGroupBox(TabSheet4), "GroupBox5");
        auto *entry = new QGridLayout(GroupBox5);
        RadioButton13 = Named(new QRadioButton(GroupBox5), "RadioButton13");
        RadioButton12 = Named(new QRadioButton(GroupBox5), "RadioButton12");
        RadioButton11 = Named(new QRadioButton(GroupBox5), "RadioButton11");
        RadioButton10 = Named(new QRadioButton(GroupBox5), "RadioButton10");
        RadioButton8 = Named(new QRadioButton(GroupBox5), "RadioButton8");
        RadioButton9 = Named(new QRadioButton(GroupBox5), "RadioButton9");
        row = 0;
        for (QRadioButton *b : {RadioButton13, RadioButton12, RadioButton11, RadioButton10, RadioButton8,
                                RadioButton9}) {
            // Two columns: row/2 and row%2 place the six buttons in three rows. For example, the
            // fifth button (RadioButton8, index 4) lands in row 2, column 0.
            entry->addWidget(b, row / 2, row % 2);
            ++row;
        }
        CheckBox1 = Named(new QCheckBox(GroupBox5), "CheckBox1");
        CheckBox1->setVisible(false); // kept in the file; nothing depends on it
        page->addWidget(GroupBox1);
        page->addWidget(GroupBox5);
        page->addStretch();
    }

    // Print and display.
    {
        auto *page = new QVBoxLayout(TabSheet2);
        page->setSpacing(3);
        auto *top = new QHBoxLayout();
        GroupBox6 = Named(new QGroupBox(TabSheet2), "GroupBox6");
        auto *opts = new QVBoxLayout(GroupBox6);
        opts->setSpacing(1);
        PanelDetailsCheckBox = Named(new QCheckBox(GroupBox6), "PanelDetailsCheckBox");
        CuttingLinesCheckBox = Named(new QCheckBox(GroupBox6), "CuttingLinesCheckBox");
        TableBorderCheckBox = Named(new QCheckBox(GroupBox6), "TableBorderCheckBox");
        JobDescriptionCheckBox = Named(new QCheckBox(GroupBox6), "JobDescriptionCheckBox");
        SurfaceCheckBox = Named(new QCheckBox(GroupBox6), "SurfaceCheckBox");
        ScrapCheckBox = Named(new QCheckBox(GroupBox6), "ScrapCheckBox");
        for (QCheckBox *b : {PanelDetailsCheckBox, CuttingLinesCheckBox, TableBorderCheckBox, JobDescriptionCheckBox,
                             SurfaceCheckBox, ScrapCheckBox})
            opts->addWidget(b);
        top->addWidget(GroupBox6, 1);

        ColOrderGrid = Named(new TCellGrid(TabSheet2), "ColOrderGrid");
        // Row 0 stays fixed as the header, which is why the move buttons and TakeFromControls
        // treat rows from 1 onwards as the column order.
        ColOrderGrid->SetColCount(1);
        ColOrderGrid->SetRowCount(1);
        ColOrderGrid->SetFixed(0, 1);
        TGridOptions gridOptions = ColOrderGrid->Options();
        gridOptions.Editing = false;
        gridOptions.MultiSelect = false;
        gridOptions.DeleteClears = false;
        gridOptions.AllowPaste = false;
        gridOptions.SortOnHeaderClick = false;
        gridOptions.UserRowSizing = false;
        // Only row moving is left on, so the order can change but no name can be edited, pasted,
        // cleared or sorted.
        gridOptions.RowMoving = true;
        ColOrderGrid->SetOptions(gridOptions);
        // Eight default rows plus 6 pixels to begin with; FormActivate may enlarge the grid to fit
        // its names.
        ColOrderGrid->setFixedSize(kColOrderWidth, 8 * ColOrderGrid->DefaultRowHeight() + 6);
        // Both scroll bars are off because the grid is sized to show every row and the whole width
        // of its names.
        ColOrderGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ColOrderGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        top->addWidget(ColOrderGrid);
        auto *moves = new QVBoxLayout();
        SpeedButton3 = NewToolButton(TabSheet2, "SpeedButton3", TGlyph::Up);
        SpeedButton4 = NewToolButton(TabSheet2, "SpeedButton4", TGlyph::Down);
        moves->addStretch();
        moves->addWidget(SpeedButton3);
        moves->addWidget(SpeedButton4);
        moves->addStretch();
        top->addLayout(moves);
        page->addLayout(top);

        Label11 = NewLabel(TabSheet2, "Label11");
        Label21 = NewLabel(TabSheet2, "Label21");
        page->addWidget(Label11);
        page->addWidget(Label21);

        // Builds one white preview frame with four shapes and four labels, handed back through the
        // reference parameters. Every shape and label gets this dialog as its event filter, so
        // their clicks reach eventFilter.
        auto newPreview = [this](const char *panelName, TStyleShape *&panel, TStyleShape *&part, TStyleShape *&offcut,
                                 TStyleShape *&cut, QLabel *&panelText, QLabel *&partText, QLabel *&offcutText,
                                 QLabel *&cutText, const QString &prefix) {
            auto *frame = Named(new QFrame(TabSheet2), panelName);
            frame->setFixedSize(kPreviewWidth, kPreviewHeight);
            frame->setAutoFillBackground(true);
            QPalette pal = frame->palette();
            pal.setColor(QPalette::Window, Qt::white);
            frame->setPalette(pal);
            auto shape = [&](const QString &name, const QRect &geometry) {
                auto *s = new TStyleShape(frame);
                s->setObjectName(name);
                s->setGeometry(geometry);
                s->installEventFilter(this);
                return s;
            };
            // The panel shape is created first and so lies beneath the others. Part and offcut sit
            // on its top left, and the cut line sits at x 202.
            panel = shape("Shape" + prefix + "Panel", QRect(0, 0, kPreviewWidth, kPreviewHeight));
            part = shape("Shape" + prefix + "Part", QRect(0, 0, kAreaWidth, kPartHeight));
            offcut = shape("Shape" + prefix + "Offcut", QRect(0, kPartHeight, kAreaWidth, kOffcutHeight));
            cut = shape("Shape" + prefix + "VerticalCut", QRect(kCutLineLeft, 0, kCutLineWidth, kPreviewHeight));
            auto label = [&](const QString &name) {
                auto *l = new QLabel(frame);
                l->setObjectName(name);
                l->setTextFormat(Qt::PlainText);
                l->setAutoFillBackground(true);
                l->setCursor(Qt::PointingHandCursor);
                l->installEventFilter(this);
                return l;
            };
            // Labels are created after the shapes, so they stack above them; their sizes and
            // positions are set in UpdateColorPreview.
            partText = label("Label" + prefix + "PartText");
            offcutText = label("Label" + prefix + "OffcutText");
            panelText = label("Label" + prefix + "PanelText");
            cutText = label("Label" + prefix + "CutLine");
            // The cut-line label has no background of its own, and UpdateColorPreview picks its
            // text colour against whatever lies under it.
            cutText->setAutoFillBackground(false);
            return frame;
        };
        Panel1 = newPreview("Panel1", ShapeScreenPanel, ShapeScreenPart, ShapeScreenOffcut, ShapeScreenVerticalCut,
                            LabelScreenPanelText, LabelScreenPartText, LabelScreenOffcutText, LabelScreenCutLine,
                            QStringLiteral("Screen"));
        Panel2 = newPreview("Panel2", ShapePrinterPanel, ShapePrinterPart, ShapePrinterOffcut,
                            ShapePrinterVerticalCut, LabelPrinterPanelText, LabelPrinterPartText,
                            LabelPrinterOffcutText, LabelPrinterCutLine, QStringLiteral("Printer"));
        Label12 = NewLabel(TabSheet2, "Label12");
        Label13 = NewLabel(TabSheet2, "Label13");
        SpeedButton22 = Named(new QToolButton(TabSheet2), "SpeedButton22");
        SpeedButton5 = Named(new QToolButton(TabSheet2), "SpeedButton5");
        // Both font buttons show their text beside the glyph.
        for (QToolButton *font : {SpeedButton22, SpeedButton5}) {
            font->setIcon(GlyphIcon(TGlyph::Font));
            font->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        auto *previews = new QGridLayout();
        previews->setVerticalSpacing(2);
        previews->addWidget(Label12, 0, 0);
        previews->addWidget(Label13, 0, 1);
        previews->addWidget(Panel1, 1, 0);
        previews->addWidget(Panel2, 1, 1);
        previews->addWidget(SpeedButton22, 2, 0);
        previews->addWidget(SpeedButton5, 2, 1);
        page->addLayout(previews);
        page->addStretch();
    }

    // Database.
    {
        auto *page = new QVBoxLayout(TabSheet5);
        Label3 = NewLabel(TabSheet5, "Label3");
        // Shows the data directory. It is read back only when the user typed in it, or it is set
        // by BitBtn1Click.
        Edit6 = Named(new QLineEdit(TabSheet5), "Edit6");
        BitBtn1 = NewButton(TabSheet5, "BitBtn1");
        auto *row = new QHBoxLayout();
        row->addWidget(Edit6, 1);
        row->addWidget(BitBtn1);
        page->addWidget(Label3);
        page->addLayout(row);
        page->addStretch();
    }

    // Language.
    {
        auto *page = new QVBoxLayout(TabSheet6);
        Label16 = NewLabel(TabSheet6, "Label16");
        ListBox1 = Named(new QListWidget(TabSheet6), "ListBox1");
        BitBtn3 = NewButton(TabSheet6, "BitBtn3");
        page->addWidget(Label16);
        // The list takes all the spare height of the page.
        page->addWidget(ListBox1, 1);
        page->addWidget(BitBtn3, 0, Qt::AlignLeft);
    }

    // Only the length edits are given the filter here; the preview shapes and labels got it as
    // they were made.
    for (const TLengthEdit &e : kLengthEdits)
        (this->*e.Edit)->installEventFilter(this);
}

void TSettingsForm::ConnectHandlers()
{
    // Wraps a handler so that it runs under TApplication::Guard and ignores any signal arguments,
    // such as clicked's bool or the combo's text.
    auto guarded = [](auto handler) {
        return [handler](auto &&...) { TApplication::Guard(handler); };
    };
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { ToolButton2Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
    connect(SpeedButton57, &QToolButton::clicked, this, guarded([this] { SpeedButton57Click(); }));
    // A unit button tells its handler when it becomes the checked one.
    auto connectUnits = [this](const auto &buttons, void (TSettingsForm::*handler)(const QString &)) {
        for (const TUnitButton &u : buttons) {
            const QString unit = QString::fromLatin1(u.Unit);
            // toggled fires both for the button losing the check and for the one gaining it. Only
            // the gain calls the handler, so one switch runs the handler once.
            connect(this->*u.Button, &QRadioButton::toggled, this, [this, handler, unit](bool checked) {
                if (checked)
                    TApplication::Guard([&] { (this->*handler)(unit); });
            });
        }
    };
    connectUnits(kDisplayUnits, &TSettingsForm::DisplayUnitsClick);
    connectUnits(kEntryUnits, &TSettingsForm::DataEntryUnitsClick);
    // In an editable combo, currentTextChanged fires on every keystroke, so partial texts such as
    // "1/6" reach the handler.
    connect(PrecisionComboBox, &QComboBox::currentTextChanged, this, guarded([this] { PrecisionComboBoxChange(); }));
    connect(DecimalsComboBox, &QComboBox::currentTextChanged, this, guarded([this] { DecimalsComboBoxChange(); }));
    for (const TCheckBoxField &c : kCheckBoxes) {
        QCheckBox *box = this->*c.Box;
        // The box is captured by value, so each connection knows its own box.
        connect(box, &QCheckBox::toggled, this, guarded([this, box] { CheckBoxClick(box); }));
    }
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded([this] { SpeedButton4Click(); }));
    // Row moves arrive through the grid's callback rather than a signal, and they only set the
    // changed flag.
    ColOrderGrid->OnRowMoved = [this](int, int) { ColOrderGridRowMoved(); };
    // Choosing a font is left to whoever sets OnScreenFont or OnPrinterFont; while they are unset,
    // the buttons do nothing.
    connect(SpeedButton22, &QToolButton::clicked, this, guarded([this] {
                if (OnScreenFont)
                    OnScreenFont();
            }));
    connect(SpeedButton5, &QToolButton::clicked, this, guarded([this] {
                if (OnPrinterFont)
                    OnPrinterFont();
            }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    // Fires for mouse and keyboard changes alike; MirrorIntoControls blocks it while it refills
    // the list.
    connect(ListBox1, &QListWidget::currentItemChanged, this, guarded([this] { ListBox1Click(); }));
}

// ---- Mirroring --------------------------------------------------------------

void TSettingsForm::MirrorIntoControls()
{
    // A Precision of 16 shows as "1/16". The combo is blocked, so PrecisionComboBoxChange does not
    // run.
    SetComboText(PrecisionComboBox, QStringLiteral("1/") + QString::number(Precision));
    SetComboText(DecimalsComboBox, QString::number(Decimals));
    SetBox(CheckBox1, UseTabKey);
    for (const TCheckBoxField &c : kCheckBoxes)
        SetBox(this->*c.Box, this->*c.Field);

    // The first exact match is checked, none when nothing matches; the
    // enabled states follow as the button's handler would set them.
    auto checkUnit = [this](const auto &buttons, const QString &unit) {
        // Example: DisplayUnits "cm" checks RadioButton6 and unchecks every other button, while a
        // unit in no table checks none.
        bool matched = false;
        for (const TUnitButton &u : buttons) {
            const bool match = !matched && unit == QLatin1String(u.Unit);
            matched = matched || match;
            SetRadio(this->*u.Button, match);
        }
    };
    checkUnit(kDisplayUnits, DisplayUnits);
    checkUnit(kEntryUnits, DataEntryUnits);
    // Enabled states are set directly, because the blocked toggles ran no DisplayUnitsClick.
    SetFractionControlsEnabled(ShowsFractions(DisplayUnits));
    // Runs after the units are mirrored, and formats each edit with the unit settings in force.
    ShowLengths();

    SetEditText(Edit6, DBDir);
    {
        // The list is refilled under a blocker, so ListBox1Click does not write the language key
        // during mirroring.
        const QSignalBlocker block(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(Languages);
        const int index = SelectedLanguageIndex();
        ListBox1->setCurrentRow(index);
        // An index of -1 leaves no current item. clearSelection makes sure nothing shows as
        // chosen, and TakeFromControls then leaves Language unchanged.
        if (index < 0)
            ListBox1->clearSelection();
    }
    UpdateColorPreview();
}

void TSettingsForm::TakeFromControls()
{
    // Only what the user changed in an open dialog: otherwise the controls
    // hold what the fields hold since the last load.
    if (Edit6->isModified())
        DBDir = Edit6->text();
    // The grid is read back only when rows were moved and it holds names beyond its header row;
    // reading starts from the default column names.
    if (ColumnOrderChanged && ColOrderGrid->RowCount() > 1) {
        TColumnNames names = DefaultColumnNames();
        ReadColumnOrderGrid(*ColOrderGrid, *this, names);
    }
    // Only a current item that is also selected counts, so a list with no selection keeps
    // Language.
    if (const QListWidgetItem *item = ListBox1->currentItem(); item && item->isSelected())
        Language = item->text();
}

void TSettingsForm::ShowLengths()
{
    // Each stored length is written in the display units and marked unmodified, so a later Save or
    // Enter parses only what the user retypes.
    for (const TLengthEdit &e : kLengthEdits)
        SetEditText(this->*e.Edit, FormatLength(float(this->*e.Field)));
}

void TSettingsForm::SetFractionControlsEnabled(bool fractions)
{
    // Fractions and decimals exclude each other: ft and in enable precision and lowest
    // denominator, and every other unit enables decimals.
    for (QWidget *w : std::initializer_list<QWidget *>{DenominatorCheckBox, DenominatorLabel, PrecisionComboBox,
                                                        PrecisionLabel})
        w->setEnabled(fractions);
    DecimalsComboBox->setEnabled(!fractions);
    DecimalsLabel->setEnabled(!fractions);
}

void TSettingsForm::UpdateColorPreview()
{
    // Cut lines and their labels show only while the cutting-lines box is checked; the box is
    // read, not the field.
    const bool cutLines = CuttingLinesCheckBox->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ShapeScreenVerticalCut, ShapePrinterVerticalCut,
                                                        LabelScreenCutLine, LabelPrinterCutLine})
        w->setVisible(cutLines);
    // Pen and brush share one colour, so the line is drawn as a solid bar 2 pixels wide.
    ShapeScreenVerticalCut->SetPen({ScreenCutLineColor, 1, psSolid});
    ShapeScreenVerticalCut->SetBrush({ScreenCutLineColor, bsSolid});
    ShapePrinterVerticalCut->SetPen({PrinterCutLineColor, 1, psSolid});
    ShapePrinterVerticalCut->SetBrush({PrinterCutLineColor, bsSolid});

    // The cut-line labels stand on the part area, in no colour of their own:
    // their text is chosen for what shows beneath them.
    const auto underCutLabel = [](const PlanStyle &part, const PlanStyle &panel) {
        // The part is tried first, then the panel, and the first solid brush is what shows behind
        // the label. Example: a hatched part over a solid grey panel gives grey.
        for (const PlanStyle *area : {&part, &panel})
            if (PlanStyleBrush(*area).Style == bsSolid)
                return ColorRefToQColor(area->BrushColor);
        return QColor(Qt::white); // the preview's own, behind unfilled and hatched areas
    };
    const std::pair<QLabel *, QColor> cutLabels[] = {
        {LabelScreenCutLine, underCutLabel(ScreenPartStyle, ScreenPanelStyle)},
        {LabelPrinterCutLine, underCutLabel(PrinterPartStyle, PrinterPanelStyle)},
    };
    for (const auto &[label, under] : cutLabels) {
        QPalette pal = label->palette();
        // ReadableTextColor is given the colour under the label and the dialog's normal text
        // colour, and picks a text colour for that background.
        pal.setColor(QPalette::WindowText, ReadableTextColor(under, palette().color(QPalette::WindowText)));
        label->setPalette(pal);
    }

    // Each area's brush and label colours come from its style; the labels in both previews take
    // the family of the printer font.
    for (const TStyleArea &a : kStyleAreas) {
        const PlanStyle &style = this->*a.Style;
        (this->*a.Shape)->SetBrush(PlanStyleBrush(style));
        QLabel *label = this->*a.Label;
        QFont font = label->font();
        font.setFamily(PrinterFontName);
        label->setFont(font);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ColorRefToQColor(style.FontColor));
        pal.setColor(QPalette::Window, ColorRefToQColor(style.FontBgColor));
        label->setPalette(pal);
    }

    // The labels sit on their areas; their sizes follow their texts.
    for (QLabel *l : {LabelScreenPartText, LabelScreenOffcutText, LabelScreenPanelText, LabelScreenCutLine,
                      LabelPrinterPartText, LabelPrinterOffcutText, LabelPrinterPanelText, LabelPrinterCutLine})
        l->adjustSize();
    for (QLabel *l : {LabelScreenPartText, LabelPrinterPartText})
        l->move(8, (kPartHeight - l->height()) / 2 + 6);
    for (QLabel *l : {LabelScreenOffcutText, LabelPrinterOffcutText})
        l->move(8, kPartHeight + (kOffcutHeight - l->height()) / 2);
    for (QLabel *l : {LabelScreenPanelText, LabelPrinterPanelText})
        l->move(8, kPartHeight + kOffcutHeight + (kPreviewHeight - kPartHeight - kOffcutHeight - l->height()) / 2);
    for (QLabel *l : {LabelScreenCutLine, LabelPrinterCutLine}) {
        // Right-aligned 4 pixels left of the cut line at 202, and raised above the part labels.
        // Example: a label 40 wide sits at x 158.
        l->move(kCutLineLeft - 4 - l->width(), 1);
        l->raise();
    }
}

// ---- Opening and closing ------------------------------------------------------

void TSettingsForm::FormActivate()
{
    // Every opening reloads the store, so anything an earlier Close left changed in memory is
    // replaced by what is stored.
    LoadSettings();
    if (LangForm) {
        TColumnNames names = DefaultColumnNames();
        // The grid is refilled only when there is a language form, since the names are filled from
        // it.
        FillColumnOrderGrid(*ColOrderGrid, *this, *LangForm, names);
        // Every name in sight, whole, at the font in force: the grid grows
        // past its designed size where its rows need it.
        const int frame = 2 * ColOrderGrid->frameWidth();
        int width = 0;
        int height = frame;
        for (int row = 0; row < ColOrderGrid->RowCount(); ++row) {
            const TDrawState name = ColOrderGrid->DrawState(0, row);
            // Each name needs its text width plus 8 pixels and the frame, and the widest name sets
            // the width.
            width = std::max(width, QFontMetrics(name.Font).horizontalAdvance(name.Text) + 8 + frame);
            height += ColOrderGrid->RowHeight(row);
        }
        // Never smaller than the designed size of 150 wide by eight default rows plus 6.
        ColOrderGrid->setFixedSize(std::max(kColOrderWidth, width),
                                   std::max(8 * ColOrderGrid->DefaultRowHeight() + 6, height));
        // The one column fills the grid, also before the grid is laid out.
        ColOrderGrid->SetColWidth(0, ColOrderGrid->width() - frame);
    }
    // Cleared after filling, so a fresh opening starts with no column order to save.
    ColumnOrderChanged = false;
}

void TSettingsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the opening: a child dialog closing gives the window back its
    // activation, which must keep what the user has just chosen.
    if (!event->spontaneous())
        TApplication::Guard([this] { FormActivate(); });
}

void TSettingsForm::done(int result)
{
    // OnClosed runs after the base done, for accept and reject alike, so both Save and Close
    // notify it.
    QDialog::done(result);
    TApplication::Guard([this] {
        if (OnClosed)
            OnClosed();
    });
}

void TSettingsForm::ToolButton2Click()
{
    // Every changed edit is read before anything is stored: the first one
    // that is not a length is shown and keeps the focus.
    int32_t values[kLengthCount];
    // An unmodified edit keeps its field's exact value, so a length shown rounded in the display
    // units is never parsed back and rounded.
    for (int i = 0; i < kLengthCount; ++i) {
        QLineEdit *edit = this->*kLengthEdits[i].Edit;
        values[i] = this->*kLengthEdits[i].Field;
        if (!edit->isModified())
            continue;
        try {
            values[i] = ParseLength(edit->text());
        } catch (...) {
            edit->setFocus();
            // The edit is focused before rethrowing, so the error is reported and no field has
            // been written yet.
            throw;
        }
    }
    // Fields are written only after all seven edits have parsed, so one bad edit leaves every
    // field as it was.
    for (int i = 0; i < kLengthCount; ++i)
        this->*kLengthEdits[i].Field = values[i];
    // OnSaved and accept run only after the store reports a successful write.
    if (!SaveSettings(ColumnOrderChanged))
        return; // reported by the store; the dialog stays open
    if (OnSaved)
        OnSaved();
    accept();
}

// Nothing is written, and any in-memory changes stay until the next opening reloads the store.
void TSettingsForm::ToolButton4Click() { reject(); }

// ---- Lengths, units, options --------------------------------------------------

QLineEdit *TSettingsForm::LengthEdit(int index) const { return this->*kLengthEdits[index].Edit; }

void TSettingsForm::LengthEditEnter(int index)
{
    QLineEdit *edit = LengthEdit(index);
    // Unmodified text is left alone, so the exact stored value is not replaced by the rounded
    // display. A modified text is parsed, written to the field and shown again in display units.
    if (edit->isModified()) {
        int32_t &field = this->*kLengthEdits[index].Field;
        field = ParseLength(edit->text()); // a text that is no length changes nothing
        edit->setText(FormatLength(float(field)));
        edit->setModified(false);
    }
    // Focus moves on even when nothing changed, and after Edit7 (index 6) it wraps to Edit1. A
    // parse error throws before this point, so focus then stays on the bad edit.
    LengthEdit((index + 1) % kLengthCount)->setFocus();
}

void TSettingsForm::DisplayUnitsClick(const QString &unit)
{
    // The field is set before ShowLengths, so the edits are reformatted with the units in force.
    DisplayUnits = unit;
    ShowLengths();
    SetFractionControlsEnabled(ShowsFractions(unit));
}

void TSettingsForm::DataEntryUnitsClick(const QString &unit)
{
    DataEntryUnits = unit;
    // ShowLengths replaces the text of every edit, typed but unsaved text included, with the
    // stored value, and marks it unchanged.
    ShowLengths();
}

void TSettingsForm::PrecisionComboBoxChange()
{
    const QString text = PrecisionComboBox->currentText();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    // Without a slash there is no denominator to read yet, and the setting stays as it is.
    if (slash < 0)
        return;
    // Only a denominator the store accepts is taken; any other number
    // (a "1/6" on the way to "1/64", a zero) keeps the setting.
    if (const std::optional<int32_t> v = TypedNumber(text.mid(slash + 1));
        v && (*v == 64 || *v == 32 || *v == 16 || *v == 10 || *v == 8))
        Precision = *v;
}

void TSettingsForm::DecimalsComboBoxChange()
{
    // Example: "3" sets 3, "7" or an empty text leaves Decimals as it is, and "x" throws the
    // conversion error from TypedNumber.
    if (const std::optional<int32_t> v = TypedNumber(DecimalsComboBox->currentText()); v && *v >= 0 && *v <= 4)
        Decimals = *v;
}

void TSettingsForm::CheckBoxClick(QCheckBox *box)
{
    // The table lookup makes each box write only its own field.
    for (const TCheckBoxField &c : kCheckBoxes)
        if (this->*c.Box == box)
            this->*c.Field = box->isChecked();
    // The panel-details state is also passed to OnPanelDetails straight away.
    if (box == PanelDetailsCheckBox && OnPanelDetails)
        OnPanelDetails(box->isChecked());
    // Of the boxes, only cutting lines changes the preview.
    if (box == CuttingLinesCheckBox)
        UpdateColorPreview();
}

// ---- Styles -------------------------------------------------------------------

void TSettingsForm::StyleAreaMouseUp(const QString &shapeName)
{
    // Without the display options form, a click does nothing.
    if (!DisplayOptionsForm)
        return;
    // The shape's object name, such as "ShapePrinterOffcut", tells the options form which style to
    // edit; exec blocks until that form closes.
    DisplayOptionsForm->StyleShape = shapeName;
    DisplayOptionsForm->exec();
}

void TSettingsForm::CutLineMouseUp(bool printer)
{
    // Taken by reference, so the chosen colour goes straight into the screen or printer field. A
    // cancelled dialog returns nothing and changes nothing.
    int32_t &color = printer ? PrinterCutLineColor : ScreenCutLineColor;
    if (const std::optional<QColor> chosen = Dialogs().ColorDialog(ColorRefToQColor(color))) {
        color = QColorToColorRef(*chosen);
        UpdateColorPreview();
    }
}

bool TSettingsForm::eventFilter(QObject *watched, QEvent *event)
{
    // Length edits are checked first: the watched object is compared with each of the seven.
    for (int i = 0; i < kLengthCount; ++i) {
        QLineEdit *edit = LengthEdit(i);
        if (watched != edit)
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                TApplication::Guard([&] { LengthEditEnter(i); });
                // Returning true swallows Enter, so the dialog itself never sees it.
                return true;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The edit with the focus shows the info-tip colour, and white
            // when it loses it; its text is chosen for either.
            QPalette pal = edit->palette();
            const QColor base = event->type() == QEvent::FocusIn ? palette().color(QPalette::ToolTipBase)
                                                                 : QColor(Qt::white);
            pal.setColor(QPalette::Base, base);
            pal.setColor(QPalette::Text, ReadableTextColor(base, palette().color(QPalette::Text)));
            edit->setPalette(pal);
        }
        // Other events on an edit go on to the base filter, focus events only after the colours
        // have been changed.
        return QDialog::eventFilter(watched, event);
    }

    // Only a left-button release counts as a click on a preview area.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (const TStyleArea &a : kStyleAreas) {
            // A label counts as its area, so a click on the text edits the same style as a click
            // on the shape.
            if (watched == this->*a.Shape || watched == this->*a.Label) {
                const QString name = (this->*a.Shape)->objectName();
                TApplication::Guard([&] { StyleAreaMouseUp(name); });
                return true;
            }
        }
        // Either the cut-line shape or its label counts. printerCut chooses which field
        // CutLineMouseUp changes.
        const bool screenCut = watched == ShapeScreenVerticalCut || watched == LabelScreenCutLine;
        const bool printerCut = watched == ShapePrinterVerticalCut || watched == LabelPrinterCutLine;
        if (screenCut || printerCut) {
            TApplication::Guard([&] { CutLineMouseUp(printerCut); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Column order ---------------------------------------------------------------

void TSettingsForm::SpeedButton3Click()
{
    const int row = ColOrderGrid->Row();
    // Row 1 is the first name below the fixed header, so it cannot move up. Example: row 3 moves
    // to row 2.
    if (row > 1)
        ColOrderGrid->MoveRow(row, row - 1);
}

void TSettingsForm::SpeedButton4Click()
{
    const int row = ColOrderGrid->Row();
    // Row 0 is the header, and the last row has nowhere further down to go.
    if (row >= 1 && row < ColOrderGrid->RowCount() - 1)
        ColOrderGrid->MoveRow(row, row + 1);
}

// TakeFromControls reads this flag and ToolButton2Click passes it to SaveSettings; FormActivate
// clears it at each opening.
void TSettingsForm::ColOrderGridRowMoved() { ColumnOrderChanged = true; }

// ---- Data directory and language ------------------------------------------------

void TSettingsForm::BitBtn1Click()
{
    // The dialog gets a translated caption and no starting directory.
    const std::optional<QString> dir = Dialogs().SelectDirectory(Text(&TLangForm::SelectDirectoryCaption), QString());
    // A cancelled choice changes nothing.
    if (!dir)
        return;
    // SetEditText leaves the edit unmodified, so TakeFromControls will not take DBDir from it
    // again.
    SetEditText(Edit6, *dir);
    DBDir = *dir;
    MessageDlg(Text(&TLangForm::DBDIRChanged), mtInformation, mbOK);
    // Unlike most settings, the directory key is written at once rather than at Save.
    WriteDBDirKey(); // a failure is reported by the store
}

void TSettingsForm::ListBox1Click()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // No item, an empty name or the language already in force does nothing, so reselecting the
    // current language writes no key.
    if (!item || item->text().isEmpty() || item->text() == Language)
        return;
    Language = item->text();
    // Like the data directory, the language key is written at once.
    WriteLanguageKey(); // a failure is reported by the store
    // A file changed since the list was filled may no longer be text: its
    // language then gives the English texts, and the user is told why.
    const QString path = TLangForm::LanguageFilePath(Language);
    QString problem;
    // The file is read only to learn whether it is text; OnApplyLanguage runs either way.
    const bool readable = TLangForm::ReadLanguageFile(path, &problem).has_value();
    if (OnApplyLanguage)
        OnApplyLanguage(Language);
    UpdateColorPreview(); // the preview's labels take the new texts' sizes
    if (!readable)
        MessageDlg(Text(&TLangForm::FileOpenError) + QLatin1Char(' ') + path + QLatin1Char('\n') + problem, mtError,
                   mbOK);
}

void TSettingsForm::BitBtn3Click()
{
    TFileDialogOptions options;
    // A '|' in the translated word would split the filter.
    QString description = Text(&TLangForm::LangFiles);
    description.replace(QLatin1Char('|'), QLatin1Char(' '));
    // The filter takes the form "description (*.lng)|*.lng", with the description from the
    // language texts.
    options.Filter = description + QStringLiteral(" (*.lng)|*.lng");
    const std::optional<TFileDialogResult> chosen = Dialogs().OpenFileDialog(options);
    if (!chosen)
        return;

    const QString source = chosen->FileName;
    QFile file(source);
    // A file that cannot be opened is reported with its full path.
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlg(Text(&TLangForm::FileOpenError) + QLatin1Char(' ') + source, mtError, mbOK);
    } else {
        // Read whole and kept as UTF-8 text (a file that is no text is
        // refused); the name keeps only its file part, with the extension
        // in the lower case the list looks for.
        const QByteArray bytes = file.readAll();
        // Read errors are checked after readAll, because readAll alone does not report a failure.
        const bool readFailed = file.error() != QFileDevice::NoError;
        file.close();
        QString problem;
        const std::optional<QString> text = readFailed ? std::nullopt : DecodeTextFile(bytes, &problem);
        QString name = QFileInfo(source).fileName();
        // Example: "Name.LNG" becomes "Name.lng", and a name without that extension is kept as it
        // is.
        if (name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive))
            name = name.chopped(4) + QStringLiteral(".lng");
        const QString folder = ProgramPaths::LanguageDir();
        QString why;
        if (readFailed) {
            MessageDlg(Text(&TLangForm::FileOpenError) + QLatin1Char(' ') + source, mtError, mbOK);
        } else if (!text) {
            MessageDlg(Text(&TLangForm::FileOpenError) + QLatin1Char(' ') + source + QLatin1Char('\n') + problem,
                       mtError, mbOK);
        } else if (!QDir().mkpath(folder) || !WriteFileAtomically(folder + name, text->toUtf8(), &why)) {
            // The system's reason, when there is one: a full disk is not a bad file.
            MessageDlg(Text(&TLangForm::FileOpenError) + QLatin1Char(' ') + name
                           + (why.isEmpty() ? QString() : QStringLiteral(": ") + why),
                       mtError, mbOK);
        }
    }
    // Runs on every path once a file was chosen, so the stored settings are reloaded even after a
    // failed copy.
    LoadSettings();
}

// ---- Help -------------------------------------------------------------------------

int TSettingsForm::HelpContext() const
{
    const int page = PageControl1->currentIndex();
    // An index outside the table, such as -1 when there is no page, falls back to the first page's
    // context.
    return page >= 0 && page < int(std::size(kPageHelpContexts)) ? kPageHelpContexts[page] : kPageHelpContexts[0];
}

void TSettingsForm::SpeedButton57Click()
{
    bool callHelp = true;
    // Command 1 with the current page's context takes the same path as any other help request.
    FormHelp(1, HelpContext(), callHelp);
}

bool TSettingsForm::FormHelp(int command, int data, bool &callHelp)
{
    // Commands 1 and 8 show a topic and any other is dropped; setting callHelp false and returning
    // true marks the request as handled.
    if ((command == 1 || command == 8) && OnShowHelpTopic)
        OnShowHelpTopic(data);
    callHelp = false;
    return true;
}

void TSettingsForm::keyPressEvent(QKeyEvent *event)
{
    // F1 opens the help for the current page and is not passed on to the base.
    if (event->key() == Qt::Key_F1) {
        TApplication::Guard([this] { SpeedButton57Click(); });
        return;
    }
    QDialog::keyPressEvent(event);
}
