#pragma once

#include <QString>
#include <stdexcept>

// The one failure type of the local store: SQLite errors, refused writes, unreadable rows. The
// message is technical (for the log); the kind is what the user is told about.
class StoreError : public std::runtime_error
{
public:
    enum class Kind
    {
        Failed, // the database could not do it (I/O, locked, corrupt, unreadable row)
        Refused, // the write broke a rule of the table (an empty required value, an unknown name)
        DiskFull, // no room left on the disk (or the store reached its size limit)
        ReadOnly, // the store's file or folder cannot be written to (permissions, a read-only disk)
    };

    explicit StoreError(const QString &message, Kind kind = Kind::Failed)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_kind(kind)
    { }

    QString message() const { return m_message; }
    Kind kind() const { return m_kind; }
    // The disk refused the write: nothing was saved, and the same write can work once the user
    // has freed space or made the folder writable again.
    bool isStorageRefusal() const { return m_kind == Kind::DiskFull || m_kind == Kind::ReadOnly; }

private:
    QString m_message;
    Kind m_kind;
};
