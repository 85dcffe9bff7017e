/*
 * Runs account deletion as a four-state machine that the dialog watches through stateChanged.
 * start launches deleteAccount. That first asks the deletion service to delete the account on the
 * server, and only after that succeeds asks the auth repository to forget the local rows. A server
 * failure records its kind and ends in Failed, where failureText turns the kind into a message.
 * The services come from the provider graph through followProviders, or directly through
 * setServices.
 */
#include "account_deletion_controller.h"

#include "data/auth/auth_repository.h"
#include "platform/logging.h"

AccountDeletionController::AccountDeletionController(QObject *parent)
    : ScreenController(parent)
{ }

void AccountDeletionController::followProviders()
{
    setServices(providers() ? providers()->accountDeletion() : nullptr,
        providers() ? providers()->authRepository() : nullptr);
}

void AccountDeletionController::setServices(AccountDeletionService *deletion, AuthRepository *repository)
{
    m_deletion = deletion;
    m_repository = repository;
}

QString AccountDeletionController::failureText() const
{
    // Outside Failed the text is empty, so an m_failure left from an earlier run is never shown.
    if (m_state != State::Failed)
        return {};
    // Without a deletion service the support address is empty, and %1 becomes an empty string.
    const QString support = m_deletion ? m_deletion->supportAddress() : QString();
    switch (m_failure) {
    case DeleteAccountFailure::Offline:
        return tr("No connection to the server. Nothing was deleted — please try again later.");
    case DeleteAccountFailure::Unauthorized:
        return tr("Your sign-in is no longer valid. Sign in again and retry.");
    case DeleteAccountFailure::NotConfigured:
        return tr("Account deletion is not set up on the server yet. Write to %1 and we will delete your "
                  "account by hand.")
            .arg(support);
    // Unknown leaves the switch and falls through to the shared generic message.
    case DeleteAccountFailure::Unknown:
        break;
    }
    return tr(
        "Something went wrong while deleting. Nothing was deleted. Write to %1 and we will sort it out.")
        .arg(support);
}

void AccountDeletionController::ask()
{
    if (m_state == State::Failed)
        setState(State::Idle);
}

void AccountDeletionController::start()
{
    // Blocks a second run while one is in flight or after success; Idle and Failed may both start,
    // so a retry after failure needs no ask().
    if (m_state == State::Deleting || m_state == State::Deleted)
        return;
    deleteAccount();
}

QCoro::Task<void> AccountDeletionController::deleteAccount()
{
    const QPointer self(this);
    setState(State::Deleting);
    // Held for the whole run: a user change on the way replaces the graph's, not these.
    AccountDeletionService *deletion = m_deletion;
    const QPointer<AuthRepository> repository = m_repository;
    std::optional<DeleteAccountFailure> failure;
    try {
        // Missing services count as NotConfigured, so the dialog shows the write-to-support text.
        if (!deletion || !repository)
            throw DeleteAccountException(DeleteAccountFailure::NotConfigured, QStringLiteral("no backend"));
        co_await deletion->deleteServerSide();
    } catch (const DeleteAccountException &error) {
        qCWarning(lcAccount) << "the account was not deleted:" << error.what();
        failure = error.kind();
    }
    if (failure) {
        // The failure is stored only if the controller survived the await; otherwise the run just
        // ends.
        if (self) {
            m_failure = *failure;
            setState(State::Failed);
        }
        co_return;
    }
    // Local cleanup runs only after the server deletion succeeded; its failure is logged and
    // swallowed, and Deleted still follows.
    try {
        if (repository)
            co_await repository->forgetDeletedAccount();
    } catch (const std::exception &error) {
        // The account is gone on the server; what is left here is only a copy of it.
        qCWarning(lcAccount) << "the deleted account's local rows were not removed:" << error.what();
    }
    if (self)
        setState(State::Deleted);
}

void AccountDeletionController::setState(State state)
{
    // Setting the current state again emits nothing.
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}
