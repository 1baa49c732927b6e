#include "SignatureCheck.h"
#include "SigningKey.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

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
        QFile::remove(package);
        QFile::remove(signature);
        c.Prepare();
        EXPECT_EQ(VerifyDetachedSignature(package, signature, c.Key), c.Expected);
    }
}
