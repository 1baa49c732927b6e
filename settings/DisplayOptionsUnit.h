#pragma once
// The plan-style dialog: created once at start-up and kept to the end; its controls come with the plan-style dialog's own work.

#include <QDialog>

class TDisplayOptionsForm : public QDialog
{
public:
    explicit TDisplayOptionsForm(QWidget *owner = nullptr);
};

extern TDisplayOptionsForm *DisplayOptionsForm;
