/*
 * Pure helpers behind the focus screen. They reduce today's list to its open tasks, turn stopwatch
 * milliseconds into booked minutes and a clock text, and work out the arguments for moving a task
 * to the end of the day.
 */
#include "focus_rules.h"

#include <cmath>

using namespace Qt::StringLiterals;

FocusDay focusDayOf(const QList<Task> &todayList)
{
    FocusDay day;
    day.total = int(todayList.size());
    for (const Task &task : todayList) {
        if (task.status == TaskStatus::Today)
            day.open.append(task);
    }
    day.doneCount = day.total - int(day.open.size());
    return day;
}

int bookedMinutes(qint64 elapsedMs)
{
    // Truncating to whole seconds first means 89.9 s counts as 89 s and rounds to 1 minute.
    const qint64 seconds = elapsedMs / 1000;
    return int(std::lround(double(seconds) / 60.0));
}

QString formatElapsed(qint64 elapsedMs)
{
    const qint64 seconds = std::max<qint64>(0, elapsedMs / 1000);
    return u"%1:%2"_s.arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

PostponePlan postponePlanFor(const QList<Task> &todayList, const QString &taskId)
{
    PostponePlan plan;
    plan.listLength = int(todayList.size());
    for (qsizetype i = 0; i < todayList.size(); ++i) {
        const Task &task = todayList.at(i);
        if (task.dayPosition && (!plan.above || *task.dayPosition > *plan.above))
            plan.above = task.dayPosition;
        // Only the first match sets the rank, so a repeated id keeps its earliest place.
        if (task.id == taskId && !plan.fromRank)
            plan.fromRank = int(i + 1);
    }
    return plan;
}
