/*
 * Parses a one-comparison filter with a hand-written scan that moves the index i through the text:
 * a field name, an operator, then a quoted text or a number, and nothing after it. Any other shape
 * throws EDbfError through Fail, quoting the whole text. Passes turns a field's value into a sign
 * of -1, 0 or 1, and Holds checks that sign against the parsed operator.
 */
#include "DbfFilter.h"

#include "DbfError.h"

#include <cmath>

namespace {

// Only spaces are trimmed, not tabs, since spaces are what pad stored character fields.
QString TrimTrailingBlanks(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    text.truncate(n);
    return text;
}

[[noreturn]] void Fail(const QString &text, const QString &why)
{
    throw EDbfError(QStringLiteral("The filter \"%1\" is not valid: %2.").arg(text, why));
}

} // namespace

TDbfFilter TDbfFilter::Parse(const QString &text)
{
    TDbfFilter f;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    skipBlanks();
    // A blank text leaves m_Field empty, so IsEmpty is true and both Passes overloads let every
    // value through.
    if (i == n)
        return f;

    const qsizetype nameStart = i;
    while (i < n && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('_')))
        ++i;
    // A name is letters, digits and underscores and may not start with a digit, so "2x=1" is
    // refused.
    if (i == nameStart || text.at(nameStart).isDigit())
        Fail(text, QStringLiteral("it must begin with a field name"));
    const QString field = text.mid(nameStart, i - nameStart);
    skipBlanks();

    // Two-character operators come first. Otherwise "<=5" would match "<" and then fail on "=5" as
    // a value.
    static const struct {
        const char *Text;
        TOperator Op;
    } operators[] = {{"<>", NotEqual}, {"<=", LessEqual}, {">=", GreaterEqual},
                     {"=", Equal},     {"<", Less},       {">", Greater}};
    bool found = false;
    for (const auto &op : operators) {
        const QLatin1StringView token(op.Text);
        // mid past the end gives a shorter string, so a check near the end never reads out of
        // range.
        if (text.mid(i, token.size()) == token) {
            f.m_Operator = op.Op;
            i += token.size();
            found = true;
            break;
        }
    }
    if (!found)
        Fail(text, QStringLiteral("the field name must be followed by =, >, >=, <, <= or <>"));
    skipBlanks();
    if (i == n)
        Fail(text, QStringLiteral("a value must follow the comparison"));

    const QChar first = text.at(i);
    if (first == QLatin1Char('\'') || first == QLatin1Char('"')) {
        // A quoted text; the quote itself is written twice inside it.
        ++i;
        bool closed = false;
        while (i < n) {
            if (text.at(i) == first) {
                // A doubled quote stands for one quote: 'O''Brien' gives O'Brien.
                if (i + 1 < n && text.at(i + 1) == first) {
                    f.m_Text += first;
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            f.m_Text += text.at(i++);
        }
        if (!closed)
            Fail(text, QStringLiteral("the quoted text is not closed"));
    } else {
        const qsizetype numberStart = i;
        if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            ++i;
        qsizetype digits = 0;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
        if (i < n && text.at(i) == QLatin1Char('.')) {
            ++i;
            while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
                ++i;
                ++digits;
            }
        }
        if (digits == 0)
            Fail(text, QStringLiteral("the value must be a number or a quoted text"));
        f.m_IsNumber = true;
        f.m_Number = text.mid(numberStart, i - numberStart).toDouble();
    }
    skipBlanks();
    if (i != n)
        Fail(text, QStringLiteral("unexpected text after the value"));
    f.m_Field = field;
    // Trimmed as stored values are, so 'Oak  ' matches a field holding "Oak". For a number filter
    // m_Text stays empty.
    f.m_Text = TrimTrailingBlanks(f.m_Text);
    return f;
}

bool TDbfFilter::Holds(int comparison) const
{
    switch (m_Operator) {
    case Equal: return comparison == 0;
    case Greater: return comparison > 0;
    case GreaterEqual: return comparison >= 0;
    case Less: return comparison < 0;
    case LessEqual: return comparison <= 0;
    case NotEqual: return comparison != 0;
    }
    // Reached only for a value outside the enum, which never passes.
    return false;
}

bool TDbfFilter::Passes(double value) const
{
    if (IsEmpty())
        return true;
    return Holds(value < m_Number ? -1 : (value > m_Number ? 1 : 0));
}

bool TDbfFilter::Passes(const QString &value) const
{
    if (IsEmpty())
        return true;
    // An ordinal, case-sensitive comparison by UTF-16 code, after the field value is trimmed the
    // same way.
    return Holds(QString::compare(TrimTrailingBlanks(value), m_Text, Qt::CaseSensitive));
}
