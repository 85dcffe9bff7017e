#pragma once

#include <QString>

#include <stdexcept>

// The one failure type of the local store: SQLite errors, refused writes, unreadable rows.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
