#include "Unit4.h"

#include "CellGrid.h"

#include <QVBoxLayout>

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form4"));
    StocGrid = new TCellGrid(this);
    StocGrid->setObjectName(QStringLiteral("StocGrid"));
    StocGrid->SetFixed(1, 1);
    StocGrid->SetColCount(2);
    StocGrid->SetRowCount(2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StocGrid);
}
