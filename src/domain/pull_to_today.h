#pragma once

#include "domain/enums.h"
#include "domain/records.h"

#include <QList>
#include <QString>

// The planning limit that pulling a task into today checks. The defaults apply while no settings are
// loaded. Day capacity (available minutes, buffer) plays no part here.
struct PlanningLimit
{
    PlanningMode mode = PlanningMode::Count;
    int dailyLimit = 5;
    int dailyBudgetMinutes = 120;
};

enum class PullConfirmation
{
    NotNeeded,
    TimeBudgetReached,
    TaskLimitReached
};

// Whether moving the backlog task `taskId` into today must be confirmed first. `today` is today's
// list, done tasks included; the task's own estimate is looked up in `backlog` (0 when not found).
// Time mode asks only once something is planned and the budget would be exceeded; count mode asks
// once today holds at least the limit.
PullConfirmation pullConfirmation(
    const QList<Task> &today, const QList<Task> &backlog, const QString &taskId, const PlanningLimit &limit);
