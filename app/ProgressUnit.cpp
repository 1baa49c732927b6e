#include "ProgressUnit.h"

#include "Application.h"
#include "Glyphs.h"
#include "ProgressBar.h"
#include "Unit1.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TProgressForm *ProgressForm = nullptr;

TProgressForm::TProgressForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("ProgressForm"));
    setModal(false);
    setFixedSize(497, 153);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setMinimumSize(375, 100);
    Panel4->setGeometry(0, 0, 497, 153);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(Panel4);

    Label1 = new QLabel(Panel4);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(QStringLiteral("Optimizare in executie..."));
    Label1->setGeometry(12, 30, 390, 20);

    BitBtn1 = new QPushButton(Panel4);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("Stop "));
    BitBtn1->setIcon(GlyphIcon(TGlyph::Stop));
    BitBtn1->setGeometry(409, 16, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { TApplication::Guard([this] { BitBtn1Click(); }); });

    auto bar = [this](const char *name, int top) {
        auto *b = new TProgressBar(Panel4);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(12, top, 472, 22);
        b->SetRange(0, 100);
        b->SetPosition(0);
        b->setTextVisible(false);
        return b;
    };
    ProgressBar2 = bar("ProgressBar2", 64);
    ProgressBar1 = bar("ProgressBar1", 109);
}

QPoint TProgressForm::PlaceOver(const QRect &main, const QSize &own)
{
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
