#pragma once

#include "test_store_base.h"

#include <QObject>
#include <QVariantMap>

// A fresh store and provider graph for the focus and done screens, at a fixed moment, with the
// writes and reads their QML tests need. Each call runs its store request to completion.
class WorkTestStore : public QObject, private TestStoreBase
{
    Q_OBJECT

public:
    static inline const QDateTime s_now { QDate(2026, 3, 12), QTime(10, 0) };

    WorkTestStore();
    ~WorkTestStore() override;

    Providers *providers() { return m_providers.get(); }

    // `fields`: title, note, important, urgent, estimatedMinutes. Created in the backlog.
    Q_INVOKABLE QString createTask(const QVariantMap &fields);
    // Created and put on today's list, ticked off when `done`.
    Q_INVOKABLE QString todayTask(const QString &title, bool done = false);
    Q_INVOKABLE void moveToToday(const QString &taskId);
    Q_INVOKABLE void setDone(const QString &taskId, bool done);
    // {title, status, actualMinutes (0 when none)}; empty for an unknown id.
    Q_INVOKABLE QVariantMap task(const QString &taskId);
    // The task's events as "type|body", oldest first.
    Q_INVOKABLE QStringList events(const QString &taskId);
    Q_INVOKABLE QStringList backlogTitles();
    Q_INVOKABLE void clear();
};
