#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<TWriteFault> &Fault()
{
    static std::optional<TWriteFault> fault;
    return fault;
}

QString SystemError(int error) { return QString::fromLocal8Bit(strerror(error)); }

// One write as the system makes it, or as the test fault lets it through.
ssize_t WriteOnce(int fd, const char *data, size_t size, qint64 offset)
{
    std::optional<TWriteFault> &fault = Fault();
    const bool counted = fault && !fault->AtSync;
    if (counted) {
        if (fault->BytesBefore <= 0) {
            errno = fault->Error;
            return -1;
        }
        size = size_t(std::min(qint64(size), fault->BytesBefore));
    }
    const ssize_t n = offset >= 0 ? ::pwrite(fd, data, size, off_t(offset)) : ::write(fd, data, size);
    if (counted && n > 0)
        fault->BytesBefore -= n;
    return n;
}

// Data on its way to the disk before the rename: fdatasync reports what a
// file system that allocates late finds only now (a full disk, too).
bool SyncToDisk(int fd, QString &why)
{
    if (const std::optional<TWriteFault> &fault = Fault(); fault && fault->AtSync) {
        why = SystemError(fault->Error);
        return false;
    }
    while (::fdatasync(fd) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EINVAL || errno == EROFS)
            return true; // a file system that cannot synchronise this file
        why = SystemError(errno);
        return false;
    }
    return true;
}

// What the write callback writes into: the bytes gather in a buffer and go
// to the file in large writes; the first failure is kept and every later
// write refused, so that no failure is lost between two checks.
class TCheckedFileDevice final : public QIODevice
{
public:
    explicit TCheckedFileDevice(int fd) : m_fd(fd)
    {
        m_buffer.reserve(kBufferSize);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Writes what is still held; false when any write has failed.
    bool Finish() { return Flush(); }
    QString Failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_buffer.size() + size > kBufferSize && !Flush())
            return -1;
        if (!m_failure.isEmpty())
            return -1;
        if (size >= kBufferSize) {
            if (!WriteAllBytes(m_fd, data, size, -1, &m_failure)) {
                setErrorString(m_failure);
                return -1;
            }
        } else {
            m_buffer.append(data, size);
        }
        return size;
    }

private:
    static constexpr qsizetype kBufferSize = 64 * 1024;

    bool Flush()
    {
        if (!m_failure.isEmpty())
            return false;
        const bool ok = m_buffer.isEmpty() || WriteAllBytes(m_fd, m_buffer.constData(), m_buffer.size(), -1, &m_failure);
        m_buffer.clear();
        if (!ok)
            setErrorString(m_failure);
        return ok;
    }

    int m_fd;
    QByteArray m_buffer;
    QString m_failure;
};

// Six letters and digits with at least one digit, one capital and one small
// letter each, so that the suffix never reads as a word that a user might
// give a copy of a file ("brivanto.cfg.backup").
bool IsTemporarySuffix(QStringView suffix)
{
    if (suffix.size() != 6)
        return false;
    bool digit = false, upper = false, lower = false;
    for (const QChar c : suffix) {
        const char16_t u = c.unicode();
        digit |= u >= u'0' && u <= u'9';
        upper |= u >= u'A' && u <= u'Z';
        lower |= u >= u'a' && u <= u'z';
        if (!(u < 128 && c.isLetterOrNumber()))
            return false;
    }
    return digit && upper && lower;
}

QByteArray RandomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(6, '0');
    do {
        for (char &c : suffix)
            c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    } while (!IsTemporarySuffix(QString::fromLatin1(suffix)));
    return suffix;
}

bool WriteThroughTemporaryFile(const QString &path, const std::function<bool(QIODevice &)> &write, QString &why)
{
    // A link is written through: its target is replaced and the link stays.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink())
        target = info.symLinkTarget();
    const QByteArray native = QFile::encodeName(target);
    struct stat old = {};
    const bool exists = ::stat(native.constData(), &old) == 0;

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = native + '.' + RandomSuffix();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            why = SystemError(errno);
            return false;
        }
    }
    if (fd < 0) {
        why = SystemError(EEXIST);
        return false;
    }
    if (exists)
        (void)::fchmod(fd, old.st_mode & 07777); // the old file's permissions stay

    bool ok;
    {
        TCheckedFileDevice device(fd);
        ok = write(device) && device.Finish();
        if (!ok)
            why = device.Failure().isEmpty() ? QStringLiteral("the content could not be made") : device.Failure();
    }
    if (ok)
        ok = SyncToDisk(fd, why);
    if (::close(fd) != 0 && ok) {
        why = SystemError(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.constData(), native.constData()) != 0) {
        why = SystemError(errno);
        ok = false;
    }
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

} // namespace

bool WriteAllBytes(int fd, const char *data, qint64 size, qint64 offset, QString *error)
{
    while (size > 0) {
        const ssize_t n = WriteOnce(fd, data, size_t(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (error)
                *error = n < 0 ? SystemError(errno) : QStringLiteral("nothing was written");
            return false;
        }
        data += n;
        size -= n;
        if (offset >= 0)
            offset += n;
    }
    return true;
}

bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    return WriteFileAtomically(path, [&data](QIODevice &file) { return file.write(data) == data.size(); }, error);
}

bool WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error)
{
    QString why;
    const bool ok = WriteThroughTemporaryFile(path, write, why);
    if (!ok && error)
        *error = why;
    return ok;
}

QStringList RemoveLeftTemporaryFiles(const QString &folder, const QStringList &fileNames)
{
    QStringList bases;
    for (const QString &name : fileNames)
        bases << QRegularExpression::wildcardToRegularExpression(name, QRegularExpression::UnanchoredWildcardConversion);
    if (bases.isEmpty())
        return {};
    // Names compared without regard to case, as the tables are found.
    const QRegularExpression temporary(QStringLiteral("^(?:%1)\\.[A-Za-z0-9]{6}$").arg(bases.join(u'|')),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList removed;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (temporary.match(name).hasMatch() && IsTemporarySuffix(QStringView(name).right(6))
            && QFile::remove(dir.filePath(name)))
            removed << name;
    return removed;
}

void SetWriteFault(const std::optional<TWriteFault> &fault) { Fault() = fault; }
