#pragma once
// What the splash and about windows show of the program: its picture and
// its home page (the update server's address).

#include <QImage>
#include <QString>

// The program's picture, 429 x 284, decoded from the JPEG compiled into the
// program (made at build time); a null image when it cannot be decoded.
QImage ProgramPicture();
// The JPEG bytes themselves.
QByteArray ProgramPictureBytes();

// The home page: the update server's address.
QString HomePageAddress();
// Opens the home page with the desktop's browser (http or https only).
void OpenHomePage();
