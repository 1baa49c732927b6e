#pragma once
// The one exception type of the table layer. Its text names the file and,
// where it matters, the field, so that the application can show it as is.
#include <QString>
#include <stdexcept>

class EDbfError : public std::runtime_error
{
public:
    explicit EDbfError(const QString &message)
        : std::runtime_error(message.toStdString()), m_Message(message) {}
    QString Message() const { return m_Message; }

private:
    QString m_Message;
};
