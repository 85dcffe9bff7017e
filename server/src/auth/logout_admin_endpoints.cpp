/*
 * Ends sessions and deletes users. logout checks the scope, then the bearer, and deletes the
 * matching auth.sessions rows. deleteUser removes one auth.users row and reports whether it
 * existed, and adminDeleteUser lets only a service_role caller reach it. Each statement list
 * starts with the statement from authRole().
 */
#include "auth/auth_common.h"
#include "auth/auth_error.h"
#include "auth/auth_service.h"
#include "db/pg_pool.h"

using namespace Qt::StringLiterals;
using namespace authcommon;

// Ending sessions (POST /logout) and removing users (the admin endpoint, the delete-account function).

QCoro::Task<HttpResponse> AuthService::logout(HttpRequest request)
{
    // A missing scope means global; a present but empty one is refused below.
    const QString scope
        = request.query.hasQueryItem(u"scope"_s) ? request.queryValue(u"scope"_s) : u"global"_s;
    // The scope is checked before the bearer, so a bad scope is a 400 even without a valid token;
    // at most 32 characters of it are echoed.
    if (scope != "global"_L1 && scope != "local"_L1 && scope != "others"_L1)
        co_return authError(
            request, 400, u"validation_failed"_s, u"Unsupported logout scope \"%1\""_s.arg(scope.left(32)));
    const BearerUser bearer = co_await requireUser(request);
    if (bearer.error)
        co_return *bearer.error;
    const PgValue userId = text(bearer.caller.userId());
    const PgValue sessionId = text(bearer.caller.sessionId());
    PgStatement remove;
    // global ends every session of the user, local only the bearer's session, others all but that
    // one; comparing id::text avoids a cast of the claim's string.
    if (scope == "global"_L1)
        remove = { "delete from auth.sessions where user_id = $1", { userId } };
    else if (scope == "local"_L1)
        remove = { "delete from auth.sessions where user_id = $1 and id::text = $2", { userId, sessionId } };
    else
        remove = { "delete from auth.sessions where user_id = $1 and id::text <> $2", { userId, sessionId } };
    const QList<PgStatement> removeSessions { authRole(), remove };
    const PgReply reply = co_await m_pool.run(removeSessions);
    if (!reply.ok())
        co_return databaseError(request);
    // 204 is returned even when no session matched.
    co_return HttpResponse::empty(204);
}

QCoro::Task<std::optional<bool>> AuthService::deleteUser(QString userId)
{
    const QList<PgStatement> removeUser { authRole(),
        { "delete from auth.users where id = $1", { text(userId) } } };
    const PgReply reply = co_await m_pool.run(removeUser);
    if (!reply.ok())
        co_return std::nullopt;
    // nullopt means the database failed; true only when exactly one row was deleted.
    co_return reply.last().affected == 1;
}

QCoro::Task<HttpResponse> AuthService::adminDeleteUser(HttpRequest request, QString userId)
{
    const Caller caller = Caller::resolve(request, m_config);
    // Only the secret key, or a token whose role is service_role, gets past this; a user token
    // gets 403.
    if (!caller.ok() || caller.role != "service_role"_L1)
        co_return authError(request, 403, u"not_admin"_s, u"User not allowed"_s);
    // A malformed id is answered as not found without querying.
    if (!validUuid(userId))
        co_return authError(request, 404, u"user_not_found"_s, u"User not found"_s);
    const std::optional<bool> deleted = co_await deleteUser(userId);
    if (!deleted)
        co_return databaseError(request);
    if (!*deleted)
        co_return authError(request, 404, u"user_not_found"_s, u"User not found"_s);
    qCInfo(lcAuth) << "deleted user" << userId;
    co_return HttpResponse::json(200, QJsonObject {});
}
