/*
 * Serves the table API under /rest/v1/. It resolves the caller, routes the one known rpc name,
 * finds the table in the catalog and checks the profile headers. It then negotiates an array or a
 * single-object answer and hands the request to select, insert, update or remove by method. Each
 * of these builds SQL from quoted identifiers and numbered parameters, puts impersonate's
 * statement first, and sends the list to the pool in one run call. Single-object writes add a
 * row-count mark and a guard statement whose error is turned back into a 406. Answers carry
 * PostgREST-style bodies and a Content-Range header.
 */
#include "rest/rest_service.h"

#include "db/pg_pool.h"
#include "rest/postgrest_error.h"
#include "rest/table_read_tag.h"
#include "rest/table_versions_call.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Query keys that buildWhere skips; every other key is read as a column filter, a logic tree or a
// dotted embed.
const QSet<QString> kReservedParams { u"select"_s, u"order"_s, u"limit"_s, u"offset"_s, u"on_conflict"_s,
    u"columns"_s, u"apikey"_s };

// What json_agg puts between two rows (objects), so answers match an aggregate's byte for byte.
constexpr char kJsonAggSeparator[] = ", \n ";

// The parts of a Prefer header this server acts on. An empty resolution means a plain insert;
// "merge" and "ignore" choose the on-conflict branch in insert.
struct Prefer
{
    QString resolution;
    bool representation = false;
    bool count = false;
};

// Tokens are split on commas, trimmed and matched exactly, and unknown ones are ignored. A later
// resolution token overrides an earlier one, so "resolution=merge-duplicates,
// resolution=ignore-duplicates" gives "ignore". An empty header leaves every field at its default.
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
        // Planned and estimated counts are answered exactly: never wrong, only slower on big tables.
        else if (token == "count=exact" || token == "count=planned" || token == "count=estimated")
            p.count = true;
    }
    return p;
}

// The media types a table answer can take: a JSON array of rows, or (for the object type) the one
// row itself. Nulls stripped from the rows is a variant this server does not produce.
std::optional<bool> negotiateSingleObject(const QByteArray &accept, QString *refused)
{
    // One media range of the Accept header. The function returns true for the object type, false
    // for the array type, and nullopt, with refused filled, when no listed type can be served.
    struct Choice
    {
        QByteArray type;
        double quality = 1;
        bool strippedNulls = false;
    };
    QList<Choice> choices;
    for (const QByteArray &part : accept.split(',')) {
        const QList<QByteArray> pieces = part.split(';');
        // The type is trimmed and lowercased before matching; empty entries such as a trailing
        // comma's are dropped.
        Choice choice { pieces.first().trimmed().toLower() };
        if (choice.type.isEmpty())
            continue;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QByteArray param = pieces[i].trimmed().toLower();
            // A q value that does not parse becomes 0, so "q=abc" refuses that type just as "q=0"
            // does.
            if (param.startsWith("q="))
                choice.quality = param.mid(2).toDouble();
            else if (param == "nulls=stripped")
                choice.strippedNulls = true;
        }
        choices.append(choice);
    }
    // No Accept header, or one with only empty entries, means an array answer.
    if (choices.isEmpty())
        return false;
    // Highest quality first; the stable sort keeps header order among equal qualities. With
    // "application/vnd.pgrst.object+json;q=0.5, application/json", the json type sorts first and
    // the answer is an array.
    std::stable_sort(choices.begin(), choices.end(),
        [](const Choice &a, const Choice &b) { return a.quality > b.quality; });
    static const QSet<QByteArray> arrayTypes { "application/json", "application/*", "*/*",
        "application/vnd.pgrst.array+json", "application/vnd.pgrst.array" };
    static const QSet<QByteArray> objectTypes { "application/vnd.pgrst.object+json",
        "application/vnd.pgrst.object" };
    QStringList names;
    for (const Choice &choice : std::as_const(choices)) {
        // Each type goes into the refusal list before the skip test, so a refused list names q=0
        // and stripped-null types too, each cut to 100 bytes.
        names.append(QString::fromLatin1(choice.type.left(100)));
        // A type that is not in either set is passed over, and the next choice in quality order is
        // tried.
        if (choice.quality <= 0 || choice.strippedNulls)
            continue;
        if (arrayTypes.contains(choice.type))
            return false;
        if (objectTypes.contains(choice.type))
            return true;
    }
    *refused = names.join(u", "_s);
    // Only reached when no entry named a servable type, for example an Accept of "text/html"
    // alone.
    return std::nullopt;
}

