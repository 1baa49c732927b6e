// Whole-file writes through a temporary file: a write, flush or sync that
// fails leaves the old file byte for byte and no temporary file, and says
// why; the writes fail for real (a file-size limit, a full tmpfs where the
// test may mount one) and through the injected fault.
#include "AtomicFile.h"
#include "WriteFaultScope.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A missing file reads as <missing>, so it cannot match an expected empty content.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT in a void helper returns only from the helper, and the calling test goes on.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden is included so that dot-named temporary files would also be counted.
QStringList Files(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

class AtomicFileTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    QString PathOf(const QString &name) const { return Dir.filePath(name); }
};

TEST_F(AtomicFileTest, WritesAndReplacesWithNothingLeftBeside)
{
    ASSERT_TRUE(WriteFileAtomically(PathOf("a.plc"), "first"));
    ASSERT_TRUE(WriteFileAtomically(PathOf("a.plc"), "second"));
    EXPECT_EQ(Read(PathOf("a.plc")), "second");
    EXPECT_EQ(Files(Dir.path()), QStringList{"a.plc"});
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const QByteArray old = "v.2.5#\n3#2800#2070#Pal##\n";
    const QByteArray small(300, 'n');
    const QByteArray large(200000, 'n'); // more than the device's buffer
    // From the cases, the fault's first field is the error number, the second is how many bytes
    // pass before writes fail, and the third makes the sync fail after all writes pass.
    const struct
    {
        const char *Name;
        TWriteFault Fault;
        QByteArray Content;
        bool PieceByPiece;
        int Why; // the error number whose system text is the reason
    } cases[] = {
        {"small file, nothing written", {ENOSPC, 0, false}, small, false, ENOSPC},
        {"small file failing at its last flush", {ENOSPC, 100, false}, small, true, ENOSPC},
        {"large file failing halfway", {ENOSPC, 70000, false}, large, true, ENOSPC},
        {"large file in one write", {EIO, 1000, false}, large, false, EIO},
        {"every write passes, the sync fails", {ENOSPC, 0, true}, small, false, ENOSPC},
        {"quota", {EDQUOT, 0, false}, small, true, EDQUOT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = PathOf("panels.plc");
        // Every case starts from the same old content.
        Write(path, old);
        QString error;
        bool written;
        {
            // The fault lasts only for this block, so the Read and Files checks after it run
            // without it.
            const TWriteFaultScope fault(c.Fault);
            if (c.PieceByPiece)
                // The writer ignores each result: the device still keeps the failure.
                written = WriteFileAtomically(path, [&](QIODevice &file) {
                    // 300 bytes in pieces of 7 make 43 writes, the last one 6 bytes long (42 × 7 =
                    // 294).
                    for (qsizetype at = 0; at < c.Content.size(); at += 7)
                        file.write(c.Content.mid(at, 7));
                    return true;
                }, &error);
            else
                written = WriteFileAtomically(path, c.Content, &error);
        }
        EXPECT_FALSE(written);
        // The error is exactly the system text of the error number, with no path added.
        EXPECT_EQ(error, SystemErrorText(c.Why));
        EXPECT_EQ(Read(path), old);
        // No temporary file is left beside the old one.
        EXPECT_EQ(Files(Dir.path()), QStringList{"panels.plc"});
    }
}

TEST_F(AtomicFileTest, AWriterThatGivesUpLeavesTheOldFile)
{
    Write(PathOf("plan.pln"), "old");
    QString error;
    // A writer that returns false fails the whole write, even after some bytes were written. The
    // error text must still not be empty.
    EXPECT_FALSE(WriteFileAtomically(PathOf("plan.pln"), [](QIODevice &file) {
        file.write("half");
        return false;
    }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(PathOf("plan.pln")), "old");
    EXPECT_EQ(Files(Dir.path()), QStringList{"plan.pln"});
}

TEST_F(AtomicFileTest, AFileSizeLimitFailsTheWriteForReal)
{
    const QString path = PathOf("parts.pie");
    Write(path, "old parts");
    // The kernel refuses bytes past the limit, as a full disk refuses them.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    // Only the soft limit is lowered, so the saved limit can be restored.
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QString error;
    // 5000 bytes pass the 4096-byte limit.
    const bool written = WriteFileAtomically(path, QByteArray(5000, 'x'), &error);
    // The limit is restored before any check, so a failed expectation does not leave later file
    // writes limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, SystemErrorText(EFBIG));
    EXPECT_EQ(Read(path), "old parts");
    EXPECT_EQ(Files(Dir.path()), QStringList{"parts.pie"});
}

TEST_F(AtomicFileTest, AFullTmpfsKeepsTheOldFile)
{
    const QString mountPoint = PathOf("full");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QByteArray native = QFile::encodeName(mountPoint);
    // Mounting needs privileges, so the test is skipped without them.
    if (mount("tmpfs", native.constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no rights to mount a small file system here";
    const QString path = mountPoint + "/brivanto.cfg";
    Write(path, "[Settings]\r\nDBDir=/data/\r\n");
    {
        QFile fill(mountPoint + "/fill");
        // Unbuffered makes each write reach the file system, so the loop stops at the first short
        // write, when the 256k file system is full.
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (fill.write(block) == block.size()) {
        }
    }
    QString error;
    const bool written = WriteFileAtomically(path, QByteArray("[Settings]\r\nDBDir=/elsewhere/\r\n"), &error);
    // The results are read before unmounting, because the files on the tmpfs are gone once it is
    // unmounted.
    const QByteArray kept = Read(path);
    const QStringList files = Files(mountPoint);
    umount(native.constData());
    EXPECT_FALSE(written);
    EXPECT_EQ(error, SystemErrorText(ENOSPC));
    EXPECT_EQ(kept, "[Settings]\r\nDBDir=/data/\r\n");
    // Only the old file and the filler remain, with no temporary file.
    EXPECT_EQ(files, (QStringList{"brivanto.cfg", "fill"}));
}

TEST_F(AtomicFileTest, KeepsThePermissionsAndWritesThroughALink)
{
    const QString path = PathOf("brivanto.cfg");
    Write(path, "old");
    // Owner read and write with group read is mode 0640, which is checked after the replacement.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(path, PathOf("link.cfg")));
    // Writing through the link replaces the target's contents, and the link stays a link.
    ASSERT_TRUE(WriteFileAtomically(PathOf("link.cfg"), "new"));
    EXPECT_EQ(Read(path), "new");
    EXPECT_TRUE(QFileInfo(PathOf("link.cfg")).isSymLink());
    struct stat info = {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, LeftTemporaryFilesOfTheNamedFilesAreRemoved)
{
    // A copy the user named is no temporary file: no digit, no capital.
    for (const char *name : {"plan.pln", "plan.pln.Ab3xZ9", "Panels.PLC.0a0B00", "parts.pie.k", "notes.txt.Ab3xZ9",
                             "plan.pln.Ab3xZ9.keep", "en.lng.qW3rty", "plan.plnXAb3xZ9", "plan.pln.backup",
                             "parts.pie.BACKUP", "parts.pie.2024v1"})
        Write(PathOf(name), "x");
    // The named files match without regard to case (Panels.PLC), and patterns such as *.lng are
    // allowed. Each removed suffix here is six characters with both a digit and a capital. backup
    // has neither, BACKUP has no digit, 2024v1 has no capital, and k is too short, so those stay,
    // as do a suffix followed by more text, a missing dot and an unnamed file.
    const QStringList removed = RemoveLeftTemporaryFiles(Dir.path(), {"plan.pln", "panels.plc", "parts.pie", "*.lng"});
    // The removed names come back in case-insensitive order: en, Panels, plan.
    EXPECT_EQ(removed, (QStringList{"en.lng.qW3rty", "Panels.PLC.0a0B00", "plan.pln.Ab3xZ9"}));
    EXPECT_EQ(Files(Dir.path()), (QStringList{"notes.txt.Ab3xZ9", "parts.pie.2024v1", "parts.pie.BACKUP", "parts.pie.k",
                                             "plan.pln", "plan.pln.Ab3xZ9.keep", "plan.pln.backup", "plan.plnXAb3xZ9"}));
}

TEST_F(AtomicFileTest, InPlaceWritesFailAsTheFaultSays)
{
    const QString path = PathOf("stock.db");
    Write(path, "0123456789");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QString error;
    {
        // Three bytes pass before the fault. Writing abcdef at offset 2 therefore stores abc over
        // 234 and then fails.
        const TWriteFaultScope fault({ENOSPC, 3, false});
        EXPECT_FALSE(WriteAllBytes(file.handle(), "abcdef", 6, 2, &error));
    }
    EXPECT_EQ(error, SystemErrorText(ENOSPC));
    EXPECT_EQ(Read(path), "01abc56789"); // what got through before the disk filled
    // With the scope ended, writes work again. The offset, not the file position, decides where XY
    // lands: positions 8 and 9.
    EXPECT_TRUE(WriteAllBytes(file.handle(), "XY", 2, 8, &error));
    EXPECT_EQ(Read(path), "01abc567XY");
}

} // namespace
