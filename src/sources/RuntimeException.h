#pragma once

#include <QString>
#include <stdexcept>

// A run-time error that carries a message text, possibly empty.
class RuntimeException : public std::runtime_error
{
public:
    explicit RuntimeException(const QString &message = QString())
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString Message() const { return m_message; }

private:
    QString m_message;
};