// 400 with the undefined-column SQLSTATE; the client-supplied column name is cut to 64 characters.
HttpResponse unknownColumn(const QString &table, const QString &column)
{
    return restError(400, u"42703"_s, u"column %1.%2 does not exist"_s.arg(table, column.left(64)));
}

// Where the rows of an answer lie in the whole result, and how many there are in all when the
// client asked for a count: "0-4/5", "10-14/*", "*/0".
QByteArray contentRange(qint64 first, qint64 rows, std::optional<qint64> total)
{
    const qint64 last = first + rows - 1;
    const QByteArray range = (!total || *total != 0) && first <= last
        ? QByteArray::number(first) + '-' + QByteArray::number(last)
        : QByteArray("*");
    return range + '/' + (total ? QByteArray::number(*total) : QByteArray("*"));
}

// One row as a JSON object: the array json_agg (or the joined select) made, without its brackets.
QByteArray onlyElement(const QByteArray &array)
{
    // Drops the first and last byte. "[{...}]" becomes "{...}", and "[]" becomes empty, so callers
    // answer this way only once exactly one row is known.
    return array.mid(1, array.size() - 2);
}

// The array form goes out as plain JSON. The object form sets the PostgREST object media type
// itself, because the body is no longer an array.
HttpResponse rowsBody(int status, const QByteArray &json, bool single)
{
    if (!single)
        return HttpResponse::json(status, json);
    HttpResponse r = HttpResponse::empty(status);
    r.body = onlyElement(json);
    r.headers.append(qMakePair(
        QByteArray("Content-Type"), QByteArray("application/vnd.pgrst.object+json; charset=utf-8")));
    return r;
}

HttpResponse rowsResponse(int status, const QByteArray &json, qint64 count, bool withBody,
    bool single = false, bool counted = false)
{
    HttpResponse r = withBody ? rowsBody(status, json, single) : HttpResponse::empty(status);
    r.withHeader("Content-Range", contentRange(0, count, counted ? std::optional(count) : std::nullopt));
    return r;
}

// The row count goes into details, for example "The result contains 0 rows".
HttpResponse notOneRow(qint64 rows)
{
    return restError(406, u"PGRST116"_s, u"Cannot coerce the result to a single JSON object"_s,
        u"The result contains %1 rows"_s.arg(rows));
}

HttpResponse rangeNotSatisfiable(const QString &details)
{
    return restError(416, u"PGRST103"_s, u"Requested range not satisfiable"_s, details);
}

// A write answered as one object must have touched exactly one row, or it is undone: the write
// leaves its row count in a setting of the transaction, and this statement fails the transaction
// with that count when it is not 1.
constexpr char kNotOneRowState[] = "TV116";
// Appended to the select list of a write's final aggregate. It stores the written-row count in a
// transaction-local setting (set_config's third argument is true). It costs no extra row, because
// it sits beside count(*) in the same one-row aggregate.
const QByteArray kWrittenRowsMark = ", set_config('tavrel.written_rows', count(*)::text, true)";
// Runs as a later statement after the write. Because the setting is transaction-local, the guard
// sees it only in the same run. The exception's message is the count as text, which notOneRowError
// parses back.
const PgStatement kOneRowGuard { "do $$ begin if current_setting('tavrel.written_rows')::bigint <> 1 then "
                                 "raise exception using errcode = '"
        + QByteArray(kNotOneRowState) + "', message = current_setting('tavrel.written_rows'); end if; end $$",
    {} };

// Only the guard's own SQLSTATE on a single-object request becomes a 406; the caller passes every
// other error to restDatabaseError.
std::optional<HttpResponse> notOneRowError(const PgError &error, bool single)
{
    if (!single || error.sqlState != kNotOneRowState)
        return std::nullopt;
    return notOneRow(error.message.toLongLong());
}

// Comma-separated quoted identifiers; an empty list gives empty text.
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

// Keeps references only, so the config, catalog and pool must outlive the service.
RestService::RestService(const ServerConfig &config, const TableCatalog &catalog, PgPool &pool)
    : m_config(config)
    , m_catalog(catalog)
    , m_pool(pool)
{ }

