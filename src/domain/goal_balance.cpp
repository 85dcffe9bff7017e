/*
 * Judges how planned time spreads over goals and projects. Tasks are first flattened into small
 * entries by goalTimeEntriesOf, projectDaysOf and dominantEntriesOf, and the judging functions
 * work on those entries alone: alignmentOver sums goal minutes over a 30-day window,
 * neglectedGoals and neglectedProjects flag goals and projects that still have waiting tasks but
 * have gone unplanned, and dominantProject checks whether one project fills today. A task's goal
 * is resolved by goalContextOf, which prefers the task's own goal over that of its active project.
 */
#include "goal_balance.h"

#include "domain/calendar.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr int s_windowDays = 30;
// The day count given when there is no activity; it passes both neglect limits and sorts such
// entries first.
constexpr int s_noActivity = 999;
constexpr int s_goalNeglectDays = 21;
constexpr int s_projectNeglectDays = 7;
constexpr qsizetype s_dominantMinimumTasks = 3;
constexpr double s_dominantShare = 0.75;

// Most days first, then most waiting; stable, so the caller's order decides the rest.
template <typename Neglect> void sortByNeglect(QList<Neglect> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const Neglect &a, const Neglect &b) {
        // For example (30 days, 2 waiting) comes before (21 days, 5 waiting); at equal days, more
        // waiting comes first.
        return a.days != b.days ? a.days > b.days : a.waiting > b.waiting;
    });
}

} // namespace

GoalContext goalContextOf(
    const std::optional<QString> &projectGoalId, const std::optional<QString> &taskGoalId)
{
    // The task's own goal wins even when its project names a different one.
    if (taskGoalId)
        return { taskGoalId, GoalSource::Direct };
    if (projectGoalId)
        return { projectGoalId, GoalSource::ViaProject };
    return {};
}

GoalContext goalContextOf(const Task &task, const QHash<QString, Project> &activeProjects)
{
    std::optional<QString> projectGoalId;
    if (task.projectId) {
        const auto project = activeProjects.constFind(*task.projectId);
        // A project absent from activeProjects lends no goal; a present project without a goal
        // leaves the task with none.
        if (project != activeProjects.cend())
            projectGoalId = project->goalId;
    }
    return goalContextOf(projectGoalId, task.goalId);
}

std::optional<int> GoalAlignment::daysSinceActivity(const QString &goalId, const QDateTime &now) const
{
    const auto last = lastActivity.constFind(goalId);
    if (last == lastActivity.cend())
        return std::nullopt;
    // daysTo from the last active date to today's date; with the same `now` as alignmentOver this
    // lies between 0 and 29.
    return int(last->daysTo(calendarDate(now)));
}

QList<GoalTimeEntry> goalTimeEntriesOf(
    const QList<Task> &tasks, const QHash<QString, Project> &activeProjects)
{
    QList<GoalTimeEntry> entries;
    for (const Task &task : tasks) {
        if (task.deletedAt || !task.dayDate)
            continue;
        // Missing estimates and measured minutes count as 0; a task with no goal context still
        // gives an entry, with no goal.
        entries.append({ *task.dayDate, goalContextOf(task, activeProjects).goalId,
            task.estimatedMinutes.value_or(0), task.actualMinutes.value_or(0) });
    }
    return entries;
}

GoalAlignment alignmentOver(const QList<GoalTimeEntry> &entries, const QDateTime &now)
{
    const QDate today = calendarDate(now);
    // Today minus 29 days, so the window holds 30 calendar dates, today included.
    const QDate firstDay = today.addDays(-(s_windowDays - 1));
    GoalAlignment alignment;
    QSet<QDate> days;
    for (const GoalTimeEntry &entry : entries) {
        const QDate day = calendarDate(entry.day);
        if (day < firstDay || day > today)
            continue;
        // Recorded before the goal test, so days with only goal-less tasks still raise
        // plannedDays.
        days.insert(day);
        if (!entry.goalId)
            continue;
        alignment.plannedByGoal[*entry.goalId] += entry.plannedMinutes;
        alignment.actualByGoal[*entry.goalId] += entry.actualMinutes;
        // operator[] inserts an invalid date the first time, which the isValid check then
        // replaces.
        QDate &last = alignment.lastActivity[*entry.goalId];
        if (!last.isValid() || day > last)
            last = day;
    }
    alignment.plannedDays = int(days.size());
    return alignment;
}

QHash<QString, int> openTasksByGoal(const QList<Task> &backlog, const QHash<QString, Project> &activeProjects)
{
    QHash<QString, int> counts;
    for (const Task &task : backlog) {
        if (const std::optional<QString> goalId = goalContextOf(task, activeProjects).goalId)
            ++counts[*goalId];
    }
    return counts;
}

