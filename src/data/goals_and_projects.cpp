/*
 * Keeps the derived maps of the goals-and-projects area as QProperty bindings: id lookups over the
 * watched projects and goals, and open-task counts from the task lists' backlog. follow swaps in
 * new queries without emitting anything; announceQueries then emits the three provider signals.
 */
#include "data/goals_and_projects.h"

#include "data/task_lists.h"

namespace {

template <typename R> QHash<QString, R> byId(const QList<R> &records)
{
    QHash<QString, R> map;
    for (const R &record : records)
        map.insert(record.id, record);
    return map;
}

} // namespace

GoalsAndProjects::GoalsAndProjects(const TaskLists &tasks, QObject *parent)
    : QObject(parent)
{
    // A query that is still loading or has failed reads as an empty list, so the maps go empty
    // instead of keeping old rows.
    m_projectsById.setBinding([this] { return byId(m_projects.value().value_or(QList<Project>())); });
    m_goalsById.setBinding([this] { return byId(m_goals.value().value_or(QList<Goal>())); });
    // Only backlog tasks count as open.
    m_openTasksByProject.setBinding(
        [&tasks] { return ::openTasksByProject(tasks.backlogTasks().value_or(QList<Task>())); });
    // This binding reads the project map, so the per-goal count follows when the projects change.
    m_openTasksByGoal.setBinding([this, &tasks] {
        return ::openTasksByGoal(tasks.backlogTasks().value_or(QList<Task>()), m_projectsById.value());
    });
}

void GoalsAndProjects::follow(RepositorySet &repositories)
{
    m_projects.reset(repositories.projects.watchActive());
    m_goals.reset(repositories.goals.watchAll());
    m_activeGoals.reset(repositories.goals.watchActive());
}

void GoalsAndProjects::announceQueries()
{
    Q_EMIT projectsProviderChanged();
    Q_EMIT goalsProviderChanged();
    Q_EMIT activeGoalsProviderChanged();
}
