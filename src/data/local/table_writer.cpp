#include "table_writer.h"

#include "data/local/sql_connection.h"
#include "data/store_error.h"

#include <QHash>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace TableWriter {

namespace {

QString quoted(const QString &identifier)
{
    return u'"' + identifier + u'"';
}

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

void checkInsert(const TableSpec &table, const RowValues &values)
{
    validate(table, values);
    for (const ColumnSpec &column : table.columns) {
        if (column.isRequired() && !values.contains(column.name))
            throw StoreError(
                u"Missing required column "_s + table.name + u'.' + column.name, StoreError::Kind::Refused);
    }
}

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

QString insertIfAbsentSql(const TableSpec &table, const RowValues &values)
{
    return plainInsertSql(table, values) + u" ON CONFLICT ("_s + quoted(table.primaryKey())
        + u") DO NOTHING"_s;
}

// The last statement built for each kind of write and table: a bulk write (a sync writes
// thousands of rows naming the same columns) would otherwise spend much of its time building
// the same text again for every row.
struct BuiltStatement
{
    QString table;
    QStringList columns;
    QString sql;
};

template <auto build> const QString &statementFor(const TableSpec &table, const RowValues &values)
{
    thread_local QHash<const TableSpec *, BuiltStatement> built;
    BuiltStatement &last = built[&table];
    const auto sameColumns = [&] {
        const QList<RowValues::Entry> &entries = values.entries();
        if (entries.size() != last.columns.size())
            return false;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).first != last.columns.at(i))
                return false;
        }
        return true;
    };
    if (last.sql.isEmpty() || last.table != table.name || !sameColumns()) {
        last.table = table.name;
        last.columns.clear();
        for (const auto &entry : values.entries())
            last.columns.append(entry.first);
        last.sql = build(table, values);
    }
    return last.sql;
}

QVariantList valuesOf(const RowValues &values)
{
    QVariantList params;
    params.reserve(values.entries().size());
    for (const auto &entry : values.entries())
        params.append(entry.second);
    return params;
}

} // namespace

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
    const ColumnSpec *idColumn = table.column(u"id");
    if (idColumn && idColumn->kind == ColumnKind::Id && values.value(u"id").isNull())
        values.set(u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces));
    checkInsert(table, values);
    connection.execute(statementFor<plainInsertSql>(table, values), valuesOf(values));
    return values.value(table.primaryKey()).toString();
}

void insertOrReplace(SqlConnection &connection, const TableSpec &table, const RowValues &values)
{
    checkInsert(table, values);
    connection.execute(statementFor<insertOrReplaceSql>(table, values), valuesOf(values));
}

void upsert(SqlConnection &connection, const TableSpec &table, const RowValues &values)
{
    checkInsert(table, values);
    connection.execute(statementFor<upsertSql>(table, values), valuesOf(values));
}

bool insertIfAbsent(SqlConnection &connection, const TableSpec &table, const RowValues &values)
{
    checkInsert(table, values);
    return connection.execute(statementFor<insertIfAbsentSql>(table, values), valuesOf(values)) > 0;
}

int update(SqlConnection &connection, const TableSpec &table, const RowValues &values,
    const QString &whereSql, const QVariantList &whereParams)
{
    validate(table, values);
    if (values.isEmpty())
        return 0;
    QStringList assignments;
    for (const auto &entry : values.entries())
        assignments.append(quoted(entry.first) + u" = ?"_s);
    const QString sql = u"UPDATE "_s + quoted(table.name) + u" SET "_s + assignments.join(u", "_s)
        + u" WHERE "_s + whereSql;
    return connection.execute(sql, valuesOf(values) + whereParams);
}

} // namespace TableWriter
