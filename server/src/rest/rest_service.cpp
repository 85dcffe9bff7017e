#include "rest/rest_service.h"

#include "db/pg_pool.h"
#include "rest/postgrest_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QSet<QString> kReservedParams { u"select"_s, u"order"_s, u"limit"_s, u"offset"_s, u"on_conflict"_s,
    u"columns"_s, u"apikey"_s };

// What json_agg puts between two rows (objects), so answers match an aggregate's byte for byte.
constexpr char kJsonAggSeparator[] = ", \n ";

struct Prefer
{
    QString resolution;
    bool representation = false;
};

Prefer parsePrefer(const QByteArray &header)
{
    Prefer p;
    for (const QByteArray &part : header.split(',')) {
        const QByteArray token = part.trimmed();
        if (token == "resolution=merge-duplicates")
            p.resolution = u"merge"_s;
        else if (token == "resolution=ignore-duplicates")
            p.resolution = u"ignore"_s;
        else if (token == "return=representation")
            p.representation = true;
    }
    return p;
}

HttpResponse unknownColumn(const QString &table, const QString &column)
{
    return restError(400, u"42703"_s, u"column %1.%2 does not exist"_s.arg(table, column.left(64)));
}

HttpResponse rowsResponse(int status, const QByteArray &json, qint64 count, bool withBody)
{
    HttpResponse r = withBody ? HttpResponse::json(status, json) : HttpResponse::empty(status);
    r.withHeader("Content-Range",
        count > 0 ? QByteArray("0-" + QByteArray::number(count - 1) + "/*") : QByteArray("*/*"));
    return r;
}

QByteArray columnList(const QStringList &columns)
{
    QByteArray out;
    for (const QString &c : columns) {
        if (!out.isEmpty())
            out += ", ";
        out += quoteIdent(c);
    }
    return out;
}

} // namespace

RestService::RestService(const ServerConfig &config, const TableCatalog &catalog, PgPool &pool)
    : m_config(config)
    , m_catalog(catalog)
    , m_pool(pool)
{ }

PgStatement RestService::impersonate(const Caller &caller, const HttpRequest &request)
{
    return { "select set_config('role', $1, true), set_config('request.jwt.claims', $2, true), "
             "set_config('request.method', $3, true), set_config('request.path', $4, true)",
        { caller.role.toUtf8(), caller.claimsJson(), request.method, request.path.toUtf8() } };
}

QCoro::Task<HttpResponse> RestService::handle(HttpRequest request)
{
    const Caller caller = Caller::resolve(request, m_config);
    if (!caller.ok())
        co_return restCallerError(caller);
    const QString name = request.path.mid(int(u"/rest/v1/"_s.size()));
    const TableCatalog::Table *table = m_catalog.table(name);
    if (!table)
        co_return restError(404, u"PGRST205"_s,
            u"Could not find the table 'public.%1' in the schema cache"_s.arg(name.left(64)));
    const QByteArray profile = request.header("accept-profile") + request.header("content-profile");
    if (!profile.isEmpty() && profile != "public" && profile != "publicpublic")
        co_return restError(406, u"PGRST106"_s, u"The schema must be one of the following: public"_s);
    if (request.method == "GET" || request.method == "HEAD")
        co_return co_await select(std::move(request), caller, table);
    if (request.method == "POST")
        co_return co_await insert(std::move(request), caller, table);
    if (request.method == "PATCH")
        co_return co_await update(std::move(request), caller, table);
    if (request.method == "DELETE")
        co_return co_await remove(std::move(request), caller, table);
    co_return restError(405, u"PGRST117"_s,
        u"Unsupported HTTP method: %1"_s.arg(QString::fromLatin1(request.method.left(16))));
}

RestService::Where RestService::buildWhere(const TableCatalog::Table &table, const HttpRequest &request,
    int firstParam, const QByteArray &qualifier) const
{
    Where where;
    where.params.reserve(4);
    QList<PgValue> params(firstParam); // placeholders so numbering continues after the caller's
    QByteArrayList conditions;
    for (const auto &[key, rawValue] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (kReservedParams.contains(key))
            continue;
        if (!table.hasColumn(key)) {
            where.error = unknownColumn(table.name, key);
            return where;
        }
        const auto filter = RowFilter::parse(key, rawValue);
        if (!filter) {
            where.error
                = restError(400, u"PGRST100"_s, u"\"failed to parse filter (%1)\""_s.arg(rawValue.left(64)),
                    u"unexpected operator or value"_s);
            return where;
        }
        conditions.append(filter->toSql(params, qualifier));
    }
    where.params = params.mid(firstParam);
    if (!conditions.isEmpty())
        where.sql = " where " + conditions.join(" and ");
    return where;
}

