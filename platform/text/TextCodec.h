#pragma once
// How the program turns the bytes of a text file into text: UTF-8 when the
// bytes are valid UTF-8 (a leading byte-order mark is dropped), otherwise
// Windows-1252, the code page older files were written in.

#include <QByteArray>
#include <QString>

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const QByteArray &bytes);

QString DecodeWindows1252(const QByteArray &bytes);

QString DecodeText(const QByteArray &bytes);
