#pragma once

#include "data/local/row_reader.h"
#include "data/local/row_values.h"
#include "data/local/sql_connection.h"
#include "data/local/sql_row.h"
#include "data/local/table_schema.h"
#include "domain/records.h"

#include <QList>

// The typed mapping between stored rows and record values, one pair per table.
// recordFrom throws StoreError for a row that does not fit (an unknown enumeration name).
template <typename R> R recordFrom(const RowReader &row);

template <typename R> R recordFromRow(const SqlRow &row)
{
    return recordFrom<R>(RowReader(row));
}

// Every column of the record, for whole-row writes.
template <typename R> RowValues recordValues(const R &record);

// The table a record type is stored in.
template <typename R> const TableSpec &tableOf();

template <typename R> QList<R> recordsFromRows(const QList<SqlRow> &rows)
{
    QList<R> records;
    records.reserve(rows.size());
    for (const SqlRow &row : rows)
        records.append(recordFromRow<R>(row));
    return records;
}

// Runs a query and maps its rows straight from the statement, in the order it yields them.
template <typename R>
QList<R> selectRecords(SqlConnection &connection, const QString &sql, const QVariantList &params = {})
{
    QList<R> records;
    connection.forEachRow(sql, params, [&records](const RowReader &row) {
        if (records.isEmpty())
            records.reserve(row.rowCountHint());
        records.append(recordFrom<R>(row));
    });
    return records;
}

// The first row of a query as a record, or nothing for an empty result.
template <typename R>
std::optional<R> selectFirstRecord(
    SqlConnection &connection, const QString &sql, const QVariantList &params = {})
{
    std::optional<R> record;
    connection.forEachRow(sql, params, [&record](const RowReader &row) {
        if (!record)
            record = recordFrom<R>(row);
    });
    return record;
}
