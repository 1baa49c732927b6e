#include "SplashUnit.h"

#include "Gauge.h"
#include "ProgramIdentity.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

TSplashForm *SplashForm = nullptr;

TSplashForm::TSplashForm(QWidget *owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(429, 298);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QImage picture = ProgramPicture();
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));
    const QSize size = picture.isNull() ? QSize(429, 284) : picture.size();
    Image1->setGeometry((429 - size.width()) / 2, 0, size.width(), size.height());
    Image1->setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(8, 8, 200, 16);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    Label6->setGeometry(8, 262, 300, 16);
    QFont underlined = Label6->font();
    underlined.setUnderline(true);
    Label6->setFont(underlined);
    Label6->setStyleSheet(QStringLiteral("color: palette(highlight); background: transparent;"));

    CGauge1 = new TGauge(this);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    CGauge1->setGeometry(0, 283, 429, 15);
    CGauge1->SetRange(0, 100);
    CGauge1->SetForeColor(QColor(0, 128, 0));
    CGauge1->SetBackColor(palette().color(QPalette::ToolTipBase));
}

void TSplashForm::ShowHomePage() { Label6->setText(HomePageAddress()); }

void TSplashForm::ShowVersion()
{
    if (Form1)
        Label1->setText(Form1->VersionText());
}
