#pragma once

#include "data/local/row_values.h"
#include "data/local/table_schema.h"

class SqlConnection;

// Checked writes: every named column must exist, enumeration values must be known names, and an
// insert must supply every required column. A refused write throws StoreError before SQLite sees it.
namespace TableWriter {

// Inserts one row; generates a version-4 UUID for a missing id. Yields the row's primary key.
QString insert(SqlConnection &connection, const TableSpec &table, RowValues values);

// Inserts or, when the primary key exists, replaces the whole row.
void insertOrReplace(SqlConnection &connection, const TableSpec &table, const RowValues &values);

// Inserts one whole row or, when the primary key exists, overwrites that row's columns in place.
void upsert(SqlConnection &connection, const TableSpec &table, const RowValues &values);

// Inserts one whole row unless its primary key exists already; yields whether it was inserted.
bool insertIfAbsent(SqlConnection &connection, const TableSpec &table, const RowValues &values);

// Sets the given columns on every row matching `whereSql`; yields the number of changed rows.
int update(SqlConnection &connection, const TableSpec &table, const RowValues &values,
    const QString &whereSql, const QVariantList &whereParams);

// Throws StoreError if `values` names an unknown column or holds an invalid value for its column.
void validate(const TableSpec &table, const RowValues &values);

} // namespace TableWriter
