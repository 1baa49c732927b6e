#pragma once
// How the program turns the bytes of a text file into text: UTF-8 when the
// bytes are valid UTF-8 (a leading byte-order mark is dropped), otherwise
// the Windows code page that goes with the user's locale, the code page the
// older program wrote its files in on that user's desktop.

#include <QByteArray>
#include <QString>

#include <optional>

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const QByteArray &bytes);

// The Windows ANSI code page of a POSIX locale name ("ro_RO.UTF-8",
// "sr_RS@latin", "ru", "C"), by its language as Windows maps it: 1250 for
// Central European languages (and Serbian in Latin letters), 1251 for
// Cyrillic ones, 1253 Greek, 1254 Turkish and Azeri, 1255 Hebrew, 1256
// Arabic, Persian and Urdu, 1257 Baltic, 1258 Vietnamese; 1252 for every
// other language, the C and POSIX locales and an empty name.
int AnsiCodePageOf(const QString &localeName);

// The code page of the locale the program runs in: that of LC_ALL, else
// LC_CTYPE, else LANG (the first one set and not empty), as the C library
// takes them for characters. Read from the environment when first asked.
int AnsiCodePage();
// Takes the code page anew: that of the locale named, or, when none is
// named, that of the environment as it is now.
void ReloadAnsiCodePage(const QString &localeName = QString());

// Bytes in one of the Windows code pages 1250 to 1258 (any other number is
// taken as 1252), through iconv. A byte that the code page leaves undefined
// is read as the character of the same value, as Windows does for those of
// Windows-1252. A letter followed by a combining mark of Windows-1255 or
// 1258 reads as the one composed character where Unicode has it.
QString DecodeCodePage(const QByteArray &bytes, int codePage);
QString DecodeWindows1252(const QByteArray &bytes);
// Bytes in the code page of the user's locale (AnsiCodePage).
QString DecodeAnsi(const QByteArray &bytes);

// UTF-8 when the bytes are valid UTF-8, else DecodeAnsi.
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
