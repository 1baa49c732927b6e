/*
 * Builds the frameless, always-on-top progress window and keeps it over the main window. A fixed
 * designed size is set first, and WindowFit may enlarge it. A panel holds the text with Stop
 * beside it and the two bars below, in nested box layouts. Each show and each activation
 * re-centres the window over Form1. Stop only sets Form1's flag and hides the window, and the
 * button and activation handlers run inside the application's guard.
 */
#include "ProgressUnit.h"

#include "Application.h"
#include "Glyphs.h"
#include "ProgressBar.h"
#include "Unit1.h"
#include "WindowFit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TProgressForm *ProgressForm = nullptr;

namespace {

// The window's size at the designed font.
constexpr QSize kDesignedSize(497, 153);

} // namespace

TProgressForm::TProgressForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("ProgressForm"));
    setModal(false);
    setFixedSize(kDesignedSize);
    // Larger where the font in force needs it for the text and Stop.
    WindowFit::KeepFitted(this, kDesignedSize);

    // At the designed font: the text at (12, 30), 390 wide, Stop at
    // (409, 16), 75 x 25, the two bars 472 x 22 at (12, 64) and (12, 109).
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setMinimumSize(375, 100);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(Panel4);
    auto *rows = new QVBoxLayout(Panel4);
    // Left 12 + bar 472 + right 13 make the 497-pixel width.
    rows->setContentsMargins(12, 16, 13, 0);
    rows->setSpacing(0);

    Label1 = new QLabel(Panel4);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(QStringLiteral("Optimizare in executie..."));
    Label1->setMinimumSize(390, 20);

    BitBtn1 = new QPushButton(Panel4);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("Stop "));
    BitBtn1->setIcon(GlyphIcon(TGlyph::Stop));
    BitBtn1->setMinimumSize(75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { TApplication::Guard([this] { BitBtn1Click(); }); });
    auto *top = new QHBoxLayout();
    top->setSpacing(7);
    top->addWidget(Label1, 1, Qt::AlignVCenter);
    top->addWidget(BitBtn1, 0, Qt::AlignTop);
    rows->addLayout(top);

    // The top row ends at 16 + 25 = 41; each bar follows 23 pixels of space, so the bars start at
    // 64 and at 64 + 22 + 23 = 109.
    auto bar = [this, rows](const char *name) {
        auto *b = new TProgressBar(Panel4);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(472, 22);
        b->SetRange(0, 100);
        b->SetPosition(0);
        b->setTextVisible(false);
        rows->addSpacing(23);
        rows->addWidget(b);
        return b;
    };
    // Made first, ProgressBar2 takes the upper place.
    ProgressBar2 = bar("ProgressBar2");
    ProgressBar1 = bar("ProgressBar1");
    rows->addStretch(1);
}

QPoint TProgressForm::PlaceOver(const QRect &main, const QSize &own)
{
    // Example: main at (100, 100), 800 x 600, own 497 x 153: x = 100 + 400 - 248 = 252, y = 100 +
    // 300 - 76 - 40 = 284.
    return {main.left() + main.width() / 2 - own.width() / 2,
            main.top() + main.height() / 2 - own.height() / 2 - 40};
}

void TProgressForm::Place()
{
    if (Form1)
        move(PlaceOver(QRect(Form1->pos(), Form1->size()), size()));
}

void TProgressForm::FormActivate()
{
    Place();
    TApplication::ProcessEvents();
}

void TProgressForm::BitBtn1Click()
{
    // Only the flag is set here; nothing is interrupted.
    if (Form1)
        Form1->StopRequested = true;
    hide();
}

void TProgressForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Place();
}

void TProgressForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        TApplication::Guard([this] { FormActivate(); });
}
