/*
 * Decides whether pulling a backlog task into today needs confirming, by checking today's list
 * against the planning limit in minutes or in task count.
 */
#include "pull_to_today.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int plannedMinutes(const QList<Task> &tasks)
{
    int sum = 0;
    for (const Task &task : tasks)
        sum += task.estimatedMinutes.value_or(0);
    return sum;
}

int ownEstimate(const QList<Task> &backlog, const QString &taskId)
{
    const auto found = std::find_if(
        backlog.begin(), backlog.end(), [&taskId](const Task &task) { return task.id == taskId; });
    return found == backlog.end() ? 0 : found->estimatedMinutes.value_or(0);
}

} // namespace

PullConfirmation pullConfirmation(
    const QList<Task> &today, const QList<Task> &backlog, const QString &taskId, const PlanningLimit &limit)
{
    if (limit.mode == PlanningMode::Time) {
        const int planned = plannedMinutes(today);
        // With a 120-minute budget, 100 minutes planned and a 30-minute task, 120 < 130, so
        // confirmation is needed; a task without an estimate adds 0.
        const bool overBudget = limit.dailyBudgetMinutes < planned + ownEstimate(backlog, taskId);
        // An empty day never asks in time mode, even if the task alone exceeds the budget.
        return planned > 0 && overBudget ? PullConfirmation::TimeBudgetReached : PullConfirmation::NotNeeded;
    }
    return today.size() >= limit.dailyLimit ? PullConfirmation::TaskLimitReached
                                            : PullConfirmation::NotNeeded;
}
