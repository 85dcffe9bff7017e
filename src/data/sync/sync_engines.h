#pragma once

#include "data/sync/sync_controller.h"
#include "data/sync/table_sync_engine.h"

// The engines and backend tables by the names the sync speaks of.
using SupabaseTaskApi = SupabaseTableApi<Task>;
using SupabaseGoalApi = SupabaseTableApi<Goal>;
using SupabaseProjectApi = SupabaseTableApi<Project>;
using SupabaseSettingsApi = SupabaseTableApi<Setting>;
using SupabaseSubtaskApi = SupabaseTableApi<Subtask>;
using SupabaseTaskEventApi = SupabaseTableApi<TaskEvent>;
using SupabaseCompassElementApi = SupabaseTableApi<CompassEntry>;
using SupabaseCompassRelationApi = SupabaseTableApi<CompassLink>;
using SupabaseCompassEventApi = SupabaseTableApi<CompassEvent>;
using SupabaseCompassSnapshotApi = SupabaseTableApi<CompassSnapshot>;
using SupabaseAiSessionApi = SupabaseTableApi<AiSession>;
using SupabaseAiEventApi = SupabaseTableApi<AiEvent>;

using TaskSyncEngine = TableSyncEngine<Task>;
using GoalSyncEngine = TableSyncEngine<Goal>;
using ProjectSyncEngine = TableSyncEngine<Project>;
using SettingsSyncEngine = TableSyncEngine<Setting>;
using SubtaskSyncEngine = TableSyncEngine<Subtask>;
using TaskEventSyncEngine = TableSyncEngine<TaskEvent>;
using CompassElementSyncEngine = TableSyncEngine<CompassEntry>;
using CompassRelationSyncEngine = TableSyncEngine<CompassLink>;
using CompassEventSyncEngine = TableSyncEngine<CompassEvent>;
using CompassSnapshotSyncEngine = TableSyncEngine<CompassSnapshot>;
using AiSessionSyncEngine = TableSyncEngine<AiSession>;
using AiEventSyncEngine = TableSyncEngine<AiEvent>;

// What the engines reach the backend through; lives as long as the app.
struct SyncBackend
{
    RestClient &rest;
    // None: no change feeds, only the timer and "Sync now".
    RealtimeClient *realtime = nullptr;
};

// The twelve engines of `userId`, in the order they run (a task before its subtasks and events);
// none for "local-user", whose rows stay on the device.
SyncController::Engines makeSyncEngines(
    AppDatabase &database, const SyncBackend &backend, const QString &userId, const Clock &clock);
