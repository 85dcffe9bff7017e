#pragma once

#include "auth/caller.h"
#include "auth/rate_limiter.h"
#include "config/server_config.h"
#include "db/pg_types.h"
#include "http/http_request.h"
#include "http/http_response.h"
#include "mail/mailer.h"

#include <QCoroTask>
#include <QUrlQuery>
#include <memory>

class OidcProvider;
class PgPool;

// The auth API under /auth/v1: sign-up with optional e-mail confirmation, the password, refresh
// and PKCE grants, the user endpoints, logout, e-mail links, the built-in test OAuth provider and
// the admin deletion of a user. All database work runs as supabase_auth_admin.
//
// The endpoints live in files by job: auth_service.cpp (routing, sessions), signup_endpoints.cpp
// (sign-up, e-mail links), token_grants.cpp (password and refresh grants), user_endpoints.cpp,
// logout_admin_endpoints.cpp, oauth_endpoints.cpp (authorize, callback, PKCE grant),
// oidc_sign_in.cpp (Google and Apple), provider_identity.cpp (the user behind a provider's
// identity) and test_provider.cpp.
class AuthService
{
public:
    AuthService(const ServerConfig &config, PgPool &pool, RateLimiter &limiter);
    ~AuthService();

    QCoro::Task<HttpResponse> handle(HttpRequest request);

    // Removes sign-ins that were started and can no longer finish.
    QCoro::Task<> removeStaleFlows();

    // The signed-in user behind a request's bearer, checked against the database.
    struct BearerUser
    {
        std::optional<HttpResponse> error;
        Caller caller;
        QJsonObject user;
    };
    QCoro::Task<BearerUser> requireUser(HttpRequest request);

    // Deletes a user and, through the foreign keys, every row they own. False if there was none.
    QCoro::Task<std::optional<bool>> deleteUser(QString userId);

private:
    // What a sign-up asks for, read from its body and query.
    struct SignUpForm
    {
        QString email;
        QString password;
        QJsonObject data;
        QString redirectTo;
        QString codeChallenge; // PKCE: the confirmation link then leads to a code for the exchange
        QString codeChallengeMethod;
    };
    // A row of auth.refresh_tokens as the refresh grant sees it.
    struct RefreshToken
    {
        QByteArray id;
        bool revoked = false;
        QString sessionId;
        QByteArray userId;
        QString method;
    };
    // A PKCE sign-in with a provider that /authorize started and its callback has not finished.
    struct FlowState
    {
        QString id; // also the OAuth "state" the provider hands back
        QString provider;
        QString redirectTo;
        bool expired = false;
    };
    struct FlowLookup
    {
        std::optional<FlowState> flow; // none: unknown, used, or an e-mail sign-up's
        bool failed = false; // the database did not answer
    };
    // Who a provider says signed in; the address is one the provider has verified.
    struct ProviderIdentity
    {
        QString provider;
        QString subject; // the provider's id of the account
        QString email;
        QJsonObject data;
    };
    // One part of PUT /user: the statements it adds, or the error that refuses the whole update.
    struct UserChange
    {
        std::optional<HttpResponse> error;
        QList<PgStatement> statements;
        QString newEmail; // an e-mail change: where the confirmation link goes, with its token
        QString emailToken;
    };

    QCoro::Task<HttpResponse> signUp(HttpRequest request);
    std::optional<HttpResponse> readSignUp(
        const HttpRequest &request, const QJsonObject &body, SignUpForm &form) const;
    QCoro::Task<HttpResponse> signUpAgain(
        HttpRequest request, SignUpForm form, PgValue userId, bool confirmed);
    QCoro::Task<HttpResponse> pretendToSignUp(SignUpForm form);
    // Hashes `password` as a real sign-up or check does, for answers whose time must not tell
    // whether an address has an account.
    QCoro::Task<void> hashForNothing(QString password);
    QCoro::Task<HttpResponse> createUser(HttpRequest request, SignUpForm form);
    QList<PgStatement> rememberSignUpFlow(const SignUpForm &form) const;
    QCoro::Task<HttpResponse> verify(HttpRequest request);

    QCoro::Task<HttpResponse> token(HttpRequest request);
    QCoro::Task<HttpResponse> passwordGrant(HttpRequest request, QJsonObject body);
    QCoro::Task<HttpResponse> refreshGrant(HttpRequest request, QJsonObject body);
    QCoro::Task<HttpResponse> rotateRefreshToken(HttpRequest request, RefreshToken presented);
    QCoro::Task<HttpResponse> endReusedSession(HttpRequest request, QString sessionId);
    QCoro::Task<HttpResponse> pkceGrant(HttpRequest request, QJsonObject body);

    QCoro::Task<HttpResponse> getUser(HttpRequest request);
    QCoro::Task<HttpResponse> updateUser(HttpRequest request);
    UserChange metadataChange(
        const HttpRequest &request, const QString &userId, const QJsonValue &data) const;
    QCoro::Task<UserChange> passwordChange(HttpRequest request, Caller caller, QString password);
    QCoro::Task<UserChange> emailChange(HttpRequest request, BearerUser bearer, QString email);

    QCoro::Task<HttpResponse> logout(HttpRequest request);
    QCoro::Task<HttpResponse> adminDeleteUser(HttpRequest request, QString userId);

    QCoro::Task<HttpResponse> authorize(HttpRequest request);
    QCoro::Task<HttpResponse> providerCallback(HttpRequest request);
    QCoro::Task<FlowLookup> pendingFlow(QString state);
    QCoro::Task<void> discardFlow(QString flowId);
    HttpResponse flowError(const HttpRequest &request, const QString &redirectTo, const QString &error,
        const QString &code, const QString &description) const;
    OidcProvider *oidcProvider(const QString &name) const;
    QString callbackUrl() const;
    QByteArray nonceFor(const QString &flowId) const;
    QCoro::Task<HttpResponse> oidcCallback(HttpRequest request, QUrlQuery params, FlowState flow);
    QCoro::Task<HttpResponse> completeProviderSignIn(
        HttpRequest request, FlowState flow, ProviderIdentity identity);
    QCoro::Task<HttpResponse> testProviderPage(HttpRequest request);
    ProviderIdentity testProviderIdentity(const QString &provider) const;

    // Opens a new session for the user and answers with it.
    QCoro::Task<HttpResponse> startSession(HttpRequest request, QString userId, QString method);
    HttpResponse sessionResponse(const QJsonObject &user, const QString &sessionId,
        const QString &refreshToken, const QString &method) const;
    bool sendLink(const QString &to, const QString &subject, const QString &type, const QString &token,
        const QString &redirectTo) const;
    QString safeRedirect(const QString &requested) const;
    HttpResponse databaseError(const HttpRequest &request) const;
    // Counts the request against the limits; the answer to give instead when one is reached.
    QCoro::Task<std::optional<HttpResponse>> overLimit(
        HttpRequest request, QList<RateLimiter::Hit> hits, QString code, QString message);
    // The sign-in limits: per client address, and per e-mail address when one is given.
    QList<RateLimiter::Hit> signInHits(const HttpRequest &request, const QString &email) const;
    HttpResponse metadataTooLarge(const HttpRequest &request) const;

    const ServerConfig &m_config;
    PgPool &m_pool;
    Mailer m_mailer;
    RateLimiter &m_limiter;
    std::unique_ptr<OidcProvider> m_google; // null unless the operator enabled it
    std::unique_ptr<OidcProvider> m_apple;
};
