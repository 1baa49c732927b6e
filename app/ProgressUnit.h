#pragma once
// The progress window of the two long operations (the optimisation run and
// the generation of labels): a line of text, two bars and Stop. It is made
// once at start-up, hidden, and shown, filled and hidden by the operations;
// it is modeless, so the operation keeps running while it is up.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;
class TProgressBar;
class QPushButton;

class TProgressForm : public QDialog
{
public:
    explicit TProgressForm(QWidget *owner = nullptr);

    QWidget *Panel4;
    QLabel *Label1;            // the operation's text
    QPushButton *BitBtn1;      // Stop
    TProgressBar *ProgressBar2; // the run's threshold bar
    TProgressBar *ProgressBar1; // the run's placed-parts bar

    // Places the window 40 pixels above the centre of the main window and
    // lets pending events run.
    void FormActivate();
    // Sets the main window's stop flag and hides the window.
    void BitBtn1Click();

    // The top left corner over `main` for a window of size `own`.
    static QPoint PlaceOver(const QRect &main, const QSize &own);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Place();
};

extern TProgressForm *ProgressForm;
