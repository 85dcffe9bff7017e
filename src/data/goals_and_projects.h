#pragma once

#include "data/live_provider.h"
#include "data/repository_set.h"
#include "domain/goal_balance.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

class TaskLists;

using ProjectsById = QHash<QString, Project>;
using GoalsById = QHash<QString, Goal>;
using CountById = QHash<QString, int>;

// The goals-and-projects area of the provider graph: the active projects, the goals, and how many
// open tasks each of them holds.
class GoalsAndProjects : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit GoalsAndProjects(const TaskLists &tasks, QObject *parent = nullptr);

    // Watches the rows of `repositories`; the caller announces the new queries once every area of
    // the graph has followed (see announceQueries).
    void follow(RepositorySet &repositories);
    void announceQueries();

    // The watched queries (replaced with their …ProviderChanged signal).
    LiveValue<QList<Project>> *projectsProvider() const { return m_projects.query(); }
    LiveValue<QList<Goal>> *goalsProvider() const { return m_goals.query(); }
    LiveValue<QList<Goal>> *activeGoalsProvider() const { return m_activeGoals.query(); }

    // Their latest data; none while loading or after a failed read.
    std::optional<QList<Project>> projects() const { return m_projects.value(); }
    std::optional<QList<Goal>> goals() const { return m_goals.value(); }
    std::optional<QList<Goal>> activeGoals() const { return m_activeGoals.value(); }

    ProjectsById projectsById() const { return m_projectsById.value(); }
    GoalsById goalsById() const { return m_goalsById.value(); }
    // Backlog tasks per project, and per goal through each task's goal context.
    CountById openTasksByProject() const { return m_openTasksByProject.value(); }
    CountById openTasksByGoal() const { return m_openTasksByGoal.value(); }
    GoalContext goalContextOf(const Task &task) const
    {
        return ::goalContextOf(task, m_projectsById.value());
    }

Q_SIGNALS:
    void projectsProviderChanged();
    void goalsProviderChanged();
    void activeGoalsProviderChanged();

private:
    LiveProvider<QList<Project>> m_projects;
    LiveProvider<QList<Goal>> m_goals;
    LiveProvider<QList<Goal>> m_activeGoals;

    QProperty<ProjectsById> m_projectsById;
    QProperty<GoalsById> m_goalsById;
    QProperty<CountById> m_openTasksByProject;
    QProperty<CountById> m_openTasksByGoal;
};
