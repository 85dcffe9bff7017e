/*
 * Answers the token endpoint. Every call first counts against a per-client limit, then the JSON
 * body is parsed, and the grant_type query value picks the password, refresh-token or pkce grant.
 * The password grant checks the address, the password and the confirmation in one query and hands
 * a matching user to startSession. The refresh grant looks the token up by its hash and either
 * ends the session, when a revoked token comes back after the reuse interval, or rotates it.
 * Rotation revokes the row and inserts a child row, or adds a sibling row when the token was
 * already revoked.
 */
#include "auth/auth_common.h"
#include "auth/auth_error.h"
#include "auth/auth_input.h"
#include "auth/auth_service.h"
#include "db/pg_pool.h"

using namespace Qt::StringLiterals;
using namespace authcommon;
using namespace authinput;

// POST /token: the password and refresh-token grants (the PKCE grant is in oauth_endpoints.cpp).

QCoro::Task<HttpResponse> AuthService::token(HttpRequest request)
{
    // Every call counts, whatever its grant and outcome.
    QList<RateLimiter::Hit> hits { { u"token"_s, clientKey(request), m_config.tokenRateLimit,
        kRateWindowSeconds } };
    // The limit is checked before the body is parsed, so malformed requests and unknown grants use
    // up the budget too.
    if (const auto limited = co_await overLimit(
            request, std::move(hits), u"over_request_rate_limit"_s, u"Request rate limit reached"_s))
        co_return *limited;
    const auto body = jsonObject(request.body);
    if (!body)
        co_return badJson(request);
    // The grant type comes from the query string, not the body; any other value, including a
    // missing one, falls through to unsupported_grant_type.
    const QString grant = request.queryValue(u"grant_type"_s);
    if (grant == "password"_L1)
        co_return co_await passwordGrant(std::move(request), *body);
    if (grant == "refresh_token"_L1)
        co_return co_await refreshGrant(std::move(request), *body);
    if (grant == "pkce"_L1)
        co_return co_await pkceGrant(std::move(request), *body);
    co_return authError(request, 400, u"validation_failed"_s, u"unsupported_grant_type"_s);
}

