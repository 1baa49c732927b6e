#pragma once
// The about window: created once at start-up and kept to the end; its picture, version and home page come with the about window's own work.

#include <QDialog>

class TAboutBox : public QDialog
{
public:
    explicit TAboutBox(QWidget *owner = nullptr);
};

extern TAboutBox *AboutBox;