QHash<QString, int> openTasksByProject(const QList<Task> &backlog)
{
    QHash<QString, int> counts;
    for (const Task &task : backlog) {
        if (task.projectId)
            ++counts[*task.projectId];
    }
    return counts;
}

QList<GoalNeglect> neglectedGoals(const QList<QString> &activeGoalIds, const GoalAlignment &alignment,
    const QHash<QString, int> &waitingByGoal, const QDateTime &now)
{
    QList<GoalNeglect> neglected;
    // Too few planned days to judge yields no neglected goals at all.
    if (alignment.confidence() == Confidence::None)
        return neglected;
    for (const QString &goalId : activeGoalIds) {
        const int waiting = waitingByGoal.value(goalId);
        if (waiting < 1)
            continue;
        const int days = alignment.daysSinceActivity(goalId, now).value_or(s_noActivity);
        if (days >= s_goalNeglectDays)
            neglected.append({ goalId, days, waiting });
    }
    sortByNeglect(neglected);
    return neglected;
}

QList<ProjectDay> projectDaysOf(const QList<Task> &tasks)
{
    QList<ProjectDay> days;
    for (const Task &task : tasks) {
        if (!task.deletedAt && task.dayDate)
            days.append({ *task.dayDate, task.projectId });
    }
    return days;
}

QList<ProjectNeglect> neglectedProjects(
    const QList<ProjectDay> &projectDays, const QHash<QString, int> &waitingByProject, const QDateTime &now)
{
    QHash<QString, QDate> lastDay;
    for (const ProjectDay &entry : projectDays) {
        // Only projects with a waiting count are tracked, and over all history rather than a
        // window.
        if (!entry.projectId || !waitingByProject.contains(*entry.projectId))
            continue;
        const QDate day = calendarDate(entry.day);
        QDate &last = lastDay[*entry.projectId];
        if (!last.isValid() || day > last)
            last = day;
    }
    const QDate today = calendarDate(now);
    QList<ProjectNeglect> neglected;
    for (auto it = waitingByProject.cbegin(); it != waitingByProject.cend(); ++it) {
        if (it.value() < 1)
            continue;
        const auto last = lastDay.constFind(it.key());
        // A project never given a day gets 999, which always exceeds the 7-day limit.
        const int days = last == lastDay.cend() ? s_noActivity : int(last->daysTo(today));
        if (days >= s_projectNeglectDays)
            neglected.append({ it.key(), days, it.value() });
    }
    // The waiting counts come as a hash; sorting by id first makes the order of full ties stable.
    std::sort(neglected.begin(), neglected.end(),
        [](const ProjectNeglect &a, const ProjectNeglect &b) { return a.projectId < b.projectId; });
    // Stable, so full ties keep the id order set by the sort above.
    sortByNeglect(neglected);
    return neglected;
}

QList<DominantEntry> dominantEntriesOf(const QList<Task> &today)
{
    QList<DominantEntry> entries;
    for (const Task &task : today)
        entries.append({ task.estimatedMinutes.value_or(0), task.projectId });
    return entries;
}

std::optional<ProjectShare> dominantProject(const QList<DominantEntry> &today)
{
    // Fewer than 3 tasks never yield a dominant project.
    if (today.size() < s_dominantMinimumTasks)
        return std::nullopt;
    int estimated = 0;
    for (const DominantEntry &entry : today)
        estimated += qMax(0, entry.minutes);
    const bool byMinutes = estimated > 0;
    // The total includes tasks without a project, which therefore lower every project's share.
    const double total = byMinutes ? double(estimated) : double(today.size());

    QList<QString> order;
    QHash<QString, double> weights;
    for (const DominantEntry &entry : today) {
        if (!entry.projectId)
            continue;
        // `order` keeps first appearance so the result does not depend on hash order; the strict >
        // below lets the earlier project keep a tie.
        if (!weights.contains(*entry.projectId))
            order.append(*entry.projectId);
        weights[*entry.projectId] += byMinutes ? qMax(0, entry.minutes) : 1;
    }
    QString heaviest;
    double heaviestWeight = 0.0;
    for (const QString &projectId : std::as_const(order)) {
        if (weights.value(projectId) > heaviestWeight) {
            heaviest = projectId;
            heaviestWeight = weights.value(projectId);
        }
    }
    // Nothing when no task has a project, or when weighing by minutes and no project task has an
    // estimate.
    if (heaviestWeight <= 0.0)
        return std::nullopt;
    const double share = heaviestWeight / total;
    // Estimates of 60 and 30 for A and 30 for B: A holds 90 of 120, exactly 0.75, which is enough.
    if (share < s_dominantShare)
        return std::nullopt;
    return ProjectShare { heaviest, share };
}