QCoro::Task<HttpResponse> AuthService::passwordGrant(HttpRequest request, QJsonObject body)
{
    const QString email = body.value(u"email"_s).toString().trimmed().toLower();
    const QString password = body.value(u"password"_s).toString();
    if (email.isEmpty())
        co_return authError(request, 400, u"validation_failed"_s, u"missing email or phone"_s);
    // The sign-in limit comes after the cheap empty check but before any database work, so every
    // real guess costs a hit.
    if (const auto limited = co_await overLimit(request, signInHits(request, email),
            u"over_request_rate_limit"_s, u"Request rate limit reached"_s))
        co_return *limited;
    // Column 1 is true only when a hash is stored and crypt of the candidate, salted with that
    // stored hash, reproduces it; PostgreSQL booleans arrive as the text "t" or "f".
    const QList<PgStatement> checkPassword {
        authRole(),
        { "select id::text, encrypted_password is not null "
          "and encrypted_password = extensions.crypt($2, encrypted_password), "
          "email_confirmed_at is not null from auth.users where lower(email) = $1",
            { text(email), text(password) } },
    };
    const PgReply reply = co_await m_pool.run(checkPassword);
    if (!reply.ok())
        co_return databaseError(request);
    // Results come in statement order, so last() is the select and not the authRole statement
    // before it.
    const PgResult &r = reply.last();
    if (r.rows.isEmpty()) {
        // Spend the same time as a real check, so timing does not tell whether the address exists.
        co_await hashForNothing(password);
        co_return authError(request, 400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
    }
    // A wrong password and an account without a password get the same answer as an unknown
    // address.
    if (r.text(0, 1) != "t")
        co_return authError(request, 400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
    // Confirmation is reported only after the password matched, so this answer tells nothing to
    // someone without the password.
    if (r.text(0, 2) != "t")
        co_return authError(request, 400, u"email_not_confirmed"_s, u"Email not confirmed"_s);
    co_return co_await startSession(request, QString::fromUtf8(r.text(0, 0)), u"password"_s);
}

QCoro::Task<HttpResponse> AuthService::refreshGrant(HttpRequest request, QJsonObject body)
{
    const QString presented = body.value(u"refresh_token"_s).toString();
    if (presented.isEmpty())
        co_return authError(request, 400, u"validation_failed"_s, u"refresh_token required"_s);
    // Column 4 is true when the row changed at most refreshReuseSeconds ago: with 10, a token
    // revoked 4 seconds ago is inside the interval and one revoked 60 seconds ago is not. s.amr is
    // the session's sign-in method, carried into the new response.
    const QList<PgStatement> findToken {
        authRole(),
        { "select r.id::text, r.revoked, r.session_id::text, r.user_id::text, "
          "extract(epoch from now() - r.updated_at) <= $2::float8, s.amr "
          "from auth.refresh_tokens r join auth.sessions s on s.id = r.session_id where r.token_hash = $1",
            { tokenHash(presented), QByteArray::number(m_config.refreshReuseSeconds) } },
    };
    const PgReply found = co_await m_pool.run(findToken);
    if (!found.ok())
        co_return databaseError(request);
    if (found.last().rows.isEmpty())
        co_return authError(
            request, 400, u"refresh_token_not_found"_s, u"Invalid Refresh Token: Refresh Token Not Found"_s);
    const PgResult &t = found.last();
    const RefreshToken token { t.text(0, 0), t.text(0, 1) == "t", QString::fromUtf8(t.text(0, 2)),
        t.text(0, 3), QString::fromUtf8(t.text(0, 5)) };
    // A revoked token inside the interval still goes on to rotation, which then issues a sibling.
    const bool withinReuseInterval = t.text(0, 4) == "t";
    // A token used again long after its rotation may have been stolen: end the whole session.
    if (token.revoked && !withinReuseInterval)
        co_return co_await endReusedSession(std::move(request), token.sessionId);
    co_return co_await rotateRefreshToken(std::move(request), token);
}

QCoro::Task<HttpResponse> AuthService::rotateRefreshToken(HttpRequest request, RefreshToken presented)
{
    // Only the hash of the new token is stored; the clear value leaves the server only in the
    // response.
    const QString next = randomToken();
    PgStatement issue;
    // For a live token the update and the insert form one statement, and the insert reads the rows
    // the update returned. If another request revoked the row first, nothing is inserted and the
    // affected count is 0.
    if (!presented.revoked) {
        issue = { "with rotated as (update auth.refresh_tokens set revoked = true, updated_at = now() "
                  "where id = $1 and not revoked returning session_id, user_id) "
                  "insert into auth.refresh_tokens (token_hash, session_id, user_id, parent_id) "
                  "select $2, session_id, user_id, $1 from rotated",
            { presented.id, tokenHash(next) } };
    } else {
        // A client that refreshed twice at once (or lost the answer) gets a sibling token of the
        // same session instead of being signed out. Only hashes are stored, so the token issued
        // before cannot be handed out again.
        issue = { "insert into auth.refresh_tokens (token_hash, session_id, user_id, parent_id) "
                  "select $2, session_id, user_id, id from auth.refresh_tokens where id = $1",
            { presented.id, tokenHash(next) } };
    }
    // Result 0 is authRole, 1 is the issue statement, 2 touches the session and 3 reads the user
    // JSON; the check below relies on this order.
    const QList<PgStatement> rotate {
        authRole(),
        issue,
        { "update auth.sessions set updated_at = now() where id = $1", { text(presented.sessionId) } },
        { "select auth.user_json(u) from auth.users u where id = $1", { presented.userId } },
    };
    const PgReply rotated = co_await m_pool.run(rotate);
    // An empty last result means the user row is gone.
    if (!rotated.ok() || rotated.last().rows.isEmpty())
        co_return databaseError(request);
    // Both issue forms affect one row when the token row exists. Zero happens only when the
    // conditional update found the token already revoked.
    if (rotated.results.value(1).affected != 1) {
        // Another request rotated this token a moment ago; answer as a reuse within the interval.
        const QList<PgStatement> issueSibling {
            authRole(),
            { "insert into auth.refresh_tokens (token_hash, session_id, user_id, parent_id) "
              "select $2, session_id, user_id, id from auth.refresh_tokens where id = $1",
                { presented.id, tokenHash(next) } },
        };
        const PgReply sibling = co_await m_pool.run(issueSibling);
        if (!sibling.ok())
            co_return databaseError(request);
    }
    // The response carries the new token, the unchanged session id and the method read from the
    // session.
    co_return sessionResponse(
        parseJsonText(rotated.last().text(0, 0)), presented.sessionId, next, presented.method);
}

QCoro::Task<HttpResponse> AuthService::endReusedSession(HttpRequest request, QString sessionId)
{
    // Once the session is gone, the join in the token lookup finds no row for any of its tokens,
    // so later refreshes get refresh_token_not_found.
    const QList<PgStatement> endSession { authRole(),
        { "delete from auth.sessions where id = $1", { text(sessionId) } } };
    const PgReply ended = co_await m_pool.run(endSession);
    if (!ended.ok())
        co_return databaseError(request);
    qCInfo(lcAuth) << "refresh token reused; session ended" << sessionId;
    // The caller gets an error even though the session was ended successfully.
    co_return authError(
        request, 400, u"refresh_token_already_used"_s, u"Invalid Refresh Token: Already Used"_s);
}
