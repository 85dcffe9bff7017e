/*
 * Forwards account operations to AuthClient and adds three things: a provider's sign-in opened in
 * the browser through UrlOpener, the local database wiped after a sign-out or a deleted account,
 * and trimming and blank handling for edited fields. The client's changed signal is relayed as
 * currentUserChanged, and currentUser reads straight from the client.
 */
#include "data/auth/auth_repository.h"

#include "data/local/app_database.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/auth_error.h"
#include "platform/url_opener.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

AuthRepository::AuthRepository(
    AuthClient &client, UrlOpener &urlOpener, AppDatabase &database, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_urlOpener(urlOpener)
    , m_database(database)
{
    connect(&m_client, &AuthClient::changed, this, &AuthRepository::currentUserChanged);
}

std::optional<AuthUser> AuthRepository::currentUser() const
{
    return m_client.currentUser();
}

std::optional<QString> AuthRepository::displayName() const
{
    const std::optional<AuthUser> user = currentUser();
    return user ? user->displayName() : std::nullopt;
}

QCoro::Task<void> AuthRepository::signIn(QString email, QString password)
{
    return m_client.signInWithPassword(std::move(email), std::move(password));
}

QCoro::Task<bool> AuthRepository::signUp(QString email, QString password)
{
    return m_client.signUp(std::move(email), std::move(password));
}

QCoro::Task<void> AuthRepository::signInWithGoogle()
{
    return signInWithProvider(u"google"_s);
}

QCoro::Task<void> AuthRepository::signInWithApple()
{
    return signInWithProvider(u"apple"_s);
}

QCoro::Task<void> AuthRepository::signInWithProvider(QString provider)
{
    const QUrl address = co_await m_client.startProviderSignIn(provider);
    // When no browser takes the address, the sign-in fails with BrowserUnavailable instead of
    // waiting for a returning link that cannot come.
    if (!m_urlOpener.open(address))
        throw AuthError(AuthError::Kind::BrowserUnavailable);
}

QCoro::Task<void> AuthRepository::signInWithReturnedLink(QUrl link)
{
    return m_client.signInWithReturnedLink(std::move(link));
}

QCoro::Task<void> AuthRepository::signOut()
{
    // The wipe runs only after the server took the sign-out, so if signOut throws, the local rows
    // stay.
    co_await m_client.signOut();
    co_await m_database.wipe();
}

QCoro::Task<void> AuthRepository::forgetDeletedAccount()
{
    // The session is dropped first, so it is gone even if the wipe that follows fails.
    co_await m_client.dropSession();
    co_await m_database.wipe();
}

QCoro::Task<void> AuthRepository::signOutOtherDevices()
{
    return m_client.signOutOtherDevices();
}

QCoro::Task<void> AuthRepository::changePassword(QString password)
{
    return m_client.updateUser({ { "password"_L1, password } });
}

QCoro::Task<void> AuthRepository::changeEmail(QString email)
{
    return m_client.updateUser({ { "email"_L1, email.trimmed() } });
}

QCoro::Task<void> AuthRepository::setDisplayName(QString name)
{
    const QString trimmed = name.trimmed();
    // A blank name is sent as JSON null, e.g. "  " trims to empty and clears display_name.
    const QJsonValue value = trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
    return m_client.updateUser({ { "data"_L1, QJsonObject { { "display_name"_L1, value } } } });
}