QCoro::Task<HttpResponse> RestService::select(
    HttpRequest request, Caller caller, const TableCatalog::Table *table)
{
    QByteArray columns = "*";
    const QString selectParam = request.queryValue(u"select"_s).trimmed();
    if (!selectParam.isEmpty() && selectParam != "*"_L1) {
        QStringList chosen;
        for (const QString &c : selectParam.split(u',')) {
            const QString column = c.trimmed();
            if (!table->hasColumn(column))
                co_return unknownColumn(table->name, column);
            chosen.append(column);
        }
        columns = columnList(chosen);
    }
    Where where = buildWhere(*table, request, 0);
    if (where.error)
        co_return *where.error;

    QByteArray tail;
    const QString order = request.queryValue(u"order"_s);
    if (!order.isEmpty()) {
        QByteArrayList terms;
        for (const QString &term : order.split(u',')) {
            const QStringList parts = term.trimmed().split(u'.');
            if (!table->hasColumn(parts.value(0)))
                co_return unknownColumn(table->name, parts.value(0));
            QByteArray sql = quoteIdent(parts[0]);
            for (qsizetype i = 1; i < parts.size(); ++i) {
                static const QHash<QString, QByteArray> modifiers { { u"asc"_s, " asc" },
                    { u"desc"_s, " desc" }, { u"nullsfirst"_s, " nulls first" },
                    { u"nullslast"_s, " nulls last" } };
                if (!modifiers.contains(parts[i]))
                    co_return restError(
                        400, u"PGRST100"_s, u"\"failed to parse order (%1)\""_s.arg(order.left(64)));
                sql += modifiers.value(parts[i]);
            }
            terms.append(sql);
        }
        tail += " order by " + terms.join(", ");
    }
    static const QStringList pagingKeys { u"limit"_s, u"offset"_s };
    for (const QString &key : pagingKeys) {
        const QString value = request.queryValue(key);
        if (value.isEmpty())
            continue;
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok || n < 0)
            co_return restError(
                400, u"PGRST100"_s, u"\"failed to parse %1 (%2)\""_s.arg(key, value.left(32)));
        tail += ' ' + key.toLatin1() + ' ' + QByteArray::number(n);
    }

    // One JSON object per row, joined here exactly as json_agg joins them. Aggregating in the
    // database would build the whole answer as one value and copy it several times on both sides.
    const QByteArray sql = "select row_to_json(_row) from (select " + columns + " from public."
        + quoteIdent(table->name) + where.sql + tail + ") _row";
    const QList<PgStatement> selectRows { impersonate(caller, request),
        { sql, where.params, PgJoin { "[", kJsonAggSeparator, "]" } } };
    const PgReply reply = co_await m_pool.run(selectRows);
    if (!reply.ok())
        co_return restDatabaseError(*reply.error, caller);
    HttpResponse response = rowsResponse(200, reply.last().joined, reply.last().rowCount, true);
    if (request.method == "HEAD")
        response.body.clear();
    co_return response;
}