// All four settings are local to the transaction, so they end with it. Switching 'role' puts the
// caller's role, and with it row-level security, in force for the statements that follow. The
// values are bound as parameters, not spliced into the SQL.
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
    // The name is whatever follows the length of "/rest/v1/". For example, "/rest/v1/notes" gives
    // "notes", and "/rest/v1/rpc/table_versions" gives "rpc/table_versions".
    const QString name = request.path.mid(int(u"/rest/v1/"_s.size()));
    if (name.startsWith(u"rpc/"_s)) {
        // The only function served; any other rpc name gets a 404 naming it, cut to 64 characters.
        if (name == u"rpc/table_versions"_s)
            co_return co_await callTableVersions(m_pool, caller, std::move(request));
        co_return restError(404, u"PGRST202"_s,
            u"Could not find the function public.%1 without parameters in the schema cache"_s.arg(
                name.mid(4).left(64)));
    }
    // Only catalog tables are reachable, so the name never reaches SQL unless the catalog knows
    // it.
    const TableCatalog::Table *table = m_catalog.table(name);
    if (!table)
        co_return restError(404, u"PGRST205"_s,
            u"Could not find the table 'public.%1' in the schema cache"_s.arg(name.left(64)));
    // The two profile headers are concatenated. The test passes when both are absent, when one is
    // "public" and the other absent, or when both are "public", which gives "publicpublic". Any
    // other value is refused with 406.
    const QByteArray profile = request.header("accept-profile") + request.header("content-profile");
    if (!profile.isEmpty() && profile != "public" && profile != "publicpublic")
        co_return restError(406, u"PGRST106"_s, u"The schema must be one of the following: public"_s);
    QString refused;
    // Negotiated once, before dispatch, so every method answers 406 alike for an Accept it cannot
    // serve.
    const std::optional<bool> single = negotiateSingleObject(request.header("accept"), &refused);
    if (!single)
        co_return restError(406, u"PGRST107"_s, u"None of these media types are available: "_s + refused);
    // HEAD runs the same query as GET; select empties the body only after the headers are set.
    if (request.method == "GET" || request.method == "HEAD")
        co_return co_await select(std::move(request), caller, table, *single);
    if (request.method == "POST")
        co_return co_await insert(std::move(request), caller, table, *single);
    if (request.method == "PATCH")
        co_return co_await update(std::move(request), caller, table, *single);
    if (request.method == "DELETE")
        co_return co_await remove(std::move(request), caller, table, *single);
    // The method is cut to 16 bytes in the message.
    co_return restError(405, u"PGRST117"_s,
        u"Unsupported HTTP method: %1"_s.arg(QString::fromLatin1(request.method.left(16))));
}

