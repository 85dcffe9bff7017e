/*
 * Builds and runs checked SQL writes for a TableSpec. Each public write first checks column names
 * and values against the table's column specs, then passes a parameterised statement and the
 * values, in entry order, to SqlConnection::execute. The insert variants share one path: insertFor
 * caches the last statement built per table, per builder and per thread; checkedInsert checks each
 * value against that cached column list and the first missing required column; valuesOf binds the
 * parameters in the order of the placeholders. update validates on its own and builds its SET list
 * afresh each call.
 */
#include "table_writer.h"

#include "data/local/sql_connection.h"
#include "data/store_error.h"

#include <QHash>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace TableWriter {

namespace {

// Double quotes make SQL read the name as an identifier, even when it matches a keyword.
QString quoted(const QString &identifier)
{
    return u'"' + identifier + u'"';
}

// A null is refused only for a column that is neither nullable nor of kind Id. A non-null Enum
// value must be one of the column's enumNames, compared as text. No other kind is checked here.
void checkValue(const TableSpec &table, const ColumnSpec &column, const QVariant &value)
{
    const QString where = table.name + u'.' + column.name;
    if (value.isNull()) {
        if (!column.nullable && column.kind != ColumnKind::Id)
            throw StoreError(u"Column "_s + where + u" may not be empty"_s, StoreError::Kind::Refused);
        return;
    }
    if (column.kind == ColumnKind::Enum && !column.enumNames.contains(value.toString()))
        throw StoreError(
            u"Unknown value \""_s + value.toString() + u"\" for "_s + where, StoreError::Kind::Refused);
}

// Columns and placeholders follow values.entries(), the order valuesOf binds. For example, entries
// id and name on projects give INSERT INTO "projects" ("id", "name") VALUES (?, ?).
QString insertSql(const QString &verb, const TableSpec &table, const RowValues &values)
{
    QStringList columns;
    QStringList marks;
    for (const auto &entry : values.entries()) {
        columns.append(quoted(entry.first));
        marks.append(u"?"_s);
    }
    return verb + u" INTO "_s + quoted(table.name) + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s
        + marks.join(u", "_s) + u')';
}

QString plainInsertSql(const TableSpec &table, const RowValues &values)
{
    return insertSql(u"INSERT"_s, table, values);
}

QString insertOrReplaceSql(const TableSpec &table, const RowValues &values)
{
    return insertSql(u"INSERT OR REPLACE"_s, table, values);
}

// Each given column except the primary key is set from `excluded`, SQLite's name for the row that
// failed to insert. Columns the values leave out keep their stored content.
QString upsertSql(const TableSpec &table, const RowValues &values)
{
    const QString key = table.primaryKey();
    QStringList assignments;
    for (const auto &entry : values.entries()) {
        if (entry.first != key)
            assignments.append(quoted(entry.first) + u" = excluded."_s + quoted(entry.first));
    }
    return plainInsertSql(table, values) + u" ON CONFLICT ("_s + quoted(key) + u") DO UPDATE SET "_s
        + assignments.join(u", "_s);
}

// On a key conflict the statement changes no row instead of failing; insertIfAbsent reads a result
// above zero as inserted.
QString insertIfAbsentSql(const TableSpec &table, const RowValues &values)
{
    return plainInsertSql(table, values) + u" ON CONFLICT ("_s + quoted(table.primaryKey())
        + u") DO NOTHING"_s;
}

// The last insert statement built for each kind of write and table, with its columns looked up:
// a bulk write (a sync writes thousands of rows naming the same columns) would otherwise spend
// much of its time building the same text and finding the same columns again for every row.
struct BuiltInsert
{
    QString table;
    QStringList names;
    // In the order of the values; null for a name the table does not have.
    QList<const ColumnSpec *> columns;
    // The first required column the values leave out, if any.
    const ColumnSpec *missing = nullptr;
    QString sql;
};

// Each builder instantiates its own template and so gets its own thread-local hash, keyed by the
// TableSpec's address; threads never share an entry. The entry is rebuilt when it is empty, when
// the table name differs, or when the names or their order differ from the last call. For example,
// the same two columns given in swapped order rebuild it.
template <auto build> const BuiltInsert &insertFor(const TableSpec &table, const RowValues &values)
{
    thread_local QHash<const TableSpec *, BuiltInsert> built;
    // operator[] adds an empty entry on first use; its empty sql forces the build below.
    BuiltInsert &last = built[&table];
    const QList<RowValues::Entry> &entries = values.entries();
    const auto sameColumns = [&] {
        if (entries.size() != last.names.size())
            return false;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).first != last.names.at(i))
                return false;
        }
        return true;
    };
    if (last.sql.isEmpty() || last.table != table.name || !sameColumns()) {
        // Assigning a fresh BuiltInsert drops the previous names, columns and missing before they
        // are refilled.
        last = BuiltInsert { .table = table.name, .sql = build(table, values) };
        for (const auto &entry : entries) {
            last.names.append(entry.first);
            last.columns.append(table.column(entry.first));
        }
        // Only the first required column absent from the values is kept. ColumnSpec::isRequired
        // decides what counts as required.
        for (const ColumnSpec &column : table.columns) {
            if (!last.missing && column.isRequired() && !values.contains(column.name))
                last.missing = &column;
        }
    }
    return last;
}

