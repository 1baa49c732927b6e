#pragma once
// The update window: created once at start-up and kept to the end; the update notice and download come with the update check.

#include <QDialog>

class TNewUpdatesForm : public QDialog
{
public:
    explicit TNewUpdatesForm(QWidget *owner = nullptr);
};

extern TNewUpdatesForm *NewUpdatesForm;
