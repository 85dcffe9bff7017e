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
        const bool overBudget = limit.dailyBudgetMinutes < planned + ownEstimate(backlog, taskId);
        return planned > 0 && overBudget ? PullConfirmation::TimeBudgetReached : PullConfirmation::NotNeeded;
    }
    return today.size() >= limit.dailyLimit ? PullConfirmation::TaskLimitReached
                                            : PullConfirmation::NotNeeded;
}

QString pullConfirmationQuestion(PullConfirmation confirmation, bool english)
{
    switch (confirmation) {
    case PullConfirmation::TimeBudgetReached:
        return english ? u"You've hit your time budget — add anyway?"_s
                       : u"Dein Zeitbudget ist erreicht — trotzdem hinzufügen?"_s;
    case PullConfirmation::TaskLimitReached:
        return english ? u"Your limit is reached — add it anyway?"_s
                       : u"Dein Limit ist erreicht — trotzdem hinzufügen?"_s;
    case PullConfirmation::NotNeeded:
        break;
    }
    return {};
}
