#pragma once

#include "data/local/row_values.h"
#include "data/local/sql_row.h"
#include "data/local/table_schema.h"
#include "domain/records.h"

#include <QList>

// The typed mapping between stored rows and record values, one pair per table.
// recordFromRow throws StoreError for a row that does not fit (an unknown enumeration name).
template<typename R>
R recordFromRow(const SqlRow &row);

// Every column of the record, for whole-row writes.
template<typename R>
RowValues recordValues(const R &record);

// The table a record type is stored in.
template<typename R>
const TableSpec &tableOf();

template<typename R>
QList<R> recordsFromRows(const QList<SqlRow> &rows)
{
    QList<R> records;
    records.reserve(rows.size());
    for (const SqlRow &row : rows)
        records.append(recordFromRow<R>(row));
    return records;
}
