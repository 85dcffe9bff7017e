#pragma once

#include "data/local/app_database.h"
#include "data/providers.h"
#include "fixed_clock.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

// A fresh store behind the injected Providers at a fixed moment, with the writes and reads the
// goals tests need. Each call runs its store request to completion before it returns.
class GoalsTestStore : public QObject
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

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    std::unique_ptr<AppDatabase> m_database;
    std::unique_ptr<Providers> m_providers;
};
