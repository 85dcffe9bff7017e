#include "sql_cell.h"

#include <sqlite3.h>

namespace SqlCell {

QString text(sqlite3_stmt *stmt, int index)
{
    // UTF-8 is the file's own encoding: reading it as stored spares SQLite a UTF-16 copy.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, index));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt, index));
}

QVariant value(sqlite3_stmt *stmt, int index)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue(qint64(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, index);
    case SQLITE_TEXT:
        return text(stmt, index);
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, index));
        return QByteArray(data, sqlite3_column_bytes(stmt, index));
    }
    default:
        return {};
    }
}

} // namespace SqlCell
