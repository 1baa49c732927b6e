#pragma once
// The materials editor: created once at start-up and kept to the end; its grid and commands come with the materials editor's own work.

#include <QDialog>

class TForm3 : public QDialog
{
public:
    explicit TForm3(QWidget *owner = nullptr);
};

extern TForm3 *Form3;
