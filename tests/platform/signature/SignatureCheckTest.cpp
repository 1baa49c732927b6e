/*
 * Tests VerifyDetachedSignature, which checks a package file against a separate signature file
 * under a base64 public key and answers Valid, Invalid or CannotVerify. The first test builds
 * every case from a fresh package and signature made with TSigningKey, then changes the data, the
 * signature, the key or the files. A changed or cut signature, or one made by another key, is
 * Invalid, while an unusable key or a missing file is CannotVerify. The second test signs with the
 * openssl command line and checks that the program accepts that key and that signature.
 */
#include "SignatureCheck.h"
#include "SigningKey.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes the bytes by value and toggles the lowest bit of one of them, so each case changes a copy
// and the original data stays as it was.
QByteArray Flip(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x01);
    return bytes;
}

} // namespace

TEST(SignatureCheckTest, OnlyTheUntouchedFileUnderThePublishersKeyIsValid)
{
    TSigningKey publisher, stranger;
    ASSERT_TRUE(publisher.Valid() && stranger.Valid());
    QTemporaryDir dir;
    const QString package = dir.filePath("Brivanto_update.deb");
    const QString signature = package + ".sig";
    const QByteArray data = QByteArray("!<arch>\n") + QByteArray(100000, 'p');
    const QString key = publisher.PublicKeyBase64();

    struct
    {
        const char *Name;
        std::function<void()> Prepare;
        QString Key;
        TSignatureResult Expected;
    } cases[] = {
        {"valid", [&] { publisher.WriteSigned(package, data); }, key, TSignatureResult::Valid},
        {"key with a line break", [&] { publisher.WriteSigned(package, data); }, key + "\n", TSignatureResult::Valid},
        {"empty file", [&] { publisher.WriteSigned(package, QByteArray()); }, key, TSignatureResult::Valid},
        {"a byte of the package changed",
         [&] {
             publisher.WriteSigned(package, data);
             // The signature still matches the original data, but the package on disk now differs
             // from it in a single bit.
             TSigningKey::Write(package, Flip(data, 5000));
         },
         key, TSignatureResult::Invalid},
        {"a byte of the signature changed",
         [&] {
             publisher.WriteSigned(package, data);
             TSigningKey::Write(signature, Flip(publisher.Sign(data), 10));
         },
         key, TSignatureResult::Invalid},
        {"signature cut",
         [&] {
             publisher.WriteSigned(package, data);
             // A cut signature counts as Invalid, not CannotVerify: the check still runs and
             // fails.
             TSigningKey::Write(signature, publisher.Sign(data).left(63));
         },
         key, TSignatureResult::Invalid},
        {"signed by another key", [&] { stranger.WriteSigned(package, data); }, key, TSignatureResult::Invalid},
        {"no key", [&] { publisher.WriteSigned(package, data); }, QString(), TSignatureResult::CannotVerify},
        {"a key that is not base64", [&] { publisher.WriteSigned(package, data); }, "not a key!",
         TSignatureResult::CannotVerify},
        {"a key cut short", [&] { publisher.WriteSigned(package, data); }, key.left(20),
         TSignatureResult::CannotVerify},
        {"signature missing",
         [&] {
             publisher.WriteSigned(package, data);
             QFile::remove(signature);
         },
         key, TSignatureResult::CannotVerify},
        {"package missing",
         [&] {
             publisher.WriteSigned(package, data);
             QFile::remove(package);
         },
         key, TSignatureResult::CannotVerify},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both files are removed before each case so nothing an earlier case left behind can make
        // a later one pass.
        QFile::remove(package);
        QFile::remove(signature);
        c.Prepare();
        EXPECT_EQ(VerifyDetachedSignature(package, signature, c.Key), c.Expected);
    }
}

// A publisher makes the key and signs the package with the commands the
// README gives; the program's check accepts that package and that key.
TEST(SignatureCheckTest, APackageSignedWithThePublishersCommandsIsAccepted)
{
    QTemporaryDir dir;
    // Runs a command through /bin/sh in the temporary folder, waits up to 60 seconds, fails the
    // test on a bad exit and returns what the command printed.
    auto shell = [&](const QString &command) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        const bool finished = p.waitForFinished(60000);
        EXPECT_TRUE(finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            << command.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QString::fromLatin1(p.readAllStandardOutput());
    };
    TSigningKey::Write(dir.filePath("brivanto_2.5.1_amd64.deb"), QByteArray("!<arch>\n") + QByteArray(50000, 'd'));
    shell("openssl genpkey -algorithm ed25519 -out publisher.pem");
    // The public key as DER, then base64 with -w0 so it comes out on one line.
    const QString key = shell("openssl pkey -in publisher.pem -pubout -outform DER | base64 -w0");
    // -rawin signs the file's bytes as they are rather than a digest made first, which is the form
    // the check is expected to accept.
    shell("openssl pkeyutl -sign -rawin -inkey publisher.pem "
          "-in brivanto_2.5.1_amd64.deb -out brivanto_2.5.1_amd64.deb.sig");
    const QString package = dir.filePath("brivanto_2.5.1_amd64.deb");
    EXPECT_TRUE(IsPublicKey(key)) << key.toStdString();
    EXPECT_EQ(VerifyDetachedSignature(package, package + ".sig", key), TSignatureResult::Valid);
    // The package is rewritten after signing, so the same signature and key must now give Invalid.
    TSigningKey::Write(package, QByteArray("!<arch>\n") + QByteArray(50000, 'e'));
    EXPECT_EQ(VerifyDetachedSignature(package, package + ".sig", key), TSignatureResult::Invalid);
}
