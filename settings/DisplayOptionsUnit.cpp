#include "DisplayOptionsUnit.h"

TDisplayOptionsForm *DisplayOptionsForm = nullptr;

TDisplayOptionsForm::TDisplayOptionsForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DisplayOptionsForm"));
}
