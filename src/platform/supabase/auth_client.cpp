/*
 * Implements authentication over an HttpTransport. Every server request goes through call(), which
 * builds the URL and headers and throws an AuthError for a missing answer or a status of 400 or
 * more. Sign-ins, refreshes and sign-outs end in setSession(), which writes the session to the
 * SecretStore before emitting changed. A periodic timer starts refreshSession() near expiry, and
 * failed renewals back off through a single-shot retry timer. A generation counter makes refresh
 * answers that arrive after a sign-in or sign-out get discarded.
 */
#include "platform/supabase/auth_client.h"

#include "platform/logging.h"
#include "platform/supabase/auth_error.h"
#include "platform/supabase/secret_store.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A verifier of 112 hex characters, as the protocol's clients make it.
QString newCodeVerifier()
{
    // 56 random bytes hex-encode to 112 characters; fillRange counts 32-bit words, so 56 / 4 = 14
    // words fill the buffer exactly.
    QByteArray bytes(56, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString codeChallenge(const QString &verifier)
{
    // SHA-256 of the verifier's text, base64url-encoded without padding, so the 32 digest bytes
    // become 43 characters.
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool isRefusedLink(const AuthError &error)
{
    // Server codes that refuse the code exchange; exchangeCode reports them as LinkRefused.
    static const QStringList codes { u"flow_state_not_found"_s, u"flow_state_expired"_s,
        u"bad_code_verifier"_s, u"validation_failed"_s };
    return error.kind() == AuthError::Kind::Refused && codes.contains(error.code());
}

} // namespace

AuthClient::AuthClient(
    BackendConfig config, HttpTransport &transport, SecretStore &secrets, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_transport(transport)
    , m_secrets(secrets)
    , m_clock(clock)
{
    m_refreshCheck.setInterval(30s);
    connect(&m_refreshCheck, &QTimer::timeout, this, &AuthClient::checkExpiry);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { refreshSession(); });
}

std::optional<AuthUser> AuthClient::currentUser() const
{
    return m_session ? std::optional(m_session->user) : std::nullopt;
}

QByteArray AuthClient::bearer() const
{
    return (m_session ? m_session->accessToken : m_config.publishableKey).toUtf8();
}

void AuthClient::setRetryDelays(std::chrono::milliseconds first, std::chrono::milliseconds last)
{
    m_firstRetryDelay = first;
    m_lastRetryDelay = last;
}

QCoro::Task<void> AuthClient::restoreSession()
{
    // Detects a client destroyed while the secret store read is suspended; it is checked after
    // each suspension before members are touched.
    QPointer self(this);
    const std::optional<QByteArray> kept = co_await m_secrets.read(m_config.sessionKey());
    if (!self)
        co_return;
    if (kept) {
        // A kept session that fails to parse is removed, so the next start does not try it again.
        m_session = AuthSession::fromJson(QJsonDocument::fromJson(*kept).object(), nowSecs());
        if (!m_session) {
            qCWarning(lcAccount) << "the kept session could not be read; signing in is needed again";
            co_await m_secrets.remove(m_config.sessionKey());
        }
    }
    // An expiring session is refreshed before anyone hears InitialSession, so listeners start with
    // a usable token.
    if (self && m_session && expiresSoon())
        co_await refreshSession();
    if (!self)
        co_return;
    // Set before the signal, so a listen() call made from inside a changed slot delivers at once
    // instead of waiting.
    m_restored = true;
    if (m_session)
        m_refreshCheck.start();
    Q_EMIT changed(Event::InitialSession);
}

void AuthClient::listen(QObject *context, Listener listener)
{
    // Delivers the current session once, then forwards every later event but InitialSession, so
    // each listener sees a single InitialSession.
    auto followChanges = [this, context, listener] {
        listener(Event::InitialSession, m_session);
        connect(this, &AuthClient::changed, context, [this, listener](Event event) {
            if (event != Event::InitialSession)
                listener(event, m_session);
        });
    };
    if (m_restored) {
        followChanges();
        return;
    }
    // The first InitialSession, at the end of the restore, starts this listener.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &AuthClient::changed, context, [once, followChanges](Event event) {
        if (event != Event::InitialSession)
            return;
        QObject::disconnect(*once);
        followChanges();
    });
}

