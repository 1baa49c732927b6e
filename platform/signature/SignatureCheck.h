#pragma once
// Checks a detached Ed25519 signature over a file, with OpenSSL.
//
// The publisher's key is one line of base64: the DER form of its
// SubjectPublicKeyInfo (what `openssl pkey -pubout -outform DER | base64 -w0`
// prints). The signature file holds the raw 64 signature bytes over the
// whole file.

#include <QString>

enum class TSignatureResult {
    Valid,        // the file is the publisher's, byte for byte
    Invalid,      // the signature does not match the file under that key
    CannotVerify, // no usable key, or the file or its signature cannot be read
};

// Whether the text is a publisher key as described above.
bool IsPublicKey(const QString &publicKeyBase64);

TSignatureResult VerifyDetachedSignature(const QString &file, const QString &signatureFile,
                                         const QString &publicKeyBase64);
