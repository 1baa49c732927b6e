#pragma once
// Hand-made dBase files for tests: the bytes are spelled out here, apart
// from the table layer, so that tests compare against an expectation of
// their own.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <vector>

namespace DbfBytes {

struct Field
{
    const char *Name;
    char Type;
    int Length;
    int Decimals = 0;
};

inline void PutLE16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

inline void PutLE32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A dBase III/IV style file (32-byte descriptors). Each record is given
// with its deletion flag (' ' or '*') in front.
inline QByteArray Make(const std::vector<Field> &fields, const std::vector<QByteArray> &records,
                       unsigned char version = 0x03, unsigned char languageDriver = 0)
{
    int recordLength = 1;
    for (const Field &f : fields)
        recordLength += f.Length;
    QByteArray bytes(32, '\0');
    bytes[0] = char(version);
    PutLE32(bytes, 4, quint32(records.size()));
    PutLE16(bytes, 8, 32 + 32 * int(fields.size()) + 1);
    PutLE16(bytes, 10, recordLength);
    bytes[29] = char(languageDriver);
    for (const Field &f : fields) {
        QByteArray d(32, '\0');
        std::memcpy(d.data(), f.Name, std::strlen(f.Name));
        d[11] = f.Type;
        d[16] = char(f.Length);
        d[17] = char(f.Decimals);
        bytes += d;
    }
    bytes += char(0x0D);
    for (const QByteArray &r : records)
        bytes += r;
    bytes += char(0x1A);
    return bytes;
}

// A dBase 7 file: 68-byte header and 48-byte descriptors.
inline QByteArray MakeDb7(const std::vector<Field> &fields, const std::vector<QByteArray> &records)
{
    int recordLength = 1;
    for (const Field &f : fields)
        recordLength += f.Length;
    QByteArray bytes(68, '\0');
    bytes[0] = 0x04;
    PutLE32(bytes, 4, quint32(records.size()));
    PutLE16(bytes, 8, 68 + 48 * int(fields.size()) + 1);
    PutLE16(bytes, 10, recordLength);
    for (const Field &f : fields) {
        QByteArray d(48, '\0');
        std::memcpy(d.data(), f.Name, std::strlen(f.Name));
        d[32] = f.Type;
        d[33] = char(f.Length);
        d[34] = char(f.Decimals);
        bytes += d;
    }
    bytes += char(0x0D);
    for (const QByteArray &r : records)
        bytes += r;
    bytes += char(0x1A);
    return bytes;
}

inline void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of a field of a record (1-based) in the bytes of a dBase
// III/IV file, as stored (numbers right-aligned); empty when there is no
// such record or field.
inline QByteArray FieldText(const QByteArray &bytes, int recNo, const char *name)
{
    if (bytes.size() < 32)
        return {};
    const auto le16 = [&](int at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    const int headerLength = le16(8);
    const int recordLength = le16(10);
    int offset = 1; // the deletion flag
    for (int at = 32; at + 32 <= headerLength && bytes[at] != 0x0D; at += 32) {
        const int length = uchar(bytes[at + 16]);
        if (qstricmp(bytes.mid(at, 11).constData(), name) == 0) {
            const qsizetype start = qsizetype(headerLength) + qsizetype(recNo - 1) * recordLength + offset;
            return recNo >= 1 && start + length <= bytes.size() ? bytes.mid(start, length) : QByteArray();
        }
        offset += length;
    }
    return {};
}

} // namespace DbfBytes
