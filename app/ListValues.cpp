/*
 * Turns texts from list files and the tables into checked 32-bit numbers, and words the reasons
 * and messages shown when one is refused. TQuantityRule::Read and ReadStoredLength trim the text,
 * take an empty one as 0, drop leading zeros and check the int32 range in 64 bits, setting reason
 * and returning no value on failure; Value and LengthValue throw that reason instead. TJobTotals
 * adds up the count and area of parts, and Problem checks them against an int32 count and the jobs
 * table's Totalarea field; PartTableTotals feeds it every live record of a parts table.
 */
#include "ListValues.h"

#include "Dbf.h"
#include "FieldAccess.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "Unit2.h"

#include <QDir>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// At most this many characters are quoted, a surrogate pair counting as one.
constexpr qsizetype kQuotedCharacters = 10;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// An empty view fails, so a lone "-" is refused as not a number.
bool AllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

// The largest value a numeric field of the jobs table holds in front of
// its decimals.
double FieldLimit(const char *name)
{
    // Digits in front of the point are size minus decimals minus one for the point: size 12 with 2
    // decimals gives 10^9.
    for (const TFieldDef &def : TDataModule2::JobsFieldDefs())
        if (def.Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return std::pow(10.0, def.NativeSize() - def.NativeDecimals() - (def.NativeDecimals() > 0 ? 1 : 0));
    // For an unknown name, Problem refuses any area of 0 or more.
    return 0;
}

} // namespace

QString Quoted(const QString &text)
{
    qsizetype end = 0;
    // A high surrogate and its low half are taken together so the cut never splits a pair; with 12
    // plain characters end stops at 10 and an ellipsis follows.
    for (qsizetype seen = 0; end < text.size() && seen < kQuotedCharacters; ++seen)
        end += end + 1 < text.size() && text[end].isHighSurrogate() ? 2 : 1;
    QString quoted = u'"' + text.left(end);
    if (end < text.size())
        quoted += QChar(0x2026);
    return quoted + u'"';
}

bool TQuantityRule::Takes(QChar key) const { return IsDigit(key) || (Negative && key == u'-'); }

std::optional<int32_t> TQuantityRule::Read(const QString &text, QString &reason) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Any text containing "unlim", such as "99unlim", counts as unlimited before the digit check.
    if (Unlimited && t.contains(QLatin1String("unlim")))
        return kUnlimitedQuantity;
    const bool minus = t.startsWith(u'-');
    QStringView digits = QStringView(t).mid(minus ? 1 : 0);
    if (!AllDigits(digits)) {
        reason = QStringLiteral("%1 is not a whole number.").arg(Quoted(text));
        return std::nullopt;
    }
    if (minus && !Negative) {
        reason = QStringLiteral("%1 is below 0.").arg(Quoted(text));
        return std::nullopt;
    }
    // With zeros gone, "000000000042" still fits the ten-digit parse.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    // The negative bound is 2147483648, so "-2147483648" is accepted.
    const qint64 limit = minus ? -qint64(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    // More than ten digits cannot fit; they are pushed past the limit unparsed, so toLongLong
    // never overflows.
    const qint64 value = digits.size() <= 10 ? digits.toLongLong() : limit + 1;
    if (value > limit) {
        reason = QStringLiteral("%1 is too %2.").arg(Quoted(text), minus ? QStringLiteral("small") : QStringLiteral("large"));
        return std::nullopt;
    }
    return int32_t(minus ? -value : value);
}

int32_t TQuantityRule::Value(const QString &text) const
{
    QString reason;
    if (const std::optional<int32_t> value = Read(text, reason))
        return *value;
    throw std::runtime_error(reason.toStdString());
}

TQuantityRule QuantityRule(TQuantityKeys keys)
{
    TQuantityRule rule;
    // Each key set switches on at most one of the two.
    rule.Unlimited = keys == TQuantityKeys::DigitsOrUnlimited;
    rule.Negative = keys == TQuantityKeys::DigitsOrMinus;
    return rule;
}

