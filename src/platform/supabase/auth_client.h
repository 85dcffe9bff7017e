#pragma once

#include "platform/clock.h"
#include "platform/http_transport.h"
#include "platform/supabase/auth_session.h"
#include "platform/supabase/backend_config.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QUrlQuery>
#include <chrono>
#include <functional>
#include <optional>

class SecretStore;

// The backend's authentication as this device speaks it: password sign-in and sign-up, sign-in
// through a provider's page (PKCE), sign-out, user updates, and the session kept fresh and kept
// in the secret store. Every call fails with AuthError.
class AuthClient : public QObject
{
    Q_OBJECT

public:
    enum class Event
    {
        InitialSession,
        SignedIn,
        SignedOut,
        TokenRefreshed,
        UserUpdated,
    };
    Q_ENUM(Event)

    using Listener = std::function<void(Event event, const std::optional<AuthSession> &session)>;

    AuthClient(BackendConfig config, HttpTransport &transport, SecretStore &secrets, const Clock &clock,
        QObject *parent = nullptr);

    const BackendConfig &config() const { return m_config; }
    const std::optional<AuthSession> &session() const { return m_session; }
    std::optional<AuthUser> currentUser() const;
    // What REST and functions present: the access token, or the key when nobody is signed in.
    QByteArray bearer() const;

    // Takes up the session kept from an earlier run, refreshing it first when it is (nearly)
    // expired. Until this ends, new listeners wait for their initial session.
    QCoro::Task<void> restoreSession();
    // Calls `listener` with the current session as InitialSession (once the kept session was
    // read), then with every change, for as long as `context` lives.
    void listen(QObject *context, Listener listener);

    QCoro::Task<void> signInWithPassword(QString email, QString password);
    // True when the account is signed in at once; false when the server waits for the e-mail link,
    // whose return (signInWithReturnedLink) then signs this device in.
    QCoro::Task<bool> signUp(QString email, QString password);
    // Ends this device's session. Refusals meaning the session is already gone count as done.
    QCoro::Task<void> signOut();
    QCoro::Task<void> signOutOtherDevices();
    // Forgets the session on this device without asking the server: for an account the server
    // has deleted, whose sessions went with it.
    QCoro::Task<void> dropSession();
    // "email", "password" and "data" (merged into the user's metadata) as the server takes them.
    QCoro::Task<void> updateUser(QJsonObject changes);

    // The provider's sign-in address; the verifier that proves this device started it is kept
    // until the returning link is exchanged.
    QCoro::Task<QUrl> startProviderSignIn(QString provider);
    // Signs in with the returning link's code; a link this device did not start, or one used
    // before, fails with LinkRefused and signs nobody in.
    QCoro::Task<void> signInWithReturnedLink(QUrl link);

    // How often the session's expiry is looked at (tests shorten it).
    void setRefreshCheckInterval(std::chrono::milliseconds interval) { m_refreshCheck.setInterval(interval); }
    void setRetryDelays(std::chrono::milliseconds first, std::chrono::milliseconds last);

Q_SIGNALS:
    void changed(AuthClient::Event event);
    // The server refused to renew the session: the user was signed out on this device.
    void sessionLost();

private:
    QCoro::Task<QJsonObject> call(
        QByteArray method, QString path, QString query, QJsonObject body, QByteArray bearer);
    QCoro::Task<void> setSession(std::optional<AuthSession> session, Event event);
    QCoro::Task<void> refreshSession();
    QCoro::Task<void> exchangeCode(QString code);
    // A new verifier, kept until a returning link uses it.
    QCoro::Task<QString> keepNewVerifier();
    void checkExpiry();
    bool expiresSoon() const;
    QString verifierKey() const;
    qint64 nowSecs() const;
    void scheduleRetry();

    BackendConfig m_config;
    HttpTransport &m_transport;
    SecretStore &m_secrets;
    const Clock &m_clock;
    std::optional<AuthSession> m_session;
    // Counts session changes by sign-in or sign-out: a refresh that began on an older session
    // never replaces a newer one.
    quint64 m_generation = 0;
    bool m_restored = false;
    bool m_refreshing = false;
    QTimer m_refreshCheck;
    QTimer m_retry;
    std::chrono::milliseconds m_firstRetryDelay { 1000 };
    std::chrono::milliseconds m_lastRetryDelay { 60000 };
    // Doubles with each failed renewal in a row, from the first delay up to the last.
    std::chrono::milliseconds m_retryDelay { 0 };
};
