#pragma once

#include "domain/records.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <optional>

// What the points rule needs of one task that has a day.
struct TaskOutcome
{
    QDateTime dayDate;
    bool done = false;
    std::optional<QDateTime> doneAt;
    std::optional<double> dayPosition;
    bool important = false;
    bool urgent = false;
};

// What became of one planned day.
struct DayOutcome
{
    QDate day;
    int planned = 0;
    int done = 0;
    int points = 0;
    bool operator==(const DayOutcome &) const = default;
};

// Every task that is not deleted and has a day, of any status.
QList<TaskOutcome> taskOutcomesOf(const QList<Task> &tasks);

// One outcome per local calendar date that has tasks, oldest first.
QList<DayOutcome> dayOutcomes(const QList<TaskOutcome> &tasks);

// The points of one day's tasks: per done task 5, 4, 3 or 2 by quadrant; +10 when the task standing
// first in the day was the first one ticked off; +20 when every planned task is done.
int dayPoints(const QList<const TaskOutcome *> &dayTasks);
