/*
 * Scores planned days. `taskOutcomesOf` keeps the needed fields of each live task with a day,
 * `dayOutcomes` groups them by local calendar date, and `dayPoints` adds quadrant points and two
 * bonuses for each group.
 */
#include "day_outcomes.h"

#include "domain/calendar.h"
#include "domain/priority.h"

#include <algorithm>

namespace {

constexpr int s_startTaskBonus = 10;
constexpr int s_fullDayBonus = 20;

int quadrantPoints(Quadrant quadrant)
{
    switch (quadrant) {
    case Quadrant::ImportantUrgent:
        return 5;
    case Quadrant::Important:
        return 4;
    case Quadrant::Urgent:
        return 3;
    case Quadrant::Rest:
        break;
    }
    // Rest, and any value not listed, scores 2.
    return 2;
}

// The first task by `key` among those that have one; on equal keys the earlier in the list.
template <typename Key> const TaskOutcome *firstBy(const QList<const TaskOutcome *> &tasks, Key key)
{
    // Tasks without a key are skipped, and the strict comparison keeps the earlier task on a tie.
    // The result is null when no task has a key.
    const TaskOutcome *first = nullptr;
    for (const TaskOutcome *task : tasks) {
        const auto value = key(*task);
        if (value && (!first || *value < *key(*first)))
            first = task;
    }
    return first;
}

} // namespace

QList<TaskOutcome> taskOutcomesOf(const QList<Task> &tasks)
{
    QList<TaskOutcome> outcomes;
    for (const Task &task : tasks) {
        if (task.deletedAt || !task.dayDate)
            continue;
        outcomes.append({ *task.dayDate, task.status == TaskStatus::Done, task.doneAt, task.dayPosition,
            task.important, task.urgent });
    }
    return outcomes;
}

int dayPoints(const QList<const TaskOutcome *> &dayTasks)
{
    int points = 0;
    int done = 0;
    for (const TaskOutcome *task : dayTasks) {
        if (task->done) {
            ++done;
            points += quadrantPoints(quadrantOf(task->important, task->urgent));
        }
    }
    const TaskOutcome *firstInDay = firstBy(dayTasks, [](const TaskOutcome &t) { return t.dayPosition; });
    const TaskOutcome *firstDone
        = firstBy(dayTasks, [](const TaskOutcome &t) { return t.done ? t.doneAt : std::nullopt; });
    // The start bonus needs a positioned task, and that task must be the earliest ticked off. With
    // nothing done, `firstDone` is null and no bonus is given.
    if (firstInDay && firstInDay == firstDone)
        points += s_startTaskBonus;
    // Example: three tasks all done, one important and urgent and two in Rest, with the
    // first-positioned task also done first: 5 + 2 + 2 + 10 + 20 = 39.
    if (!dayTasks.isEmpty() && done == dayTasks.size())
        points += s_fullDayBonus;
    return points;
}

QList<DayOutcome> dayOutcomes(const QList<TaskOutcome> &tasks)
{
    struct Dated
    {
        QDate day;
        const TaskOutcome *task;
    };
    QList<Dated> dated;
    dated.reserve(tasks.size());
    // Grouping uses the local date, so tasks on one day with different times fall together.
    for (const TaskOutcome &task : tasks)
        dated.append({ calendarDate(task.dayDate), &task });
    // The stable sort keeps the input order within a day, which `firstBy` relies on to break ties.
    std::stable_sort(
        dated.begin(), dated.end(), [](const Dated &a, const Dated &b) { return a.day < b.day; });

    QList<DayOutcome> outcomes;
    QList<const TaskOutcome *> group;
    for (qsizetype i = 0; i < dated.size(); ++i) {
        group.append(dated[i].task);
        // A group closes at the last entry of each date.
        if (i + 1 < dated.size() && dated[i + 1].day == dated[i].day)
            continue;
        const int done
            = int(std::count_if(group.begin(), group.end(), [](const TaskOutcome *t) { return t->done; }));
        outcomes.append({ dated[i].day, int(group.size()), done, dayPoints(group) });
        group.clear();
    }
    return outcomes;
}
