#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a column's values are stored. Booleans are 0/1 integers, date-times and days are whole
// seconds since the epoch, enumerations their value names, identifiers UUID texts.
enum class ColumnKind
{
    Text,
    Integer,
    Real,
    Boolean,
    DateTime,
    Day,
    Enum,
    Id
};

struct ColumnSpec
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
    bool nullable = false;
    QString defaultSql; // empty: no default
    bool primaryKey = false;
    bool unique = false;
    QString references; // e.g. "goals (id)"
    QStringList enumNames;

    // Columns without a default that every insert must supply. Identifiers are generated.
    bool isRequired() const { return !nullable && defaultSql.isEmpty() && kind != ColumnKind::Id; }

    // The full definition as used by CREATE TABLE and ALTER TABLE … ADD COLUMN.
    QString definitionSql() const;
};

struct TableSpec
{
    QString name;
    QList<ColumnSpec> columns;

    const ColumnSpec *column(QStringView columnName) const;
    QStringList columnNames() const;
    QString primaryKey() const;
    QString createSql(const QString &tableName) const;
    QString createSql() const { return createSql(name); }
};

// The default "now" of created/updated columns, evaluated by SQLite at insert.
inline const QString kNowSql = QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))");
