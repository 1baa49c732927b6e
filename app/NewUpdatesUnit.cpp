#include "NewUpdatesUnit.h"

TNewUpdatesForm *NewUpdatesForm = nullptr;

TNewUpdatesForm::TNewUpdatesForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("NewUpdatesForm"));
}
