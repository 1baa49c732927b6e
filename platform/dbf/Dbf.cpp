/*
 * Reads a whole dBase table into memory, serves its records through a cursor with typed field
 * accessors, and writes changes back into the file in place. Open locks the file, parses the
 * header and field descriptors into FieldInfo entries, copies every record into m_Records and cuts
 * off bytes past the counted records. A TField holds only its table and field index; it reads from
 * whichever buffer ReadBuffer picks (a peeked record, the edit buffer or the current record) and
 * writes only into the edit buffer. Edit or Append starts an edit, and Post writes the record,
 * plus the header count for an insert; navigation posts a pending edit first. Pack and EmptyTable
 * write a whole new file and reopen it.
 */
#include "Dbf.h"

#include "AtomicFile.h"
#include "DbfDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The first byte of each record is its flag: this marks it deleted, and a blank (as Append writes
// it) marks it live.
constexpr char Deleted = '*';
constexpr char Terminator = 0x0D;
constexpr char EndOfFile = 0x1A;
// Sizes of the plain layout: a 32-byte header, then one 32-byte descriptor per field. The dBase 7
// sizes below are larger.
constexpr int HeaderSize = 32;
constexpr int DescriptorSize = 32;
constexpr int Db7HeaderSize = 68;
constexpr int Db7DescriptorSize = 48;
constexpr double MsPerDay = 86400000.0;
// Days between 0001-01-01 (counted as day 1 by dBase 7 time stamps) and
// 1899-12-30.
constexpr double Db7DayOffset = 693594.0;

// Only the low three bits of the version byte are compared, so higher bits do not change the
// answer.
bool IsDb7(unsigned char version) { return (version & 0x07) == 4; }

bool IsKnownVersion(unsigned char version)
{
    // ReadFile refuses any version byte this rejects and reports the file as damaged.
    return (version & 0x07) == 3 || IsDb7(version) || (version >= 0x30 && version <= 0x32);
}

bool IsNumericType(char type) { return type == 'N' || type == 'F'; }
// ReadFile holds binary integers to four bytes and time stamps to eight.
bool IsBinaryInteger(char type) { return type == 'I' || type == '+'; }
bool IsTimeStamp(char type) { return type == '@' || type == 'T'; }

QString TrimmedAscii(const QByteArray &raw)
{
    // Latin-1 maps every byte to one character, so no byte is refused; trimmed removes white space
    // at both ends.
    return QString::fromLatin1(raw).trimmed();
}

QByteArray TrimTrailing(QByteArray raw)
{
    qsizetype n = raw.size();
    // Only trailing blanks and NULs go, and leading blanks of a text field stay. For example, "ab
    // \0\0" becomes "ab".
    while (n > 0 && (raw.at(n - 1) == ' ' || raw.at(n - 1) == '\0'))
        --n;
    raw.truncate(n);
    return raw;
}

// The text of a numeric field. A field filled with asterisks is how other
// writers mark a missing or overflowing number: it reads as blank.
QString NumericText(const QByteArray &raw)
{
    const QString text = TrimmedAscii(raw);
    // A field of nothing but asterisks reads as blank, while "*1*" is returned as it stands and
    // later fails as a number.
    if (!text.isEmpty() && text.count(QLatin1Char('*')) == text.size())
        return {};
    return text;
}

