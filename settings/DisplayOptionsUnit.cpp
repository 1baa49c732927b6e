/*
 * Builds and runs a small dialog for editing one plan style: a sample area on the left, and on the
 * right the pattern box, three colour buttons and Close. On each show the program asks for,
 * FormShow centres the dialog over the settings dialog and loads the style named by StyleShape
 * into three held colours and the pattern box. A pattern change, or a colour the user confirms,
 * goes through ApplyStyle. ApplyStyle writes the whole style back, repaints the sample and
 * refreshes the settings dialog's preview. StyleOf resolves the name through a fixed table. For an
 * unknown name, or with no SettingsForm, loading and storing do nothing.
 */
#include "DisplayOptionsUnit.h"

#include "Application.h"
#include "Dialogs.h"
#include "StyleShape.h"
#include "WindowFit.h"
#include "setari.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The global instance pointer; it starts null and nothing in this file assigns it.
TDisplayOptionsForm *DisplayOptionsForm = nullptr;

namespace {

// Pairs a preview shape's object name with the PlanStyle member of TSettingsForm it edits, so that
// StyleOf can reach that field on whichever settings dialog is live.
struct TShapeStyle
{
    const char *Shape;
    PlanStyle TSettingsForm::*Style;
};
// Compared exactly, in this order.
const TShapeStyle kShapeStyles[] = {
    {"ShapeScreenPart", &TSettingsForm::ScreenPartStyle},
    {"ShapeScreenOffcut", &TSettingsForm::ScreenOffcutStyle},
    {"ShapeScreenPanel", &TSettingsForm::ScreenPanelStyle},
    {"ShapePrinterPart", &TSettingsForm::PrinterPartStyle},
    {"ShapePrinterOffcut", &TSettingsForm::PrinterOffcutStyle},
    {"ShapePrinterPanel", &TSettingsForm::PrinterPanelStyle},
};

// The dialog's size at the designed font, and the sizes inside it.
constexpr QSize kDesignedSize(388, 176);
// The sample frame has a fixed size, the right column has a minimum width, and every button has a
// minimum height.
constexpr QSize kSampleSize(200, 150);
constexpr int kColumnWidth = 164;
constexpr int kButtonHeight = 25;

// No button of this dialog may become its default, so pressing Enter, for example in the pattern
// box, does not press Close or open a colour dialog.
QPushButton *NewButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumHeight(kButtonHeight);
    return b;
}

} // namespace

