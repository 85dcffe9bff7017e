#include "auth/auth_common.h"
#include "auth/auth_service.h"
#include "auth/oidc_provider.h"

using namespace Qt::StringLiterals;

// The callback of a real provider (Google, Apple): trade the code for an ID token, check it, and
// hand the identity on. Every failure ends the flow and leads back to the app with an error.

namespace {

// What of the provider's claims the identity (and a new user's metadata) keeps.
QJsonObject identityData(const QJsonObject &claims)
{
    QJsonObject data;
    for (const QString &key : { u"iss"_s, u"sub"_s, u"email"_s, u"name"_s, u"given_name"_s, u"family_name"_s,
             u"picture"_s, u"is_private_email"_s }) {
        if (claims.contains(key))
            data.insert(key, claims.value(key));
    }
    data.insert(u"email"_s, claims.value(u"email"_s).toString().trimmed().toLower());
    data.insert(u"email_verified"_s, true);
    data.insert(u"provider_id"_s, claims.value(u"sub"_s));
    return data;
}

} // namespace

QCoro::Task<HttpResponse> AuthService::oidcCallback(HttpRequest request, QUrlQuery params, FlowState flow)
{
    OidcProvider &provider = *oidcProvider(flow.provider);
    const QString error = params.queryItemValue(u"error"_s, QUrl::FullyDecoded);
    const QString code = params.queryItemValue(u"code"_s, QUrl::FullyDecoded);
    if (!error.isEmpty() || code.isEmpty()) {
        co_await discardFlow(flow.id);
        QString description = params.queryItemValue(u"error_description"_s, QUrl::FullyDecoded).left(300);
        if (description.isEmpty())
            description = error.isEmpty() ? u"OAuth callback has no authorization code"_s
                                          : u"The provider refused the sign-in"_s;
        co_return flowError(request, flow.redirectTo, error.isEmpty() ? u"invalid_request"_s : error.left(64),
            u"bad_oauth_callback"_s, description);
    }

    const OidcProvider::Answer answer = co_await provider.exchangeCode(code, callbackUrl());
    if (answer.idToken.isEmpty()) {
        qCWarning(lcAuth) << "sign-in with" << provider.name() << "failed:" << answer.problem;
        co_await discardFlow(flow.id);
        co_return flowError(request, flow.redirectTo, u"server_error"_s, u"unexpected_failure"_s,
            u"Unable to exchange external code"_s);
    }
    const OidcProvider::Identity identity = provider.checkIdToken(answer.idToken, nonceFor(flow.id));
    if (!identity.claims) {
        qCWarning(lcAuth) << "sign-in with" << provider.name() << "refused:" << identity.problem;
        co_await discardFlow(flow.id);
        co_return flowError(request, flow.redirectTo, u"server_error"_s, u"bad_oauth_callback"_s,
            u"Unable to verify the sign-in: "_s + identity.problem);
    }
    const QJsonObject &claims = *identity.claims;
    const QString email = claims.value(u"email"_s).toString().trimmed().toLower();
    // Accounts are found and linked by e-mail address, so only an address the provider vouches for counts.
    if (email.isEmpty() || !OidcProvider::emailVerified(claims)) {
        co_await discardFlow(flow.id);
        co_return flowError(request, flow.redirectTo, u"access_denied"_s,
            u"provider_email_needs_verification"_s,
            u"The provider has not verified an e-mail address for this account"_s);
    }
    // A named value, not a temporary: GCC 12 destroys temporaries of a co_await's operands too early.
    ProviderIdentity signedIn { flow.provider, claims.value(u"sub"_s).toString(), email,
        identityData(claims) };
    co_return co_await completeProviderSignIn(std::move(request), flow, std::move(signedIn));
}
