/*
 * Keeps the controller's account repository in step with the provider graph or a test's
 * repository, and runs one account action at a time while a busy flag is set.
 */
#include "account_action_controller.h"

#include "data/auth/auth_repository.h"
#include "features/shared/failure_text.h"

AccountActionController::AccountActionController(QObject *parent)
    : ScreenController(parent)
{ }

void AccountActionController::followProviders()
{
    follow(providers() ? providers()->authRepository() : nullptr);
}

void AccountActionController::setAuthRepository(AuthRepository *repository)
{
    follow(repository);
}

void AccountActionController::follow(AuthRepository *repository)
{
    m_repository = repository;
    repositoryChanged();
}

QCoro::Task<bool> AccountActionController::runAction(QCoro::Task<void> action)
{
    // The awaited action may destroy the controller; the guarded pointer tells whether emitting
    // and clearing busy are still possible after resuming.
    const QPointer self(this);
    setBusy(true);
    bool succeeded = false;
    try {
        co_await std::move(action);
        succeeded = true;
    } catch (const std::exception &error) {
        const QString message = failureText(error);
        if (self)
            Q_EMIT failed(message);
    }
    if (self)
        setBusy(false);
    co_return succeeded;
}

void AccountActionController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