// Builds the widgets and the layout, fills the pattern box and connects the handlers. No style is
// loaded here; that waits for the first show.
TDisplayOptionsForm::TDisplayOptionsForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DisplayOptionsForm"));
    // A tool window that stays on top and has only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kDesignedSize);
    // Larger where the font in force needs it for the buttons' texts.
    WindowFit::KeepFitted(this, kDesignedSize);
    setModal(true);

    // At the designed font: the sample 200 x 150 at (8, 13); at its right,
    // from (216, 8), a column 164 wide of the pattern caption and box and
    // the three colour buttons, and Close (80 x 25) at its bottom right.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setMinimumHeight(18);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumHeight(24);
    // Each item's position is its pattern index: FormShow and ApplyStyle move Brush to and from
    // currentIndex directly.
    for (const char *name : BrushPatternNames)
        ComboBox1->addItem(QString::fromLatin1(name));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(kSampleSize);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    // The shape and Label2 are children of the sample frame, so they paint over its white
    // background.
    Shape1 = new TStyleShape(Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setCursor(Qt::ArrowCursor);
    Label2 = new QLabel(QStringLiteral("750 mm x 370 mm"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    // Filling the background makes the text background colour show behind the size text where it
    // lies over the shape.
    Label2->setAutoFillBackground(true);
    // The shape fills the sample; the size text sits in its middle.
    auto *sample = new QGridLayout(Panel1);
    sample->setContentsMargins(0, 0, 0, 0);
    sample->addWidget(Shape1, 0, 0);
    // Both widgets share grid cell (0, 0): the shape takes the whole cell and the label sits
    // centred above it.
    sample->addWidget(Label2, 0, 0, Qt::AlignCenter);

    Button2 = NewButton(this, "Button2");
    Button3 = NewButton(this, "Button3");
    Button1 = NewButton(this, "Button1");
    Button4 = NewButton(this, "Button4");
    Button4->setText(QStringLiteral("Close"));
    Button4->setMinimumWidth(80);

    auto *column = new QVBoxLayout();
    column->setSpacing(3);
    column->addWidget(Label1);
    column->addWidget(ComboBox1);
    column->addSpacing(3);
    // Top to bottom the buttons run brush colour, text colour, text background colour, which is
    // the order of their handlers below.
    for (QPushButton *b : {Button2, Button3, Button1})
        column->addWidget(b);
    column->addStretch(1);
    column->addWidget(Button4, 0, Qt::AlignRight);
    auto *rows = new QHBoxLayout(this);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(8);
    auto *left = new QVBoxLayout();
    left->addSpacing(5);
    left->addWidget(Panel1);
    left->addStretch(1);
    rows->addLayout(left);
    // The column is wrapped in a widget so that it can take kColumnWidth as a minimum width and
    // the stretch factor of 1.
    auto *right = new QWidget(this);
    right->setMinimumWidth(kColumnWidth);
    right->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(right, 1);

    // Wraps a handler so that it runs inside TApplication::Guard and drops the signal's arguments,
    // such as the new index or the checked flag.
    auto guarded = [](auto handler) {
        return [handler](auto &&...) { TApplication::Guard(handler); };
    };
    // A pattern change is stored at once. FormShow blocks this signal while loading, so loading
    // alone stores nothing.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guarded([this] { ComboBox1Change(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
}

// Matches the name exactly against kShapeStyles and returns that member inside the live
// SettingsForm. For example, "ShapePrinterOffcut" gives &SettingsForm->PrinterOffcutStyle. Without
// a settings dialog, or for any other name including the empty one, it returns null.
PlanStyle *TDisplayOptionsForm::StyleOf(const QString &shapeName)
{
    if (!SettingsForm)
        return nullptr;
    for (const TShapeStyle &s : kShapeStyles)
        if (shapeName == QLatin1String(s.Shape))
            return &(SettingsForm->*s.Style);
    return nullptr;
}

void TDisplayOptionsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for reloads the style. A spontaneous show, sent by the window
    // system, keeps the user's current choices.
    if (!event->spontaneous())
        TApplication::Guard([this] { FormShow(); });
}

void TDisplayOptionsForm::FormShow()
{
    if (SettingsForm) {
        const QRect owner = SettingsForm->frameGeometry();
        // Centres the dialog horizontally on the settings dialog, 20 pixels below its top. For
        // example, an owner at x 100 that is 600 wide, with this dialog 388 wide, gives x = 100 +
        // 300 - 194 = 206.
        move(owner.left() + owner.width() / 2 - width() / 2, owner.top() + 20);
    }
    const PlanStyle *style = StyleOf(StyleShape);
    // For an unknown shape the held colours and the pattern box keep what they had from the last
    // show.
    if (!style)
        return;
    m_brushColor = style->BrushColor;
    m_fontColor = style->FontColor;
    m_fontBgColor = style->FontBgColor;
    {
        // Without the blocker, setting the index would emit currentIndexChanged and run
        // ApplyStyle, writing the style straight back while it is still only partly loaded.
        const QSignalBlocker block(ComboBox1);
        // The store keeps the index within the list.
        ComboBox1->setCurrentIndex(style->Brush >= 0 && style->Brush < kBrushPatternCount ? style->Brush : 0);
    }
    ShowSample();
}

void TDisplayOptionsForm::ShowSample()
{
    // A scratch style: PlanStyleBrush gets only the pattern and the brush colour, while the two
    // text colours go into Label2's palette.
    PlanStyle sample;
    sample.Brush = ComboBox1->currentIndex();
    sample.BrushColor = m_brushColor;
    Shape1->SetBrush(PlanStyleBrush(sample));
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::WindowText, ColorRefToQColor(m_fontColor));
    pal.setColor(QPalette::Window, ColorRefToQColor(m_fontBgColor));
    Label2->setPalette(pal);
}

void TDisplayOptionsForm::ApplyStyle()
{
    // Writes all four parts of the style, not only the one that changed, so the stored style
    // always matches what the dialog shows.
    PlanStyle *style = StyleOf(StyleShape);
    if (!style)
        return;
    style->BrushColor = m_brushColor;
    style->Brush = ComboBox1->currentIndex();
    style->FontColor = m_fontColor;
    style->FontBgColor = m_fontBgColor;
    ShowSample();
    // SettingsForm is set here, because StyleOf returns null without it.
    SettingsForm->UpdateColorPreview();
}

// Opens the colour dialog at the held colour. If the user cancels, the dialog gives no value and
// the held colour and style stay unchanged. A chosen colour is converted back and the whole style
// is stored.
void TDisplayOptionsForm::PickColor(int32_t &color)
{
    if (const std::optional<QColor> chosen = Dialogs().ColorDialog(ColorRefToQColor(color))) {
        color = QColorToColorRef(*chosen);
        ApplyStyle();
    }
}

// Button2 edits the brush colour, Button3 the text colour and Button1 the text background colour.
void TDisplayOptionsForm::Button2Click() { PickColor(m_brushColor); }
void TDisplayOptionsForm::Button3Click() { PickColor(m_fontColor); }
void TDisplayOptionsForm::Button1Click() { PickColor(m_fontBgColor); }
