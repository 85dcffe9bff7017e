/*
 * Builds a test store and the provider graph over it, and offers shortcuts that create tasks by
 * running repository coroutines to completion. Each shortcut moves the store's clock on by a
 * second after its writes.
 */
#pragma once

#include "data/providers.h"
#include "data_fixture.h"

// A store, the provider graph over it at a fixed moment, and shortcuts to plan a day.
struct TodayFixture
{
    DataFixture data;
    // Declared after data, so data already exists when the providers are built from its database
    // and clock.
    Providers providers { data.database(), data.clock() };

    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    TaskRepository &tasks() { return *providers.taskRepository(); }
    SettingsRepository &settings() { return *providers.settingsRepository(); }

    QString backlogTask(const QString &title, NewTask fields = {})
    {
        fields.title = title;
        const QString id = run(tasks().createInBacklog(std::move(fields)));
        data.clock().advanceMs(1000);
        return id;
    }

    QString todayTask(const QString &title, NewTask fields = {}, bool done = false)
    {
        const QString id = backlogTask(title, std::move(fields));
        run(tasks().moveToToday(id));
        if (done)
            run(tasks().setDone(id, true));
        data.clock().advanceMs(1000);
        return id;
    }

    static NewTask minutes(int estimate) { return NewTask { .estimatedMinutes = estimate }; }
};