std::optional<int32_t> ReadLength(const QString &text, QString &reason)
{
    try {
        // Only EConvertError becomes a reason; any other exception passes through.
        return ParseLength(text);
    } catch (const EConvertError &e) {
        switch (e.Fault) {
        case EConvertError::Negative: reason = QStringLiteral("%1 is below 0.").arg(Quoted(text)); break;
        case EConvertError::TooLarge: reason = QStringLiteral("%1 is too large.").arg(Quoted(text)); break;
        default: reason = QStringLiteral("%1 is not a length.").arg(Quoted(text)); break;
        }
    }
    return std::nullopt;
}

int32_t LengthValue(const QString &text)
{
    QString reason;
    if (const std::optional<int32_t> length = ReadLength(text, reason))
        return *length;
    throw std::runtime_error(reason.toStdString());
}

std::optional<int32_t> ReadStoredLength(const QString &text, QString &reason, int scale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const bool minus = t.startsWith(u'-');
    QStringView digits = QStringView(t).mid(minus ? 1 : 0);
    if (!AllDigits(digits)) {
        reason = QStringLiteral("%1 is not a length.").arg(Quoted(text));
        return std::nullopt;
    }
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    const qint64 limit = std::numeric_limits<int32_t>::max();
    // Scaling comes before the range check: "2147483647" with scale 100 is too large. A minus sign
    // is reported even on a huge value.
    const qint64 value = digits.size() <= 10 ? digits.toLongLong() * scale : limit + 1;
    if (minus) {
        reason = QStringLiteral("%1 is below 0.").arg(Quoted(text));
        return std::nullopt;
    }
    if (value > limit) {
        reason = QStringLiteral("%1 is too large.").arg(Quoted(text));
        return std::nullopt;
    }
    return int32_t(value);
}

QString FileRefusal(const QString &path, const QString &fault, const QString &title)
{
    // Without a title, the language form's text is used, or an English default when there is none.
    const QString first = !title.isEmpty() ? title : LangForm ? LangForm->FileOpenError : QStringLiteral("Error opening file");
    return first + u'\n' + QDir::toNativeSeparators(path) + u'\n' + fault;
}

QString FaultAt(size_t line, size_t position, const QString &name, const QString &reason)
{
    if (position == 0)
        return QStringLiteral("Line %1: %2").arg(line).arg(reason);
    const QString field = name.isEmpty() ? QString::number(position) : QStringLiteral("%1 (%2)").arg(position).arg(name);
    return QStringLiteral("Line %1, field %2: %3").arg(line).arg(field, reason);
}

void TJobTotals::Add(qint64 quantity, qint64 length, qint64 width)
{
    // Rows without a quantity add neither area nor count.
    if (quantity < 1)
        return;
    // Square metres from hundredths of a millimetre, in single precision.
    const float l = float(length) * 0.00001f;
    const float w = float(width) * 0.00001f;
    // Length 100000 and width 50000 give about 1 × 0.5 = 0.5 m², and quantity 4 makes about 2 m².
    float part = l * w;
    part = part * float(quantity);
    Area = Area + part;
    Count += quantity;
}

std::optional<QString> TJobTotals::Problem() const
{
    // Looked up from the jobs table's definitions once and kept.
    static const double areaLimit = FieldLimit("Totalarea");
    if (Count > std::numeric_limits<int32_t>::max())
        return QStringLiteral("the parts of the list are too many for one job.");
    // The negated comparison refuses a NaN area as well.
    if (!(double(Area) < areaLimit))
        return QStringLiteral("the total area of the parts is too large for one job.");
    return std::nullopt;
}

TJobTotals PartTableTotals(TDbaseTable &parts, const std::function<void(int recNo, TPartSizes &sizes)> &adjust)
{
    TJobTotals totals;
    for (int i = 1; i <= parts.RecordCount(); ++i) {
        parts.SetRecNo(i);
        // Deleted records and numbers the table does not reach are skipped; adjust receives the
        // index i.
        if (parts.RecNo() == 0 || parts.IsDeleted())
            continue;
        TPartSizes sizes = {DbfFields::Whole(parts, "QUANTITY"), DbfFields::Whole(parts, "LENGTH_"),
                             DbfFields::Whole(parts, "WIDTH_")};
        // adjust may change the sizes before they count, for instance zeroing a row that is about
        // to be replaced.
        if (adjust)
            adjust(i, sizes);
        totals.Add(sizes[0], sizes[1], sizes[2]);
    }
    return totals;
}
