#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

using PgValue = std::optional<QByteArray>; // nullopt is SQL NULL

struct PgStatement
{
    QByteArray sql;
    QList<PgValue> params;
};

struct PgError
{
    QByteArray sqlState; // empty when the connection failed
    QByteArray message;
    QByteArray detail;
    QByteArray hint;
};

struct PgResult
{
    QList<QByteArray> columns;
    QList<QList<PgValue>> rows;
    qint64 affected = 0;

    PgValue value(int row, int column) const { return rows.value(row).value(column); }
    QByteArray text(int row, int column) const { return value(row, column).value_or(QByteArray()); }
};

// The outcome of one job: statements run in one transaction; all results, or the first error.
struct PgReply
{
    QList<PgResult> results;
    std::optional<PgError> error;

    bool ok() const { return !error.has_value(); }
    const PgResult &last() const { return results.constLast(); }
};
