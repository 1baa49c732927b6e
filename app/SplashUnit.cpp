/*
 * Builds the fixed-size splash window, centred on the primary screen, with its picture, version,
 * home page and a 0..100 gauge. The version and home page texts are filled later, on request.
 */
#include "SplashUnit.h"

#include "Gauge.h"
#include "ProgramIdentity.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TSplashForm *SplashForm = nullptr;

TSplashForm::TSplashForm(QWidget *owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(429, 298);
    // Without a primary screen, the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Image1 = NewPictureLabel(this, QPoint(0, 0));
    // Centres the picture across the 429-wide window: a 229-wide picture goes to x = 100.
    Image1->move((429 - Image1->width()) / 2, 0);

    Label1 = NewVersionLabel(this, QPoint(8, 8));

    Label6 = new THomePageLabel(this, false);
    Label6->setGeometry(8, 262, 300, 16);

    CGauge1 = new TGauge(this);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    CGauge1->setGeometry(0, 283, 429, 15);
    CGauge1->SetRange(0, 100);
    CGauge1->SetForeColor(QColor(0, 128, 0));
    CGauge1->SetBackColor(palette().color(QPalette::ToolTipBase));
}

void TSplashForm::ShowHomePage() { ShowLabelText(Label6, HomePageAddress(), QSize(300, 16)); }

void TSplashForm::ShowVersion()
{
    // Before the main window exists, the version label stays as it is.
    if (Form1)
        ShowLabelText(Label1, Form1->VersionText(), QSize(200, 18));
}
