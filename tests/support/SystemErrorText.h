#pragma once
// The system's text for an error number, as the program shows it: in the
// language of the user's locale ("No space left on device" under C, the
// German words on a German desktop).
#include <QString>

#include <cerrno>
#include <cstring>

inline QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
