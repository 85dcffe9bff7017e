#pragma once

#include "domain/confidence.h"
#include "domain/records.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

enum class GoalSource
{
    Direct,
    ViaProject,
    None
};

// The goal a task serves: its own goal first, else its project's goal.
struct GoalContext
{
    std::optional<QString> goalId;
    GoalSource source = GoalSource::None;
    bool operator==(const GoalContext &) const = default;
};

GoalContext goalContextOf(
    const std::optional<QString> &projectGoalId, const std::optional<QString> &taskGoalId);

// The task's project is looked up among `activeProjects` only, so an archived or deleted project
// lends no goal.
GoalContext goalContextOf(const Task &task, const QHash<QString, Project> &activeProjects);

// One planned task as the goal alignment sees it.
struct GoalTimeEntry
{
    QDateTime day;
    std::optional<QString> goalId;
    int plannedMinutes = 0;
    int actualMinutes = 0;
};

// Goal time of the 30 calendar days ending today.
struct GoalAlignment
{
    QHash<QString, int> plannedByGoal;
    QHash<QString, int> actualByGoal;
    QHash<QString, QDate> lastActivity;
    int plannedDays = 0; // distinct days in the window with any planned task, with or without goal

    int plannedFor(const QString &goalId) const { return plannedByGoal.value(goalId); }
    int actualFor(const QString &goalId) const { return actualByGoal.value(goalId); }
    // Calendar days from the goal's last day in the window to today; none without activity in it.
    std::optional<int> daysSinceActivity(const QString &goalId, const QDateTime &now) const;
    Confidence confidence() const { return confidenceFrom(plannedDays); }
};

// Every task that is not deleted and has a day, with its goal context.
QList<GoalTimeEntry> goalTimeEntriesOf(
    const QList<Task> &tasks, const QHash<QString, Project> &activeProjects);

GoalAlignment alignmentOver(const QList<GoalTimeEntry> &entries, const QDateTime &now);

// Per goal, the number of backlog tasks serving it.
QHash<QString, int> openTasksByGoal(
    const QList<Task> &backlog, const QHash<QString, Project> &activeProjects);

// Per project, the number of its backlog tasks.
QHash<QString, int> openTasksByProject(const QList<Task> &backlog);

struct GoalNeglect
{
    QString goalId;
    int days = 0; // since the last activity; 999 for none in the 30-day window
    int waiting = 0;
    bool operator==(const GoalNeglect &) const = default;
};

// The active goals (in the given order) that have waiting tasks and no activity for 21 days or more,
// most neglected first, ties by more waiting, then in the given order. Nothing while the alignment has
// too little history to judge (confidence none).
QList<GoalNeglect> neglectedGoals(const QList<QString> &activeGoalIds, const GoalAlignment &alignment,
    const QHash<QString, int> &waitingByGoal, const QDateTime &now);

// One task that has a day, with its project.
struct ProjectDay
{
    QDateTime day;
    std::optional<QString> projectId;
};

// Every task that is not deleted and has a day.
QList<ProjectDay> projectDaysOf(const QList<Task> &tasks);

struct ProjectNeglect
{
    QString projectId;
    int days = 0; // since the project last had a task in a day, over all history; 999 for never
    int waiting = 0;
    bool operator==(const ProjectNeglect &) const = default;
};

// The projects with waiting tasks that have not been in a day for 7 days or more, most neglected first,
// ties by more waiting, then by project id.
QList<ProjectNeglect> neglectedProjects(
    const QList<ProjectDay> &projectDays, const QHash<QString, int> &waitingByProject, const QDateTime &now);

// One of today's tasks (done ones included), in today's order.
struct DominantEntry
{
    int minutes = 0; // the estimate, 0 when absent
    std::optional<QString> projectId;
};

// Today's tasks as dominance entries, in the list's order.
QList<DominantEntry> dominantEntriesOf(const QList<Task> &today);

struct ProjectShare
{
    QString projectId;
    double share = 0.0;
    bool operator==(const ProjectShare &) const = default;
};

// The project holding at least 75 % of today's plan (by estimates, or by count when nothing is
// estimated), when today has 3 tasks or more. On equal weight the project met first wins.
std::optional<ProjectShare> dominantProject(const QList<DominantEntry> &today);
