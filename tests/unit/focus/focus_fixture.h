#pragma once

#include "data/providers.h"
#include "data_fixture.h"
#include "features/focus/focus_controller.h"

// A store with the provider graph at a fixed moment, a hand-driven monotonic clock for the
// stopwatch, and shortcuts to plan today's list.
struct FocusFixture
{
    DataFixture data;
    Providers providers { data.database(), data.clock() };
    qint64 monotonicMs = 5'000'000;

    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    TaskRepository &tasks() { return *providers.taskRepository(); }

    QString todayTask(const QString &title, NewTask fields = {}, bool done = false)
    {
        fields.title = title;
        const QString id = run(tasks().createInBacklog(std::move(fields)));
        data.clock().advanceMs(1000);
        run(tasks().moveToToday(id));
        if (done)
            run(tasks().setDone(id, true));
        data.clock().advanceMs(1000);
        return id;
    }

    QStringList todayTitles() { return titlesOf(firstValue(tasks().watchToday(data.clock().now()))); }

    // The controller on the graph, once today's list has caught up with every write so far.
    void attach(FocusController &controller)
    {
        const int count = int(todayTitles().size());
        controller.setTimeSource([this] { return monotonicMs; });
        controller.setProviders(&providers);
        QTRY_VERIFY(controller.loaded());
        QTRY_COMPARE(controller.totalCount(), count);
    }

    void advanceMinutes(double minutes) { monotonicMs += qint64(minutes * 60'000); }
    void advanceSeconds(int seconds) { monotonicMs += qint64(seconds) * 1000; }
};
