#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

using PgValue = std::optional<QByteArray>; // nullopt is SQL NULL

// Joins the first column of every row into one text instead of keeping the rows: a large answer
// is built in a single buffer, with no value per row in between. A NULL value joins as "null".
struct PgJoin
{
    QByteArray open;
    QByteArray separator;
    QByteArray close;
};

struct PgStatement
{
    QByteArray sql;
    QList<PgValue> params;
    std::optional<PgJoin> join;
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
    QList<QList<PgValue>> rows; // empty for a joined statement
    QByteArray joined; // a joined statement's text
    qint64 rowCount = 0;
    qint64 affected = 0;

    PgValue value(int row, int column) const { return rows.value(row).value(column); }
    QByteArray text(int row, int column) const { return value(row, column).value_or(QByteArray()); }
};

// The outcome of one job: statements run in one transaction; all results, or the first error.
struct PgReply
{
    QList<PgResult> results;
    std::optional<PgError> error;
    // The connection ended before the database could have committed anything of the job, so the
    // pool may send it again on another connection.
    bool retryable = false;

    bool ok() const { return !error.has_value(); }
    const PgResult &last() const { return results.constLast(); }
};
