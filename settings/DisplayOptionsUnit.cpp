#include "DisplayOptionsUnit.h"

#include "Application.h"
#include "Dialogs.h"
#include "StyleShape.h"
#include "setari.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

TDisplayOptionsForm *DisplayOptionsForm = nullptr;

namespace {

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

QPushButton *NewButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setGeometry(geometry);
    return b;
}

} // namespace

TDisplayOptionsForm::TDisplayOptionsForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DisplayOptionsForm"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(388, 176);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(216, 8, 164, 18);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(216, 26, 164, 24);
    for (const char *name : BrushPatternNames)
        ComboBox1->addItem(QString::fromLatin1(name));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 13, 200, 150);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    Shape1 = new TStyleShape(Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 200, 150);
    Shape1->setCursor(Qt::ArrowCursor);
    Label2 = new QLabel(QStringLiteral("750 mm x 370 mm"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAutoFillBackground(true);
    Label2->adjustSize();
    Label2->move((200 - Label2->width()) / 2, (150 - Label2->height()) / 2);

    Button2 = NewButton(this, "Button2", QRect(216, 56, 164, 25));
    Button3 = NewButton(this, "Button3", QRect(216, 84, 164, 25));
    Button1 = NewButton(this, "Button1", QRect(216, 112, 164, 25));
    Button4 = NewButton(this, "Button4", QRect(300, 143, 80, 25));
    Button4->setText(QStringLiteral("Close"));

    auto guarded = [](auto handler) {
        return [handler](auto &&...) { TApplication::Guard(handler); };
    };
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guarded([this] { ComboBox1Change(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
}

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
    if (!event->spontaneous())
        TApplication::Guard([this] { FormShow(); });
}

void TDisplayOptionsForm::FormShow()
{
    if (SettingsForm) {
        const QRect owner = SettingsForm->frameGeometry();
        move(owner.left() + owner.width() / 2 - width() / 2, owner.top() + 20);
    }
    const PlanStyle *style = StyleOf(StyleShape);
    if (!style)
        return;
    m_brushColor = style->BrushColor;
    m_fontColor = style->FontColor;
    m_fontBgColor = style->FontBgColor;
    {
        const QSignalBlocker block(ComboBox1);
        // The store keeps the index within the list.
        ComboBox1->setCurrentIndex(style->Brush >= 0 && style->Brush < kBrushPatternCount ? style->Brush : 0);
    }
    ShowSample();
}

void TDisplayOptionsForm::ShowSample()
{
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
    PlanStyle *style = StyleOf(StyleShape);
    if (!style)
        return;
    style->BrushColor = m_brushColor;
    style->Brush = ComboBox1->currentIndex();
    style->FontColor = m_fontColor;
    style->FontBgColor = m_fontBgColor;
    ShowSample();
    SettingsForm->UpdateColorPreview();
}

void TDisplayOptionsForm::PickColor(int32_t &color)
{
    if (const std::optional<QColor> chosen = Dialogs().ColorDialog(ColorRefToQColor(color))) {
        color = QColorToColorRef(*chosen);
        ApplyStyle();
    }
}

void TDisplayOptionsForm::Button2Click() { PickColor(m_brushColor); }
void TDisplayOptionsForm::Button3Click() { PickColor(m_fontColor); }
void TDisplayOptionsForm::Button1Click() { PickColor(m_fontBgColor); }
