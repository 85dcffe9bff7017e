/*
 * Resolves the bearer of a request and serves reading and changing that user. requireUser checks
 * the Authorization header, verifies the token through Caller::fromToken, and confirms in one
 * query that the user and the token's session still exist; failures come back as ready responses
 * inside BearerUser. updateUser collects UserChange values from the metadata, password and e-mail
 * helpers in that order and stops at the first error. It then runs all their statements and a
 * final read of the user in one pooled call, and sends the confirmation mail only after that call
 * succeeded.
 */
#include "auth/auth_common.h"
#include "auth/auth_error.h"
#include "auth/auth_input.h"
#include "auth/auth_service.h"
#include "db/pg_pool.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace authcommon;
using namespace authinput;

// The signed-in user: who the bearer is (also for the functions), GET and PUT /user.

QCoro::Task<AuthService::BearerUser> AuthService::requireUser(HttpRequest request)
{
    // Exactly one of error and user ends up filled; callers test error first.
    BearerUser result;
    const QByteArray authorization = request.header("authorization");
    // The scheme is matched case-insensitively. mid(7) skips the seven characters of "bearer ",
    // and a header with nothing after the scheme is treated like a missing one.
    if (!authorization.toLower().startsWith("bearer ") || authorization.mid(7).trimmed().isEmpty()) {
        result.error = authError(
            request, 401, u"no_authorization"_s, u"This endpoint requires a valid Bearer token"_s);
        co_return result;
    }
    result.caller = Caller::fromToken(authorization.mid(7).trimmed(), m_config);
    // Expiry is tested before the general ok() check so it gets its own message.
    if (result.caller.error == Caller::Error::ExpiredJwt) {
        result.error = authError(request, 403, u"bad_jwt"_s,
            u"invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"_s);
        co_return result;
    }
    if (!result.caller.ok()) {
        result.error
            = authError(request, 403, u"bad_jwt"_s, u"invalid JWT: unable to parse or verify signature"_s);
        co_return result;
    }
    // A token whose sub is not a UUID gets bad_jwt here and never reaches the query.
    if (!validUuid(result.caller.userId())) {
        result.error = authError(request, 403, u"bad_jwt"_s, u"invalid claim: missing sub claim"_s);
        co_return result;
    }
    // The session id is compared as text, so a session claim that is not a UUID yields false
    // instead of failing the statement.
    const QList<PgStatement> findUserAndSession {
        authRole(),
        { "select auth.user_json(u), "
          "exists (select 1 from auth.sessions s where s.id::text = $2 and s.user_id = u.id) "
          "from auth.users u where u.id = $1",
            { text(result.caller.userId()), text(result.caller.sessionId()) } },
    };
    // No row means the user was deleted; a row with false means the session ended, for example
    // through another session's password change.
    const PgReply reply = co_await m_pool.run(findUserAndSession);
    if (!reply.ok())
        result.error = databaseError(request);
    else if (reply.last().rows.isEmpty())
        result.error
            = authError(request, 403, u"user_not_found"_s, u"User from sub claim in JWT does not exist"_s);
    else if (reply.last().text(0, 1) != "t")
        result.error = authError(
            request, 403, u"session_not_found"_s, u"Session from session_id claim in JWT does not exist"_s);
    else
        result.user = parseJsonText(reply.last().text(0, 0));
    co_return result;
}

QCoro::Task<HttpResponse> AuthService::getUser(HttpRequest request)
{
    const BearerUser bearer = co_await requireUser(request);
    if (bearer.error)
        co_return *bearer.error;
    co_return HttpResponse::json(200, bearer.user);
}

QCoro::Task<HttpResponse> AuthService::updateUser(HttpRequest request)
{
    // The body is parsed before the bearer lookup, so malformed JSON costs no database query.
    const auto body = jsonObject(request.body);
    if (!body)
        co_return badJson(request);
    const BearerUser bearer = co_await requireUser(request);
    if (bearer.error)
        co_return *bearer.error;
    // The update limit is keyed by user id, not by client address.
    const QString userId = bearer.caller.userId();
    // A password change hashes twice, an e-mail change sends mail.
    QList<RateLimiter::Hit> hits { { u"user_update"_s, userId, m_config.userUpdateRateLimit,
        kRateWindowSeconds } };
    if (const auto limited = co_await overLimit(
            request, std::move(hits), u"over_request_rate_limit"_s, u"Request rate limit reached"_s))
        co_return *limited;

    // metadataChange always runs first, so changes is never empty and last() is valid. Each later
    // change runs only if the one before had no error, so the last entry holds any error.
    QList<UserChange> changes { metadataChange(request, userId, body->value(u"data"_s)) };
    if (!changes.last().error && body->contains(u"password"_s))
        changes.append(
            co_await passwordChange(request, bearer.caller, body->value(u"password"_s).toString()));
    if (!changes.last().error && body->contains(u"email"_s))
        changes.append(co_await emailChange(request, bearer, body->value(u"email"_s).toString()));
    if (changes.last().error)
        co_return *changes.last().error;

    // For data plus password the list is authRole, metadata update, password update, session
    // delete and the user read, all sent in one pool call.
    QList<PgStatement> statements { authRole() };
    for (const UserChange &change : std::as_const(changes))
        statements += change.statements;
    statements.append({ "select auth.user_json(u) from auth.users u where id = $1", { text(userId) } });
    const PgReply reply = co_await m_pool.run(statements);
    // Tested before the generic error checks so that oversized metadata gets its own answer.
    if (metadataRefused(reply))
        co_return metadataTooLarge(request);
    // SQLSTATE 23505 is PostgreSQL's unique violation: the address can pass emailChange's check
    // and be taken by another user before these statements run.
    if (!reply.ok() && reply.error->sqlState == "23505") // the address was taken a moment ago
        co_return authError(
            request, 422, u"email_exists"_s, u"A user with this email address has already been registered"_s);
    if (!reply.ok() || reply.last().rows.isEmpty())
        co_return databaseError(request);
    // When e-mail was sent, its change is the last entry; otherwise the last entry's newEmail is
    // empty and no mail goes out.
    const UserChange &email = changes.last();
    // The mail is sent only after the statements stored the token's hash, so the link can be
    // matched.
    if (!email.newEmail.isEmpty())
        sendLink(email.newEmail, u"Confirm your new e-mail address"_s, u"email_change"_s, email.emailToken,
            request.queryValue(u"redirect_to"_s));
    // The user JSON text from the final statement is returned as it is.
    co_return HttpResponse::json(200, reply.last().text(0, 0));
}

