#pragma once
// Every file the program rewrites as a whole goes through here: the bytes
// are written to a temporary file in the same folder, which is then renamed
// over the old file, so a crash or a full disk never leaves half a file.
//
// Every write, the flush to disk and the close are checked; on any failure
// the temporary file is removed and the old file stays byte for byte. The
// reason given is the system's ("No space left on device").
//
// The temporary file is named after the target plus a dot and six letters
// and digits, at least one digit, one capital and one small letter among
// them ("plan.pln.a1B2c3"); a program killed while writing leaves it
// behind, and RemoveLeftTemporaryFiles clears such files from a folder the
// program owns.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <optional>

class QIODevice;

// Returns false, with the reason in *error when given, when the file could
// not be written; the old file is then left as it was.
bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// The same for a file written piece by piece: `write` writes the whole
// content into the device and returns false when a write failed. The device
// keeps the first failure, so a write whose result was not looked at still
// fails the whole file.
bool WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                         QString *error = nullptr);

// Writes all the bytes to an open file descriptor, at the offset when it is
// not negative (in place) or else at the file's position, going on after a
// short write. Returns false with the system's reason in *error.
bool WriteAllBytes(int fd, const char *data, qint64 size, qint64 offset, QString *error);

// Removes the temporary files that an interrupted atomic write of one of
// these file names left in the folder (names without regard to case, "*"
// for any part of a name); returns the names removed. Only for folders the
// program owns.
QStringList RemoveLeftTemporaryFiles(const QString &folder, const QStringList &fileNames);

// For tests: makes the writes above fail as a full or failing disk does.
// While a fault is set, every write through WriteAllBytes or an atomic write
// fails with Error once BytesBefore more bytes have been written (a short
// write first, when a write crosses that mark); with AtSync the writes pass
// and the flush to disk of an atomic write fails instead.
struct TWriteFault
{
    int Error = ENOSPC;
    qint64 BytesBefore = 0;
    bool AtSync = false;
};
void SetWriteFault(const std::optional<TWriteFault> &fault);