bool IsBlank(const QByteArray &raw)
{
    // An empty array counts as blank.
    for (char c : raw)
        if (c != ' ' && c != '\0')
            return false;
    return true;
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// How many ASCII digits stand in text from position at on.
qsizetype DigitsAt(const QString &text, qsizetype at)
{
    qsizetype n = 0;
    while (at + n < text.size() && IsAsciiDigit(text.at(at + n)))
        ++n;
    return n;
}

qsizetype SignAt(const QString &text, qsizetype at)
{
    // Returns 1 when a sign stands there, so callers can add the result straight to their
    // position.
    return at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-') ? 1 : 0;
}

// A number as the numeric fields hold it: optional sign, digits, optional
// decimals and exponent. Returns false for anything else.
bool ParseNumber(const QString &text, double &value)
{
    qsizetype at = SignAt(text, 0);
    const qsizetype whole = DigitsAt(text, at);
    at += whole;
    const bool point = at < text.size() && text.at(at) == u'.';
    at += point;
    const qsizetype decimals = DigitsAt(text, at);
    at += decimals;
    // At least one digit must stand on one side of the point, so "." and "e5" fail while "1." and
    // ".5" pass.
    if (whole == 0 && (!point || decimals == 0))
        return false;
    if (at < text.size() && (text.at(at) == u'e' || text.at(at) == u'E')) {
        ++at;
        at += SignAt(text, at);
        const qsizetype exponent = DigitsAt(text, at);
        if (exponent == 0)
            return false;
        at += exponent;
    }
    // Anything left over, such as an inner blank or a second point, rejects the whole text.
    if (at != text.size())
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

bool ParseWholeNumber(const QString &text, qint64 &value)
{
    const qsizetype sign = SignAt(text, 0);
    const qsizetype digits = DigitsAt(text, sign);
    // Only an optional sign and digits pass: "12" and "-7" do, while "1.0" and "1e3" are left to
    // ParseNumber. toLongLong reports overflow through ok, so a 20-digit number fails here.
    if (digits == 0 || sign + digits != text.size())
        return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

// Little-endian integers of binary fields, read through a copy so that a
// short buffer can never be read past.
qint32 Int32LE(const QByteArray &raw, int at)
{
    // Bytes past the end of raw stay zero, so a two-byte buffer reads as just its two low bytes.
    std::array<char, 4> b{};
    for (int i = 0; i < 4 && at + i < raw.size(); ++i)
        b[size_t(i)] = raw.at(at + i);
    return qFromLittleEndian<qint32>(b.data());
}

// Callers test only the first letter, so "yes" and "True" both count as true.
bool IsTrueLetter(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

QDate ParseStoredDate(const QString &text)
{
    // The stored form yyyyMMdd is tried first, then the ISO form with dashes. An invalid result
    // means neither matched.
    QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date;
}

// Both write at a byte offset and do not grow the array, so the caller must have sized bytes to
// hold them.
void PutLE16(QByteArray &bytes, int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); }
void PutLE32(QByteArray &bytes, int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); }

// Today, asked of the clock once a second at most: a table posting many
// records does not look up the local time zone for each of them.
QDate Today()
{
    // The cache is thread-local, so each thread keeps its own second and date and needs no lock.
    thread_local qint64 second = -1;
    thread_local QDate today;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A new second reads the date again, so a change of day shows up within a second.
    if (now != second) {
        today = QDate::currentDate();
        second = now;
    }
    return today;
}

// Writes the bytes at that place of the open file in place, with no seek
// and no buffer of its own between them and the file.
bool WriteAt(QFile &file, qint64 at, const QByteArray &bytes, QString *error)
{
    return WriteAllBytes(file.handle(), bytes.constData(), bytes.size(), at, error);
}

QByteArray StampedCounts(quint32 count)
{
    const QDate today = Today();
    QByteArray bytes(7, '\0');
    // The seven header bytes from offset 1 are: the year less 1900 clamped to 0..255, the month,
    // the day, then the record count as 32 bits little-endian. For example, a year of 2030 stores
    // 130.
    bytes[0] = char(qBound(0, today.year() - 1900, 255));
    bytes[1] = char(today.month());
    bytes[2] = char(today.day());
    PutLE32(bytes, 3, count);
    return bytes;
}

} // namespace

// ---------------------------------------------------------------------------
// TFieldDef

char TFieldDef::NativeType() const
{
    // Every kind not listed here is created as a numeric 'N' field, including Integer, AutoInc,
    // Float and DateTime.
    switch (DataType) {
    case TFieldType::String: return 'C';
    case TFieldType::Boolean: return 'L';
    case TFieldType::Date: return 'D';
    default: return 'N';
    }
}

int TFieldDef::NativeSize() const
{
    switch (DataType) {
    // A string without a positive size gets 20 characters.
    case TFieldType::String: return Size > 0 ? Size : 20;
    case TFieldType::Integer:
    // Eleven characters hold any 32-bit value with its sign, -2147483648 included.
    case TFieldType::AutoInc: return 11;
    case TFieldType::Float:
    // DateTime is stored as a number of days, with the 10 decimals from NativeDecimals giving the
    // time of day.
    case TFieldType::DateTime: return 18;
    case TFieldType::Boolean: return 1;
    case TFieldType::Date: return 8;
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

int TFieldDef::NativeDecimals() const
{
    switch (DataType) {
    case TFieldType::Float: return 9;
    case TFieldType::DateTime: return 10;
    default: return 0;
    }
}

QString TFieldDef::StoredName() const
{
    // The name is cut to 10 characters and upper-cased. CreateTable writes it in this form and
    // CheckLayout compares against it.
    return Name.left(10).toUpper();
}

// ---------------------------------------------------------------------------
// TField

QString TField::FieldName() const { return m_Table->m_Fields[m_Index].Name; }
// Each accessor looks up the table's FieldInfo by index on every call; TField keeps no copy of the
// layout.
char TField::NativeType() const { return m_Table->m_Fields[m_Index].Type; }
int TField::Size() const { return m_Table->m_Fields[m_Index].Length; }
int TField::Decimals() const { return m_Table->m_Fields[m_Index].Decimals; }
TFieldType TField::DataType() const { return m_Table->m_Fields[m_Index].Kind; }

void TField::Fail(const QString &why) const
{
    throw EDbfError(QStringLiteral("Table %1, field %2: %3")
                        .arg(QDir::toNativeSeparators(m_Table->FullPath()), FieldName(), why));
}

QByteArray TField::Raw() const
{
    const QByteArray *record = m_Table->ReadBuffer();
    // With no current record (inactive, or browsing at position 0) the raw bytes are empty, and
    // every reader treats that as null or zero.
    if (!record)
        return {};
    const auto &f = m_Table->m_Fields[m_Index];
    // The +1 skips the record's flag byte.
    return record->mid(1 + f.Offset, f.Length);
}

void TField::Store(const QByteArray &bytes)
{
    const auto &f = m_Table->m_Fields[m_Index];
    // Callers pad to the field length first; the assert checks this only in debug builds.
    Q_ASSERT(bytes.size() == f.Length);
    // Writes only into the edit buffer; nothing reaches the file before Post.
    m_Table->CurrentBuffer().replace(1 + f.Offset, f.Length, bytes);
    emit m_Table->DataChanged();
}

bool TField::IsNull() const
{
    const QByteArray raw = Raw();
    if (raw.isEmpty())
        return true;
    // A logical field is null when it holds a blank or '?'. Binary integers are never null,
    // because zero bytes are a value.
    if (NativeType() == 'L')
        return raw.at(0) == ' ' || raw.at(0) == '?';
    if (IsBinaryInteger(NativeType()))
        return false;
    if (IsNumericType(NativeType()))
        return NumericText(raw).isEmpty();
    // Every other type is null when all its bytes are blank or NUL. This includes dates, text and
    // the zeroed time stamps that Clear leaves.
    return IsBlank(raw);
}

void TField::Clear()
{
    m_Table->CheckEditing();
    // Binary and time-stamp fields clear to zero bytes, which AsDateTime reads as empty; text,
    // date, logical and numeric fields clear to blanks.
    const char fill = (IsBinaryInteger(NativeType()) || IsTimeStamp(NativeType())) ? '\0' : ' ';
    Store(QByteArray(Size(), fill));
}

QString TField::AsString() const
{
    const QByteArray raw = Raw();
    if (raw.isEmpty())
        return {};
    switch (NativeType()) {
    // Trailing blanks and NULs are cut before the table's codec decodes the text.
    case 'C': return m_Table->m_Codec.Decode(TrimTrailing(raw));
    case 'L': return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case 'I':
    case '+': return QString::number(AsInteger());
    case '@':
    case 'T':
        // A time stamp becomes ISO text with milliseconds by way of AsDateTime, or an empty string
        // when null.
        return IsNull() ? QString() : DbfDateTime::ToQDateTime(AsDateTime()).toString(Qt::ISODateWithMs);
    case 'N':
    case 'F': return NumericText(raw);
    // A date field gives its stored text as it stands, normally yyyyMMdd.
    default: return TrimmedAscii(raw); // D
    }
}

namespace {

// A numeric field that holds a plain whole number, blanks around it: read
// in place, with no copy of its text. Anything else (decimals, a blank or
// overflowed field, other white space) is for the general reading.
bool PlainWholeNumber(const char *text, qsizetype size, qint64 &value)
{
    // Example: "   -42 " gives -42. "4.2", "" and "***" return false and take the general reading.
    qsizetype at = 0;
    while (at < size && text[at] == ' ')
        ++at;
    while (size > at && text[size - 1] == ' ')
        --size;
    // A sign alone leaves no digits, so the length check refuses it.
    const bool negative = at < size && text[at] == '-';
    if (at < size && (text[at] == '-' || text[at] == '+'))
        ++at;
    const qsizetype digits = size - at;
    if (digits < 1 || digits > 18) // 18 digits cannot overflow
        return false;
    qint64 whole = 0;
    for (; at < size; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
        whole = whole * 10 + (text[at] - '0');
    }
    value = negative ? -whole : whole;
    return true;
}

} // namespace

qint64 TField::AsInteger() const
{
    // The fast path reads N and F fields in place when they hold a plain whole number. The size
    // check guards against a record shorter than the layout.
    if (const QByteArray *record = m_Table->ReadBuffer()) {
        const auto &f = m_Table->m_Fields[m_Index];
        qint64 value = 0;
        if (IsNumericType(f.Type) && record->size() >= 1 + f.Offset + f.Length
            && PlainWholeNumber(record->constData() + 1 + f.Offset, f.Length, value))
            return value;
    }
    const QByteArray raw = Raw();
    if (raw.isEmpty())
        return 0;
    const char type = NativeType();
    if (IsBinaryInteger(type)) {
        if (raw.size() < 4)
            return 0;
        // dBase 7 stores binary integers big-endian with the top bit flipped. Stored 0x80000005
        // reads as 5, and 0x7FFFFFFF reads as -1.
        if (IsDb7(m_Table->m_Version))
            return qint32(qFromBigEndian<quint32>(raw.constData()) ^ 0x80000000u);
        // Other versions store them little-endian as they are.
        return Int32LE(raw, 0);
    }
    if (type == 'C' || IsNumericType(type)) {
        // A text field is parsed from its decoded and trimmed text, a numeric one from
        // NumericText. So an asterisk fill reads as 0.
        const QString text = type == 'C' ? AsString().trimmed() : NumericText(raw);
        if (text.isEmpty())
            return 0;
        qint64 whole = 0;
        // A whole number is taken exactly, which keeps values beyond a double's precision intact.
        if (ParseWholeNumber(text, whole))
            return whole;
        double value = 0;
        if (!ParseNumber(text, value))
            Fail(QStringLiteral("\"%1\" is not a number.").arg(text));
        // A fraction is rounded half away from zero, so "2.5" gives 3 and "-2.5" gives -3.
        return qint64(std::llround(value));
    }
    if (type == 'L')
        return AsBoolean() ? 1 : 0;
    // Dates and time stamps give their day number rounded down, so 1.75 gives 1 and -0.25 gives
    // -1.
    return qint64(std::floor(AsDateTime()));
}

double TField::AsFloat() const
{
    const QByteArray raw = Raw();
    if (raw.isEmpty())
        return 0;
    const char type = NativeType();
    if (type == 'C' || IsNumericType(type)) {
        const QString text = type == 'C' ? AsString().trimmed() : NumericText(raw);
        if (text.isEmpty())
            return 0;
        double value = 0;
        if (!ParseNumber(text, value))
            Fail(QStringLiteral("\"%1\" is not a number.").arg(text));
        return value;
    }
    // Binary integers go through AsInteger, which handles the dBase 7 byte order.
    if (IsBinaryInteger(type))
        return double(AsInteger());
    if (type == 'L')
        return AsBoolean() ? 1 : 0;
    // Dates and time stamps give the day number with the time of day as its fraction.
    return AsDateTime();
}

bool TField::AsBoolean() const
{
    const QByteArray raw = Raw();
    if (raw.isEmpty())
        return false;
    const char type = NativeType();
    if (type == 'L')
        return IsTrueLetter(raw.at(0));
    // A text is true when its first character after trimming is T or Y in either case, so "x" and
    // an empty text are false.
    if (type == 'C') {
        const QString text = AsString().trimmed();
        return !text.isEmpty() && IsTrueLetter(char(text.at(0).toLatin1()));
    }
    // A date is true whenever it is set.
    if (type == 'D')
        return !IsNull();
    // Numbers and time stamps are true when not zero.
    return AsFloat() != 0;
}

double TField::AsDateTime() const
{
    const QByteArray raw = Raw();
    // A null field reads as day 0, and the date setters take 0 to mean empty in turn.
    if (raw.isEmpty() || IsNull())
        return 0;
    // A time stamp shorter than eight bytes cannot be decoded and reads as 0.
    if (IsTimeStamp(NativeType()) && raw.size() < 8)
        return 0;
    switch (NativeType()) {
    case 'D': return DbfDateTime::FromDate(ParseStoredDate(TrimmedAscii(raw)));
    case '@': {
        // '@' holds the big-endian bits of a double counting milliseconds. memcpy reinterprets
        // them, and dividing by MsPerDay and taking off Db7DayOffset gives the day number; a
        // non-finite value reads as 0.
        quint64 bits = qFromBigEndian<quint64>(raw.constData());
        double ms;
        static_assert(sizeof ms == sizeof bits);
        std::memcpy(&ms, &bits, sizeof ms);
        return std::isfinite(ms) ? ms / MsPerDay - Db7DayOffset : 0.0;
    }
    case 'T': {
        // 'T' holds two little-endian 32-bit values: the day, then milliseconds since midnight. A
        // day of 0 means empty.
        const qint32 day = Int32LE(raw, 0);
        const qint32 ms = Int32LE(raw, 4);
        if (day == 0)
            return 0;
        // Days are counted from DbfDateTime::JulianDayOfZero, and the milliseconds add a fraction:
        // 43200000 ms adds 0.5.
        return double(day - DbfDateTime::JulianDayOfZero) + double(ms) / MsPerDay;
    }
    // N and F fields hold the day number as a plain number.
    default: return AsFloat();
    }
}

void TField::StoreNumber(double value, bool integral, qint64 whole)
{
    const int decimals = Decimals();
    QByteArray text;
    if (integral) {
        char digits[24];
        // A 64-bit value needs at most 20 characters, sign included, so 24 bytes always suffice.
        const qsizetype length = std::to_chars(digits, digits + sizeof digits, whole).ptr - digits;
        // Example: 42 in an N 5.0 field stores "   42".
        if (decimals == 0 && length <= Size()) {
            // The usual case, right-aligned digits, without any formatting.
            QByteArray bytes(Size(), ' ');
            std::memcpy(bytes.data() + Size() - length, digits, size_t(length));
            Store(bytes);
            return;
        }
        text = QByteArray(digits, length);
        // A whole number in a field with decimals gets zero decimals: 42 in N 8.2 becomes "42.00",
        // then "   42.00".
        if (decimals > 0)
            text += '.' + QByteArray(decimals, '0');
    } else {
        if (!std::isfinite(value))
            Fail(QStringLiteral("the value is not a finite number."));
        // Fixed notation rounded to the field's decimals, so 3.14159 in N 6.2 gives "3.14".
        text = QByteArray::number(value, 'f', decimals);
        static const QRegularExpression negativeZero(QStringLiteral("^-0*\\.?0*$"));
        // A negative value that rounds to zero, such as -0.001 at two decimals giving "-0.00",
        // loses its sign.
        if (negativeZero.match(QLatin1StringView(text)).hasMatch())
            text.remove(0, 1); // no "-0.00"
    }
    // A value too wide for the field fails rather than being cut. For example, 12345 in N 4.0
    // fails here after the fast path let it pass.
    if (text.size() > Size())
        Fail(QStringLiteral("the value %1 does not fit the field (N %2.%3).")
                 .arg(QString::fromLatin1(text))
                 .arg(Size())
                 .arg(decimals));
    Store(text.rightJustified(Size(), ' '));
}

void TField::SetAsString(const QString &value)
{
    // Each setter checks this first, so values can be set only after Edit or Append.
    m_Table->CheckEditing();
    const char type = NativeType();
    const QString text = value.trimmed();
    switch (type) {
    case 'C': {
        QByteArray bytes;
        // The codec encodes within the field size. A text it cannot write fails, and the message
        // names the code page.
        if (!m_Table->m_Codec.Encode(value, Size(), bytes))
            Fail(QStringLiteral("\"%1\" cannot be written in the table's code page %2.")
                     .arg(value, QString::fromLatin1(m_Table->m_Codec.CodePage())));
        // Padded with blanks on the right, as text fields are stored.
        Store(bytes.leftJustified(Size(), ' '));
        return;
    }
    case 'L': {
        const QString t = text.toLower();
        // Case is ignored, so "TRUE" and "Yes" set true. An empty text sets false, not null.
        if (t == u"t" || t == u"true" || t == u"y" || t == u"yes" || t == u"1")
            SetAsBoolean(true);
        else if (t.isEmpty() || t == u"f" || t == u"false" || t == u"n" || t == u"no" || t == u"0")
            SetAsBoolean(false);
        else
            Fail(QStringLiteral("\"%1\" is neither true nor false.").arg(value));
        return;
    }
    case 'D': {
        if (text.isEmpty()) {
            Clear();
            return;
        }
        // Both yyyyMMdd and ISO dates are accepted, and either is stored as yyyyMMdd.
        const QDate date = ParseStoredDate(text);
        if (!date.isValid())
            Fail(QStringLiteral("\"%1\" is not a date.").arg(value));
        Store(date.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        return;
    }
    case '@':
    case 'T': {
        if (text.isEmpty()) {
            Clear();
            return;
        }
        // Only ISO date-and-time text is accepted. It is stored through SetAsDateTime as a day
        // number.
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!moment.isValid())
            Fail(QStringLiteral("\"%1\" is not a date and time.").arg(value));
        SetAsDateTime(DbfDateTime::FromQDateTime(moment));
        return;
    }
    default: break; // numbers
    }
    // For every numeric type, an empty text clears the field to null.
    if (text.isEmpty()) {
        Clear();
        return;
    }
    qint64 whole = 0;
    // A whole number goes through SetAsInteger exactly; "12.0" is not one and is parsed as a
    // double.
    if (ParseWholeNumber(text, whole)) {
        SetAsInteger(whole);
        return;
    }
    double number = 0;
    if (!ParseNumber(text, number))
        Fail(QStringLiteral("\"%1\" is not a number.").arg(value));
    // A fraction in a binary field or a field with no decimals fails instead of being rounded:
    // "2.5" fails, while "2.0" is accepted.
    if ((IsBinaryInteger(type) || Decimals() == 0) && number != std::floor(number))
        Fail(QStringLiteral("\"%1\" is not a whole number.").arg(value));
    SetAsFloat(number);
}

void TField::SetAsInteger(qint64 value)
{
    m_Table->CheckEditing();
    const char type = NativeType();
    if (IsNumericType(type)) {
        // On the integral path StoreNumber writes the whole value exactly and ignores the double.
        StoreNumber(double(value), true, value);
    } else if (IsBinaryInteger(type)) {
        // Binary fields hold 32 bits, so 3000000000 fails here.
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            Fail(QStringLiteral("the value %1 does not fit the field.").arg(value));
        QByteArray bytes(4, '\0');
        // The inverse of AsInteger: dBase 7 flips the top bit and stores big-endian, so 5 is
        // stored as 0x80000005.
        if (IsDb7(m_Table->m_Version))
            qToBigEndian(quint32(qint32(value)) ^ 0x80000000u, bytes.data());
        else
            qToLittleEndian(qint32(value), bytes.data());
        Store(bytes);
    } else if (type == 'C') {
        // A text field takes the decimal digits, which SetAsString encodes and pads.
        SetAsString(QString::number(value));
    } else if (type == 'L') {
        SetAsBoolean(value != 0);
    } else {
        // Dates and time stamps take the value as a day number.
        SetAsDateTime(double(value));
    }
}

void TField::SetAsFloat(double value)
{
    m_Table->CheckEditing();
    const char type = NativeType();
    if (IsNumericType(type)) {
        // With no decimals, a finite value under 9.2e18 in size is rounded to a whole number
        // first, which keeps llround within qint64. For example, 2.5 stores 3.
        if (Decimals() == 0 && std::isfinite(value) && std::fabs(value) < 9.2e18)
            StoreNumber(value, true, qint64(std::llround(value)));
        else
            StoreNumber(value, false, 0);
    } else if (IsBinaryInteger(type)) {
        // 2147483648 itself passes this check, and SetAsInteger's range check then refuses it.
        if (!std::isfinite(value) || std::fabs(value) > 2147483648.0)
            Fail(QStringLiteral("the value %1 does not fit the field.").arg(value));
        SetAsInteger(qint64(std::llround(value)));
    } else if (type == 'C') {
        // 15 significant digits, so 0.1 stores as "0.1" rather than a longer binary expansion.
        SetAsString(QString::number(value, 'g', 15));
    } else if (type == 'L') {
        SetAsBoolean(value != 0);
    } else {
        SetAsDateTime(value);
    }
}

void TField::SetAsBoolean(bool value)
{
    m_Table->CheckEditing();
    switch (NativeType()) {
    // Logical fields store T or F.
    case 'L': Store(QByteArray(1, value ? 'T' : 'F')); return;
    case 'C': SetAsString(value ? QStringLiteral("T") : QStringLiteral("F")); return;
    case 'D':
    case '@':
    // Fail throws, so this case never reaches the default.
    case 'T': Fail(QStringLiteral("a date cannot take a true or false value."));
    // Numeric and binary fields take 1 or 0.
    default: SetAsInteger(value ? 1 : 0); return;
    }
}

void TField::SetAsDateTime(double value)
{
    m_Table->CheckEditing();
    if (!std::isfinite(value))
        Fail(QStringLiteral("the date is not a finite number."));
    switch (NativeType()) {
    case 'D':
        // Day 0 means no date: it clears the field, matching AsDateTime, which reads an empty
        // field as 0.
        if (value == 0)
            Clear();
        else
            Store(DbfDateTime::ToDate(value).toString(QStringLiteral("yyyyMMdd")).toLatin1());
        return;
    case '@': {
        if (value == 0) {
            Clear();
            return;
        }
        // The inverse of reading '@': the day number is shifted by Db7DayOffset, turned into
        // milliseconds and stored as the big-endian bits of the double.
        const double ms = (value + Db7DayOffset) * MsPerDay;
        quint64 bits;
        std::memcpy(&bits, &ms, sizeof bits);
        QByteArray bytes(8, '\0');
        qToBigEndian(bits, bytes.data());
        Store(bytes);
        return;
    }
    case 'T': {
        if (value == 0) {
            Clear();
            return;
        }
        // The day is the floor, so -0.25 stores day -1 with 64800000 ms.
        const double whole = std::floor(value);
        QByteArray bytes(8, '\0');
        qToLittleEndian(qint32(qint64(whole) + DbfDateTime::JulianDayOfZero), bytes.data());
        // The fraction of the day is rounded to whole milliseconds.
        qToLittleEndian(qint32(std::llround((value - whole) * MsPerDay)), bytes.data() + 4);
        Store(bytes);
        return;
    }
    case 'L': Fail(QStringLiteral("a logical field cannot take a date."));
    // Numeric fields take the day number as a float, fraction included.
    default: SetAsFloat(value); return;
    }
}

// ---------------------------------------------------------------------------
// TDbaseTable

TDbaseTable::TDbaseTable(QObject *parent) : QObject(parent) {}

TDbaseTable::~TDbaseTable()
{
    // Close posts a pending edit and writes deferred records, and either can throw; a destructor
    // must not let that escape.
    try {
        Close();
    } catch (...) {
        // A pending edit that cannot be written is lost with the table.
    }
}

void TDbaseTable::Fail(const QString &why, EDbfError::TKind kind) const
{
    throw EDbfError(QStringLiteral("Table %1: %2").arg(QDir::toNativeSeparators(FullPath()), why), kind);
}

void TDbaseTable::SetFilePath(const QString &folder) { m_FilePath = folder; }
void TDbaseTable::SetTableName(const QString &name) { m_TableName = name; }

QString TDbaseTable::FullPath() const
{
    // While open, the path found at Open is returned, so a later SetFilePath or SetTableName does
    // not move the open table.
    if (m_State != dsInactive)
        return m_OpenPath;
    const QDir dir(m_FilePath.isEmpty() ? QStringLiteral(".") : m_FilePath);
    const QString exact = dir.filePath(m_TableName);
    // An exact spelling that exists wins without a directory listing; with no name there is
    // nothing to search for.
    if (QFileInfo::exists(exact) || m_TableName.isEmpty())
        return exact;
    // Tables made on systems that ignore case may have any spelling.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (QString::compare(name, m_TableName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    // With no match, the exact path is returned, so that CreateTable makes the file under that
    // spelling.
    return exact;
}

bool TDbaseTable::Exists() const { return QFileInfo(FullPath()).isFile(); }

void TDbaseTable::CheckActive(const char *what) const
{
    if (m_State == dsInactive)
        Fail(QStringLiteral("the table is not open (%1).").arg(QLatin1String(what)));
}

void TDbaseTable::CheckEditing() const
{
    if (m_State != dsEdit && m_State != dsInsert)
        Fail(QStringLiteral("the record is not being edited; call Edit or Append first."));
}

void TDbaseTable::SetState(TState state)
{
    // Setting the same state again neither counts in m_Changes nor emits StateChanged.
    if (m_State == state)
        return;
    ++m_Changes;
    m_State = state;
    emit StateChanged();
}

QByteArray &TDbaseTable::CurrentBuffer() { return m_Buffer; }

const QByteArray *TDbaseTable::ReadBuffer() const
{
    // A peeked record comes first, then the edit buffer, then the browsed record. m_Pos counts
    // from 1, so position 0 has no record.
    if (m_Peek)
        return m_Peek;
    if (m_State == dsEdit || m_State == dsInsert)
        return &m_Buffer;
    if (m_State == dsBrowse && m_Pos > 0)
        return &m_Records[size_t(m_Pos - 1)];
    return nullptr;
}

void TDbaseTable::CreateTable()
{
    if (Active())
        Fail(QStringLiteral("an open table cannot be created anew."));
    if (FieldDefs.isEmpty())
        Fail(QStringLiteral("a table needs at least one field."));
    const int count = int(FieldDefs.size());
    // The 32-byte header, one descriptor per field and the terminator byte: 3 fields give 32 + 96
    // + 1 = 129.
    const int headerLength = HeaderSize + count * DescriptorSize + 1;
    // Every record begins with one flag byte.
    int recordLength = 1;
    QByteArray bytes(HeaderSize, '\0');
    for (const TFieldDef &def : FieldDefs) {
        const QByteArray name = def.StoredName().toLatin1();
        if (name.isEmpty())
            Fail(QStringLiteral("a field has no name."));
        // Longer text is refused before its length goes into the single size byte of the
        // descriptor.
        if (def.DataType == TFieldType::String && def.Size > 254)
            Fail(QStringLiteral("the text field %1 is longer than 254 characters.").arg(def.Name));
        QByteArray descriptor(DescriptorSize, '\0');
        // StoredName caps the name at 10 characters, and Latin-1 gives one byte each, so the name
        // fits the zeroed descriptor with a NUL after it.
        std::memcpy(descriptor.data(), name.constData(), size_t(name.size()));
        descriptor[11] = def.NativeType();
        descriptor[16] = char(def.NativeSize());
        descriptor[17] = char(def.NativeDecimals());
        bytes += descriptor;
        recordLength += def.NativeSize();
    }
    // Version byte 0x03, then the date and a record count of 0.
    bytes[0] = 0x03;
    bytes.replace(1, 7, StampedCounts(0));
    PutLE16(bytes, 8, quint16(headerLength));
    PutLE16(bytes, 10, quint16(recordLength));
    bytes[29] = 0x00; // language driver: none named; our text is UTF-8
    // The descriptors end with Terminator, and with no records the end-of-file mark follows at
    // once.
    bytes += Terminator;
    bytes += EndOfFile;

    QString error;
    // The whole new file is written in one call; on failure the error text is reported.
    if (!WriteFileAtomically(FullPath(), bytes, &error))
        Fail(QStringLiteral("the table cannot be created: %1").arg(error));
}

void TDbaseTable::LockFile(QFile &file) const
{
    // Exclusive when m_Exclusive, shared otherwise. Shared holders can coexist, but an exclusive
    // one keeps everyone else out; LOCK_NB fails at once instead of waiting.
    const int how = (m_Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (flock(file.handle(), how) != 0) {
        // errno is read straight after flock, before any other call can change it.
        if (errno == EWOULDBLOCK)
            Fail(QStringLiteral("the table is in use by another program."));
        Fail(QStringLiteral("the table cannot be locked: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    }
}

void TDbaseTable::Open()
{
    if (Active())
        return;
    // The path is fixed here, so FullPath keeps naming this file for as long as it is open.
    m_OpenPath = FullPath();
    if (!QFileInfo(m_OpenPath).isFile())
        throw EDbfError(QStringLiteral("Table %1: the file does not exist.").arg(QDir::toNativeSeparators(m_OpenPath)));
    auto file = std::make_unique<QFile>(m_OpenPath);
    // m_ReadOnly picks the open mode, so a read-only table can be opened from a file without write
    // permission.
    if (!file->open(m_ReadOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite))
        throw EDbfError(QStringLiteral("Table %1 cannot be opened: %2")
                            .arg(QDir::toNativeSeparators(m_OpenPath), file->errorString()));
    m_State = dsBrowse; // FullPath() now names the opened file
    try {
        // The lock comes before any reading, so a table held elsewhere fails Open before it is
        // parsed.
        LockFile(*file);
        m_File = std::move(file);
        ReadFile();
        CheckLayout();
        CutToCountedRecords();
        // A filter set while closed was only checked for syntax; its field can be looked up now.
        // If it names a field the table lacks, Open fails and the table stays closed.
        if (!m_FilterText.isEmpty()) {
            const QString text = m_FilterText;
            m_FilterText.clear();
            SetFilter(text);
        }
    } catch (...) {
        m_File.reset();
        m_Records.clear();
        m_State = dsInactive;
        throw;
    }
    // The state returns to inactive first so that SetState sees a real change and emits
    // StateChanged.
    m_State = dsInactive;
    SetState(dsBrowse);
    First();
}

void TDbaseTable::ReadFile()
{
    // The whole file is read into memory at once, and each record is copied out of it below.
    const QByteArray data = m_File->readAll();
    auto damaged = [this](const QString &why) {
        Fail(QStringLiteral("the file is damaged: %1.").arg(why), EDbfError::TKind::Damaged);
    };
    if (data.size() < HeaderSize)
        damaged(QStringLiteral("the header is truncated"));
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    m_Version = bytes[0];
    if (!IsKnownVersion(m_Version))
        Fail(QStringLiteral("the file is not a dBase table (version byte 0x%1).")
                 .arg(m_Version, 2, 16, QLatin1Char('0')),
             EDbfError::TKind::Damaged);
    const bool db7 = IsDb7(m_Version);
    // dBase 7 uses a larger header and descriptors, a 32-byte name, its type at byte 32 and its
    // length at byte 33.
    const int firstDescriptor = db7 ? Db7HeaderSize : HeaderSize;
    const int descriptorSize = db7 ? Db7DescriptorSize : DescriptorSize;
    const int nameSize = db7 ? 32 : 11;
    const int lengthAt = db7 ? 33 : 16;
    // The record count is at bytes 4..7 and the header and record lengths at bytes 8 and 10, all
    // little-endian.
    const quint32 count = qFromLittleEndian<quint32>(bytes + 4);
    m_HeaderLength = qFromLittleEndian<quint16>(bytes + 8);
    m_RecordLength = qFromLittleEndian<quint16>(bytes + 10);
    // Byte 29 picks the codec made below.
    m_LanguageDriver = bytes[29];
    if (m_HeaderLength > data.size())
        damaged(QStringLiteral("the header is truncated"));
    if (m_HeaderLength <= firstDescriptor)
        damaged(QStringLiteral("the header length %1 leaves no room for fields").arg(m_HeaderLength));

    m_Fields.clear();
    int pos = firstDescriptor;
    int offset = 0;
    // Descriptors run until a Terminator byte; reaching the header length without one means the
    // file is damaged.
    for (;;) {
        if (pos >= m_HeaderLength)
            damaged(QStringLiteral("the field descriptors have no terminator"));
        if (data.at(pos) == Terminator)
            break;
        if (pos + descriptorSize > m_HeaderLength)
            damaged(QStringLiteral("the field descriptors have no terminator"));
        FieldInfo f;
        QByteArray name = data.mid(pos, nameSize);
        // The name ends at its first NUL.
        const qsizetype nul = name.indexOf('\0');
        if (nul >= 0)
            name.truncate(nul);
        f.Name = QString::fromLatin1(name).trimmed();
        // Type letters are upper-cased, so a lower-case type reads the same.
        f.Type = char(QChar::fromLatin1(data.at(pos + 11 + (db7 ? 21 : 0))).toUpper().toLatin1());
        f.Length = bytes[pos + lengthAt];
        f.Decimals = bytes[pos + lengthAt + 1];
        if (f.Type == 'C' && !db7) { // long character fields keep the high byte in the decimals
            // Example: a length byte of 44 with a decimals byte of 1 gives 300.
            f.Length += f.Decimals * 256;
            f.Decimals = 0;
        }
        if (f.Name.isEmpty())
            damaged(QStringLiteral("field %1 has no name").arg(m_Fields.size() + 1));
        static const QByteArray known("CNFLDI+@T");
        if (!known.contains(f.Type))
            Fail(QStringLiteral("field %1 has the type %2, which this program cannot read.")
                     .arg(f.Name, QString(QLatin1Char(f.Type))));
        // Fixed-size types must have exactly their size, and a length of 0 is refused for every
        // type.
        const int fixed = f.Type == 'L' ? 1 : f.Type == 'D' ? 8 : IsBinaryInteger(f.Type) ? 4 : IsTimeStamp(f.Type) ? 8 : 0;
        if (f.Length == 0 || (fixed && f.Length != fixed))
            damaged(QStringLiteral("field %1 has the length %2").arg(f.Name).arg(f.Length));
        switch (f.Type) {
        case 'C': f.Kind = TFieldType::String; break;
        case 'L': f.Kind = TFieldType::Boolean; break;
        case 'D': f.Kind = TFieldType::Date; break;
        case 'I': f.Kind = TFieldType::Integer; break;
        case '+': f.Kind = TFieldType::AutoInc; break;
        case '@':
        case 'T': f.Kind = TFieldType::DateTime; break;
        // N and F fields are Integer with no decimals and Float otherwise; CheckLayout may replace
        // the kind from FieldDefs.
        default: f.Kind = f.Decimals == 0 ? TFieldType::Integer : TFieldType::Float; break;
        }
        f.Offset = offset;
        offset += f.Length;
        m_Fields.push_back(f);
        pos += descriptorSize;
    }
    if (m_Fields.empty())
        damaged(QStringLiteral("it has no fields"));
    // The record length must equal the field lengths plus the flag byte: fields of 10 and 8 need
    // 19.
    if (offset + 1 != m_RecordLength)
        damaged(QStringLiteral("the record length %1 does not match the fields, which need %2")
                    .arg(m_RecordLength)
                    .arg(offset + 1));
    // Worked out in 64 bits so that a huge count cannot overflow before the size check.
    const qint64 needed = qint64(m_HeaderLength) + qint64(count) * m_RecordLength;
    if (needed > data.size())
        damaged(QStringLiteral("the header announces %1 records but the file is too short for them").arg(count));

    m_HeaderBytes = data.left(m_HeaderLength);
    m_Codec = TDbfCodec(m_LanguageDriver);
    m_Records.clear();
    // Each record is its own copy. Deleted ones are counted once here, and Post and Delete keep
    // the count in step.
    m_Records.reserve(count);
    m_DeletedCount = 0;
    for (quint32 i = 0; i < count; ++i) {
        m_Records.push_back(data.mid(m_HeaderLength + qint64(i) * m_RecordLength, m_RecordLength));
        m_DeletedCount += m_Records.back().at(0) == Deleted;
    }
    m_LargestAutoIncStale = true; // the kinds of the fields are settled by CheckLayout
    m_FieldObjects.clear();
    m_FieldByName.clear();
    m_FieldByLatin1.clear();
    // One TField per field, in order, so that Fields(i) and m_Fields[i] match.
    for (int i = 0; i < int(m_Fields.size()); ++i)
        m_FieldObjects.push_back(std::unique_ptr<TField>(new TField(this, i)));
}

void TDbaseTable::CheckLayout()
{
    // Without FieldDefs any layout is accepted and the kinds from ReadFile stay.
    if (FieldDefs.isEmpty())
        return;
    auto fits = [](const TFieldDef &def, char type) {
        switch (def.DataType) {
        case TFieldType::String: return type == 'C';
        case TFieldType::Boolean: return type == 'L';
        case TFieldType::Date: return type == 'D';
        case TFieldType::DateTime: return IsNumericType(type) || IsTimeStamp(type);
        default: return IsNumericType(type) || IsBinaryInteger(type);
        }
    };
    QStringList problems;
    // All mismatches are gathered into one message. Fields are compared pairwise up to the shorter
    // list, and the count mismatch is reported on its own.
    if (int(m_Fields.size()) != FieldDefs.size())
        problems << QStringLiteral("it has %1 fields where %2 are expected").arg(m_Fields.size()).arg(FieldDefs.size());
    for (int i = 0; i < qMin(int(m_Fields.size()), int(FieldDefs.size())); ++i) {
        const FieldInfo &f = m_Fields[size_t(i)];
        const TFieldDef &def = FieldDefs[i];
        if (QString::compare(f.Name, def.StoredName(), Qt::CaseInsensitive) != 0 || !fits(def, f.Type))
            problems << QStringLiteral("field %1 is %2 (%3) where %4 (%5) is expected")
                            .arg(i + 1)
                            .arg(f.Name, QString(QLatin1Char(f.Type)), def.StoredName(),
                                 QString(QLatin1Char(def.NativeType())));
    }
    if (!problems.isEmpty())
        Fail(QStringLiteral("the table does not have the expected fields: %1.").arg(problems.join(QStringLiteral("; "))));
    // Once the layout matches, FieldDefs decide each kind, so an N field listed as AutoInc becomes
    // AutoInc and Append numbers it.
    for (int i = 0; i < FieldDefs.size(); ++i)
        m_Fields[size_t(i)].Kind = FieldDefs[i].DataType;
}

void TDbaseTable::Close()
{
    if (!Active())
        return;
    // The pending edit and deferred records are written before the file is let go. If either
    // throws, the table stays open.
    PostPending();
    WritePending();
    // Deferral is reset, so writes after a reopen go to the file at once.
    m_DeferDepth = 0;
    // Destroying the QFile closes the descriptor, which releases the flock.
    m_File.reset();
    m_Records.clear();
    m_DeletedCount = 0;
    m_LargestAutoIncStale = true;
    m_Buffer.clear();
    m_Pos = 0;
    m_Eof = m_Bof = true;
    SetState(dsInactive);
    emit DataChanged();
}

TField *TDbaseTable::Fields(int index)
{
    CheckActive("Fields");
    if (index < 0 || index >= FieldCount())
        Fail(QStringLiteral("there is no field number %1.").arg(index));
    return m_FieldObjects[size_t(index)].get();
}

TField *TDbaseTable::FindField(const QString &name)
{
    if (!Active())
        return nullptr;
    // Callers ask for the same few names row after row.
    const auto known = m_FieldByName.find(name);
    // Misses are cached too, as -1, so a missing name is not searched for again; ReadFile clears
    // the cache.
    if (known != m_FieldByName.end())
        return known->second < 0 ? nullptr : m_FieldObjects[size_t(known->second)].get();
    int found = -1;
    // A name longer than 10 characters also matches on its first 10, because stored names are cut
    // there.
    for (size_t i = 0; i < m_Fields.size() && found < 0; ++i) {
        const QString &stored = m_Fields[i].Name;
        if (QString::compare(stored, name, Qt::CaseInsensitive) == 0
            || (name.size() > 10 && QString::compare(stored, name.left(10), Qt::CaseInsensitive) == 0))
            found = int(i);
    }
    m_FieldByName.emplace(name, found);
    return found < 0 ? nullptr : m_FieldObjects[size_t(found)].get();
}

TField *TDbaseTable::FindField(QLatin1StringView name)
{
    if (!Active())
        return nullptr;
    // A linear search of a small list keyed by the Latin-1 bytes, so no QString is built for a
    // name already asked for.
    for (const auto &[known, field] : m_FieldByLatin1)
        if (QLatin1StringView(known) == name)
            return field;
    TField *field = FindField(QString(name));
    // A null result is cached as well.
    m_FieldByLatin1.emplace_back(QByteArray(name.data(), name.size()), field);
    return field;
}

TField *TDbaseTable::FieldByName(QLatin1StringView name)
{
    CheckActive("FieldByName");
    if (TField *field = FindField(name))
        return field;
    Fail(QStringLiteral("there is no field named %1.").arg(name));
}

TField *TDbaseTable::FieldByName(const QString &name)
{
    CheckActive("FieldByName");
    if (TField *field = FindField(name))
        return field;
    Fail(QStringLiteral("there is no field named %1.").arg(name));
}

bool TDbaseTable::PassesFilter(int recNo) const
{
    // With the filter off or empty, every record passes.
    if (!m_Filtered || m_Filter.IsEmpty() || m_FilterField < 0)
        return true;
    // Read the value through a field bound to that record for a moment.
    TDbaseTable *self = const_cast<TDbaseTable *>(this);
    // Position and state are switched for the moment so that the field reads record recNo from
    // m_Records. Both are restored afterwards, including after a caught EDbfError.
    const int savedPos = self->m_Pos;
    const TState savedState = self->m_State;
    self->m_Pos = recNo;
    self->m_State = dsBrowse;
    bool passes = false;
    try {
        const TField &field = *m_FieldObjects[size_t(m_FilterField)];
        // Numeric filters compare AsFloat and the others AsString, matching the field kinds that
        // SetFilter allows.
        passes = m_Filter.IsNumber() ? m_Filter.Passes(field.AsFloat()) : m_Filter.Passes(field.AsString());
    } catch (const EDbfError &) {
        passes = false; // a value that is not a number matches no comparison
    }
    self->m_Pos = savedPos;
    self->m_State = savedState;
    return passes;
}

bool TDbaseTable::Visible(int recNo) const
{
    // Out-of-range numbers are never visible, and deleted records only while m_ShowDeleted is set.
    if (recNo < 1 || recNo > int(m_Records.size()))
        return false;
    if (!m_ShowDeleted && m_Records[size_t(recNo - 1)].at(0) == Deleted)
        return false;
    return PassesFilter(recNo);
}

int TDbaseTable::NextVisible(int from) const
{
    // Returns 0 when no visible record lies after from.
    for (int n = from + 1; n <= int(m_Records.size()); ++n)
        if (Visible(n))
            return n;
    return 0;
}

int TDbaseTable::PriorVisible(int from) const
{
    // from is capped at count + 1, so Last can start the search just past the end.
    for (int n = qMin(from, int(m_Records.size()) + 1) - 1; n >= 1; --n)
        if (Visible(n))
            return n;
    return 0;
}

void TDbaseTable::Move(int recNo, bool eof, bool bof)
{
    m_Pos = recNo;
    m_Eof = eof;
    m_Bof = bof;
    emit DataChanged();
}

void TDbaseTable::PostPending()
{
    if (m_State == dsEdit || m_State == dsInsert)
        Post();
}

void TDbaseTable::First()
{
    CheckActive("First");
    PostPending();
    const int n = NextVisible(0);
    // An empty view gives position 0 with both Eof and Bof set.
    Move(n, n == 0, true);
}

void TDbaseTable::Last()
{
    CheckActive("Last");
    PostPending();
    const int n = PriorVisible(int(m_Records.size()) + 1);
    Move(n, true, n == 0);
}

void TDbaseTable::Next()
{
    CheckActive("Next");
    PostPending();
    const int n = m_Pos > 0 ? NextVisible(m_Pos) : 0;
    // From position 0 there is nowhere to go. Without a next record the position stays, only Eof
    // is set, and DataChanged is not emitted.
    if (n)
        Move(n, false, false);
    else
        m_Eof = true;
}

void TDbaseTable::Prior()
{
    CheckActive("Prior");
    PostPending();
    const int n = m_Pos > 0 ? PriorVisible(m_Pos) : 0;
    if (n)
        Move(n, false, false);
    else
        m_Bof = true;
}

int TDbaseTable::RecordCount() const
{
    if (!Active())
        return 0;
    if (m_ShowDeleted)
        return int(m_Records.size());
    // Deleted records count only while they are shown.
    return int(m_Records.size()) - m_DeletedCount;
}

int TDbaseTable::MaxRecordCount() const
{
    if (!Active() || m_RecordLength <= 0)
        return 0;
    // The header, the records and the end-of-file mark.
    const qint64 fit = (m_MaxFileSize - m_HeaderLength - 1) / m_RecordLength;
    // Example: a 2000000-byte limit, a header of 129 and records of 19 give (2000000 - 129 - 1) /
    // 19 = 105256.
    return int(std::clamp<qint64>(fit, 0, std::numeric_limits<int>::max()));
}

void TDbaseTable::SetRecNo(int recNo)
{
    CheckActive("RecNo");
    PostPending();
    // A hidden or out-of-range number leaves no current record, with both ends set.
    if (Visible(recNo))
        Move(recNo, false, false);
    else
        Move(0, true, true);
}

qint64 TDbaseTable::AutoIncValue(const QByteArray &record, size_t field) const
{
    const FieldInfo &f = m_Fields[field];
    // The fast path is taken only for N fields.
    if (f.Type == 'N' && record.size() >= 1 + f.Offset + f.Length) {
        // The form every value we write has, digits after blanks, read
        // straight from the record; any other goes the field's way.
        const char *at = record.constData() + 1 + f.Offset;
        const char *end = at + f.Length;
        while (at < end && *at == ' ')
            ++at;
        const char *last = std::find(at, end, ' ');
        // Up to 18 digits with only blanks after them: "   42" reads 42, while a sign or a point
        // goes the field's way.
        const bool digits = at < last && last - at <= 18 && std::all_of(last, end, [](char c) { return c == ' '; })
                            && std::all_of(at, last, [](char c) { return c >= '0' && c <= '9'; });
        if (digits) {
            qint64 value = 0;
            for (; at < last; ++at)
                value = value * 10 + (*at - '0');
            return value;
        }
    }
    TDbaseTable *self = const_cast<TDbaseTable *>(this);
    // The record is peeked, so the field reads it without moving the cursor; the previous peek is
    // put back afterwards.
    const QByteArray *saved = std::exchange(self->m_Peek, &record);
    qint64 value = 0;
    try {
        // Only EDbfError is caught, and a value that is not a number counts as 0.
        value = m_FieldObjects[field]->AsInteger();
    } catch (const EDbfError &) {
        value = 0; // a value that is not a number does not count
    }
    self->m_Peek = saved;
    return value;
}

void TDbaseTable::FindLargestAutoInc()
{
    // Every record, deleted ones included, is scanned for each AutoInc field; m_LargestAutoInc is
    // indexed like m_Fields.
    m_LargestAutoInc.assign(m_Fields.size(), 0);
    for (size_t i = 0; i < m_Fields.size(); ++i)
        if (m_Fields[i].Kind == TFieldType::AutoInc)
            for (const QByteArray &record : m_Records)
                m_LargestAutoInc[i] = qMax(m_LargestAutoInc[i], AutoIncValue(record, i));
    m_LargestAutoIncStale = false;
}

// After a record has been written: `after` in place of `before` (none for
// a new record).
void TDbaseTable::KeepLargestAutoInc(const QByteArray *before, const QByteArray &after)
{
    // While stale, the next Append rescans anyway.
    if (m_LargestAutoIncStale)
        return;
    for (size_t i = 0; i < m_Fields.size(); ++i) {
        if (m_Fields[i].Kind != TFieldType::AutoInc)
            continue;
        const qint64 value = AutoIncValue(after, i);
        // Example: with 7 the largest, writing 9 raises it to 9. Changing the record that held 7
        // to 3 marks it stale, since no other record may hold 7.
        if (value >= m_LargestAutoInc[i])
            m_LargestAutoInc[i] = value;
        else if (before && AutoIncValue(*before, i) == m_LargestAutoInc[i])
            m_LargestAutoIncStale = true; // the largest value may be gone
    }
}

void TDbaseTable::Append()
{
    CheckActive("Append");
    if (m_ReadOnly)
        Fail(QStringLiteral("the table is open for reading only."));
    PostPending();
    // Every record counts, deleted or not, because all stay in the file until Pack.
    if (int(m_Records.size()) >= MaxRecordCount())
        Fail(QStringLiteral("the table is full: it can hold at most %1 records.").arg(MaxRecordCount()));
    // Cancel returns the cursor here.
    m_PosBeforeInsert = m_Pos;
    // Blank-filled, flag byte included, so the new record is live; the loop then gives binary and
    // time-stamp fields zero bytes, their empty form.
    m_Buffer = QByteArray(m_RecordLength, ' ');
    for (size_t i = 0; i < m_Fields.size(); ++i) {
        const FieldInfo &f = m_Fields[i];
        if (IsBinaryInteger(f.Type) || IsTimeStamp(f.Type))
            m_Buffer.replace(1 + f.Offset, f.Length, QByteArray(f.Length, '\0'));
    }
    // The state is set before the auto-increment values, because SetAsInteger requires an edit
    // state.
    SetState(dsInsert);
    m_Eof = m_Bof = false;
    // Auto-increment fields take the largest value in the file plus one.
    if (m_LargestAutoIncStale)
        FindLargestAutoInc();
    // Example: with 41 the largest, the new record gets 42. Deleted records count, so their
    // numbers are not reused before Pack.
    for (size_t i = 0; i < m_Fields.size(); ++i)
        if (m_Fields[i].Kind == TFieldType::AutoInc)
            m_FieldObjects[i]->SetAsInteger(m_LargestAutoInc[i] + 1);
    emit DataChanged();
    // The hook runs last, after DataChanged, and may post the record itself.
    if (AfterInsert)
        AfterInsert(*this);
}

void TDbaseTable::Edit()
{
    CheckActive("Edit");
    if (m_State == dsEdit || m_State == dsInsert)
        return;
    if (m_Pos == 0) {
        // With no records at all, Edit starts an insert instead.
        if (RecordCount() == 0) {
            Append();
            if (m_State == dsBrowse)
                Edit(); // the after-insert hook has posted the new record
            return;
        }
        Fail(QStringLiteral("there is no current record to edit."));
    }
    if (m_ReadOnly)
        Fail(QStringLiteral("the table is open for reading only."));
    // The edit works on a copy. m_Records keeps the old record until Post, so Cancel only drops
    // the copy.
    m_Buffer = m_Records[size_t(m_Pos - 1)];
    SetState(dsEdit);
}

// The offset just past the last counted record, where the end mark belongs.
qint64 TDbaseTable::CountedEnd() const { return m_HeaderLength + qint64(m_Records.size()) * m_RecordLength; }

void TDbaseTable::CheckFileUnchanged() const
{
    // What a write in place relies on: the header as this table last wrote
    // it, and every record it counts. A file cut short or cleared by another
    // program since is reported and left alone, not written into a hole or
    // under a header that no longer counts the record.
    const int fd = m_File->handle();
    struct stat info = {};
    QByteArray header(12, '\0');
    // Compares the version byte and bytes 4..11 (count, header length, record length) with what
    // was last read or written; the date bytes are not compared.
    const bool read = ::fstat(fd, &info) == 0 && ::pread(fd, header.data(), 12, 0) == 12;
    if (!read || info.st_size < CountedEnd() || header.at(0) != m_HeaderBytes.at(0)
        || header.mid(4, 8) != m_HeaderBytes.mid(4, 8))
        Fail(QStringLiteral("the file has been cut short or overwritten since it was opened; nothing was written "
                            "into it."));
}

void TDbaseTable::CutBackTo(qint64 end)
{
    // After an append that did not finish: the records counted and the end
    // mark, as before it. The mark goes back over the first byte that the
    // append wrote and the file is cut after it, so that neither needs room
    // on a full disk. What fails here is mended at the next open.
    const int fd = m_File->handle();
    const char mark = EndOfFile;
    // An absolute-offset write like every other write here, so the file position does not matter.
    if (::pwrite(fd, &mark, 1, off_t(end)) != 1)
        return;
    // A cut that fails leaves the file longer than counted: the next open
    // cuts it back.
    [[maybe_unused]] const int cut = ::ftruncate(fd, off_t(end + 1));
}

void TDbaseTable::CutToCountedRecords()
{
    // A program stopped between an appended record and the header's new
    // count leaves a record that the header does not count; readers differ
    // on whether it is there. It goes, so that the table reads the same in
    // every reader, and the end mark follows the counted records.
    if (m_ReadOnly)
        return;
    const int fd = m_File->handle();
    const qint64 end = CountedEnd();
    struct stat info = {};
    char mark = 0;
    // Nothing is done when the file ends at the counted records or has exactly the end mark after
    // them. Example: a header of 129 and 3 records of 19 end at 186, so a 187-byte file ending in
    // EndOfFile stays.
    if (::fstat(fd, &info) != 0 || info.st_size <= end
        || (info.st_size == end + 1 && ::pread(fd, &mark, 1, off_t(end)) == 1 && mark == EndOfFile))
        return;
    QString error;
    // The file is cut to the counted end first, then the mark is written after it.
    if (::ftruncate(fd, off_t(end)) != 0)
        error = QString::fromLocal8Bit(strerror(errno));
    else
        WriteAt(*m_File, end, QByteArray(1, EndOfFile), &error);
    if (!error.isEmpty())
        Fail(QStringLiteral("the bytes after its %1 records cannot be cut off: %2").arg(m_Records.size()).arg(error));
}

void TDbaseTable::WriteRecord(int recNo, const QByteArray &record)
{
    QByteArray bytes = record;
    // A number past the counted records is a new record, so the end mark goes after it in the same
    // write.
    if (recNo > int(m_Records.size()))
        bytes += EndOfFile;
    // Record n starts at the header length + (n - 1) × the record length: record 3 of 19 bytes
    // after a header of 129 starts at 167.
    const qint64 at = m_HeaderLength + qint64(recNo - 1) * m_RecordLength;
    QString error;
    if (!WriteAt(*m_File, at, bytes, &error))
        Fail(QStringLiteral("the record cannot be written: %1").arg(error));
}

void TDbaseTable::WritePending()
{
    if (m_PendingFirst == 0)
        return;
    CheckFileUnchanged();
    // The records between the first and the last posted go in one write;
    // those between that were not posted are written as they already are.
    QByteArray bytes;
    bytes.reserve(qsizetype(m_PendingLast - m_PendingFirst + 1) * m_RecordLength);
    // Example: records 4 and 9 posted means records 4..9 go in one write of six records.
    for (int recNo = m_PendingFirst; recNo <= m_PendingLast; ++recNo)
        bytes += m_Records[size_t(recNo - 1)];
    const qint64 at = m_HeaderLength + qint64(m_PendingFirst - 1) * m_RecordLength;
    QString error;
    if (!WriteAt(*m_File, at, bytes, &error))
        Fail(QStringLiteral("the records cannot be written: %1").arg(error));
    m_PendingFirst = m_PendingLast = 0;
}

void TDbaseTable::EndDeferredWrites()
{
    // Calls nest and only the outermost end writes; an extra call at depth 0 leaves the depth at
    // 0.
    if (m_DeferDepth > 0)
        --m_DeferDepth;
    if (m_DeferDepth == 0 && Active())
        WritePending();
}

void TDbaseTable::WriteCounts()
{
    const QByteArray counts = StampedCounts(quint32(m_Records.size()));
    QString error;
    // Date and count go at header offset 1. m_HeaderBytes keeps them so that CheckFileUnchanged
    // compares against the new count.
    if (!WriteAt(*m_File, 1, counts, &error))
        Fail(QStringLiteral("the header cannot be written: %1").arg(error));
    m_HeaderBytes.replace(1, 7, counts);
}

void TDbaseTable::Post()
{
    CheckActive("Post");
    if (m_State == dsInsert) {
        // The record first, then the count that takes it in: the header
        // never counts more than the file holds.
        const int recNo = int(m_Records.size()) + 1;
        // The counted end before the new record, kept for undoing a failed append.
        const qint64 end = CountedEnd();
        // Deferred edits are written first, so the file holds them before its header and length
        // are checked.
        WritePending();
        CheckFileUnchanged();
        try {
            WriteRecord(recNo, m_Buffer);
        } catch (...) {
            // A failed write puts the end mark back where it was.
            CutBackTo(end);
            throw;
        }
        // Added before WriteCounts, which takes the count from m_Records.size().
        m_Records.push_back(m_Buffer);
        try {
            WriteCounts();
        } catch (...) {
            // The header still counts the old records, so the record is dropped from memory as
            // well as cut from the file.
            m_Records.pop_back();
            CutBackTo(end);
            throw;
        }
        m_DeletedCount += m_Buffer.at(0) == Deleted;
        KeepLargestAutoInc(nullptr, m_Buffer);
        m_Pos = recNo;
    } else if (m_State == dsEdit) {
        // While deferred, only the range of posted records is noted; WritePending later writes
        // them from m_Records.
        if (m_DeferDepth > 0) {
            m_PendingFirst = m_PendingFirst == 0 ? m_Pos : std::min(m_PendingFirst, m_Pos);
            m_PendingLast = std::max(m_PendingLast, m_Pos);
        } else {
            CheckFileUnchanged();
            WriteRecord(m_Pos, m_Buffer);
        }
        QByteArray &record = m_Records[size_t(m_Pos - 1)];
        // The deleted count changes only if the flag byte changed.
        m_DeletedCount += int(m_Buffer.at(0) == Deleted) - int(record.at(0) == Deleted);
        // Compared with the old record before it is replaced.
        KeepLargestAutoInc(&record, m_Buffer);
        record = m_Buffer;
    } else {
        return;
    }
    m_Buffer.clear();
    m_Eof = m_Bof = false;
    SetState(dsBrowse);
    emit DataChanged();
    // The hook runs after the state is back to browse.
    if (AfterPost)
        AfterPost(*this);
}

void TDbaseTable::Cancel()
{
    // An insert returns to the position before Append, since nothing was written.
    if (m_State == dsInsert)
        m_Pos = m_PosBeforeInsert;
    else if (m_State != dsEdit)
        return;
    m_Buffer.clear();
    SetState(dsBrowse);
    emit DataChanged();
}

void TDbaseTable::Delete()
{
    CheckActive("Delete");
    // Deleting a record that was never posted just drops it.
    if (m_State == dsInsert) {
        Cancel();
        return;
    }
    Cancel(); // an edit of the record being deleted is moot
    if (m_Pos == 0)
        Fail(QStringLiteral("there is no current record to delete."));
    if (m_ReadOnly)
        Fail(QStringLiteral("the table is open for reading only."));
    QByteArray record = m_Records[size_t(m_Pos - 1)];
    const bool wasDeleted = record.at(0) == Deleted;
    // Only the flag byte changes, and the record keeps its place.
    record[0] = Deleted;
    // Pending writes go first so the file holds them before this one.
    WritePending();
    CheckFileUnchanged();
    WriteRecord(m_Pos, record);
    m_Records[size_t(m_Pos - 1)] = record;
    ++m_Changes;
    m_DeletedCount += !wasDeleted; // the record stays in the file, and so does its number
    // When deleted records are hidden, the cursor moves to the next visible record, else the
    // previous one, else to none.
    if (!Visible(m_Pos)) {
        int n = NextVisible(m_Pos);
        if (!n)
            n = PriorVisible(m_Pos);
        Move(n, n == 0, n == 0);
    } else {
        emit DataChanged();
    }
}

bool TDbaseTable::IsDeleted() const
{
    const QByteArray *record = ReadBuffer();
    return record && record->at(0) == Deleted;
}

QByteArray TDbaseTable::Header(quint32 count) const
{
    // A copy of the header as read, with the current date and the given count.
    QByteArray header = m_HeaderBytes;
    header.replace(1, 7, StampedCounts(count));
    return header;
}

void TDbaseTable::Rewrite(bool keepRecords)
{
    CheckActive(keepRecords ? "Pack" : "EmptyTable");
    PostPending();
    if (m_ReadOnly)
        Fail(QStringLiteral("the table is open for reading only."));
    // A file changed by another program is refused before it is replaced.
    CheckFileUnchanged();
    std::vector<QByteArray> kept;
    // Pack keeps the live records in their order; EmptyTable keeps none.
    if (keepRecords) {
        kept.reserve(m_Records.size());
        for (const QByteArray &record : m_Records)
            if (record.at(0) != Deleted)
                kept.push_back(record);
    }
    const QByteArray header = Header(quint32(kept.size()));

    // A new file renamed into place: a crash leaves the old table or the new
    // one, never half of either. The records go straight from memory, not
    // through one copy of the whole file.
    QString error;
    const auto write = [&](QIODevice &file) {
        // Header, each record, then the end mark; any short write fails the whole rewrite.
        if (file.write(header) != header.size())
            return false;
        for (const QByteArray &record : kept)
            if (file.write(record) != record.size())
                return false;
        return file.write(QByteArray(1, EndOfFile)) == 1;
    };
    if (!WriteFileAtomically(m_OpenPath, write, &error))
        Fail(QStringLiteral("the table cannot be rewritten: %1").arg(error));
    // The file now at the path is a new one, so it is opened and locked afresh.
    auto file = std::make_unique<QFile>(m_OpenPath);
    if (!file->open(QIODevice::ReadWrite))
        Fail(QStringLiteral("the rewritten table cannot be opened: %1").arg(file->errorString()));
    // The old handle is dropped first, releasing its lock, before the new one is taken.
    m_File.reset();
    LockFile(*file);
    m_File = std::move(file);
    // The header length is unchanged, so only the date and count differ from before.
    m_HeaderBytes = header.left(m_HeaderLength);
    m_Records = std::move(kept);
    m_PendingFirst = m_PendingLast = 0; // the new file holds them
    ++m_Changes;
    m_DeletedCount = 0;
    m_LargestAutoIncStale = true; // the deleted records took their numbers with them
    First();
}

void TDbaseTable::Pack()
{
    CheckActive("Pack");
    PostPending();
    // A read-only table goes to Rewrite, which refuses it with its own message.
    if (m_DeletedCount > 0 || m_ReadOnly) {
        Rewrite(true);
        return;
    }
    // Nothing to remove: a new file would hold the same records, and
    // writing it (a sync to disk among it) would cost far more than the
    // rest of a pack. Only what is pending is written.
    WritePending();
    CheckFileUnchanged();
    First();
}
void TDbaseTable::EmptyTable() { Rewrite(false); }

void TDbaseTable::SetFilter(const QString &text)
{
    // While closed, the text is parsed only to refuse bad syntax; Open applies it.
    if (!Active()) {
        if (!text.trimmed().isEmpty())
            TDbfFilter::Parse(text); // refuse a malformed text at once
        m_FilterText = text;
        return;
    }
    TDbfFilter filter = TDbfFilter::Parse(text);
    int fieldIndex = -1;
    if (!filter.IsEmpty()) {
        TField *field = FindField(filter.Field());
        if (!field)
            Fail(QStringLiteral("the filter \"%1\" names a field that the table does not have.").arg(text));
        const char type = field->NativeType();
        // Text and date fields take text comparisons and numeric fields number comparisons;
        // logical fields take none.
        const bool textField = type == 'C' || type == 'D';
        if (type == 'L' || (filter.IsNumber() && textField) || (!filter.IsNumber() && !textField))
            Fail(QStringLiteral("the filter \"%1\" compares the field %2 with a value of another kind.")
                     .arg(text, field->FieldName()));
        fieldIndex = field->Index();
    }
    PostPending();
    ++m_Changes;
    m_FilterText = text;
    m_Filter = filter;
    m_FilterField = fieldIndex;
    // The cursor moves only while the filter is in force.
    if (m_Filtered)
        First();
}

void TDbaseTable::SetFiltered(bool on)
{
    if (Active())
        PostPending();
    ++m_Changes;
    // The set of visible records changes, so the cursor goes back to the first visible one.
    m_Filtered = on;
    if (Active())
        First();
}

void TDbaseTable::SetShowDeleted(bool on)
{
    if (Active())
        PostPending();
    ++m_Changes;
    // Showing or hiding deleted records changes the count and the visible set, so the cursor
    // returns to the first visible one.
    m_ShowDeleted = on;
    if (Active())
        First();
}

// ---------------------------------------------------------------------------
// TDataSource

void TDataSource::SetDataSet(TDbaseTable *table)
{
    // The old connections are cut first, so only one table drives this source.
    for (const auto &c : std::as_const(m_Connections))
        disconnect(c);
    m_Connections.clear();
    m_DataSet = table;
    if (table) {
        m_Connections << connect(table, &TDbaseTable::DataChanged, this, &TDataSource::DataChange);
        m_Connections << connect(table, &TDbaseTable::StateChanged, this, &TDataSource::StateChange);
        // A destroyed table clears the pointer, so it is not used after it is gone.
        m_Connections << connect(table, &QObject::destroyed, this, [this] {
            m_DataSet = nullptr;
            m_Connections.clear();
        });
    }
    // Listeners are told even when the new table is null.
    emit DataChange();
}
