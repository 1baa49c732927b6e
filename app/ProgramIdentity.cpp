/*
 * Supplies the program's picture, icon and home page to the splash and about windows. The picture
 * is read from the compiled-in JPEG resource, decoded once and kept for the run. The picture and
 * version labels are built around that image, and ShowLabelText grows a label to fit its text. The
 * home page is the update server's address from the settings, opened only over http or https.
 */
#include "ProgramIdentity.h"

#include "Jpeg.h"
#include "Shell.h"
#include "setari.h"

#include <QFile>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

QByteArray ProgramPictureBytes()
{
    QFile file(QStringLiteral(":/brivanto/picture.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage ProgramPicture()
{
    // Decoded on the first call only; a failed decode stays null for the rest of the run.
    static const QImage picture = DecodeJpeg(ProgramPictureBytes());
    return picture;
}

QIcon ProgramIcon()
{
    return QIcon::fromTheme(QStringLiteral("brivanto"), QIcon(QStringLiteral(":/brivanto/brivanto.svg")));
}

QLabel *NewPictureLabel(QWidget *parent, QPoint at)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Image1"));
    const QImage picture = ProgramPicture();
    if (!picture.isNull())
        label->setPixmap(QPixmap::fromImage(picture));
    // Without a picture the label still takes the designed 429 x 284, so the windows' layout is
    // kept.
    label->setGeometry(QRect(at, picture.isNull() ? QSize(429, 284) : picture.size()));
    return label;
}

QLabel *NewVersionLabel(QWidget *parent, QPoint at)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label1"));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(QRect(at, QSize(200, 18)));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

void ShowLabelText(QLabel *label, const QString &text, const QSize &designed)
{
    label->setText(text);
    QSize size = designed.expandedTo(label->sizeHint());
    if (const QWidget *parent = label->parentWidget())
        size.setWidth(std::min(size.width(), std::max(designed.width(), parent->width() - label->x())));
    label->resize(size);
}

QString HomePageAddress()
{
    return SettingsForm ? SettingsForm->UpdateServer : TSettingsForm::kDefaultUpdateServer;
}

void OpenHomePage()
{
    const QUrl home(HomePageAddress());
    // Lower-cased, so "HTTPS" counts too.
    const QString scheme = home.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        Shell::OpenUrl(home);
}

THomePageLabel::THomePageLabel(QWidget *parent, bool clickable) : QLabel(parent)
{
    setObjectName(QStringLiteral("Label6"));
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setStyleSheet(QStringLiteral("color: palette(highlight); background: transparent;"));
    if (clickable)
        setCursor(Qt::PointingHandCursor);
}

void THomePageLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press released outside the label is no click.
    if (event->button() == Qt::LeftButton && OnClick && rect().contains(event->position().toPoint()))
        OnClick();
    QLabel::mouseReleaseEvent(event);
}
