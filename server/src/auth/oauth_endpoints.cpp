/*
 * Carries a PKCE sign-in through its row in auth.flow_state. authorize checks the challenge,
 * rate-limits the caller, stores a flow and redirects to the provider or the test page; the flow
 * id serves as the OAuth state and seeds the nonce. providerCallback finds the flow by state,
 * turns away unknown or expired ones and hands the rest to provider code. Once a flow holds an
 * auth code hash, pkceGrant deletes it by that hash, checks the verifier and opens a session.
 * Callback failures redirect to the flow's target with error query items.
 */
#include "auth/auth_common.h"
#include "auth/auth_error.h"
#include "auth/auth_input.h"
#include "auth/auth_service.h"
#include "auth/jwt.h"
#include "auth/oidc_provider.h"
#include "db/pg_pool.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace authcommon;

// The PKCE sign-in with a provider: /authorize, the provider's callback, grant_type=pkce, and the
// flow state they share. What happens at Google and Apple is in oidc_sign_in.cpp.

namespace {

// What the provider sent back: query parameters, or a form POST (Apple, when asked for the e-mail).
QUrlQuery callbackParams(const HttpRequest &request)
{
    if (request.method != "POST")
        return request.query;
    // In a form body a '+' is a space; QUrlQuery does not know that.
    return QUrlQuery(QString::fromUtf8(request.body).replace(u'+', u"%20"_s));
}

} // namespace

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
    // The flow is deleted as it is read, so a code works once; a wrong verifier or an expired flow
    // still uses it up.
    const PgReply found = co_await m_pool.run(consumeFlow);
    if (!found.ok())
        co_return databaseError(request);
    const PgResult &f = found.last();
    if (f.rows.isEmpty())
        co_return authError(
            request, 404, u"flow_state_not_found"_s, u"invalid flow state, no valid flow state found"_s);
    // Column 4 is PostgreSQL's text form of the age check, "t" for true, so a flow older than
    // kFlowStateSeconds gets 422.
    if (f.text(0, 4) == "t")
        co_return authError(
            request, 422, u"flow_state_expired"_s, u"invalid flow state, flow state has expired"_s);
    const QByteArray challenge = f.text(0, 0);
    // authorize stores the method lowercased, hence "s256". With it, the verifier's SHA-256 in
    // unpadded base64url must equal the stored challenge; with plain, the verifier itself is
    // compared.
    const QByteArray expected = f.text(0, 1) == "s256"
        ? QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        : verifier.toUtf8();
    if (!jwt::constantTimeEquals(expected, challenge))
        co_return authError(request, 400, u"bad_code_verifier"_s,
            u"code challenge does not match previously saved code verifier"_s);
    // A confirmed sign-up link leads here as well as a provider's sign-in.
    const QString method = f.text(0, 3) == "email" ? u"email/signup"_s : u"oauth"_s;
    // Column 2 is the user id the flow was linked to.
    co_return co_await startSession(request, QString::fromUtf8(f.text(0, 2)), method);
}

QCoro::Task<HttpResponse> AuthService::authorize(HttpRequest request)
{
    const QString provider = request.queryValue(u"provider"_s);
    OidcProvider *real = oidcProvider(provider);
    // The test provider stands in only for google and apple, and only when a test e-mail is set;
    // an enabled real provider wins below.
    const bool test
        = (provider == "google"_L1 || provider == "apple"_L1) && !m_config.testProviderEmail.isEmpty();
    if (!real && !test)
        co_return authError(
            request, 400, u"validation_failed"_s, u"Unsupported provider: provider is not enabled"_s);
    const QString challenge = request.queryValue(u"code_challenge"_s);
    const QString method = request.queryValue(u"code_challenge_method"_s).toLower();
    if (const auto problem = authinput::pkceProblem(request, challenge, method))
        co_return *problem;
    // Anyone may call it without a key, and each call stores a flow.
    QList<RateLimiter::Hit> hits { { u"authorize"_s, authinput::clientKey(request),
        m_config.authorizeRateLimit, kRateWindowSeconds } };
    // The limit is counted before the flow row is written, so refused calls store nothing.
    if (const auto limited = co_await overLimit(
            request, std::move(hits), u"over_request_rate_limit"_s, u"Request rate limit reached"_s))
        co_return *limited;
    // The redirect is made safe once and stored; later error redirects to flow->redirectTo rely on
    // that.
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
    const QString flowId = QString::fromUtf8(reply.last().text(0, 0));
    if (real)
        co_return HttpResponse::redirect(real->authorizationUrl(flowId, nonceFor(flowId), callbackUrl())
                                             .toString(QUrl::FullyEncoded)
                                             .toUtf8());
    co_return HttpResponse::redirect(
        (m_config.publicUrl + u"/auth/v1/test-provider?state="_s + flowId).toUtf8());
}

