/*
 * Splits INI text into a vector of lines, each keeping its text as written beside a kind, a
 * trimmed name and a read value. Reads scan that vector, and writes replace or insert whole lines,
 * so Save gives back every untouched line unchanged. FindSection finds the first matching header
 * and SectionEnd bounds that section at the next header; FindKey, Keys and WriteString all build
 * on these two. Parse only appends, so Load clears the lines before parsing.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "TextCodec.h"

#include <QFile>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString ValueAsRead(const QString &raw)
{
    QString v = raw.trimmed();
    // Quotes come off only when both ends hold the same mark: "\"a b\"" gives a b, while "\"a b'"
    // stays as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

TIniFile::TIniFile(const QString &path)
    : m_path(path)
{
    if (QFile::exists(path))
        Load();
}

TIniFile TIniFile::FromText(const QString &path, const QString &text)
{
    // An empty path fails QFile::exists, so the constructor loads nothing and Parse starts from no
    // lines.
    TIniFile ini{QString()};
    ini.m_path = path;
    ini.Parse(text);
    return ini;
}

bool TIniFile::Load()
{
    m_lines.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Parse(DecodeText(file.readAll()));
    return true;
}

void TIniFile::Parse(const QString &content)
{
    // Splitting only on LF, then chopping a trailing CR from each row, reads LF and CR LF files
    // alike.
    QStringList rows = content.split(u'\n');
    // A final line end does not open another line.
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    for (QString &row : rows) {
        if (row.endsWith(u'\r'))
            row.chop(1);
        Line line;
        line.text = row;
        const QString trimmed = row.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            line.kind = Kind::Section;
            // For "[ Main ] ;note", close is 7 and mid(1, 6) gives " Main ", trimmed to "Main".
            // Without a ']', the rest of the line is the name.
            line.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
        } else if (!trimmed.startsWith(u';')) {
            const qsizetype eq = trimmed.indexOf(u'=');
            // With eq > 0, a line that starts with '=' stays Kind::Other, as does one whose name
            // is all blanks. Such lines are written back but never found.
            if (eq > 0) {
                line.name = trimmed.left(eq).trimmed();
                if (!line.name.isEmpty()) {
                    line.kind = Kind::Key;
                    line.value = ValueAsRead(trimmed.mid(eq + 1));
                }
            }
        }
        m_lines.push_back(std::move(line));
    }
}

int TIniFile::FindSection(const QString &section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && SameName(m_lines[i].name, section))
            return int(i);
    return -1;
}

int TIniFile::SectionEnd(int header) const
{
    // When the header is the last section, the end is m_lines.size().
    size_t i = size_t(header) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return int(i);
}

int TIniFile::FindKey(const QString &section, const QString &key) const
{
    const int header = FindSection(section);
    if (header < 0)
        return -1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Key && SameName(m_lines[i].name, key))
            return i;
    return -1;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const int i = FindKey(section, key);
    return i < 0 ? def : m_lines[i].value;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const int i = FindKey(section, key);
    if (i < 0)
        return def;
    bool ok = false;
    // The value is already trimmed, and text such as "12abc" or a number beyond int range fails
    // the conversion and gives def.
    const int value = m_lines[i].value.toInt(&ok, 10);
    return ok ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

TIniFile::Line TIniFile::MakeKeyLine(const QString &key, const QString &value)
{
    Line line;
    line.kind = Kind::Key;
    line.name = key.trimmed();
    // Passing the written text through ValueAsRead makes the value in memory match what a reload
    // of the saved file would read, quotes removed.
    const QString written = OneLine(value);
    line.text = line.name + u'=' + written;
    line.value = ValueAsRead(written);
    return line;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const int existing = FindKey(section, key);
    if (existing >= 0) {
        // Keep the spelling of the name already in the file.
        m_lines[existing] = MakeKeyLine(m_lines[existing].name, value);
        return;
    }
    const int header = FindSection(section);
    if (header < 0) {
        Line head;
        head.kind = Kind::Section;
        // A missing section is appended at the end of the file with its key right after it.
        head.name = OneLine(section).trimmed();
        head.text = u'[' + head.name + u']';
        m_lines.push_back(std::move(head));
        m_lines.push_back(MakeKeyLine(OneLine(key), value));
        return;
    }
    // A new key goes after the last non-blank line of its section, so the
    // blank lines that separate sections stay where they are.
    int at = SectionEnd(header);
    // Example: header at 3, a key at 4, a blank at 5 and the next header at 6 give SectionEnd 6.
    // The loop stops at 5, so the key goes in before the blank. It never moves above header + 1.
    while (at > header + 1 && m_lines[at - 1].kind == Kind::Other && m_lines[at - 1].text.trimmed().isEmpty())
        --at;
    m_lines.insert(m_lines.begin() + at, MakeKeyLine(OneLine(key), value));
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    // A section repeated in another case is listed once, under its first spelling.
    for (const Line &line : m_lines)
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    return names;
}

QStringList TIniFile::Keys(const QString &section) const
{
    QStringList names;
    const int header = FindSection(section);
    if (header < 0)
        return names;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Key && !names.contains(m_lines[i].name, Qt::CaseInsensitive))
            names << m_lines[i].name;
    return names;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return FindKey(section, key) >= 0;
}

bool TIniFile::Save(QString *error) const
{
    QString content;
    for (const Line &line : m_lines) {
        content += line.text;
        // Every line, the last included, ends in CR LF, so a file read with LF ends is saved with
        // CR LF.
        content += QStringLiteral("\r\n");
    }
    QString why;
    // The text is always saved as UTF-8, even when it was read in the locale's code page.
    if (WriteFileAtomically(m_path, content.toUtf8(), &why))
        return true;
    if (error)
        *error = QStringLiteral("Unable to write to %1: %2").arg(m_path, why);
    return false;
}
