#pragma once
// The stock picker: created once at start-up and kept to the end. Its stock
// grid gets its columns with the main window's grids; the filter, the
// selection and the commands come with the stock picker's own work.

#include <QDialog>

class TCellGrid;

class TForm4 : public QDialog
{
public:
    explicit TForm4(QWidget *owner = nullptr);

    TCellGrid *StocGrid;
};

extern TForm4 *Form4;
