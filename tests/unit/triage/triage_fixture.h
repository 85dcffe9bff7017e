#pragma once

#include "today_fixture.h"

// A store with the provider graph, and backlog tasks made with a level.
struct TriageFixture : TodayFixture
{
    QString levelled(const QString &title, std::optional<int> level, NewTask fields = {})
    {
        const QString id = backlogTask(title, std::move(fields));
        if (level)
            run(tasks().setPriorityLevel(id, level));
        return id;
    }

    // The backlog in its manual order, read afresh.
    QList<Task> backlog() { return firstValue(tasks().watchBacklog()); }

    // Waits for the writes already sent: the store runs requests one at a time, in order.
    Task stored(const QString &id) { return *data.task(id); }
};