QCoro::Task<void> AuthClient::signInWithPassword(QString email, QString password)
{
    const QJsonObject body { { "email"_L1, email }, { "password"_L1, password } };
    const QJsonObject answer = co_await call("POST"_ba, u"/token"_s, u"grant_type=password"_s, body, {});
    std::optional<AuthSession> session = AuthSession::fromJson(answer, nowSecs());
    if (!session)
        throw AuthError(AuthError::Kind::BadAnswer);
    co_await setSession(std::move(session), Event::SignedIn);
}

QCoro::Task<bool> AuthClient::signUp(QString email, QString password)
{
    // Where the server waits for the e-mail link, the link returns with a code that only this
    // device can exchange, and signs it in.
    const QString verifier = co_await keepNewVerifier();
    const QJsonObject body { { "email"_L1, email }, { "password"_L1, password }, { "data"_L1, QJsonObject() },
        { "code_challenge"_L1, codeChallenge(verifier) }, { "code_challenge_method"_L1, "s256"_L1 } };
    const QJsonObject answer = co_await call("POST"_ba, u"/signup"_s, {}, body, {});
    std::optional<AuthSession> session = AuthSession::fromJson(answer, nowSecs());
    // Without a session the server waits for the confirmation link.
    if (!session)
        co_return false;
    co_await setSession(std::move(session), Event::SignedIn);
    co_return true;
}

QCoro::Task<void> AuthClient::signOut()
{
    if (!m_session)
        co_return;
    try {
        // scope=local ends only this device's session on the server.
        co_await call("POST"_ba, u"/logout"_s, u"scope=local"_s, {}, m_session->accessToken.toUtf8());
    } catch (const AuthError &error) {
        // 401, 403 or 404 mean the server no longer knows the token, so the session is dropped as
        // if sign-out succeeded; any other error propagates and the session stays.
        const bool alreadyGone = error.kind() == AuthError::Kind::Refused
            && (error.status() == 401 || error.status() == 403 || error.status() == 404);
        if (!alreadyGone)
            throw;
    }
    co_await dropSession();
}

QCoro::Task<void> AuthClient::dropSession()
{
    // The pending verifier goes too, so a sign-in link started before the sign-out can no longer
    // be exchanged.
    co_await m_secrets.remove(verifierKey());
    co_await setSession(std::nullopt, Event::SignedOut);
}

QCoro::Task<void> AuthClient::signOutOtherDevices()
{
    if (!m_session)
        throw AuthError(AuthError::Kind::NotSignedIn);
    // bearer() is read after the refresh, so it carries the renewed token when one arrived.
    if (expiresSoon())
        co_await refreshSession();
    co_await call("POST"_ba, u"/logout"_s, u"scope=others"_s, {}, bearer());
}

QCoro::Task<void> AuthClient::updateUser(QJsonObject changes)
{
    if (!m_session)
        throw AuthError(AuthError::Kind::NotSignedIn);
    if (expiresSoon())
        co_await refreshSession();
    const QJsonObject user = co_await call("PUT"_ba, u"/user"_s, {}, changes, bearer());
    // m_session is checked again because it may have been dropped while the request was pending.
    if (!m_session || !AuthUser::fromJson(user))
        throw AuthError(AuthError::Kind::BadAnswer);
    co_await setSession(m_session->withUser(user), Event::UserUpdated);
}

QCoro::Task<QUrl> AuthClient::startProviderSignIn(QString provider)
{
    const QString verifier = co_await keepNewVerifier();
    // Only the challenge leaves the device here; the verifier is sent later, in the code exchange.
    QUrl address = m_config.endpoint(u"/auth/v1/authorize"_s);
    QUrlQuery query;
    query.addQueryItem(u"provider"_s, provider);
    query.addQueryItem(u"code_challenge"_s, codeChallenge(verifier));
    query.addQueryItem(u"code_challenge_method"_s, u"s256"_s);
    address.setQuery(query);
    co_return address;
}