QCoro::Task<HttpResponse> AuthService::providerCallback(HttpRequest request)
{
    const QUrlQuery params = callbackParams(request);
    const QString state = params.queryItemValue(u"state"_s, QUrl::FullyDecoded);
    FlowLookup lookup;
    // A state that is not a UUID is never queried: lookup stays empty and not failed, leading to
    // the bad_oauth_state redirect to the site URL.
    if (validUuid(state))
        lookup = co_await pendingFlow(state);
    if (lookup.failed)
        co_return databaseError(request);
    const std::optional<FlowState> &flow = lookup.flow;
    if (!flow)
        co_return flowError(request, m_config.siteUrl, u"invalid_request"_s, u"bad_oauth_state"_s,
            u"OAuth state parameter is invalid or was already used"_s);
    // Deleting the expired flow first means a repeated callback with the same state finds nothing.
    if (flow->expired) {
        co_await discardFlow(flow->id);
        co_return flowError(request, flow->redirectTo, u"invalid_request"_s, u"flow_state_expired"_s,
            u"Flow state has expired"_s);
    }
    // The provider comes from what the flow stored, not from the callback's parameters.
    if (oidcProvider(flow->provider))
        co_return co_await oidcCallback(std::move(request), params, *flow);
    // With no real provider, the test identity signs in without looking at what the callback
    // carried.
    if (!m_config.testProviderEmail.isEmpty()) {
        ProviderIdentity tester = testProviderIdentity(flow->provider);
        co_return co_await completeProviderSignIn(request, *flow, std::move(tester));
    }
    // Reached when the stored provider is neither enabled nor covered by test mode.
    co_await discardFlow(flow->id);
    co_return flowError(request, flow->redirectTo, u"invalid_request"_s, u"validation_failed"_s,
        u"Unsupported provider: provider is not enabled"_s);
}

// The flow the state names, if it is still waiting for its provider. E-mail sign-up flows never are.
QCoro::Task<AuthService::FlowLookup> AuthService::pendingFlow(QString state)
{
    // Flows that already hold a code are excluded, so a callback replayed after success counts as
    // unknown; column 2 is "t" once the flow is older than kFlowStateSeconds.
    const QList<PgStatement> findFlow {
        authRole(),
        { "select provider, redirect_to, created_at < now() - make_interval(secs => $2) "
          "from auth.flow_state where id = $1 and auth_code_hash is null and provider <> 'email'",
            { text(state), QByteArray::number(kFlowStateSeconds) } },
    };
    const PgReply reply = co_await m_pool.run(findFlow);
    // failed sets a database error apart from a flow that is simply absent.
    if (!reply.ok())
        co_return FlowLookup { std::nullopt, true };
    const PgResult &r = reply.last();
    if (r.rows.isEmpty())
        co_return FlowLookup {};
    co_return FlowLookup { FlowState { state, QString::fromUtf8(r.text(0, 0)),
                               QString::fromUtf8(r.text(0, 1)), r.text(0, 2) == "t" },
        false };
}

// A failed callback ends its flow; the app starts a new one.
QCoro::Task<void> AuthService::discardFlow(QString flowId)
{
    // A flow already holding an auth code is left for pkceGrant to consume.
    const QList<PgStatement> removeFlow { authRole(),
        { "delete from auth.flow_state where id = $1 and auth_code_hash is null", { text(flowId) } } };
    co_await m_pool.run(removeFlow);
}

HttpResponse AuthService::flowError(const HttpRequest &request, const QString &redirectTo,
    const QString &error, const QString &code, const QString &description) const
{
    // Query items already on the redirect target are kept, and the three error items are appended.
    QUrl target(redirectTo);
    QUrlQuery query(target);
    const auto add = [&query](const QString &key, const QString &value) {
        // Each value is percent-encoded, so characters such as '&' or '=' in a description cannot
        // split the query.
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add(u"error"_s, error);
    add(u"error_code"_s, code);
    add(u"error_description"_s, description);
    target.setQuery(query);
    // The answer to a form POST is fetched with GET.
    return HttpResponse::redirect(
        target.toString(QUrl::FullyEncoded).toUtf8(), request.method == "POST" ? 303 : 302);
}

OidcProvider *AuthService::oidcProvider(const QString &name) const
{
    if (name == "google"_L1)
        return m_google.get();
    if (name == "apple"_L1)
        return m_apple.get();
    return nullptr;
}

QString AuthService::callbackUrl() const
{
    // Built from publicUrl on each call; it must match the callback URL registered with the
    // provider.
    return m_config.publicUrl + u"/auth/v1/callback"_s;
}

// Derived from the flow, so nothing more needs storing: only this server can compute it.
QByteArray AuthService::nonceFor(const QString &flowId) const
{
    // The same flow id always yields the same nonce, so the callback can recompute it; without
    // jwtSecret it cannot be predicted.
    return QMessageAuthenticationCode::hash(
        "oidc-nonce:" + flowId.toUtf8(), m_config.jwtSecret, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
