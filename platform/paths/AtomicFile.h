#pragma once
// Every file the program rewrites as a whole goes through here: the bytes
// are written to a temporary file in the same folder, which is then renamed
// over the old file, so a crash or a full disk never leaves half a file.

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Returns false, with the reason in *error when given, when the file could
// not be written; the old file is then left as it was.
bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// The same for a file written piece by piece: `write` writes the whole
// content into the device and returns false when a write failed.
bool WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                         QString *error = nullptr);
