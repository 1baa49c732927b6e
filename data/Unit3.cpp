#include "Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form3"));
}
