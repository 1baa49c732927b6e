#pragma once
// The one exception type of the table layer. Its text names the file and,
// where it matters, the field, so that the application can show it as is.
#include <QString>
#include <stdexcept>

class EDbfError : public std::runtime_error
{
public:
    // Damaged: the file is no readable dBase table at all (cut short, its
    // header inconsistent, not a dBase file), as opposed to a table that
    // is in use, cannot be opened or has other fields.
    enum class TKind { Other, Damaged };

    explicit EDbfError(const QString &message, TKind kind = TKind::Other)
        : std::runtime_error(message.toStdString()), m_Message(message), m_Kind(kind) {}
    QString Message() const { return m_Message; }
    bool Damaged() const { return m_Kind == TKind::Damaged; }

private:
    QString m_Message;
    TKind m_Kind;
};
