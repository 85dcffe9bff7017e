#pragma once

#include "platform/supabase/auth_session.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

class AppDatabase;
class AuthClient;
class UrlOpener;

// The account of the signed-in user over the backend client: signing in and up, a provider's
// sign-in in the system browser, signing out, and the changes a user makes to the account. Every
// operation fails with AuthError, whose text the screens show.
class AuthRepository : public QObject
{
    Q_OBJECT

public:
    AuthRepository(
        AuthClient &client, UrlOpener &urlOpener, AppDatabase &database, QObject *parent = nullptr);

    std::optional<AuthUser> currentUser() const;
    std::optional<QString> displayName() const;

    QCoro::Task<void> signIn(QString email, QString password);
    // True when signed in at once; false when the server first wants the e-mail confirmed.
    QCoro::Task<bool> signUp(QString email, QString password);
    // Ends when the browser shows the provider's page; the session comes with the returning link.
    QCoro::Task<void> signInWithGoogle();
    QCoro::Task<void> signInWithApple();
    QCoro::Task<void> signInWithReturnedLink(QUrl link);
    // Ends the session on this device, then deletes every local row, so that nothing of the user
    // stays behind. A sign-out the server could not take leaves both as they were.
    QCoro::Task<void> signOut();
    // After the server deleted the account: forgets its session and every local row. Nothing is
    // asked of the server, so a lost connection cannot leave the deleted account signed in here.
    QCoro::Task<void> forgetDeletedAccount();
    QCoro::Task<void> signOutOtherDevices();
    QCoro::Task<void> changePassword(QString password);
    QCoro::Task<void> changeEmail(QString email);
    // A blank name removes it.
    QCoro::Task<void> setDisplayName(QString name);

Q_SIGNALS:
    // Signed in, out, or the user record changed.
    void currentUserChanged();

private:
    QCoro::Task<void> signInWithProvider(QString provider);

    AuthClient &m_client;
    UrlOpener &m_urlOpener;
    AppDatabase &m_database;
};
