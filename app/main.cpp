#include "Application.h"
#include "Startup.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    TGuardedApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("brivanto"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brivanto")));
    return RunProgram(app);
}
