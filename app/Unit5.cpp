/*
 * Builds the about dialog: a white, bordered panel covering the whole window holds the picture, a
 * clickable home-page label and a version label, and the dialog is centred on the primary screen.
 * The label texts are filled in only when the program itself shows the window, with the version
 * read from Form1 when it exists. Keys are handled at dialog level and may close it.
 */
#include "Unit5.h"

#include "ProgramIdentity.h"
#include "Unit1.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

// Null until assigned elsewhere; the constructor does not set it.
TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Brivanto"));
    // The size is fixed before Panel1 copies rect(), so the panel covers the whole dialog.
    setFixedSize(429, 283);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: white; border: 1px solid palette(mid); }"));

    Image1 = NewPictureLabel(Panel1, QPoint(1, 1));

    auto *homePage = new THomePageLabel(Panel1, true);
    homePage->setGeometry(10, 258, 300, 18);
    // A click on the home-page label goes through Label6Click, which opens the home page.
    homePage->OnClick = [this] { Label6Click(); };
    Label6 = homePage;

    Label1 = NewVersionLabel(Panel1, QPoint(10, 8));

    // The dialog's centre is moved onto the screen's centre; this is skipped when there is no
    // primary screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TAboutBox::FormShow()
{
    if (Form1)
        ShowLabelText(Label1, Form1->VersionText(), QSize(200, 18));
    ShowLabelText(Label6, HomePageAddress(), QSize(300, 18));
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
    // Spontaneous shows come from the window system, so the texts are rewritten only when the
    // program shows the dialog.
    if (!event->spontaneous())
        FormShow();
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // The window sees every key before its controls, and only these count.
    FormKeyDown(event->key());
    // The key is accepted even when it does not close the window, so it goes no further.
    event->accept();
}
