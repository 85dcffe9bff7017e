#pragma once

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// The cells of the current row of a stepping statement. Both row paths (SqlRow and the direct
// RowReader) convert through these, so they read every stored value the same way.
namespace SqlCell {

// The cell as a QVariant of its stored type: null, qint64, double, QString or QByteArray.
QVariant value(sqlite3_stmt *stmt, int index);
// A TEXT cell as a string; embedded NUL characters are kept.
QString text(sqlite3_stmt *stmt, int index);

} // namespace SqlCell
