/*
 * Holds an exclusive advisory lock on a lock file of fixed name inside a data folder, for as long
 * as its descriptor stays open. Release, or the destructor, closes the descriptor, and closing it
 * drops the lock.
 */
#include "DataDirLock.h"

#include "DbfError.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TDataDirLock::~TDataDirLock() { Release(); }

void TDataDirLock::Acquire(const QString &folder)
{
    // A second Acquire while the lock is held does nothing, so the folder passed to it is ignored.
    if (Held())
        return;
    const QString path = QDir(folder).filePath(QString::fromLatin1(FileName));
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw EDbfError(QStringLiteral("The lock file %1 cannot be made: %2")
                            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(errno))));
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting. errno
    // is saved first because close may change it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw EDbfError(QStringLiteral("The data in %1 is in use by another instance of the program.")
                                .arg(QDir::toNativeSeparators(folder)));
        throw EDbfError(QStringLiteral("The lock file %1 cannot be locked: %2")
                            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(error))));
    }
    // The process number, for a person who wonders who holds the folder.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) < 0) {
        // The lock itself is what counts; the note is a courtesy.
    }
    // The descriptor is stored only after the lock succeeded, so Held stays false after any throw.
    m_Fd = fd;
}

void TDataDirLock::Release()
{
    if (m_Fd >= 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
}
