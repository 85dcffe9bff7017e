/*
 * Gives each backlog test a SQLite store in a temporary directory, a FixedClock set to s_now, and
 * a Providers graph built over them for the local user id. create and run block on the
 * repository's coroutines through waitForTask, so a test can set up data step by step before a
 * controller loads. task() reads a row straight from the database, apart from the providers, so
 * tests can check what was actually written.
 */
#pragma once

#include "data/local/app_database.h"
#include "data/local/record_mapping.h"
#include "data/providers.h"
#include "fixed_clock.h"
#include "wait_for.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A fresh store for "local-user", a fixed clock and the provider graph over them, as the screens
// see it in the app.
class ScreenFixture
{
public:
    // Built from a date and a time alone, so it is local time: 09:00 on that day.
    static inline const QDateTime s_now { QDate(2026, 3, 10), QTime(9, 0) };

    // Members are destroyed in reverse order, so the providers go first, then the database, and
    // the temporary directory is removed last.
    ScreenFixture()
        : m_clock(s_now)
    {
        QVERIFY(m_dir.isValid());
        m_database = std::make_unique<AppDatabase>(m_dir.filePath(QStringLiteral("tavrel.sqlite")));
        m_providers = std::make_unique<Providers>(m_database.get(), m_clock);
        m_providers->setCurrentUserId(AppDatabase::localUserId);
    }

    Providers *providers() { return m_providers.get(); }
    FixedClock &clock() { return m_clock; }
    TaskRepository &tasks() { return *m_providers->taskRepository(); }

    // The title given here replaces any title already in details. The call returns the new task's
    // id.
    QString create(const QString &title, NewTask details = {})
    {
        details.title = title;
        return waitForTask(tasks().createInBacklog(std::move(details)));
    }

    template <typename T> void run(QCoro::Task<T> task) { waitForTask(std::move(task)); }

    // Returns nullopt when no row has this id; otherwise the row is mapped with recordFromRow.
    std::optional<Task> task(const QString &id)
    {
        return waitForTask(m_database->read([id](SqlConnection &c) -> std::optional<Task> {
            const auto rows = c.select(QStringLiteral("SELECT * FROM tasks WHERE id = ?"), { id });
            return rows.isEmpty() ? std::nullopt : std::optional(recordFromRow<Task>(rows.first()));
        }));
    }

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    std::unique_ptr<AppDatabase> m_database;
    std::unique_ptr<Providers> m_providers;
};
