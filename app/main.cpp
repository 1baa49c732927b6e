#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brivanto Pro");
    QMessageBox::information(nullptr, "Brivanto Pro",
                             "Brivanto Pro is being built: its main window is not there yet.");
    return 0;
}
