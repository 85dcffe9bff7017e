#pragma once

#include "data/local/app_database.h"
#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "data/task_repository.h"
#include "domain/records.h"
#include "fixed_clock.h"
#include "live_values.h"
#include "wait_for.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>

// A fresh store in a temporary folder, a fixed clock, and shortcuts to run requests and read rows.
class DataFixture
{
public:
    explicit DataFixture(const QDateTime &now = QDateTime(QDate(2026, 3, 12), QTime(10, 0)))
        : m_clock(now)
    {
        QVERIFY(m_dir.isValid());
        m_database = std::make_unique<AppDatabase>(m_dir.filePath(QStringLiteral("tavrel.sqlite")));
    }

    AppDatabase *database() { return m_database.get(); }
    FixedClock &clock() { return m_clock; }

    template <typename F> auto sql(F work) { return waitForTask(m_database->write(std::move(work))); }

    std::optional<Task> task(const QString &id)
    {
        return sql([id](SqlConnection &c) -> std::optional<Task> {
            const auto rows = c.select(QStringLiteral("SELECT * FROM tasks WHERE id = ?"), { id });
            return rows.isEmpty() ? std::nullopt : std::optional(recordFromRow<Task>(rows.first()));
        });
    }

    QList<Task> tasks(const QString &where = QStringLiteral("1"))
    {
        return sql([where](SqlConnection &c) {
            return recordsFromRows<Task>(c.select(
                QStringLiteral("SELECT * FROM tasks WHERE ") + where + QStringLiteral(" ORDER BY rowid")));
        });
    }

    // Every event as "type|body|day" (day as ISO date or "-"), in the order written.
    QStringList events(const QString &where = QStringLiteral("1"))
    {
        const QList<TaskEvent> rows = sql([where](SqlConnection &c) {
            return recordsFromRows<TaskEvent>(c.select(QStringLiteral("SELECT * FROM task_events WHERE ")
                + where + QStringLiteral(" ORDER BY rowid")));
        });
        QStringList result;
        for (const TaskEvent &e : rows) {
            const QString day = e.dayDate ? e.dayDate->date().toString(Qt::ISODate) : QStringLiteral("-");
            result.append(enumName(e.type) + u'|' + e.body + u'|' + day);
        }
        return result;
    }

    QStringList eventsOf(const QString &taskId)
    {
        return events(QStringLiteral("task_id = '%1'").arg(taskId));
    }

    // Keeps the store's one worker busy until the gate is released: requests made meanwhile are
    // answered only after what the test does next, however fast the machine.
    std::shared_ptr<QSemaphore> holdWorker()
    {
        auto gate = std::make_shared<QSemaphore>();
        m_database->read([gate](SqlConnection &) { gate->acquire(); });
        return gate;
    }

    // Returns once every request made so far has been answered on this thread.
    void drainWorker()
    {
        waitForTask(m_database->read([](SqlConnection &) {}));
    }

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    std::unique_ptr<AppDatabase> m_database;
};

// A store with a task repository whose clock starts on Thursday 2026-03-12, 10:00 (Berlin).
struct TasksFixture
{
    DataFixture data;
    TaskRepository tasks { data.database(), QStringLiteral("user-1"), data.clock() };

    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    // Each new task a second after the one before, so that their order is plain.
    QString create(const QString &title, NewTask fields = {})
    {
        fields.title = title;
        const QString id = run(tasks.createInBacklog(std::move(fields)));
        data.clock().advanceMs(1000);
        return id;
    }
};

inline QDateTime at(int year, int month, int day, int hour = 10, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}
