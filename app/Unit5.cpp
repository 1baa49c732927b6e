#include "Unit5.h"

#include "ProgramIdentity.h"
#include "Unit1.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Brivanto"));
    setFixedSize(429, 283);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: white; border: 1px solid palette(mid); }"));

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QImage picture = ProgramPicture();
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setGeometry(1, 1, picture.isNull() ? 427 : picture.width(), picture.isNull() ? 281 : picture.height());

    Label6 = new QLabel(Panel1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    Label6->setGeometry(10, 258, 300, 18);
    QFont underlined = Label6->font();
    underlined.setUnderline(true);
    Label6->setFont(underlined);
    Label6->setStyleSheet(QStringLiteral("color: palette(highlight); background: transparent;"));
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->installEventFilter(this);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(10, 8, 200, 18);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TAboutBox::FormShow()
{
    if (Form1)
        Label1->setText(Form1->VersionText());
    Label6->setText(HomePageAddress());
}

void TAboutBox::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TAboutBox::Label6Click() { OpenHomePage(); }

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // The window sees every key before its controls, and only these count.
    FormKeyDown(event->key());
    event->accept();
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label6 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label6Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
