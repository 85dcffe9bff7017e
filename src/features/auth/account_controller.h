#pragma once

#include "features/auth/account_action_controller.h"

#include <QtQml/qqmlregistration.h>

// The account screen's state and actions: the user's name, address and devices. Each action says
// how it went: `succeeded` with its message, or `failed`.
class AccountController : public AccountActionController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY userChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY userChanged)
    Q_PROPERTY(QString email READ email NOTIFY userChanged)
    Q_PROPERTY(QString lastSignInText READ lastSignInText NOTIFY userChanged)

public:
    explicit AccountController(QObject *parent = nullptr);

    bool signedIn() const;
    // Empty when not set.
    QString displayName() const;
    QString email() const;
    QString lastSignInText() const;

    // An empty or blank name removes it.
    Q_INVOKABLE void setDisplayName(const QString &name);
    // Nothing happens for a blank address or the current one.
    Q_INVOKABLE void changeEmail(const QString &email);
    // Trimmed; refused with a message when shorter than eight characters.
    Q_INVOKABLE void changePassword(const QString &password);
    Q_INVOKABLE void signOutOtherDevices();
    // Signs out and removes every local row; `signedOut` follows.
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void userChanged();
    void succeeded(const QString &message);
    // A rule of the screen refused the input before anything was sent.
    void refused(const QString &message);
    void signedOut();

private:
    void repositoryChanged() override;
    QCoro::Task<void> runWithMessage(QCoro::Task<void> action, QString success);
    QCoro::Task<void> runSignOut();

    QMetaObject::Connection m_userConnection;
};
