#pragma once

#include "features/auth/account_action_controller.h"

#include <QtQml/qqmlregistration.h>

// The sign-in screen's state: sign in or create an account, and whether an action runs. It never
// moves on by itself: once the backend reports a user, the start-up gate replaces the screen.
class LoginController : public AccountActionController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool creatingAccount READ creatingAccount NOTIFY creatingAccountChanged)

public:
    explicit LoginController(QObject *parent = nullptr);

    bool creatingAccount() const { return m_creatingAccount; }

    // Signs in, or registers in create-account mode: the address trimmed, the password as typed.
    Q_INVOKABLE void submit(const QString &email, const QString &password);
    Q_INVOKABLE void switchMode();
    Q_INVOKABLE void continueWithApple();
    Q_INVOKABLE void continueWithGoogle();

Q_SIGNALS:
    void creatingAccountChanged();
    // The account exists but waits for its e-mail link before anyone can sign in with it.
    void confirmationSent();

private:
    QCoro::Task<void> signUp(QString email, QString password);

    bool m_creatingAccount = false;
};
