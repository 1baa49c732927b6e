#include "PrintPreviewUnit.h"

#include "OVPrintout.h"

#include <QComboBox>
#include <QVBoxLayout>

TPrintPreviewForm *PrintPreviewForm = nullptr;

TPrintPreviewForm::TPrintPreviewForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PrintPreviewForm"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("fitPage"), QStringLiteral("fitWidth"), QStringLiteral("fitHeight"),
                         QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("200%")});
    ComboBox1->setCurrentText(QStringLiteral("fitPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ComboBox1);
    layout->addStretch(1);
}

TPrintPreviewForm::~TPrintPreviewForm() = default;
