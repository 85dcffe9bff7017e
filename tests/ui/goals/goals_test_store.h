#pragma once

#include "test_store_base.h"

#include <QObject>

// A fresh store behind the injected Providers at a fixed moment, with the writes and reads the
// goals tests need. Each call runs its store request to completion before it returns.
class GoalsTestStore : public QObject, private TestStoreBase
{
    Q_OBJECT

public:
    GoalsTestStore();
    ~GoalsTestStore() override;

    Providers *providers() { return m_providers.get(); }

    Q_INVOKABLE QString createGoal(const QString &name);
    // An empty goal id creates a project without goal.
    Q_INVOKABLE QString createProject(const QString &name, const QString &goalId);
    // The project's goal id; empty when it has none.
    Q_INVOKABLE QString goalOfProject(const QString &projectId);
    Q_INVOKABLE QStringList goalNames();
    Q_INVOKABLE void clear();
};
