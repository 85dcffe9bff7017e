/*
 * Loads, over one libpq connection, the columns, their types and any single-column primary key of
 * each exposed table in the public schema into a hash keyed by table name. table() then looks
 * names up in that hash. load() must succeed before table() finds anything. It returns a message
 * if the connection or the query fails, or if any exposed table is absent.
 */
#include "rest/table_catalog.h"

#include <libpq-fe.h>
#include <memory>

using namespace Qt::StringLiterals;

const QStringList &TableCatalog::exposedTables()
{
    static const QStringList tables { u"tasks"_s, u"goals"_s, u"projects"_s, u"settings"_s, u"subtasks"_s,
        u"task_events"_s, u"compass_elements"_s, u"compass_relations"_s, u"compass_events"_s,
        u"compass_snapshots"_s, u"ai_sessions"_s, u"ai_events"_s };
    return tables;
}

// Doubles every embedded double quote and wraps the name in quotes, so a"b becomes "a""b".
QByteArray quoteIdent(const QString &name)
{
    QByteArray quoted = name.toUtf8();
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

QString TableCatalog::load(const QByteArray &conninfo)
{
    // The deleter closes the connection on every return path, including the failed-status one,
    // since PQconnectdb hands back a connection object even when it cannot connect.
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(conninfo.constData()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        return QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
    // Builds an array literal such as {tasks,goals,…} that is bound as $1 and cast to text[]. The
    // exposed names hold no comma, brace or quote, so they need no escaping.
    const QByteArray names = '{' + exposedTables().join(u',').toUtf8() + '}';
    const char *params[] = { names.constData() };
    // pg_catalog, not information_schema: the latter hides what the connecting role may not use.
    PGresult *res = PQexecParams(conn.get(),
        "select c.relname, a.attname, format_type(a.atttypid, a.atttypmod), "
        "coalesce((select true from pg_index i where i.indrelid = c.oid and i.indisprimary "
        "          and i.indnatts = 1 and i.indkey[0] = a.attnum), false) "
        "from pg_class c join pg_namespace n on n.oid = c.relnamespace "
        "join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
        "where n.nspname = 'public' and c.relkind = 'r' and c.relname = any($1::text[]) "
        "order by c.relname, a.attnum",
        1, nullptr, params, nullptr, nullptr, 0);
    // The result is cleared before the early return as well as after the loop.
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        const QString error = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        PQclear(res);
        return error;
    }
    for (int r = 0; r < PQntuples(res); ++r) {
        const QString tableName = QString::fromUtf8(PQgetvalue(res, r, 0));
        const QString column = QString::fromUtf8(PQgetvalue(res, r, 1));
        // The first row of a table creates its entry. Rows come ordered by table and attnum, so
        // columns are appended in table order.
        Table &t = m_tables[tableName];
        t.name = tableName;
        t.columns.append(column);
        t.types.insert(column, QString::fromUtf8(PQgetvalue(res, r, 2)));
        // The boolean arrives in text format as "t" or "f". Because of indnatts = 1, a table with
        // a composite key keeps an empty primaryKey.
        if (QByteArray(PQgetvalue(res, r, 3)) == "t")
            t.primaryKey = column;
    }
    PQclear(res);
    for (const QString &name : exposedTables()) {
        if (!m_tables.contains(name))
            return u"table public."_s + name + u" is missing; run tavrel-server --migrate"_s;
    }
    return {};
}

const TableCatalog::Table *TableCatalog::table(const QString &name) const
{
    const auto it = m_tables.constFind(name);
    return it == m_tables.constEnd() ? nullptr : &*it;
}
