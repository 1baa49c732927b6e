/*
 * Checks a detached Ed25519 signature over a file with OpenSSL. ReadPublicKey turns the base64 DER
 * key into an EVP_PKEY, and both IsPublicKey and VerifyDetachedSignature use it. Verification
 * takes the key first, then the signature file, then maps the data file and passes both to the
 * one-shot EVP_DigestVerify. No key or an unreadable file gives CannotVerify; a signature of the
 * wrong length or a mismatch gives Invalid.
 */
#include "SignatureCheck.h"

#include <QByteArray>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace {

constexpr qint64 kSignatureSize = 64;

struct TKeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct TContextFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};

std::unique_ptr<EVP_PKEY, TKeyFree> ReadPublicKey(const QString &base64)
{
    // With AbortOnBase64DecodingErrors, bad base64 decodes to an empty array, which the next line
    // refuses.
    const QByteArray der = QByteArray::fromBase64(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (der.isEmpty())
        return nullptr;
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    // d2i_PUBKEY moves p past the bytes it parsed, so the test below finds trailing bytes after
    // the key.
    std::unique_ptr<EVP_PKEY, TKeyFree> key(d2i_PUBKEY(nullptr, &p, long(der.size())));
    // The whole text must be the key, and the key an Ed25519 one.
    if (!key || p != reinterpret_cast<const unsigned char *>(der.constData()) + der.size() ||
        EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

bool IsPublicKey(const QString &publicKeyBase64) { return ReadPublicKey(publicKeyBase64) != nullptr; }

TSignatureResult VerifyDetachedSignature(const QString &file, const QString &signatureFile,
                                         const QString &publicKeyBase64)
{
    const auto key = ReadPublicKey(publicKeyBase64);
    if (!key)
        return TSignatureResult::CannotVerify;

    QFile sigFile(signatureFile);
    if (!sigFile.open(QIODevice::ReadOnly))
        return TSignatureResult::CannotVerify;
    // Reading one byte past 64 lets a longer file show as 65 bytes, so it is refused just as a
    // shorter one is.
    const QByteArray signature = sigFile.read(kSignatureSize + 1);
    if (signature.size() != kSignatureSize)
        return TSignatureResult::Invalid;

    QFile data(file);
    if (!data.open(QIODevice::ReadOnly))
        return TSignatureResult::CannotVerify;
    const qint64 size = data.size();
    // An empty file cannot be mapped, so this byte gives EVP_DigestVerify a non-null pointer to go
    // with length 0.
    static const unsigned char empty = 0;
    const unsigned char *bytes = &empty;
    if (size > 0) {
        bytes = data.map(0, size);
        if (!bytes)
            return TSignatureResult::CannotVerify;
    }

    std::unique_ptr<EVP_MD_CTX, TContextFree> ctx(EVP_MD_CTX_new());
    // No digest is named because Ed25519 hashes the message itself and only allows the one-shot
    // verify call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return TSignatureResult::CannotVerify;
    const int verdict = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                         size_t(signature.size()), bytes, size_t(size));
    if (verdict == 1)
        return TSignatureResult::Valid;
    // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and any other value for an error.
    return verdict == 0 ? TSignatureResult::Invalid : TSignatureResult::CannotVerify;
}
