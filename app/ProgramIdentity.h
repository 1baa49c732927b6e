#pragma once
// What the splash and about windows show of the program: its picture and
// its home page (the update server's address).

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QString>

#include <functional>

// The program's picture, 429 x 284, decoded from the JPEG compiled into the
// program (made at build time); a null image when it cannot be decoded.
QImage ProgramPicture();
// The JPEG bytes themselves.
QByteArray ProgramPictureBytes();

// The program's icon: the desktop theme's "brivanto" when the theme has
// one, else the picture compiled into the program (":/brivanto/brivanto.svg"),
// so that a program started from its build folder has its icon too.
QIcon ProgramIcon();

// Image1 of the splash and about windows: the picture at its own size
// (429 x 284 when it cannot be decoded), its top left corner at `at`.
QLabel *NewPictureLabel(QWidget *parent, QPoint at);
// Label1 of both windows: the version, white on the picture.
QLabel *NewVersionLabel(QWidget *parent, QPoint at);

// Sets a label's text, the label `designed` in size or as much larger as
// the text needs at the font in force (no wider than its parent leaves
// right of it).
void ShowLabelText(QLabel *label, const QString &text, const QSize &designed);

// The home page: the update server's address.
QString HomePageAddress();
// Opens the home page with the desktop's browser (http or https only).
void OpenHomePage();

// The home page as the windows show it: plain text, underlined, in the
// highlight colour on a transparent ground; a clickable one has the hand
// cursor and tells OnClick of a left click.
class THomePageLabel : public QLabel
{
public:
    THomePageLabel(QWidget *parent, bool clickable);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
