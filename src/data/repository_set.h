#pragma once

#include "data/goal_repository.h"
#include "data/project_repository.h"
#include "data/settings_repository.h"
#include "data/subtask_repository.h"
#include "data/task_event_repository.h"
#include "data/task_repository.h"

// The repositories of one user, made together and replaced together when the user changes.
// Shared, so that a write still running when they are replaced finishes on the objects it began on.
struct RepositorySet
{
    RepositorySet(AppDatabase *database, const QString &userId, const Clock &clock)
        : tasks(database, userId, clock)
        , taskEvents(database, userId)
        , settings(database, userId, clock)
        , subtasks(database, clock)
        , projects(database, userId)
        , goals(database, userId, clock)
    { }

    TaskRepository tasks;
    TaskEventRepository taskEvents;
    SettingsRepository settings;
    SubtaskRepository subtasks;
    ProjectRepository projects;
    GoalRepository goals;
};
