#pragma once

#include "data/auth/auth_repository.h"
#include "features/shared/screen_controller.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the sign-in and account screens share: the account repository of the graph and one
// action at a time, with `busy` set while it runs and its failure reported through `failed`.
class AccountActionController : public ScreenController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    bool busy() const { return m_busy; }

    // Tests without a graph hand in the repository here.
    void setAuthRepository(AuthRepository *repository);

Q_SIGNALS:
    void busyChanged();

protected:
    explicit AccountActionController(QObject *parent);

    AuthRepository *repository() const { return m_repository; }
    // An action may start: none runs, and there is an account to act on.
    bool canRun() const { return !m_busy && m_repository; }
    // Runs `action`, made after canRun() said yes; true when it succeeded. The controller may be
    // gone when this returns: check before touching it.
    QCoro::Task<bool> runAction(QCoro::Task<void> action);
    // The repository changed (another graph, or one handed in).
    virtual void repositoryChanged() { }

private:
    void followProviders() override;
    void follow(AuthRepository *repository);
    void setBusy(bool busy);

    QPointer<AuthRepository> m_repository;
    bool m_busy = false;
};
