// The program on a dark desktop: wherever it paints a colour of its own
// (the selection blue, the highlighted row, a white pane, the gauge) or
// writes in one (red for a missing value, blue for a material not listed),
// the text stands out from what it is written on.
#include "lists/ListsTestSupport.h"

#include "Colors.h"
#include "DarkPalette.h"
#include "Gauge.h"
#include "Unit3.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int Mm = 100;

class DarkPaletteTest : public MainWindowFixture
{
protected:
    TDarkPaletteScope dark; // before the forms start, as a desktop's palette is
};

struct TPainted
{
    std::string Where;
    QColor Text;
    QColor Background;
};

std::string Describe(const TPainted &p)
{
    return p.Where + ": " + p.Text.name().toStdString() + " on " + p.Background.name().toStdString() + " (" +
           std::to_string(ContrastRatio(p.Text, p.Background)) + ")";
}

void ExpectReadable(const std::vector<TPainted> &pairs)
{
    for (const TPainted &p : pairs)
        EXPECT_GE(ContrastRatio(p.Text, p.Background), kMinTextContrast) << Describe(p);
}

TEST_F(DarkPaletteTest, EveryCellOfEveryGridStandsOutFromItsColour)
{
    ASSERT_LT(RelativeLuminance(QApplication::palette().color(QPalette::Base)), 0.1);
    // A panel of a material the catalogue lacks (blue), parts of a material
    // no panel has and without a quantity (red).
    SetPanels({{5, 2800 * Mm, 2070 * Mm, "Walnut 19", ""}, {2, 2000 * Mm, 1000 * Mm, "Oak", ""}});
    SetParts({{4, 500 * Mm, 300 * Mm, "Oak", "door"}, {0, 400 * Mm, 200 * Mm, "Glass", "shelf"}});
    // The jobs grid's highlight is the selection blue; the lists' the
    // info-tip colour.
    Form1->JobsGrid->setFocus();
    Form1->JobsGrid->SetRow(1);
    Form1->PanelsGrid->setFocus();
    Form1->PanelsGrid->SetRow(2);
    QApplication::processEvents();

    std::vector<TPainted> pairs;
    std::set<QRgb> texts, backgrounds;
    for (TCellGrid *grid : Form1->Grids()) {
        for (int row = 0; row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col) {
                const TDrawState state = grid->DrawState(col, row);
                const bool data = col >= grid->FixedCols() && row >= grid->FixedRows();
                for (bool selected : {false, true}) {
                    if (selected && !data)
                        continue;
                    const TCellGrid::TPaintColors colors = grid->PaintColors(state, selected);
                    // A disabled grid's faint text says it is disabled.
                    if (!grid->isEnabled() && colors.Text == state.FontColor &&
                        state.FontColor == grid->palette().color(QPalette::Disabled, QPalette::Text))
                        continue;
                    texts.insert(state.FontColor.rgb());
                    backgrounds.insert(colors.Background.rgb());
                    pairs.push_back({grid->objectName().toStdString() + " (" + std::to_string(col) + ", " +
                                         std::to_string(row) + (selected ? ") selected" : ")") + " \"" +
                                         state.Text.toStdString() + "\"",
                                     colors.Text, colors.Background});
                }
            }
    }
    ExpectReadable(pairs);
    // The table held the colours users found unreadable.
    EXPECT_TRUE(backgrounds.count(QColor(182, 202, 234).rgb())); // the jobs grid's highlight, the selection
    EXPECT_TRUE(backgrounds.count(QApplication::palette().color(QPalette::ToolTipBase).rgb()));
    EXPECT_TRUE(texts.count(QColor(0, 0, 255).rgb())); // "Walnut 19", not in the catalogue
    EXPECT_TRUE(texts.count(QColor(255, 0, 0).rgb())); // "Glass", no quantity
}

TEST_F(DarkPaletteTest, ThePanesOfItsOwnColoursStandOut)
{
    std::vector<TPainted> pairs;

    // The parts counter: its label over the gauge's own white.
    Form1->Label1->ensurePolished();
    pairs.push_back({"parts counter", Form1->Label1->palette().color(Form1->Label1->foregroundRole()),
                     Form1->PartsCGauge->BackColor()});

    // The labels tab's options stand on the white preview pane.
    for (QWidget *option : std::initializer_list<QWidget *>{Form1->CheckBox1, Form1->RadioButton1, Form1->RadioButton4})
        pairs.push_back({option->objectName().toStdString() + " on the white pane",
                         option->palette().color(option->foregroundRole()),
                         Form1->Panel18->palette().color(QPalette::Window)});
    EXPECT_EQ(Form1->Panel18->palette().color(QPalette::Window), QColor(Qt::white));

    // The settings dialog's style preview: the cut-line labels stand on the
    // part areas (solid white by default), their cut lines drawn beside them.
    SettingsForm->CuttingLinesCheckBox->setChecked(true);
    SettingsForm->UpdateColorPreview();
    ASSERT_EQ(SettingsForm->ScreenPartStyle.Brush, 0);
    for (QLabel *label : {SettingsForm->LabelScreenCutLine, SettingsForm->LabelPrinterCutLine})
        pairs.push_back({label->objectName().toStdString(), label->palette().color(QPalette::WindowText),
                         ColorRefToQColor(SettingsForm->ScreenPartStyle.BrushColor)});
    // A part area in a dark solid colour of the user's: the label turns light.
    SettingsForm->ScreenPartStyle.BrushColor = 0x400000; // dark blue
    SettingsForm->UpdateColorPreview();
    pairs.push_back({"cut-line label on a dark part", SettingsForm->LabelScreenCutLine->palette().color(QPalette::WindowText),
                     ColorRefToQColor(SettingsForm->ScreenPartStyle.BrushColor)});
    // A hatched part shows the panel area, and a hatched panel the white
    // preview, behind the label.
    SettingsForm->ScreenPartStyle.Brush = 4;
    SettingsForm->ScreenPanelStyle.Brush = 3;
    SettingsForm->UpdateColorPreview();
    pairs.push_back({"cut-line label on the preview", SettingsForm->LabelScreenCutLine->palette().color(QPalette::WindowText),
                     Qt::white});

    // The length edits: white, the info-tip colour while they have the focus.
    QLineEdit *edit = SettingsForm->Edit1;
    for (QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut}) {
        QFocusEvent focus(type);
        QApplication::sendEvent(edit, &focus);
        pairs.push_back({type == QEvent::FocusIn ? "length edit with the focus" : "length edit",
                         edit->palette().color(QPalette::Text), edit->palette().color(QPalette::Base)});
    }
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));

    // The materials editor's selected row, in the selection blue.
    Form3->Host = Form1->MaterialsEditorHost();
    Form3->show();
    QApplication::processEvents();
    TCellGrid *materials = Form3->MaterialsGrid;
    ASSERT_GE(materials->RowCount(), 2);
    bool canSelect = true;
    Form3->MaterialsGridSelectCell(1, 1, canSelect); // as a click on the row
    const TDrawState state = materials->DrawState(1, 1);
    EXPECT_EQ(state.Color, QColor(182, 202, 234));
    const TCellGrid::TPaintColors colors = materials->PaintColors(state);
    pairs.push_back({"materials editor, selected row", colors.Text, colors.Background});
    Form3->hide();

    ExpectReadable(pairs);
}

} // namespace