QCoro::Task<QString> AuthClient::keepNewVerifier()
{
    const QString verifier = newCodeVerifier();
    // All flows share one key, so starting a second sign-in replaces the first one's verifier and
    // the first link then fails.
    co_await m_secrets.write(verifierKey(), verifier.toLatin1());
    co_return verifier;
}

QCoro::Task<void> AuthClient::signInWithReturnedLink(QUrl link)
{
    const QUrlQuery query(link);
    // An error in the returned link discards the verifier and reports the link's error code and
    // description as Refused.
    if (query.hasQueryItem(u"error"_s)) {
        co_await m_secrets.remove(verifierKey());
        throw AuthError(AuthError::Kind::Refused, 0, query.queryItemValue(u"error_code"_s),
            query.queryItemValue(u"error_description"_s, QUrl::FullyDecoded));
    }
    const QString code = query.queryItemValue(u"code"_s);
    if (code.isEmpty())
        throw AuthError(AuthError::Kind::LinkRefused);
    co_await exchangeCode(code);
}

QCoro::Task<void> AuthClient::exchangeCode(QString code)
{
    // A verifier serves one link: taken before the exchange, a replayed link finds none.
    const std::optional<QByteArray> kept = co_await m_secrets.read(verifierKey());
    co_await m_secrets.remove(verifierKey());
    const QString verifier = kept ? QString::fromLatin1(*kept) : QString();
    if (verifier.isEmpty())
        throw AuthError(AuthError::Kind::LinkRefused);
    QJsonObject answer;
    try {
        const QJsonObject body { { "auth_code"_L1, code }, { "code_verifier"_L1, verifier } };
        answer = co_await call("POST"_ba, u"/token"_s, u"grant_type=pkce"_s, body, {});
    } catch (const AuthError &error) {
        // Refusals of the code or verifier become LinkRefused with the same status and code; other
        // errors pass through unchanged.
        if (isRefusedLink(error))
            throw AuthError(AuthError::Kind::LinkRefused, error.status(), error.code());
        throw;
    }
    std::optional<AuthSession> session = AuthSession::fromJson(answer, nowSecs());
    if (!session)
        throw AuthError(AuthError::Kind::BadAnswer);
    co_await setSession(std::move(session), Event::SignedIn);
}

