/*
 * Backs the account screen from the auth repository that the base class holds. Its properties read
 * the current user from that repository, and its actions run repository calls through
 * runWithMessage, which emits succeeded with a fixed text once the base class's runAction reports
 * success. All four properties share the one userChanged signal. It fires when the repository is
 * replaced, when the repository reports a new current user, and when the language changes, so
 * translated texts such as lastSignInText are read again.
 */
#include "account_controller.h"

#include "data/auth/auth_repository.h"
#include "features/shared/list_date.h"
#include "l10n/language_notifier.h"

#include <QLocale>

AccountController::AccountController(QObject *parent)
    : AccountActionController(parent)
{
    followLanguage(this, [this] { Q_EMIT userChanged(); });
}

void AccountController::repositoryChanged()
{
    // The old repository's connection is dropped first, so a replaced repository can no longer
    // raise userChanged; disconnecting an empty connection does nothing.
    disconnect(m_userConnection);
    if (repository())
        m_userConnection = connect(
            repository(), &AuthRepository::currentUserChanged, this, &AccountController::userChanged);
    // Emitted even without a repository, so the screen falls back to the empty, signed-out values.
    Q_EMIT userChanged();
}

bool AccountController::signedIn() const
{
    return repository() && repository()->currentUser();
}

QString AccountController::displayName() const
{
    return repository() ? repository()->displayName().value_or(QString()) : QString();
}

QString AccountController::email() const
{
    const std::optional<AuthUser> user = repository() ? repository()->currentUser() : std::nullopt;
    return user ? user->email : QString();
}

QString AccountController::lastSignInText() const
{
    const std::optional<AuthUser> user = repository() ? repository()->currentUser() : std::nullopt;
    // A missing user or an invalid last sign-in time gives the plain text instead of one with a
    // date.
    if (!user || !user->lastSignInAt.isValid())
        return tr("Signed in.");
    // The stored moment is shown in local time: the date is formatted by listDate and the time in
    // the locale's short format.
    const QDateTime local = user->lastSignInAt.toLocalTime();
    return tr("Signed in since %1 %2")
        .arg(listDate(local.date()), QLocale().toString(local.time(), QLocale::ShortFormat));
}

void AccountController::setDisplayName(const QString &name)
{
    if (canRun())
        runWithMessage(repository()->setDisplayName(name), tr("Saved."));
}

void AccountController::changeEmail(const QString &email)
{
    const QString address = email.trimmed();
    // A blank or unchanged address returns silently, without refused; the comparison uses the
    // trimmed address.
    if (address.isEmpty() || address == this->email() || !canRun())
        return;
    runWithMessage(repository()->changeEmail(address),
        tr("Check your inbox – the change only takes effect once confirmed."));
}

void AccountController::changePassword(const QString &password)
{
    const QString trimmed = password.trimmed();
    // Length is counted after trimming, and the trimmed text is what gets sent: "  abc1234 " is 10
    // characters typed but only 7 after trimming, so it is refused. This check comes before
    // canRun.
    if (trimmed.size() < 8) {
        Q_EMIT refused(tr("At least 8 characters."));
        return;
    }
    if (canRun())
        runWithMessage(repository()->changePassword(trimmed), tr("Password changed."));
}

void AccountController::signOutOtherDevices()
{
    if (canRun())
        runWithMessage(repository()->signOutOtherDevices(), tr("Other devices signed out."));
}

void AccountController::signOut()
{
    if (canRun())
        runSignOut();
}

QCoro::Task<void> AccountController::runWithMessage(QCoro::Task<void> action, QString success)
{
    // The controller may be destroyed while the action is awaited, so the signal is emitted only
    // if it still exists and the run succeeded.
    const QPointer self(this);
    const bool succeededNow = co_await runAction(std::move(action));
    if (self && succeededNow)
        Q_EMIT succeeded(success);
}

QCoro::Task<void> AccountController::runSignOut()
{
    const QPointer self(this);
    // signedOut follows only when runAction reports the sign-out as done and the controller still
    // exists.
    const bool done = co_await runAction(repository()->signOut());
    if (self && done)
        Q_EMIT signedOut();
}
