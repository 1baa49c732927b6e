#pragma once
// An INI file in the Windows profile format, held whole in memory.
//
// Reading: a line "[name]" opens a section; a line "key=value" gives a value.
// Section and key names are matched without regard to case and the first
// match wins (a repeated section or key is never looked at). Names and
// values are trimmed, and one pair of enclosing quotes (" or ') is removed
// from a value. Bytes are read as UTF-8 when valid, else in the code page of
// the user's locale (DecodeText).
//
// Writing changes the lines in memory only; Save() writes the whole file
// atomically, in UTF-8 with CR LF line ends. Every line the program does not
// touch (unknown keys, comments, blank lines) keeps its place and spelling.
// Values are raw: no escaping; a line break inside a written value becomes a
// blank so that one value can never turn into several lines.

#include <QString>
#include <QStringList>

#include <vector>

class TIniFile
{
public:
    // Loads the file when it exists; otherwise starts empty.
    explicit TIniFile(const QString &path);
    // The file of that path as the text given, already decoded (the file
    // itself is not read).
    static TIniFile FromText(const QString &path, const QString &text);

    const QString &FileName() const { return m_path; }

    // Reads the file again, dropping unsaved writes. Returns false (and
    // leaves the file empty in memory) when the file is missing or cannot
    // be read.
    bool Load();

    // The value, or def when the key is missing. A key present with an
    // empty value gives the empty text.
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // A missing key or a value that is not a whole 32-bit decimal number
    // gives def.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // Any non-zero whole number is true, 0 is false; anything else gives def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    // Written as "1" or "0".
    void WriteBool(const QString &section, const QString &key, bool value);

    // Section names in file order, each once (the first spelling).
    QStringList Sections() const;
    // Key names of the section in file order, each once (the first spelling).
    QStringList Keys(const QString &section) const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    // Writes the whole file through a temporary file in the same folder.
    // On failure returns false with "Unable to write to <path>: <reason>" in
    // *error, and the old file stays as it was.
    bool Save(QString *error = nullptr) const;

private:
    enum class Kind { Other, Section, Key };
    struct Line
    {
        Kind kind = Kind::Other;
        QString text;  // the line as it is written back
        QString name;  // section or key name, trimmed
        QString value; // a key's value as read: trimmed, quotes removed
    };

    void Parse(const QString &content);
    // Index of the first section header matching, or -1.
    int FindSection(const QString &section) const;
    // One past the last line of the section that starts at header.
    int SectionEnd(int header) const;
    // Index of the first key line of the section, or -1.
    int FindKey(const QString &section, const QString &key) const;
    static Line MakeKeyLine(const QString &key, const QString &value);

    QString m_path;
    std::vector<Line> m_lines;
};
