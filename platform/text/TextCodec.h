#pragma once
// How the program turns the bytes of a text file into text: UTF-8 when the
// bytes are valid UTF-8 (a leading byte-order mark is dropped), otherwise
// Windows-1252, the code page older files were written in.

#include <QByteArray>
#include <QString>

#include <optional>

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const QByteArray &bytes);

QString DecodeWindows1252(const QByteArray &bytes);

QString DecodeText(const QByteArray &bytes);

// Why bytes cannot be an 8-bit text file, or empty: a NUL byte (binary
// data, or UTF-16 text) names the first one, as "a NUL byte at byte 12".
QString NulByteProblem(const QByteArray &bytes);

// The text of a file that must hold text: UTF-16 with a byte-order mark
// (little or big endian) is decoded as such, other bytes as DecodeText does.
// Nothing, with the reason in *problem, when the bytes are no text: UTF-16
// that does not decode, a NUL byte, or a control character that no text
// holds (below a blank, other than tab, line feed, vertical tab, form feed,
// carriage return and the end-of-file mark 0x1A of old editors).
std::optional<QString> DecodeTextFile(const QByteArray &bytes, QString *problem = nullptr);
