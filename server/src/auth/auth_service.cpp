#include "auth/auth_service.h"

#include "auth/auth_common.h"
#include "auth/auth_error.h"
#include "auth/jwt.h"
#include "db/pg_pool.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace authcommon;

Q_LOGGING_CATEGORY(lcAuth, "tavrel.server.auth")

namespace {

constexpr int kMinPasswordLength = 6;
constexpr int kMaxPasswordBytes = 72; // bcrypt ignores everything beyond

std::optional<QJsonObject> jsonObject(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return QJsonObject {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QJsonObject parseJsonText(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

bool validEmail(const QString &email)
{
    static const QRegularExpression pattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return email.size() <= 255 && pattern.match(email).hasMatch();
}

QString clientKey(const HttpRequest &request)
{
    return request.peer.toString();
}

HttpResponse badJson(const HttpRequest &request)
{
    return authError(request, 400, u"bad_json"_s, u"Could not parse request body as JSON"_s);
}

} // namespace

AuthService::AuthService(const ServerConfig &config, PgPool &pool)
    : m_config(config)
    , m_pool(pool)
    , m_outbox(config.outboxDir)
    , m_tokenLimiter(config.tokenRateLimit, 300)
    , m_signInLimiter(config.signInRateLimit, 300)
{ }

QCoro::Task<HttpResponse> AuthService::handle(HttpRequest request)
{
    const QString path = request.path.mid(int(u"/auth/v1"_s.size()));
    const QByteArray &method = request.method;
    if (path == "/signup"_L1 && method == "POST")
        co_return co_await signUp(std::move(request));
    if (path == "/token"_L1 && method == "POST")
        co_return co_await token(std::move(request));
    if (path == "/user"_L1 && method == "GET")
        co_return co_await getUser(std::move(request));
    if (path == "/user"_L1 && method == "PUT")
        co_return co_await updateUser(std::move(request));
    if (path == "/logout"_L1 && method == "POST")
        co_return co_await logout(std::move(request));
    if (path == "/verify"_L1 && method == "GET")
        co_return co_await verify(std::move(request));
    if (path == "/authorize"_L1 && method == "GET")
        co_return co_await authorize(std::move(request));
    if (path == "/test-provider"_L1 && method == "GET")
        co_return co_await testProviderPage(std::move(request));
    if (path == "/callback"_L1 && method == "GET")
        co_return co_await providerCallback(std::move(request));
    if (path.startsWith("/admin/users/"_L1) && method == "DELETE")
        co_return co_await adminDeleteUser(std::move(request), path.mid(13));
    if (path == "/health"_L1)
        co_return HttpResponse::json(200, QJsonObject { { u"name"_s, u"tavrel-auth"_s } });
    co_return authError(request, 404, u"not_found"_s, u"Not found"_s);
}

HttpResponse AuthService::databaseError(const HttpRequest &request) const
{
    return authError(
        request, 500, u"unexpected_failure"_s, u"Unexpected failure, please check server logs"_s);
}

QString AuthService::safeRedirect(const QString &requested) const
{
    const QUrl url(requested);
    const QUrl site(m_config.siteUrl);
    if (requested.isEmpty() || !url.isValid() || url.host().isEmpty())
        return m_config.siteUrl;
    if (url.host() == site.host())
        return requested;
    const QHostAddress address(url.host());
    if (!address.isNull() && address.isLoopback())
        return requested;
    for (const QString &allowed : m_config.redirectAllowList) {
        if (requested.startsWith(allowed.trimmed()))
            return requested;
    }
    return m_config.siteUrl;
}

bool AuthService::sendLink(const QString &to, const QString &subject, const QString &type,
    const QString &token, const QString &redirectTo) const
{
    QUrl link(m_config.publicUrl + u"/auth/v1/verify"_s);
    QUrlQuery query;
    query.addQueryItem(u"token"_s, token);
    query.addQueryItem(u"type"_s, type);
    query.addQueryItem(
        u"redirect_to"_s, QString::fromUtf8(QUrl::toPercentEncoding(safeRedirect(redirectTo))));
    link.setQuery(query);
    const QString text = u"Follow this link to confirm:\n\n"_s + link.toString(QUrl::FullyEncoded) + u'\n';
    return m_outbox.write(to, subject, text);
}

HttpResponse AuthService::sessionResponse(const QJsonObject &user, const QString &sessionId,
    const QString &refreshToken, const QString &method) const
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 expiresAt = now + m_config.jwtExpirySeconds;
    const QJsonObject claims {
        { u"iss"_s, QString(m_config.publicUrl + u"/auth/v1"_s) },
        { u"sub"_s, user.value(u"id"_s) },
        { u"aud"_s, u"authenticated"_s },
        { u"exp"_s, double(expiresAt) },
        { u"iat"_s, double(now) },
        { u"email"_s, user.value(u"email"_s) },
        { u"phone"_s, u""_s },
        { u"app_metadata"_s, user.value(u"app_metadata"_s) },
        { u"user_metadata"_s, user.value(u"user_metadata"_s) },
        { u"role"_s, u"authenticated"_s },
        { u"aal"_s, u"aal1"_s },
        { u"amr"_s, QJsonArray { QJsonObject { { u"method"_s, method }, { u"timestamp"_s, double(now) } } } },
        { u"session_id"_s, sessionId },
        { u"is_anonymous"_s, false },
    };
    const QJsonObject session {
        { u"access_token"_s, QString::fromLatin1(jwt::sign(claims, m_config.jwtSecret)) },
        { u"token_type"_s, u"bearer"_s },
        { u"expires_in"_s, m_config.jwtExpirySeconds },
        { u"expires_at"_s, double(expiresAt) },
        { u"refresh_token"_s, refreshToken },
        { u"user"_s, user },
    };
    return HttpResponse::json(200, session);
}

QCoro::Task<HttpResponse> AuthService::startSession(HttpRequest request, QString userId, QString method)
{
    const QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString refresh = randomToken();
    const QList<PgStatement> openSession {
        authRole(),
        { "insert into auth.sessions (id, user_id, amr) values ($1, $2, $3)",
            { text(sessionId), text(userId), text(method) } },
        { "insert into auth.refresh_tokens (token_hash, session_id, user_id) values ($1, $2, $3)",
            { tokenHash(refresh), text(sessionId), text(userId) } },
        { "update auth.users u set last_sign_in_at = now() where id = $1 returning auth.user_json(u)",
            { text(userId) } },
    };
    const PgReply reply = co_await m_pool.run(openSession);
    if (!reply.ok() || reply.last().rows.isEmpty())
        co_return databaseError(request);
    co_return sessionResponse(parseJsonText(reply.last().text(0, 0)), sessionId, refresh, method);
}

QCoro::Task<HttpResponse> AuthService::signUp(HttpRequest request)
{
    const auto body = jsonObject(request.body);
    if (!body)
        co_return badJson(request);
    if (!m_signInLimiter.allow(clientKey(request)))
        co_return authError(request, 429, u"over_email_send_rate_limit"_s, u"Email rate limit exceeded"_s);
    const QString email = body->value(u"email"_s).toString().trimmed().toLower();
    const QString password = body->value(u"password"_s).toString();
    const QJsonValue data = body->value(u"data"_s);
    if (email.isEmpty() || password.isEmpty())
        co_return authError(request, 400, u"validation_failed"_s, u"Signup requires a valid password"_s);
    if (!validEmail(email))
        co_return authError(
            request, 400, u"validation_failed"_s, u"Unable to validate email address: invalid format"_s);
    if (password.toUtf8().size() > kMaxPasswordBytes)
        co_return authError(
            request, 400, u"validation_failed"_s, u"Password cannot be longer than 72 characters"_s);
    if (password.size() < kMinPasswordLength)
        co_return authError(request, 422, u"weak_password"_s,
            u"Password should be at least %1 characters."_s.arg(kMinPasswordLength),
            { { u"weak_password"_s, QJsonObject { { u"reasons"_s, QJsonArray { u"length"_s } } } } });
    if (!data.isUndefined() && !data.isNull() && !data.isObject())
        co_return authError(request, 400, u"validation_failed"_s, u"data must be an object"_s);

    const QList<PgStatement> findUser {
        authRole(),
        { "select id::text, email_confirmed_at is not null, auth.user_json(u) from auth.users u "
          "where lower(email) = $1",
            { text(email) } },
    };
    const PgReply existing = co_await m_pool.run(findUser);
    if (!existing.ok())
        co_return databaseError(request);
    const bool autoconfirm = !m_config.confirmEmail;
    if (!existing.last().rows.isEmpty()) {
        const bool confirmed = existing.last().text(0, 1) == "t";
        if (autoconfirm)
            co_return authError(request, 422, u"user_already_exists"_s, u"User already registered"_s);
        if (confirmed) {
            // Answer as for a new sign-up, so the call does not reveal who has an account.
            const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
            co_return HttpResponse::json(200,
                QJsonObject { { u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces) },
                    { u"aud"_s, u"authenticated"_s }, { u"role"_s, u"authenticated"_s },
                    { u"email"_s, email }, { u"phone"_s, u""_s }, { u"confirmation_sent_at"_s, now },
                    { u"app_metadata"_s,
                        QJsonObject {
                            { u"provider"_s, u"email"_s }, { u"providers"_s, QJsonArray { u"email"_s } } } },
                    { u"user_metadata"_s, QJsonObject {} }, { u"identities"_s, QJsonArray {} },
                    { u"created_at"_s, now }, { u"updated_at"_s, now }, { u"is_anonymous"_s, false } });
        }
        const QString confirmation = randomToken();
        const QList<PgStatement> resendConfirmation {
            authRole(),
            { "update auth.users u set confirmation_token_hash = $2, confirmation_sent_at = now() where id = "
              "$1 "
              "returning auth.user_json(u)",
                { existing.last().value(0, 0), tokenHash(confirmation) } },
        };
        const PgReply resent = co_await m_pool.run(resendConfirmation);
        if (!resent.ok() || resent.last().rows.isEmpty())
            co_return databaseError(request);
        sendLink(email, u"Confirm your sign-up"_s, u"signup"_s, confirmation,
            request.queryValue(u"redirect_to"_s));
        co_return HttpResponse::json(200, resent.last().text(0, 0));
    }

    const QString confirmation = randomToken();
    const QByteArray metadata = QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    const QList<PgStatement> createUser {
        authRole(),
        { "insert into auth.users (email, encrypted_password, raw_user_meta_data, email_confirmed_at, "
          "confirmation_token_hash, confirmation_sent_at) values ($1, extensions.crypt($2, "
          "extensions.gen_salt('bf', 10)), "
          "$3::jsonb, case when $4 then now() end, case when not $4 then $5 end, case when not $4 then now() "
          "end)",
            { text(email), text(password), metadata, autoconfirm ? "true" : "false",
                tokenHash(confirmation) } },
        { "insert into auth.identities (user_id, provider, provider_id, identity_data) "
          "select id, 'email', id::text, jsonb_build_object('sub', id::text, 'email', email, "
          "'email_verified', $2::boolean) "
          "from auth.users where lower(email) = $1",
            { text(email), autoconfirm ? "true" : "false" } },
        { "select id::text, auth.user_json(u) from auth.users u where lower(email) = $1", { text(email) } },
    };
    const PgReply created = co_await m_pool.run(createUser);
    if (!created.ok()) {
        if (created.error->sqlState == "23505")
            co_return authError(request, 422, u"user_already_exists"_s, u"User already registered"_s);
        co_return databaseError(request);
    }
    const QString userId = QString::fromUtf8(created.last().text(0, 0));
    qCInfo(lcAuth) << "signed up user" << userId;
    if (autoconfirm)
        co_return co_await startSession(request, userId, u"password"_s);
    sendLink(
        email, u"Confirm your sign-up"_s, u"signup"_s, confirmation, request.queryValue(u"redirect_to"_s));
    co_return HttpResponse::json(200, created.last().text(0, 1));
}

QCoro::Task<HttpResponse> AuthService::token(HttpRequest request)
{
    if (!m_tokenLimiter.allow(clientKey(request)))
        co_return authError(request, 429, u"over_request_rate_limit"_s, u"Request rate limit reached"_s);
    const auto body = jsonObject(request.body);
    if (!body)
        co_return badJson(request);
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
    if (!m_signInLimiter.allow(clientKey(request)))
        co_return authError(request, 429, u"over_request_rate_limit"_s, u"Request rate limit reached"_s);
    const QList<PgStatement> checkPassword {
        authRole(),
        { "select id::text, encrypted_password is not null and encrypted_password = extensions.crypt($2, "
          "encrypted_password), "
          "email_confirmed_at is not null from auth.users where lower(email) = $1",
            { text(email), text(password) } },
    };
    const PgReply reply = co_await m_pool.run(checkPassword);
    if (!reply.ok())
        co_return databaseError(request);
    const PgResult &r = reply.last();
    if (r.rows.isEmpty()) {
        // Spend the same time as a real check, so timing does not tell whether the address exists.
        const QList<PgStatement> hashForNothing { authRole(),
            { "select extensions.crypt($1, extensions.gen_salt('bf', 10))", { text(password) } } };
        co_await m_pool.run(hashForNothing);
        co_return authError(request, 400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
    }
    if (r.text(0, 1) != "t")
        co_return authError(request, 400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
    if (r.text(0, 2) != "t")
        co_return authError(request, 400, u"email_not_confirmed"_s, u"Email not confirmed"_s);
    co_return co_await startSession(request, QString::fromUtf8(r.text(0, 0)), u"password"_s);
}

QCoro::Task<HttpResponse> AuthService::refreshGrant(HttpRequest request, QJsonObject body)
{
    const QString presented = body.value(u"refresh_token"_s).toString();
    if (presented.isEmpty())
        co_return authError(request, 400, u"validation_failed"_s, u"refresh_token required"_s);
    const QByteArray hash = tokenHash(presented);
    const QList<PgStatement> findToken {
        authRole(),
        { "select r.id::text, r.revoked, r.session_id::text, r.user_id::text, "
          "extract(epoch from now() - r.updated_at) <= $2::float8, s.amr "
          "from auth.refresh_tokens r join auth.sessions s on s.id = r.session_id where r.token_hash = $1",
            { hash, QByteArray::number(m_config.refreshReuseSeconds) } },
    };
    const PgReply found = co_await m_pool.run(findToken);
    if (!found.ok())
        co_return databaseError(request);
    if (found.last().rows.isEmpty())
        co_return authError(
            request, 400, u"refresh_token_not_found"_s, u"Invalid Refresh Token: Refresh Token Not Found"_s);
    const PgResult &t = found.last();
    const QByteArray tokenId = t.text(0, 0);
    const bool revoked = t.text(0, 1) == "t";
    const QString sessionId = QString::fromUtf8(t.text(0, 2));
    const QByteArray userId = t.text(0, 3);
    const bool withinReuseInterval = t.text(0, 4) == "t";
    const QString method = QString::fromUtf8(t.text(0, 5));

    const QString next = randomToken();
    PgStatement issue;
    if (!revoked) {
        issue = { "with rotated as (update auth.refresh_tokens set revoked = true, updated_at = now() "
                  "where id = $1 and not revoked returning session_id, user_id) "
                  "insert into auth.refresh_tokens (token_hash, session_id, user_id, parent_id) "
                  "select $2, session_id, user_id, $1 from rotated",
            { tokenId, tokenHash(next) } };
    } else if (withinReuseInterval) {
        // A client that refreshed twice at once (or lost the answer) gets a sibling token of the
        // same session instead of being signed out. Only hashes are stored, so the token issued
        // before cannot be handed out again.
        issue = { "insert into auth.refresh_tokens (token_hash, session_id, user_id, parent_id) "
                  "select $2, session_id, user_id, id from auth.refresh_tokens where id = $1",
            { tokenId, tokenHash(next) } };
    } else {
        // A token used again long after its rotation may have been stolen: end the whole session.
        const QList<PgStatement> endSession { authRole(),
            { "delete from auth.sessions where id = $1", { text(sessionId) } } };
        const PgReply ended = co_await m_pool.run(endSession);
        if (!ended.ok())
            co_return databaseError(request);
        qCInfo(lcAuth) << "refresh token reused; session ended" << sessionId;
        co_return authError(
            request, 400, u"refresh_token_already_used"_s, u"Invalid Refresh Token: Already Used"_s);
    }
    const QList<PgStatement> rotate {
        authRole(),
        issue,
        { "update auth.sessions set updated_at = now() where id = $1", { text(sessionId) } },
        { "select auth.user_json(u) from auth.users u where id = $1", { userId } },
    };
    const PgReply rotated = co_await m_pool.run(rotate);
    if (!rotated.ok() || rotated.last().rows.isEmpty())
        co_return databaseError(request);
    if (rotated.results.value(1).affected != 1) {
        // Another request rotated this token a moment ago; answer as a reuse within the interval.
        const QList<PgStatement> issueSibling {
            authRole(),
            { "insert into auth.refresh_tokens (token_hash, session_id, user_id, parent_id) "
              "select $2, session_id, user_id, id from auth.refresh_tokens where id = $1",
                { tokenId, tokenHash(next) } },
        };
        const PgReply sibling = co_await m_pool.run(issueSibling);
        if (!sibling.ok())
            co_return databaseError(request);
    }
    co_return sessionResponse(parseJsonText(rotated.last().text(0, 0)), sessionId, next, method);
}

QCoro::Task<AuthService::BearerUser> AuthService::requireUser(HttpRequest request)
{
    BearerUser result;
    const QByteArray authorization = request.header("authorization");
    if (!authorization.toLower().startsWith("bearer ") || authorization.mid(7).trimmed().isEmpty()) {
        result.error = authError(
            request, 401, u"no_authorization"_s, u"This endpoint requires a valid Bearer token"_s);
        co_return result;
    }
    result.caller = Caller::fromToken(authorization.mid(7).trimmed(), m_config);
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
    if (!validUuid(result.caller.userId())) {
        result.error = authError(request, 403, u"bad_jwt"_s, u"invalid claim: missing sub claim"_s);
        co_return result;
    }
    const QString sessionId = result.caller.sessionId();
    const QList<PgStatement> findUserAndSession {
        authRole(),
        { "select auth.user_json(u), exists (select 1 from auth.sessions s where s.id::text = $2 and "
          "s.user_id = u.id) "
          "from auth.users u where u.id = $1",
            { text(result.caller.userId()), text(sessionId) } },
    };
    const PgReply reply = co_await m_pool.run(findUserAndSession);
    if (!reply.ok()) {
        result.error = databaseError(request);
        co_return result;
    }
    if (reply.last().rows.isEmpty()) {
        result.error
            = authError(request, 403, u"user_not_found"_s, u"User from sub claim in JWT does not exist"_s);
        co_return result;
    }
    if (reply.last().text(0, 1) != "t") {
        result.error = authError(
            request, 403, u"session_not_found"_s, u"Session from session_id claim in JWT does not exist"_s);
        co_return result;
    }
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
    const auto body = jsonObject(request.body);
    if (!body)
        co_return badJson(request);
    const BearerUser bearer = co_await requireUser(request);
    if (bearer.error)
        co_return *bearer.error;
    const QString userId = bearer.caller.userId();
    QList<PgStatement> statements { authRole() };

    const QJsonValue data = body->value(u"data"_s);
    if (!data.isUndefined() && !data.isNull()) {
        if (!data.isObject())
            co_return authError(request, 400, u"validation_failed"_s, u"data must be an object"_s);
        // Key by key; a null value removes the key.
        statements.append({ "update auth.users set raw_user_meta_data = (raw_user_meta_data || $2::jsonb) "
                            "- array(select key from jsonb_each($2::jsonb) where value = 'null'::jsonb), "
                            "updated_at = now() where id = $1",
            { text(userId), QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact) } });
    }

    if (body->contains(u"password"_s)) {
        const QString password = body->value(u"password"_s).toString();
        if (password.toUtf8().size() > kMaxPasswordBytes)
            co_return authError(
                request, 400, u"validation_failed"_s, u"Password cannot be longer than 72 characters"_s);
        if (password.size() < kMinPasswordLength)
            co_return authError(request, 422, u"weak_password"_s,
                u"Password should be at least %1 characters."_s.arg(kMinPasswordLength),
                { { u"weak_password"_s, QJsonObject { { u"reasons"_s, QJsonArray { u"length"_s } } } } });
        const QList<PgStatement> comparePassword {
            authRole(),
            { "select encrypted_password is not null and encrypted_password = extensions.crypt($2, "
              "encrypted_password) "
              "from auth.users where id = $1",
                { text(userId), text(password) } },
        };
        const PgReply same = co_await m_pool.run(comparePassword);
        if (!same.ok() || same.last().rows.isEmpty())
            co_return databaseError(request);
        if (same.last().text(0, 0) == "t")
            co_return authError(request, 422, u"same_password"_s,
                u"New password should be different from the old password."_s);
        statements.append({ "update auth.users set encrypted_password = extensions.crypt($2, "
                            "extensions.gen_salt('bf', 10)), "
                            "updated_at = now() where id = $1",
            { text(userId), text(password) } });
        // A new password ends every other session of the user.
        statements.append({ "delete from auth.sessions where user_id = $1 and id::text <> $2",
            { text(userId), text(bearer.caller.sessionId()) } });
    }

    QString newEmail;
    QString emailToken;
    if (body->contains(u"email"_s)) {
        newEmail = body->value(u"email"_s).toString().trimmed().toLower();
        if (!validEmail(newEmail))
            co_return authError(
                request, 400, u"validation_failed"_s, u"Unable to validate email address: invalid format"_s);
        if (newEmail == bearer.user.value(u"email"_s).toString().toLower()) {
            newEmail.clear();
        } else {
            const QList<PgStatement> findEmailOwner {
                authRole(),
                { "select 1 from auth.users where lower(email) = $1 and id <> $2",
                    { text(newEmail), text(userId) } },
            };
            const PgReply taken = co_await m_pool.run(findEmailOwner);
            if (!taken.ok())
                co_return databaseError(request);
            if (!taken.last().rows.isEmpty())
                co_return authError(request, 422, u"email_exists"_s,
                    u"A user with this email address has already been registered"_s);
            emailToken = randomToken();
            statements.append({ "update auth.users set email_change = $2, email_change_token_hash = $3, "
                                "email_change_sent_at = now(), updated_at = now() where id = $1",
                { text(userId), text(newEmail), tokenHash(emailToken) } });
        }
    }

    statements.append({ "select auth.user_json(u) from auth.users u where id = $1", { text(userId) } });
    const PgReply reply = co_await m_pool.run(statements);
    if (!reply.ok() || reply.last().rows.isEmpty())
        co_return databaseError(request);
    if (!newEmail.isEmpty())
        sendLink(newEmail, u"Confirm your new e-mail address"_s, u"email_change"_s, emailToken,
            request.queryValue(u"redirect_to"_s));
    co_return HttpResponse::json(200, reply.last().text(0, 0));
}

QCoro::Task<HttpResponse> AuthService::logout(HttpRequest request)
{
    const QString scope
        = request.query.hasQueryItem(u"scope"_s) ? request.queryValue(u"scope"_s) : u"global"_s;
    if (scope != "global"_L1 && scope != "local"_L1 && scope != "others"_L1)
        co_return authError(
            request, 400, u"validation_failed"_s, u"Unsupported logout scope \"%1\""_s.arg(scope.left(32)));
    const BearerUser bearer = co_await requireUser(request);
    if (bearer.error)
        co_return *bearer.error;
    const PgValue userId = text(bearer.caller.userId());
    const PgValue sessionId = text(bearer.caller.sessionId());
    PgStatement remove;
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
    co_return HttpResponse::empty(204);
}

QCoro::Task<HttpResponse> AuthService::verify(HttpRequest request)
{
    const QString type = request.queryValue(u"type"_s);
    const QString token = request.queryValue(u"token"_s);
    const QString redirect = safeRedirect(request.queryValue(u"redirect_to"_s));
    PgStatement confirm;
    if (type == "signup"_L1) {
        confirm = { "update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()), "
                    "confirmation_token_hash = null, updated_at = now() "
                    "where confirmation_token_hash = $1 and confirmation_sent_at > now() - interval '24 "
                    "hours' returning id",
            { tokenHash(token) } };
    } else if (type == "email_change"_L1) {
        confirm = { "update auth.users set email = email_change, email_change = null, "
                    "email_change_token_hash = null, "
                    "email_change_sent_at = null, updated_at = now() "
                    "where email_change_token_hash = $1 and email_change_sent_at > now() - interval '24 "
                    "hours' returning id",
            { tokenHash(token) } };
    }
    bool confirmed = false;
    if (!token.isEmpty() && !confirm.sql.isEmpty()) {
        const QList<PgStatement> confirmLink { authRole(), confirm };
        const PgReply reply = co_await m_pool.run(confirmLink);
        confirmed = reply.ok() && !reply.last().rows.isEmpty();
    }
    QUrl target(redirect);
    if (!confirmed) {
        QUrlQuery query(target);
        query.addQueryItem(u"error"_s, u"access_denied"_s);
        query.addQueryItem(u"error_code"_s, u"otp_expired"_s);
        query.addQueryItem(u"error_description"_s, u"Email link is invalid or has expired"_s);
        target.setQuery(query);
    }
    co_return HttpResponse::redirect(target.toString(QUrl::FullyEncoded).toUtf8(), 303);
}

QCoro::Task<std::optional<bool>> AuthService::deleteUser(QString userId)
{
    const QList<PgStatement> removeUser { authRole(),
        { "delete from auth.users where id = $1", { text(userId) } } };
    const PgReply reply = co_await m_pool.run(removeUser);
    if (!reply.ok())
        co_return std::nullopt;
    co_return reply.last().affected == 1;
}

QCoro::Task<HttpResponse> AuthService::adminDeleteUser(HttpRequest request, QString userId)
{
    const Caller caller = Caller::resolve(request, m_config);
    if (!caller.ok() || caller.role != "service_role"_L1)
        co_return authError(request, 403, u"not_admin"_s, u"User not allowed"_s);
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
