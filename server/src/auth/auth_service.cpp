/*
 * Routes /auth/v1 requests to the endpoint methods and holds the helpers they share: sessions,
 * rate limits, redirect checks and flow cleanup. handle strips the prefix and dispatches on path
 * and method. Sign-ins end in startSession, which writes a session, a refresh token and the
 * sign-in time through the pool, then passes the returned user row to sessionResponse to sign an
 * HS256 access token. The Google and Apple providers are built once in the constructor and stay
 * null when disabled. The config, pool and limiter are held by reference, so they must outlive the
 * service.
 */
#include "auth/auth_service.h"

#include "auth/auth_common.h"
#include "auth/auth_error.h"
#include "auth/auth_input.h"
#include "auth/jwt.h"
#include "auth/oidc_provider.h"
#include "auth/redirect_allow_list.h"
#include "db/pg_pool.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace authcommon;

Q_LOGGING_CATEGORY(lcAuth, "tavrel.server.auth")

namespace {

// Apple's client secret is a JWT the operator signs for at most six months; say when it has run out.
void warnOfExpiredAppleSecret(const QByteArray &secret)
{
    // parts.value(1) is empty when the secret has no dot, so the decode and parse then find no
    // "exp" and the first warning is logged.
    const QList<QByteArray> parts = secret.split('.');
    const auto payload = QByteArray::fromBase64Encoding(parts.value(1), QByteArray::Base64UrlEncoding);
    const QJsonValue exp = QJsonDocument::fromJson(payload.decoded).object().value(u"exp"_s);
    if (parts.size() != 3 || !exp.isDouble())
        qCWarning(lcAuth) << "auth/apple_secret is not a JWT; Apple sign-in will fail";
    else if (qint64(exp.toDouble()) <= QDateTime::currentSecsSinceEpoch())
        qCWarning(lcAuth) << "auth/apple_secret expired on"
                          << QDateTime::fromSecsSinceEpoch(qint64(exp.toDouble()), Qt::UTC)
                          << "; Apple sign-in fails until it is renewed";
}

} // namespace

AuthService::AuthService(const ServerConfig &config, PgPool &pool, RateLimiter &limiter)
    : m_config(config)
    , m_pool(pool)
    , m_mailer(config.outboxDir, config.smtp)
    , m_limiter(limiter)
{
    // A provider object exists only when enabled, so oidcProvider returns null for a disabled
    // name.
    if (config.google.enabled)
        m_google = OidcProvider::google(config.google);
    if (config.apple.enabled) {
        m_apple = OidcProvider::apple(config.apple);
        // Checked only at start-up, so a secret that runs out while the server runs is not
        // reported here.
        warnOfExpiredAppleSecret(config.apple.secret);
    }
}

AuthService::~AuthService() = default;

QCoro::Task<HttpResponse> AuthService::handle(HttpRequest request)
{
    // The prefix is cut by its length of 8, e.g. "/auth/v1/admin/users/abc" becomes
    // "/admin/users/abc".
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
    if (path == "/callback"_L1 && (method == "GET" || method == "POST"))
        co_return co_await providerCallback(std::move(request));
    // 13 is the length of "/admin/users/", so "/admin/users/abc" passes "abc" as the user id.
    if (path.startsWith("/admin/users/"_L1) && method == "DELETE")
        co_return co_await adminDeleteUser(std::move(request), path.mid(13));
    // Health answers any method; anything unmatched, including a known path with the wrong method,
    // gets a 404.
    if (path == "/health"_L1)
        co_return HttpResponse::json(200, QJsonObject { { u"name"_s, u"tavrel-auth"_s } });
    co_return authError(request, 404, u"not_found"_s, u"Not found"_s);
}

HttpResponse AuthService::databaseError(const HttpRequest &request) const
{
    return authError(
        request, 500, u"unexpected_failure"_s, u"Unexpected failure, please check server logs"_s);
}

