/*
 * Starts the program: sets the desktop file name and window icon, then hands the application to
 * RunProgram.
 */
#include "Application.h"
#include "ProgramIdentity.h"
#include "Startup.h"

int main(int argc, char *argv[])
{
    TGuardedApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("brivanto"));
    QApplication::setWindowIcon(ProgramIcon());
    return RunProgram(app);
}
