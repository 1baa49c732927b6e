#pragma once
// Text to and from the code pages that the C library's iconv knows by name
// ("WINDOWS-1250", "CP850", ...). Each thread keeps one conversion
// descriptor per code page and direction open for its life, so that a table
// of many values opens each code page once.

#include <QByteArray>
#include <QString>

namespace Iconv {

// The bytes as text. A byte that the code page leaves undefined, and a
// sequence cut short at the end, is read as the character of the same
// value, as Windows does for the undefined bytes of Windows-1252; so is
// every byte when iconv does not know the code page.
QString Decode(const QByteArray &bytes, const char *codePage);

// The text in the code page, into out. False, with out undefined, when a
// character cannot be written in the code page or iconv does not know it.
bool Encode(const QString &text, const char *codePage, QByteArray &out);

} // namespace Iconv