QCoro::Task<QJsonObject> AuthClient::call(
    QByteArray method, QString path, QString query, QJsonObject body, QByteArray bearer)
{
    QUrl url = m_config.endpoint(u"/auth/v1"_s + path);
    url.setQuery(query);
    HttpRequest request { .method = method, .url = url };
    request.headers = m_config.headers(bearer);
    request.headers.append(std::pair("X-Supabase-Api-Version"_ba, "2024-01-01"_ba));
    // Only a non-empty body gets a JSON content type, so a logout request goes out without any
    // body.
    if (!body.isEmpty()) {
        request.headers.append(std::pair("Content-Type"_ba, "application/json;charset=UTF-8"_ba));
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    const HttpResponse response = co_await m_transport.send(std::move(request));
    // Status 0 (no answer) and any status of 400 or more both throw the AuthError built from the
    // response, logged at info level only.
    if (!response.answered() || response.status >= 400) {
        const AuthError error = AuthError::fromResponse(response);
        qCInfo(lcAccount) << method << path << "failed:" << error.what();
        throw error;
    }
    co_return QJsonDocument::fromJson(response.body).object();
}

QCoro::Task<void> AuthClient::setSession(std::optional<AuthSession> session, Event event)
{
    // Only sign-in and sign-out start a new generation; a refresh or user update keeps the current
    // one, so a refresh in flight still applies.
    if (event == Event::SignedIn || event == Event::SignedOut)
        ++m_generation;
    m_session = std::move(session);
    if (m_session) {
        m_refreshCheck.start();
    } else {
        // Without a session nothing is left to renew, so both timers stop and the backoff starts
        // again from the first delay.
        m_refreshCheck.stop();
        m_retry.stop();
        m_retryDelay = std::chrono::milliseconds::zero();
    }
    // Kept before anyone hears of it, so a restart right after a sign-in finds it.
    QPointer self(this);
    if (m_session)
        co_await m_secrets.write(
            m_config.sessionKey(), QJsonDocument(m_session->json).toJson(QJsonDocument::Compact));
    else
        co_await m_secrets.remove(m_config.sessionKey());
    if (self)
        Q_EMIT changed(event);
}

QCoro::Task<void> AuthClient::refreshSession()
{
    // m_refreshing stops overlapping renewals when the timer, a retry and an explicit call ask at
    // once.
    if (!m_session || m_refreshing)
        co_return;
    m_refreshing = true;
    QPointer self(this);
    const quint64 generation = m_generation;
    std::optional<AuthSession> renewed;
    std::optional<AuthError> failure;
    try {
        const QJsonObject body { { "refresh_token"_L1, m_session->refreshToken } };
        const QJsonObject answer
            = co_await call("POST"_ba, u"/token"_s, u"grant_type=refresh_token"_s, body, {});
        // The client may have gone while the answer was on its way (the network client outlives it).
        if (!self)
            co_return;
        renewed = AuthSession::fromJson(answer, nowSecs());
        // A malformed answer becomes BadAnswer, which is retried below like a network failure.
        if (!renewed)
            failure = AuthError(AuthError::Kind::BadAnswer);
    } catch (const AuthError &error) {
        failure = error;
    }
    if (!self)
        co_return;
    m_refreshing = false;
    // Signed out or in again meanwhile: this answer belongs to a session that is gone.
    if (generation != m_generation || !m_session)
        co_return;
    if (renewed) {
        m_retryDelay = std::chrono::milliseconds::zero();
        co_await setSession(std::move(renewed), Event::TokenRefreshed);
        co_return;
    }
    // A cancelled request ends quietly, with neither a retry nor a sign-out.
    if (failure->kind() == AuthError::Kind::Cancelled)
        co_return;
    // Retryable failures and malformed answers keep the session and try again later; any other
    // refusal signs the user out.
    if (failure->isRetryable() || failure->kind() == AuthError::Kind::BadAnswer) {
        scheduleRetry();
        co_return;
    }
    qCWarning(lcAccount) << "the server refused to renew the session; signed out on this device:"
                         << failure->what();
    co_await setSession(std::nullopt, Event::SignedOut);
    if (self)
        Q_EMIT sessionLost();
}

void AuthClient::scheduleRetry()
{
    // With the default delays: 1 s, 2 s, 4 s, 8 s, 16 s, 32 s, then 60 s (64 s capped) for each
    // later failure, until a renewal succeeds or the session ends.
    m_retryDelay = m_retryDelay == m_retryDelay.zero() ? m_firstRetryDelay
                                                       : std::min(m_retryDelay * 2, m_lastRetryDelay);
    m_retry.start(m_retryDelay);
}

void AuthClient::checkExpiry()
{
    // While a retry is pending the periodic check stays quiet, so the backoff sets the pace of
    // renewals.
    if (!m_retry.isActive() && expiresSoon())
        refreshSession();
}

bool AuthClient::expiresSoon() const
{
    // Renewed once fewer than four half-minute ticks remain, so at least one tick is left to retry.
    const qint64 remainingMs = m_session->expiresAt * 1000 - m_clock.now().toMSecsSinceEpoch();
    return remainingMs < 4 * 30000;
}

QString AuthClient::verifierKey() const
{
    return m_config.sessionKey() + u"-code-verifier"_s;
}

qint64 AuthClient::nowSecs() const
{
    return m_clock.now().toSecsSinceEpoch();
}
