#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The tables the REST and realtime APIs expose, with their real columns, as the database has
// them. Requests name tables and columns; only names found here are ever put into SQL, and then
// in the catalog's own spelling, quoted.
class TableCatalog
{
public:
    struct Table
    {
        QString name;
        QStringList columns; // in table order
        QHash<QString, QString> types;
        QString primaryKey;
        bool hasColumn(const QString &c) const { return types.contains(c); }
    };

    static const QStringList &exposedTables();

    QString load(const QByteArray &conninfo); // empty on success
    const Table *table(const QString &name) const;
    QStringList names() const { return m_tables.keys(); }

private:
    QHash<QString, Table> m_tables;
};

QByteArray quoteIdent(const QString &name);
