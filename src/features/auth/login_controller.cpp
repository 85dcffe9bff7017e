/*
 * Drives the sign-in screen. submit trims the address and, depending on m_creatingAccount, either
 * signs in or signs up through the repository; each call runs through the base class's runAction.
 * switchMode flips the mode unless an action is busy.
 */
#include "login_controller.h"

#include "data/auth/auth_repository.h"

namespace {

// Writes the sign-up result through a reference so that runAction can take a Task<void>; the
// caller's bool must outlive the await, and it does, since it lives in signUp's frame.
QCoro::Task<void> signUpInto(AuthRepository &repository, QString email, QString password, bool &signedIn)
{
    signedIn = co_await repository.signUp(std::move(email), std::move(password));
}

} // namespace

LoginController::LoginController(QObject *parent)
    : AccountActionController(parent)
{ }

void LoginController::submit(const QString &email, const QString &password)
{
    if (!canRun())
        return;
    const QString address = email.trimmed();
    if (m_creatingAccount)
        signUp(address, password);
    else
        runAction(repository()->signIn(address, password));
}

QCoro::Task<void> LoginController::signUp(QString email, QString password)
{
    const QPointer self(this);
    // Starts true, so a run that never writes it cannot emit confirmationSent; a false from the
    // repository means the account waits for confirmation.
    bool signedIn = true;
    const bool answered = co_await runAction(signUpInto(*repository(), email, password, signedIn));
    if (self && answered && !signedIn)
        Q_EMIT confirmationSent();
}

void LoginController::switchMode()
{
    // The mode is locked while an action runs.
    if (busy())
        return;
    m_creatingAccount = !m_creatingAccount;
    Q_EMIT creatingAccountChanged();
}

void LoginController::continueWithApple()
{
    if (canRun())
        runAction(repository()->signInWithApple());
}

void LoginController::continueWithGoogle()
{
    if (canRun())
        runAction(repository()->signInWithGoogle());
}