RestService::Where RestService::buildWhere(const TableCatalog::Table &table, const HttpRequest &request,
    int firstParam, const QByteArray &qualifier) const
{
    Where where;
    where.params.reserve(4);
    // firstParam empty slots are added so that params.size() after each append is the next
    // placeholder number. With firstParam 1, as update passes, the first filter value becomes $2
    // because $1 is the request body.
    QList<PgValue> params(firstParam); // placeholders so numbering continues after the caller's
    QByteArrayList conditions;
    // Items are taken in query order, and repeated keys add separate conditions. For example,
    // "age=gt.1&age=lt.5" gives two conditions joined by and.
    for (const auto &[key, rawValue] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (kReservedParams.contains(key))
            continue;
        // "or", "and", "not.or" and "not.and" carry a whole logic tree rather than a single
        // filter.
        if (FilterTree::isTreeKey(key)) {
            FilterTree::ParseError parseError;
            const auto tree = FilterTree::parse(key, rawValue, &parseError);
            if (!tree) {
                where.error = restError(400, u"PGRST100"_s,
                    u"\"failed to parse logic tree (%1)\" (line 1, column %2)"_s.arg(rawValue.left(64))
                        .arg(parseError.position + 1),
                    parseError.unexpected.isEmpty() ? u"unexpected end of input"_s
                                                    : u"unexpected \"%1\""_s.arg(parseError.unexpected));
                return where;
            }
            // Every column in the tree is checked against the table before any SQL is made from
            // it.
            for (const QString &column : tree->columns()) {
                if (!table.hasColumn(column)) {
                    where.error = unknownColumn(table.name, column);
                    return where;
                }
            }
            // The tree appends its values to params in left-to-right order, which keeps its
            // placeholders numbered after the earlier filters.
            conditions.append(tree->toSql(params, qualifier));
            continue;
        }
        // "other.column" filters a resource embedded in the answer, and this API embeds none.
        if (const qsizetype dot = key.indexOf(u'.'); dot > 0) {
            const QString resource = key.left(qMin(dot, 64));
            where.error = restError(400, u"PGRST108"_s,
                u"'%1' is not an embedded resource in this request"_s.arg(resource), {},
                u"Verify that '%1' is included in the 'select' query parameter."_s.arg(resource));
            return where;
        }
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
    // With no filters, sql stays empty and the statement has no where clause; update depends on
    // that when it rewrites " where ".
    if (!conditions.isEmpty())
        where.sql = " where " + conditions.join(" and ");
    return where;
}

QCoro::Task<HttpResponse> RestService::select(
    HttpRequest request, Caller caller, const TableCatalog::Table *table, bool single)
{
    // Without a select parameter, or with "*", every column is returned in table order.
    QByteArray columns = "*";
    const QString selectParam = request.queryValue(u"select"_s).trimmed();
    // Each name in the comma list must be a table column, and the list is emitted quoted.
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
    // Filters are numbered from $1, since the read statement binds nothing else.
    Where where = buildWhere(*table, request, 0);
    if (where.error)
        co_return *where.error;

    QByteArray tail;
    const QString order = request.queryValue(u"order"_s);
    if (!order.isEmpty()) {
        QByteArrayList terms;
        for (const QString &term : order.split(u',')) {
            // A term is a column followed by dot-separated modifiers. "created.desc.nullslast"
            // becomes "created" desc nulls last; an unknown modifier is a 400.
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
    // The rows asked for: limit and offset, narrowed further by a Range header ("10-19", "10-").
    std::optional<qint64> limit;
    qint64 first = 0;
    static const QStringList pagingKeys { u"limit"_s, u"offset"_s };
    // Both values must be whole numbers of zero or more, and each is clamped before use.
    for (const QString &key : pagingKeys) {
        const QString value = request.queryValue(key);
        if (value.isEmpty())
            continue;
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok || n < 0)
            co_return restError(
                400, u"PGRST100"_s, u"\"failed to parse %1 (%2)\""_s.arg(key, value.left(32)));
        // Far beyond any table, and small enough that the arithmetic below cannot overflow.
        constexpr qint64 kBeyondAnyTable = 1'000'000'000'000'000;
        if (key == "limit"_L1)
            limit = qMin(n, kBeyondAnyTable);
        else
            first = qMin(n, kBeyondAnyTable);
    }
    // For example, offset=10&limit=5 gives first 10 and last 14. A limit of 0 gives a last before
    // the first.
    std::optional<qint64> last; // inclusive
    if (limit)
        last = first + *limit - 1;
    // Only the bare "lower-upper" or "lower-" form is honoured, with at most 15 digits a side; any
    // other Range value is ignored. Fifteen digits stay below the clamp, so sums here stay in
    // range.
    static const QRegularExpression rangePattern(u"^([0-9]{1,15})-([0-9]{0,15})$"_s);
    const QRegularExpressionMatch range
        = rangePattern.match(QString::fromLatin1(request.header("range").trimmed().left(64)));
    if (range.hasMatch()) {
        const qint64 lower = range.captured(1).toLongLong();
        if (!range.captured(2).isEmpty()) {
            const qint64 upper = range.captured(2).toLongLong();
            if (lower > upper)
                co_return rangeNotSatisfiable(u"The lower boundary must be lower than or equal to the upper "
                                              "boundary in the Range header."_s);
            // The Range header can only narrow the page. For example, limit=20 with "Range: 5-9"
            // gives first 5 and last 9, which is "limit 5 offset 5".
            last = last ? qMin(*last, upper) : upper;
        }
        first = qMax(first, lower);
    }
    // The count is clamped at 0. Offset 10 with "Range: 0-4" gives first 10 and last 4, so "limit
    // 0" follows. With no limit and no upper bound, no limit clause is written.
    if (last)
        tail += " limit " + QByteArray::number(qMax<qint64>(0, *last - first + 1));
    if (first > 0)
        tail += " offset " + QByteArray::number(first);

    // No tag means no ETag and no conditional answer for this request.
    const std::optional<TableReadTag> tag = TableReadTag::of(caller, *table, request);
    const QByteArray ifNoneMatch = request.header("if-none-match");
    if (tag && !ifNoneMatch.isEmpty()) {
        // The counter alone first: an unchanged table is answered without reading its rows.
        const QList<PgStatement> readVersion { impersonate(caller, request), tag->versionStatement() };
        const PgReply reply = co_await m_pool.run(readVersion);
        if (!reply.ok())
            co_return restDatabaseError(*reply.error, caller);
        // The tag is built from the counter the version statement read, so a matching
        // If-None-Match ends the request here with 304.
        const QByteArray current = tag->value(reply.last().text(0, 0));
        if (TableReadTag::listed(ifNoneMatch, current))
            co_return HttpResponse::empty(304).withHeader("ETag", current);
    }
    // The counter is read before the rows, in an earlier statement of the same transaction: a
    // write committed in between then makes the tag older than the rows, and the next read with
    // it fetches them again. Read after them, the tag could count a write the rows lack, and the
    // client would be told its stale rows are current until the next write.
    QList<PgStatement> statements { impersonate(caller, request) };
    // impersonate is statement 0, so when a tag exists the counter is result 1, which the ETag
    // below reads.
    if (tag)
        statements.append(tag->versionStatement());

    // where.params are numbered from $1 and are bound to the read statement alone.
    const QByteArray from = " from public." + quoteIdent(table->name) + where.sql;
    const bool head = request.method == "HEAD";
    const Prefer prefer = parsePrefer(request.header("prefer"));
    std::optional<qint64> total;
    qint64 rows = 0;
    QByteArray json;
    PgReply reply;
    // count(*) in the subquery ignores limit and offset, while count(_row) counts only the page.
    // HEAD skips the aggregate and selects null in its place.
    if (prefer.count) {
        // The total and the page in one statement, so both come from the same snapshot. The page is
        // aggregated in the database here; counted reads are pages, not whole tables.
        const QByteArray sql = "select (select count(*)" + from + "), count(_row), "
            + (head ? QByteArray("null") : QByteArray("coalesce(json_agg(_row), '[]')::text"))
            + " from (select " + columns + from + tail + ") _row";
        statements.append({ sql, where.params });
        reply = co_await m_pool.run(std::move(statements));
        if (!reply.ok())
            co_return restDatabaseError(*reply.error, caller);
        // Column 0 is the filtered total, column 1 the page size and column 2 the page as JSON
        // text.
        total = reply.last().text(0, 0).toLongLong();
        rows = reply.last().text(0, 1).toLongLong();
        json = reply.last().text(0, 2);
    } else {
        // One JSON object per row, joined here exactly as json_agg joins them. Aggregating in the
        // database would build the whole answer as one value and copy it several times on both sides.
        const QByteArray sql = "select row_to_json(_row) from (select " + columns + from + tail + ") _row";
        // The pool joins the per-row texts with these brackets and separator, so an empty page
        // comes back as "[]".
        statements.append({ sql, where.params, PgJoin { "[", kJsonAggSeparator, "]" } });
        reply = co_await m_pool.run(std::move(statements));
        if (!reply.ok())
            co_return restDatabaseError(*reply.error, caller);
        // Without a count, no total is known; Content-Range ends in "*", and the status stays 200.
        rows = reply.last().rowCount;
        json = reply.last().joined;
    }

    // A single-object request must match exactly one row, even for HEAD; any other count is a 406
    // naming it.
    if (single && rows != 1)
        co_return notOneRow(rows);
    if (total && first > *total) {
        co_return rangeNotSatisfiable(
            u"An offset of %1 was requested, but there are only %2 rows."_s.arg(first).arg(*total))
            .withHeader("Content-Range", contentRange(first, 0, total));
    }
    // 206 only when counted and the page holds fewer rows than the total. For example, limit=5 of
    // 12 rows gives 206 with "0-4/12".
    HttpResponse response = rowsBody(total && rows < *total ? 206 : 200, json, single);
    response.withHeader("Content-Range", contentRange(first, rows, total));
    if (tag)
        response.withHeader("ETag", tag->value(reply.results.at(1).text(0, 0)));
    // Cleared last, so HEAD keeps the status, Content-Range and ETag a GET would get.
    if (head)
        response.body.clear();
    co_return response;
}

QCoro::Task<HttpResponse> RestService::insert(
    HttpRequest request, Caller caller, const TableCatalog::Table *table, bool single)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &parseError);
    // Only a JSON array or object is accepted; scalars and parse errors get the same 400.
    if (parseError.error != QJsonParseError::NoError || (!doc.isArray() && !doc.isObject()))
        co_return restError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
    // A lone object is handled as a one-row array from here on.
    const QJsonArray rows = doc.isArray() ? doc.array() : QJsonArray { doc.object() };
    const Prefer prefer = parsePrefer(request.header("prefer"));
    if (rows.isEmpty())
        co_return single ? notOneRow(0)
                         : rowsResponse(201, "[]", 0, prefer.representation, false, prefer.count);

    // The columns written: as the "columns" parameter names them (objects may then differ, a key
    // they lack is written as null), else the keys every object must share.
    QStringList keys;
    // Optional double quotes are stripped, repeats are dropped, and empty entries are skipped. For
    // example, columns="a",b,a gives a and b.
    const QString columnsParam = request.queryValue(u"columns"_s);
    for (const QString &c : columnsParam.split(u',', Qt::SkipEmptyParts)) {
        QString column = c.trimmed();
        if (column.size() >= 2 && column.startsWith(u'"') && column.endsWith(u'"'))
            column = column.mid(1, column.size() - 2);
        if (!keys.contains(column))
            keys.append(column);
    }
    // QJsonObject lists keys sorted, so {"a":1,"b":2} and {"b":3,"a":4} match. Without a columns
    // parameter, every object must have the first object's exact key set; with one, only
    // objecthood is checked.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i].isObject())
            co_return restError(400, u"PGRST102"_s, u"All object keys must match"_s);
        if (!columnsParam.isEmpty())
            continue;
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
    // For example, [{}] with no columns parameter leaves no column to write.
    if (keys.isEmpty())
        co_return restError(400, u"PGRST102"_s, u"Empty or invalid json"_s);

    // An explicit on_conflict list is checked against the table. Otherwise a requested resolution
    // targets the primary key. The list only reaches SQL when a resolution is requested.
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
    // json_populate_recordset reads every array element as a row of the table's type; a key an
    // object lacks becomes null, and keys outside cols are never selected.
    QByteArray sql = "with _written as (insert into " + target + " as _t (" + cols + ") select " + cols
        + " from json_populate_recordset(null::" + target + ", $1::json)";
    if (!prefer.resolution.isEmpty()) {
        // Conflicting rows are matched on conflictColumns; every other written column is copied
        // from the new row.
        sql += " on conflict (" + columnList(conflictColumns) + ")";
        QByteArrayList assignments;
        for (const QString &key : std::as_const(keys)) {
            if (!conflictColumns.contains(key))
                assignments.append(quoteIdent(key) + " = excluded." + quoteIdent(key));
        }
        // "ignore" drops conflicting rows. With nothing left to assign, merge sets the first
        // conflict column to itself instead of doing nothing, so the conflicting row still comes
        // back from returning and is counted.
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
    // xmax is 0 only on a freshly inserted row, so the first count tells inserts from rows the
    // conflict branch updated. The second count covers both.
    sql += " select count(*) filter (where _inserted), count(*), ";
    sql += prefer.representation ? "coalesce(json_agg(_row), '[]')::text" : "null";
    if (single)
        sql += kWrittenRowsMark;
    sql += " from _written";

    // An object body is wrapped in brackets so $1 is always an array for json_populate_recordset.
    const QByteArray payload = doc.isArray() ? request.body : '[' + request.body + ']';
    // The write is result 1 after impersonate, and the guard, when present, follows it.
    QList<PgStatement> writeRows { impersonate(caller, request), { sql, { payload } } };
    if (single)
        writeRows.append(kOneRowGuard);
    const PgReply reply = co_await m_pool.run(writeRows);
    if (!reply.ok())
        co_return notOneRowError(*reply.error, single).value_or(restDatabaseError(*reply.error, caller));
    // Column 0 counts inserted rows, column 1 all written rows and column 2 the rows as JSON or
    // null.
    const PgResult &written = reply.results.at(1);
    const qint64 inserted = written.text(0, 0).toLongLong();
    const qint64 total = written.text(0, 1).toLongLong();
    // 201 if any row was inserted or none was written, for example when every row was ignored. 200
    // when every row came from a merge; a merge of 2 existing rows gives inserted 0 and total 2.
    const int status = inserted > 0 || total == 0 ? 201 : 200;
    co_return rowsResponse(status, written.text(0, 2), total, prefer.representation, single, prefer.count);
}

QCoro::Task<HttpResponse> RestService::update(
    HttpRequest request, Caller caller, const TableCatalog::Table *table, bool single)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &parseError);
    // Update takes one object; an array body is refused.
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
    // An empty object writes nothing and never reaches the database. A single-object request gets
    // a 406 for 0 rows; otherwise the answer is 200 with "[]" or an empty 204.
    if (keys.isEmpty() && single)
        co_return notOneRow(0);
    if (keys.isEmpty())
        co_return rowsResponse(
            prefer.representation ? 200 : 204, "[]", 0, prefer.representation, false, prefer.count);
    // Filters start at $2 and are qualified with _t. The _src record has every column of the same
    // table type, so unqualified names would be ambiguous.
    Where where = buildWhere(*table, request, 1, "_t");
    if (where.error)
        co_return *where.error;
    QByteArrayList assignments;
    for (const QString &key : keys)
        assignments.append(quoteIdent(key) + " = _src." + quoteIdent(key));
    const QByteArray target = "public." + quoteIdent(table->name);
    // The filters are turned into extra and-terms after "where true". Without filters nothing is
    // added, and every row the role may update is changed.
    QByteArray conditions = where.sql;
    conditions.replace(" where ", " and ");
    const QByteArray sql = "with _written as (update " + target + " as _t set " + assignments.join(", ")
        + " from json_populate_record(null::" + target + ", $1::json) _src where true" + conditions
        + " returning _t.*) select count(*), coalesce(json_agg(_written), '[]')::text"
        + (single ? kWrittenRowsMark : QByteArray()) + " from _written";
    // $1 is the body object, and the filter values follow as $2 onwards.
    QList<PgValue> params { request.body };
    params.append(where.params);
    QList<PgStatement> updateRows { impersonate(caller, request), { sql, params } };
    if (single)
        updateRows.append(kOneRowGuard);
    const PgReply reply = co_await m_pool.run(updateRows);
    if (!reply.ok())
        co_return notOneRowError(*reply.error, single).value_or(restDatabaseError(*reply.error, caller));
    const PgResult &written = reply.results.at(1);
    // Column 0 is the number of updated rows and column 1 their JSON; 204 means no body even when
    // one row was written.
    co_return rowsResponse(prefer.representation ? 200 : 204, written.text(0, 1),
        written.text(0, 0).toLongLong(), prefer.representation, single, prefer.count);
}

