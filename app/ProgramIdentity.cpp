#include "ProgramIdentity.h"

#include "Jpeg.h"
#include "Shell.h"
#include "setari.h"

#include <QFile>
#include <QUrl>

QByteArray ProgramPictureBytes()
{
    QFile file(QStringLiteral(":/brivanto/picture.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage ProgramPicture()
{
    static const QImage picture = DecodeJpeg(ProgramPictureBytes());
    return picture;
}

QString HomePageAddress()
{
    return SettingsForm ? SettingsForm->UpdateServer : TSettingsForm::kDefaultUpdateServer;
}

void OpenHomePage()
{
    const QUrl home(HomePageAddress());
    const QString scheme = home.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        Shell::OpenUrl(home);
}
