#pragma once
// The about window: created once at start-up and kept to the end, shown
// modally by the About command. The program's picture, its version and its
// home page, which opens in the browser when clicked.

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog
{
public:
    explicit TAboutBox(QWidget *owner = nullptr);

    QWidget *Panel1;
    QLabel *Image1;
    QLabel *Label6; // home page
    QLabel *Label1; // version

    // Writes the version (and the home page) each time the window shows.
    void FormShow();
    // Escape, Return and Enter close the window; other keys do nothing.
    void FormKeyDown(int key);
    void Label6Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TAboutBox *AboutBox;