QCoro::Task<HttpResponse> RestService::remove(
    HttpRequest request, Caller caller, const TableCatalog::Table *table, bool single)
{
    // Only the target table is in scope, so the filters need no qualifier. With no filters, every
    // row the role may delete is removed.
    Where where = buildWhere(*table, request, 0);
    if (where.error)
        co_return *where.error;
    const Prefer prefer = parsePrefer(request.header("prefer"));
    const QByteArray sql = "with _written as (delete from public." + quoteIdent(table->name) + where.sql
        + " returning *) select count(*), coalesce(json_agg(_written), '[]')::text"
        + (single ? kWrittenRowsMark : QByteArray()) + " from _written";
    QList<PgStatement> deleteRows { impersonate(caller, request), { sql, where.params } };
    if (single)
        deleteRows.append(kOneRowGuard);
    const PgReply reply = co_await m_pool.run(deleteRows);
    if (!reply.ok())
        co_return notOneRowError(*reply.error, single).value_or(restDatabaseError(*reply.error, caller));
    // Answered like update: 200 with the deleted rows under return=representation, otherwise 204.
    const PgResult &written = reply.results.at(1);
    co_return rowsResponse(prefer.representation ? 200 : 204, written.text(0, 1),
        written.text(0, 0).toLongLong(), prefer.representation, single, prefer.count);
}
