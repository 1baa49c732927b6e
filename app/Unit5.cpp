#include "Unit5.h"

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutBox"));
}