// Throws StoreError unless `values` is a whole row of the table: known columns, valid values and
// every required column; yields the statement that inserts it.
template <auto build> const QString &checkedInsert(const TableSpec &table, const RowValues &values)
{
    const BuiltInsert &statement = insertFor<build>(table, values);
    const QList<RowValues::Entry> &entries = values.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ColumnSpec *column = statement.columns.at(i);
        // Unknown columns are reported first, in entry order. This StoreError carries no Kind,
        // unlike the refused values.
        if (!column)
            throw StoreError(u"Table "_s + table.name + u" has no column "_s + entries.at(i).first);
        checkValue(table, *column, entries.at(i).second);
    }
    // This check runs only after every given value has passed, so an invalid value is reported
    // ahead of a missing column.
    if (statement.missing) {
        throw StoreError(u"Missing required column "_s + table.name + u'.' + statement.missing->name,
            StoreError::Kind::Refused);
    }
    return statement.sql;
}

// Same order as the column list and placeholders every builder here emits.
QVariantList valuesOf(const RowValues &values)
{
    QVariantList params;
    params.reserve(values.entries().size());
    for (const auto &entry : values.entries())
        params.append(entry.second);
    return params;
}

} // namespace

// Same per-value checks as checkedInsert, without the cache and without the required-column rule,
// so any subset of columns passes.
void validate(const TableSpec &table, const RowValues &values)
{
    for (const auto &entry : values.entries()) {
        const ColumnSpec *column = table.column(entry.first);
        if (!column)
            throw StoreError(u"Table "_s + table.name + u" has no column "_s + entry.first);
        checkValue(table, *column, entry.second);
    }
}

QString insert(SqlConnection &connection, const TableSpec &table, RowValues values)
{
    // Only a column named id of kind Id is filled, and only when the values hold no value or a
    // null for it. The values are taken by copy so the id can be added. The result is read back
    // from the values, so a table keyed by user_id returns the user id the caller gave.
    const ColumnSpec *idColumn = table.column(u"id");
    if (idColumn && idColumn->kind == ColumnKind::Id && values.value(u"id").isNull())
        values.set(u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces));
    connection.execute(checkedInsert<plainInsertSql>(table, values), valuesOf(values));
    return values.value(table.primaryKey()).toString();
}

void insertOrReplace(SqlConnection &connection, const TableSpec &table, const RowValues &values)
{
    connection.execute(checkedInsert<insertOrReplaceSql>(table, values), valuesOf(values));
}

void upsert(SqlConnection &connection, const TableSpec &table, const RowValues &values)
{
    connection.execute(checkedInsert<upsertSql>(table, values), valuesOf(values));
}

bool insertIfAbsent(SqlConnection &connection, const TableSpec &table, const RowValues &values)
{
    return connection.execute(checkedInsert<insertIfAbsentSql>(table, values), valuesOf(values)) > 0;
}

int update(SqlConnection &connection, const TableSpec &table, const RowValues &values,
    const QString &whereSql, const QVariantList &whereParams)
{
    validate(table, values);
    // Empty values return 0 without a statement, since a SET list needs at least one assignment.
    if (values.isEmpty())
        return 0;
    QStringList assignments;
    for (const auto &entry : values.entries())
        assignments.append(quoted(entry.first) + u" = ?"_s);
    // whereSql is appended as given. Its ? marks bind after the SET values, because the parameters
    // are the values followed by whereParams. For example, values {name} with "id = ?" bind the
    // name, then the id.
    const QString sql = u"UPDATE "_s + quoted(table.name) + u" SET "_s + assignments.join(u", "_s)
        + u" WHERE "_s + whereSql;
    return connection.execute(sql, valuesOf(values) + whereParams);
}

} // namespace TableWriter