AuthService::UserChange AuthService::metadataChange(
    const HttpRequest &request, const QString &userId, const QJsonValue &data) const
{
    // An empty change means nothing to do. Example of the statement below: stored {"a":1,"b":2}
    // with data {"b":null,"c":3} merges to {"a":1,"b":null,"c":3}, and removing key b leaves
    // {"a":1,"c":3}.
    UserChange change;
    // A missing or null data leaves metadata alone; arrays, strings and numbers are refused.
    if (data.isUndefined() || data.isNull())
        return change;
    if (!data.isObject()) {
        change.error = authError(request, 400, u"validation_failed"_s, u"data must be an object"_s);
        return change;
    }
    // Key by key; a null value removes the key. The size is checked on the result, in the
    // statement, so that updates at the same time cannot together pass the limit.
    change.statements.append(
        { "update auth.users set raw_user_meta_data = auth.capped_metadata((raw_user_meta_data || $2::jsonb) "
          "- array(select key from jsonb_each($2::jsonb) where value = 'null'::jsonb), $3), "
          "updated_at = now() where id = $1",
            { text(userId), QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact),
                QByteArray::number(m_config.maxUserMetadataBytes) } });
    return change;
}

QCoro::Task<AuthService::UserChange> AuthService::passwordChange(
    HttpRequest request, Caller caller, QString password)
{
    // A rejected password costs no database query.
    UserChange change;
    change.error = passwordProblem(request, password);
    if (change.error)
        co_return change;
    const QString userId = caller.userId();
    // The same crypt comparison as the password grant, run against the user's current hash.
    const QList<PgStatement> comparePassword {
        authRole(),
        { "select encrypted_password is not null "
          "and encrypted_password = extensions.crypt($2, encrypted_password) from auth.users where id = $1",
            { text(userId), text(password) } },
    };
    const PgReply same = co_await m_pool.run(comparePassword);
    // No row means the user vanished after requireUser; this is reported as a database error.
    if (!same.ok() || same.last().rows.isEmpty()) {
        change.error = databaseError(request);
    } else if (same.last().text(0, 0) == "t") {
        change.error = authError(
            request, 422, u"same_password"_s, u"New password should be different from the old password."_s);
    } else {
        // The new hash uses a fresh bcrypt salt with cost 10. The statements only run later in
        // updateUser, together with the other changes.
        change.statements.append({ "update auth.users set encrypted_password = "
                                   "extensions.crypt($2, extensions.gen_salt('bf', 10)), "
                                   "updated_at = now() where id = $1",
            { text(userId), text(password) } });
        // A new password ends every other session of the user.
        change.statements.append({ "delete from auth.sessions where user_id = $1 and id::text <> $2",
            { text(userId), text(caller.sessionId()) } });
    }
    co_return change;
}

QCoro::Task<AuthService::UserChange> AuthService::emailChange(
    HttpRequest request, BearerUser bearer, QString email)
{
    UserChange change;
    // The address is normalised before it is validated and compared, so a change only in case or
    // spaces is no change.
    const QString newEmail = email.trimmed().toLower();
    if (!validEmail(newEmail)) {
        change.error = invalidEmail(request);
        co_return change;
    }
    // The same address as now yields no statements and no mail, and is not an error.
    if (newEmail == bearer.user.value(u"email"_s).toString().toLower())
        co_return change;
    const QString userId = bearer.caller.userId();
    // This pre-check gives the usual email_exists answer; a race after it is caught by the unique
    // violation in updateUser.
    const QList<PgStatement> findEmailOwner {
        authRole(),
        { "select 1 from auth.users where lower(email) = $1 and id <> $2", { text(newEmail), text(userId) } },
    };
    const PgReply taken = co_await m_pool.run(findEmailOwner);
    if (!taken.ok()) {
        change.error = databaseError(request);
    } else if (!taken.last().rows.isEmpty()) {
        change.error = authError(
            request, 422, u"email_exists"_s, u"A user with this email address has already been registered"_s);
    } else if (!m_config.confirmEmail) {
        // Without confirmation the new address counts at once, as a sign-up's does: confirmed,
        // but not proven to be the user's.
        change.statements.append(
            { "update auth.users set email = $2, email_confirmed_at = now(), "
              "email_proven_at = null, email_change = null, email_change_token_hash = null, "
              "email_change_sent_at = null, updated_at = now() where id = $1",
                { text(userId), text(newEmail) } });
    } else {
        // With confirmation, the address waits in email_change while email stays as it was. The
        // clear token stays in the change for the mail, and only its hash is stored.
        change.newEmail = newEmail;
        change.emailToken = randomToken();
        change.statements.append({ "update auth.users set email_change = $2, email_change_token_hash = $3, "
                                   "email_change_sent_at = now(), updated_at = now() where id = $1",
            { text(userId), text(newEmail), tokenHash(change.emailToken) } });
    }
    co_return change;
}
