#pragma once

#include "data/auth/account_deletion_service.h"
#include "data/auth/auth_repository.h"
#include "features/shared/screen_controller.h"

#include <QtQml/qqmlregistration.h>

// The running part of the delete-account dialog: the server deletes the account, then this device
// signs out and forgets every local row. A refusal of the server changes nothing anywhere.
class AccountDeletionController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)

public:
    enum class State
    {
        Idle,
        Deleting,
        Failed,
        Deleted,
    };
    Q_ENUM(State)

    explicit AccountDeletionController(QObject *parent = nullptr);

    State state() const { return m_state; }
    // Why it failed, by kind, with the support address where the user should write.
    QString failureText() const;

    // Tests without a graph hand in the services here.
    void setServices(AccountDeletionService *deletion, AuthRepository *repository);

    // The dialog asks again: back to the question, unless a deletion runs or is done.
    Q_INVOKABLE void ask();
    Q_INVOKABLE void start();

Q_SIGNALS:
    void stateChanged();

private:
    void followProviders() override;
    QCoro::Task<void> deleteAccount();
    void setState(State state);

    AccountDeletionService *m_deletion = nullptr;
    QPointer<AuthRepository> m_repository;
    State m_state = State::Idle;
    DeleteAccountFailure m_failure = DeleteAccountFailure::Unknown;
};
