/*
 * Builds SQL column definitions and CREATE TABLE text from column and table specs. It also finds a
 * column or the primary key by name, scanning columns in declaration order.
 */
#include "table_schema.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Enum and Id values are stored as text, and Boolean, DateTime and Day values as integers. The
// trailing return covers a kind value outside the enumeration.
QString sqlType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Enum:
    case ColumnKind::Id:
        return u"TEXT"_s;
    case ColumnKind::Real:
        return u"REAL"_s;
    case ColumnKind::Integer:
    case ColumnKind::Boolean:
    case ColumnKind::DateTime:
    case ColumnKind::Day:
        return u"INTEGER"_s;
    }
    return u"TEXT"_s;
}

} // namespace

QString ColumnSpec::definitionSql() const
{
    QString sql = u'"' + name + u"\" "_s + sqlType(kind);
    if (!nullable)
        sql += u" NOT NULL"_s;
    if (primaryKey)
        sql += u" PRIMARY KEY"_s;
    if (unique)
        sql += u" UNIQUE"_s;
    if (!defaultSql.isEmpty())
        sql += u" DEFAULT "_s + defaultSql;
    // Enforces the 0/1 storage of booleans inside the database itself.
    if (kind == ColumnKind::Boolean)
        sql += u" CHECK (\""_s + name + u"\" IN (0, 1))"_s;
    if (!references.isEmpty())
        sql += u" REFERENCES "_s + references;
    return sql;
}

const ColumnSpec *TableSpec::column(QStringView columnName) const
{
    for (const ColumnSpec &c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

QStringList TableSpec::columnNames() const
{
    QStringList names;
    for (const ColumnSpec &c : columns)
        names.append(c.name);
    return names;
}

QString TableSpec::primaryKey() const
{
    for (const ColumnSpec &c : columns) {
        // The first column marked as primary key is returned; the result is an empty string when
        // none is marked.
        if (c.primaryKey)
            return c.name;
    }
    return {};
}

QString TableSpec::createSql(const QString &tableName) const
{
    QStringList definitions;
    for (const ColumnSpec &c : columns)
        definitions.append(c.definitionSql());
    // IF NOT EXISTS leaves an existing table and its columns untouched.
    return u"CREATE TABLE IF NOT EXISTS \""_s + tableName + u"\" ("_s + definitions.join(u", "_s) + u")"_s;
}
