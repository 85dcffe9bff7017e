#pragma once

#include "test_store_base.h"

#include <QObject>
#include <QVariantMap>

// A fresh store and provider graph for the screens under test, with a fixed clock, and the few
// writes and reads the QML tests need to arrange a case and check what the screen stored.
// Each call runs its store request to completion before it returns.
class ScreenTestStore : public QObject, private TestStoreBase
{
    Q_OBJECT

public:
    static inline const QDateTime s_now { QDate(2026, 3, 10), QTime(9, 0) };

    ScreenTestStore();
    ~ScreenTestStore() override;

    Providers *providers() { return m_providers.get(); }

    // `fields`: title, note, important, urgent, estimatedMinutes, dueInDays.
    Q_INVOKABLE QString createTask(const QVariantMap &fields);
    Q_INVOKABLE void moveToToday(const QString &taskId);
    Q_INVOKABLE void rename(const QString &taskId, const QString &title);
    Q_INVOKABLE void setImportant(const QString &taskId, bool important);
    Q_INVOKABLE void setPlanningMode(const QString &mode);
    // {title, note, status, deleted}; empty for an unknown id.
    Q_INVOKABLE QVariantMap task(const QString &taskId);
    Q_INVOKABLE QStringList projectNames();
    // Empties every table; the screens follow.
    Q_INVOKABLE void clear();
};