QCoro::Task<HttpResponse> RestService::insert(
    HttpRequest request, Caller caller, const TableCatalog::Table *table)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || (!doc.isArray() && !doc.isObject()))
        co_return restError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
    const QJsonArray rows = doc.isArray() ? doc.array() : QJsonArray { doc.object() };
    const Prefer prefer = parsePrefer(request.header("prefer"));
    if (rows.isEmpty())
        co_return rowsResponse(201, "[]", 0, prefer.representation);

    QStringList keys;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i].isObject())
            co_return restError(400, u"PGRST102"_s, u"All object keys must match"_s);
        QStringList rowKeys = rows[i].toObject().keys();
        if (i == 0)
            keys = rowKeys;
        else if (rowKeys != keys)
            co_return restError(400, u"PGRST102"_s, u"All object keys must match"_s);
    }
    for (const QString &key : std::as_const(keys)) {
        if (!table->hasColumn(key))
            co_return restError(400, u"PGRST204"_s,
                u"Could not find the '%1' column of '%2' in the schema cache"_s.arg(
                    key.left(64), table->name));
    }
    if (keys.isEmpty())
        co_return restError(400, u"PGRST102"_s, u"Empty or invalid json"_s);

    QStringList conflictColumns;
    const QString onConflict = request.queryValue(u"on_conflict"_s);
    if (!onConflict.isEmpty()) {
        for (const QString &c : onConflict.split(u',')) {
            if (!table->hasColumn(c.trimmed()))
                co_return unknownColumn(table->name, c.trimmed());
            conflictColumns.append(c.trimmed());
        }
    } else if (!prefer.resolution.isEmpty()) {
        conflictColumns.append(table->primaryKey);
    }

    const QByteArray target = "public." + quoteIdent(table->name);
    const QByteArray cols = columnList(keys);
    QByteArray sql = "with _written as (insert into " + target + " as _t (" + cols + ") select " + cols
        + " from json_populate_recordset(null::" + target + ", $1::json)";
    if (!prefer.resolution.isEmpty()) {
        sql += " on conflict (" + columnList(conflictColumns) + ")";
        QByteArrayList assignments;
        for (const QString &key : std::as_const(keys)) {
            if (!conflictColumns.contains(key))
                assignments.append(quoteIdent(key) + " = excluded." + quoteIdent(key));
        }
        if (prefer.resolution == "ignore"_L1)
            sql += " do nothing";
        else if (assignments.isEmpty())
            sql += " do update set " + quoteIdent(conflictColumns.first()) + " = excluded."
                + quoteIdent(conflictColumns.first());
        else
            sql += " do update set " + assignments.join(", ");
    }
    // The written rows themselves only when the answer shows them; as whole rows, so they come out
    // in the table's column order and in json's own forms.
    sql += prefer.representation ? " returning (_t.xmax = 0) as _inserted, _t as _row)"
                                 : " returning (_t.xmax = 0) as _inserted)";
    sql += " select count(*) filter (where _inserted), count(*), ";
    sql += prefer.representation ? "coalesce(json_agg(_row), '[]')::text" : "null";
    sql += " from _written";

    const QByteArray payload = doc.isArray() ? request.body : '[' + request.body + ']';
    const QList<PgStatement> writeRows { impersonate(caller, request), { sql, { payload } } };
    const PgReply reply = co_await m_pool.run(writeRows);
    if (!reply.ok())
        co_return restDatabaseError(*reply.error, caller);
    const qint64 inserted = reply.last().text(0, 0).toLongLong();
    const qint64 total = reply.last().text(0, 1).toLongLong();
    const int status = inserted > 0 || total == 0 ? 201 : 200;
    co_return rowsResponse(status, reply.last().text(0, 2), total, prefer.representation);
}

QCoro::Task<HttpResponse> RestService::update(
    HttpRequest request, Caller caller, const TableCatalog::Table *table)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        co_return restError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
    const QStringList keys = doc.object().keys();
    for (const QString &key : keys) {
        if (!table->hasColumn(key))
            co_return restError(400, u"PGRST204"_s,
                u"Could not find the '%1' column of '%2' in the schema cache"_s.arg(
                    key.left(64), table->name));
    }
    const Prefer prefer = parsePrefer(request.header("prefer"));
    if (keys.isEmpty())
        co_return rowsResponse(prefer.representation ? 200 : 204, "[]", 0, prefer.representation);
    Where where = buildWhere(*table, request, 1, "_t");
    if (where.error)
        co_return *where.error;
    QByteArrayList assignments;
    for (const QString &key : keys)
        assignments.append(quoteIdent(key) + " = _src." + quoteIdent(key));
    const QByteArray target = "public." + quoteIdent(table->name);
    QByteArray conditions = where.sql;
    conditions.replace(" where ", " and ");
    const QByteArray sql = "with _written as (update " + target + " as _t set " + assignments.join(", ")
        + " from json_populate_record(null::" + target + ", $1::json) _src where true" + conditions
        + " returning _t.*) select count(*), coalesce(json_agg(_written), '[]')::text from _written";
    QList<PgValue> params { request.body };
    params.append(where.params);
    const QList<PgStatement> updateRows { impersonate(caller, request), { sql, params } };
    const PgReply reply = co_await m_pool.run(updateRows);
    if (!reply.ok())
        co_return restDatabaseError(*reply.error, caller);
    co_return rowsResponse(prefer.representation ? 200 : 204, reply.last().text(0, 1),
        reply.last().text(0, 0).toLongLong(), prefer.representation);
}

QCoro::Task<HttpResponse> RestService::remove(
    HttpRequest request, Caller caller, const TableCatalog::Table *table)
{
    Where where = buildWhere(*table, request, 0);
    if (where.error)
        co_return *where.error;
    const Prefer prefer = parsePrefer(request.header("prefer"));
    const QByteArray sql = "with _written as (delete from public." + quoteIdent(table->name) + where.sql
        + " returning *) select count(*), coalesce(json_agg(_written), '[]')::text from _written";
    const QList<PgStatement> deleteRows { impersonate(caller, request), { sql, where.params } };
    const PgReply reply = co_await m_pool.run(deleteRows);
    if (!reply.ok())
        co_return restDatabaseError(*reply.error, caller);
    co_return rowsResponse(prefer.representation ? 200 : 204, reply.last().text(0, 1),
        reply.last().text(0, 0).toLongLong(), prefer.representation);
}
