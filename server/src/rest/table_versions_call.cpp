/*
 * Answers the table-versions call by running, as the caller, one query that gathers every row of
 * the caller's counters into a JSON array, and returns that array text unchanged.
 */
#include "rest/table_versions_call.h"

#include "db/pg_pool.h"
#include "rest/postgrest_error.h"
#include "rest/rest_service.h"

using namespace Qt::StringLiterals;

QCoro::Task<HttpResponse> callTableVersions(PgPool &pool, Caller caller, HttpRequest request)
{
    if (request.method != "GET" && request.method != "POST")
        co_return restError(405, u"PGRST117"_s,
            u"Unsupported HTTP method: %1"_s.arg(QString::fromLatin1(request.method.left(16))));
    // Impersonation runs first, so the function sees the caller's identity. The coalesce turns no
    // rows into [] instead of null.
    QList<PgStatement> statements { RestService::impersonate(caller, request),
        { "select coalesce(json_agg(v), '[]')::text from tavrel_sync.table_versions_of_caller() v", {} } };
    const PgReply reply = co_await pool.run(std::move(statements));
    if (!reply.ok())
        co_return restDatabaseError(*reply.error, caller);
    co_return HttpResponse::json(200, reply.last().text(0, 0));
}