QCoro::Task<std::optional<HttpResponse>> AuthService::overLimit(
    HttpRequest request, QList<RateLimiter::Hit> hits, QString code, QString message)
{
    // A failed count refuses with a 500 rather than letting the request through unlimited; nullopt
    // tells the caller to go on.
    const RateLimiter::Result counted = co_await m_limiter.count(std::move(hits));
    if (counted.outcome == RateLimiter::Outcome::Failed)
        co_return databaseError(request);
    if (counted.outcome == RateLimiter::Outcome::Limited)
        co_return authError(request, 429, code, message);
    co_return std::nullopt;
}

QList<RateLimiter::Hit> AuthService::signInHits(const HttpRequest &request, const QString &email) const
{
    // Each costs a bcrypt hash. Per address of the account too, so that guesses spread over many
    // client addresses still meet a limit.
    QList<RateLimiter::Hit> hits { { u"sign_in"_s, authinput::clientKey(request), m_config.signInRateLimit,
        kRateWindowSeconds } };
    // The account limit uses a fixed one-hour window, unlike the client limit's
    // kRateWindowSeconds.
    if (!email.isEmpty())
        hits.append({ u"sign_in_account"_s, email, m_config.signInAccountRateLimit, 3600 });
    return hits;
}

HttpResponse AuthService::metadataTooLarge(const HttpRequest &request) const
{
    return authError(request, 400, u"validation_failed"_s,
        u"User metadata cannot be larger than %1 bytes"_s.arg(m_config.maxUserMetadataBytes));
}

QCoro::Task<> AuthService::removeStaleFlows()
{
    // Sign-ins with a provider and issued codes are good for minutes; they stay an hour, so a
    // late callback is still told that it came too late. An e-mail sign-up's flow waits for its
    // link, which is good for a day.
    const QList<PgStatement> removeStale { authRole(),
        { "delete from auth.flow_state where created_at < now() - case "
          "when provider = 'email' and auth_code_hash is null then interval '2 days' "
          "else interval '1 hour' end",
            {} } };
    // The reply is not checked, so a failed sweep leaves the rows for the next call. Example: an
    // e-mail sign-up flow with no code, created 30 hours ago, stays; a provider flow created 61
    // minutes ago goes.
    co_await m_pool.run(removeStale);
}

QString AuthService::safeRedirect(const QString &requested) const
{
    const QUrl url(requested);
    const QUrl site(m_config.siteUrl);
    // Empty, unparsable or host-less input, such as a relative "/welcome", falls back to the site
    // URL.
    if (requested.isEmpty() || !url.isValid() || url.host().isEmpty())
        return m_config.siteUrl;
    // Only the host is compared, so another scheme or port on the site's host is accepted.
    if (url.host() == site.host())
        return requested;
    const QHostAddress address(url.host());
    if (!address.isNull() && address.isLoopback())
        return requested;
    if (redirectAllowListAdmits(m_config.redirectAllowList, url))
        return requested;
    // A rejected redirect is replaced by the site URL, not refused.
    return m_config.siteUrl;
}

HttpResponse AuthService::sessionResponse(const QJsonObject &user, const QString &sessionId,
    const QString &refreshToken, const QString &method) const
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Example: now 1,700,000,000 and jwtExpirySeconds 3600 give exp and expires_at 1,700,003,600.
    const qint64 expiresAt = now + m_config.jwtExpirySeconds;
    // aud "authenticated" and iss jwtIssuer are what Caller::fromToken demands of a bearer, so
    // tokens signed here pass it.
    const QJsonObject claims {
        { u"iss"_s, m_config.jwtIssuer },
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
    // The same id goes into the session row, the refresh token row and the session_id claim, which
    // logout matches on.
    const QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString refresh = randomToken();
    // The refresh token is stored only as its hash; the plain value appears only in the response.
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
    // reply.last() is the update's result; no row means no such user, answered as a 500.
    if (!reply.ok() || reply.last().rows.isEmpty())
        co_return databaseError(request);
    co_return sessionResponse(authinput::parseJsonText(reply.last().text(0, 0)), sessionId, refresh, method);
}
