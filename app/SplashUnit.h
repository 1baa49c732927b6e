#pragma once
// The splash window shown while start-up creates the other windows: the
// program's picture, the home page, the version and a gauge that start-up
// moves from 0 to 100.

#include <QWidget>

class QLabel;
class TGauge;

class TSplashForm : public QWidget
{
public:
    explicit TSplashForm(QWidget *owner = nullptr);

    QLabel *Image1;
    TGauge *CGauge1;
    QLabel *Label6; // home page
    QLabel *Label1; // version

    // Writes the main window's version into Label1.
    void ShowVersion();
    // Writes the home page into Label6 (once the settings are loaded).
    void ShowHomePage();
};

extern TSplashForm *SplashForm;
