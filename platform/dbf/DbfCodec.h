#pragma once
// Text of character fields, in the code page that a table's language-driver
// byte names. A table without a known code page (byte 0) is the program's
// own, which writes UTF-8, or one the older program left in its desktop's
// code page: each value is read as a text file is (DecodeText), UTF-8 when
// its bytes are valid UTF-8, else in the code page of the user's locale.
// Such a table is written in UTF-8.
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
