#pragma once
// Text of character fields, in the code page that a table's language-driver
// byte names. Tables without a known code page (byte 0, which our own tables
// carry) hold UTF-8; text in them that is not valid UTF-8 is read as
// Windows-1252.
#include <QByteArray>
#include <QString>

class TDbfCodec
{
public:
    explicit TDbfCodec(unsigned char languageDriver = 0);

    // The iconv name of the code page, or empty for UTF-8.
    QByteArray CodePage() const { return m_CodePage; }

    QString Decode(const QByteArray &bytes) const;

    // Encodes text in at most maxBytes bytes, dropping whole characters from
    // the end when it is longer. Returns false when a character cannot be
    // written in the table's code page.
    bool Encode(const QString &text, int maxBytes, QByteArray &out) const;

    static QByteArray CodePageOf(unsigned char languageDriver);

private:
    QByteArray m_CodePage;
};
