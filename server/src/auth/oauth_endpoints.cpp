#include "auth/auth_common.h"
#include "auth/auth_error.h"
#include "auth/auth_input.h"
#include "auth/auth_service.h"
#include "auth/jwt.h"
#include "db/pg_pool.h"

#include <QCryptographicHash>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace authcommon;

// The PKCE sign-in of AuthService: /authorize, the built-in test provider's page and callback,
// and grant_type=pkce. Kept apart from the password flows it shares sessions with.

QCoro::Task<HttpResponse> AuthService::pkceGrant(HttpRequest request, QJsonObject body)
{
    const QString code = body.value(u"auth_code"_s).toString();
    const QString verifier = body.value(u"code_verifier"_s).toString();
    if (code.isEmpty() || verifier.isEmpty())
        co_return authError(request, 400, u"validation_failed"_s,
            u"invalid request: both auth code and code verifier should be non-empty"_s);
    const QList<PgStatement> consumeFlow {
        authRole(),
        { "delete from auth.flow_state where auth_code_hash = $1 returning code_challenge, "
          "code_challenge_method, "
          "user_id::text, provider, created_at < now() - make_interval(secs => $2)",
            { tokenHash(code), QByteArray::number(kFlowStateSeconds) } },
    };
    const PgReply found = co_await m_pool.run(consumeFlow);
    if (!found.ok())
        co_return databaseError(request);
    const PgResult &f = found.last();
    if (f.rows.isEmpty())
        co_return authError(
            request, 404, u"flow_state_not_found"_s, u"invalid flow state, no valid flow state found"_s);
    if (f.text(0, 4) == "t")
        co_return authError(
            request, 422, u"flow_state_expired"_s, u"invalid flow state, flow state has expired"_s);
    const QByteArray challenge = f.text(0, 0);
    const QByteArray expected = f.text(0, 1) == "s256"
        ? QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        : verifier.toUtf8();
    if (!jwt::constantTimeEquals(expected, challenge))
        co_return authError(request, 400, u"bad_code_verifier"_s,
            u"code challenge does not match previously saved code verifier"_s);
    // A confirmed sign-up link leads here as well as a provider's sign-in.
    const QString method = f.text(0, 3) == "email" ? u"email/signup"_s : u"oauth"_s;
    co_return co_await startSession(request, QString::fromUtf8(f.text(0, 2)), method);
}

QCoro::Task<HttpResponse> AuthService::authorize(HttpRequest request)
{
    const QString provider = request.queryValue(u"provider"_s);
    if ((provider != "google"_L1 && provider != "apple"_L1) || m_config.testProviderEmail.isEmpty())
        co_return authError(
            request, 400, u"validation_failed"_s, u"Unsupported provider: provider is not enabled"_s);
    const QString challenge = request.queryValue(u"code_challenge"_s);
    const QString method = request.queryValue(u"code_challenge_method"_s).toLower();
    if (const auto problem = authinput::pkceProblem(request, challenge, method))
        co_return *problem;
    const QString redirect = safeRedirect(request.queryValue(u"redirect_to"_s));
    const QList<PgStatement> createFlow {
        authRole(),
        { "insert into auth.flow_state (provider, code_challenge, code_challenge_method, redirect_to) "
          "values ($1, $2, $3, $4) returning id::text",
            { text(provider), text(challenge), text(method), text(redirect) } },
    };
    const PgReply reply = co_await m_pool.run(createFlow);
    if (!reply.ok())
        co_return databaseError(request);
    co_return HttpResponse::redirect(
        (m_config.publicUrl + u"/auth/v1/test-provider?state="_s).toUtf8() + reply.last().text(0, 0));
}

QCoro::Task<HttpResponse> AuthService::testProviderPage(HttpRequest request)
{
    const QString state = request.queryValue(u"state"_s);
    if (!validUuid(state) || m_config.testProviderEmail.isEmpty())
        co_return HttpResponse::html(400, "<!doctype html><p>Unknown sign-in request.</p>");
    const QString who = m_config.testProviderEmail.toHtmlEscaped();
    const QString page
        = u"<!doctype html><html><head><meta charset=\"utf-8\"><title>Test sign-in</title></head><body>"
          "<h1>Test sign-in provider</h1><p>This server signs everyone in as <b>%1</b>.</p>"
          "<form method=\"get\" action=\"/auth/v1/callback\"><input type=\"hidden\" name=\"state\" "
          "value=\"%2\">"
          "<button type=\"submit\">Continue as %1</button></form></body></html>"_s.arg(who, state);
    co_return HttpResponse::html(200, page.toUtf8());
}

QCoro::Task<HttpResponse> AuthService::providerCallback(HttpRequest request)
{
    const QString state = request.queryValue(u"state"_s);
    if (!validUuid(state) || m_config.testProviderEmail.isEmpty())
        co_return authError(request, 400, u"validation_failed"_s, u"OAuth state parameter missing"_s);
    const QString email = m_config.testProviderEmail.trimmed().toLower();
    const QString code = randomToken();
    // The provider's identity is the configured test address: find its user, or create one.
    const QList<PgStatement> completeFlow {
        authRole(),
        { "select provider, redirect_to from auth.flow_state where id = $1 and auth_code_hash is null "
          "and provider <> 'email' and created_at > now() - make_interval(secs => $2)",
            { text(state), QByteArray::number(kFlowStateSeconds) } },
        { "insert into auth.users (email, email_confirmed_at, raw_app_meta_data) "
          "select $2::text, now(), jsonb_build_object('provider', f.provider, 'providers', "
          "jsonb_build_array(f.provider)) "
          "from auth.flow_state f where f.id = $1 on conflict ((lower(email))) do nothing",
            { text(state), text(email) } },
        { "insert into auth.identities (user_id, provider, provider_id, identity_data, last_sign_in_at) "
          "select u.id, f.provider, 'test:' || $2::text, jsonb_build_object('sub', 'test:' || $2::text, "
          "'email', $2::text, "
          "'email_verified', true), now() from auth.flow_state f, auth.users u where f.id = $1 and "
          "lower(u.email) = $2 "
          "on conflict (provider, provider_id) do update set last_sign_in_at = now()",
            { text(state), text(email) } },
        { "update auth.flow_state f set auth_code_hash = $3, user_id = (select id from auth.users where "
          "lower(email) = $2) "
          "where f.id = $1 and auth_code_hash is null and provider <> 'email' returning redirect_to",
            { text(state), text(email), tokenHash(code) } },
    };
    const PgReply reply = co_await m_pool.run(completeFlow);
    if (!reply.ok())
        co_return databaseError(request);
    if (reply.results.value(1).rows.isEmpty() || reply.last().rows.isEmpty()) {
        QUrl target(m_config.siteUrl);
        target.setQuery(
            u"error=invalid_request&error_code=flow_state_not_found&error_description=Flow+state+expired"_s);
        co_return HttpResponse::redirect(target.toString(QUrl::FullyEncoded).toUtf8());
    }
    QUrl target(QString::fromUtf8(reply.last().text(0, 0)));
    QUrlQuery query(target);
    query.addQueryItem(u"code"_s, code);
    target.setQuery(query);
    co_return HttpResponse::redirect(target.toString(QUrl::FullyEncoded).toUtf8());
}
