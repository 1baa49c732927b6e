#pragma once
// An Ed25519 key pair made for one test, signing files the way the
// publisher signs a package: the raw 64-byte signature over the whole file.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/evp.h>
#include <openssl/x509.h>

class TSigningKey
{
public:
    TSigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~TSigningKey() { EVP_PKEY_free(m_key); }
    TSigningKey(const TSigningKey &) = delete;
    TSigningKey &operator=(const TSigningKey &) = delete;

    bool Valid() const { return m_key != nullptr; }

    // The public half as the settings hold it: base64 of the DER
    // SubjectPublicKeyInfo, one line.
    QString PublicKeyBase64() const
    {
        unsigned char *der = nullptr;
        const int size = i2d_PUBKEY(m_key, &der);
        if (size <= 0)
            return {};
        const QByteArray bytes(reinterpret_cast<const char *>(der), size);
        OPENSSL_free(der);
        return QString::fromLatin1(bytes.toBase64());
    }

    QByteArray Sign(const QByteArray &data) const
    {
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        QByteArray signature(64, '\0');
        size_t size = size_t(signature.size());
        const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key) == 1 &&
                        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &size,
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       size_t(data.size())) == 1;
        EVP_MD_CTX_free(ctx);
        return ok ? signature.left(qsizetype(size)) : QByteArray();
    }

    // Writes data into path and its signature into path + ".sig".
    bool WriteSigned(const QString &path, const QByteArray &data) const
    {
        return Write(path, data) && Write(path + ".sig", Sign(data));
    }

    static bool Write(const QString &path, const QByteArray &data)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }

private:
    EVP_PKEY *m_key;
};
