/*
 * Builds the per-table sync engines for one signed-in user. Each engine pairs the local store with
 * a table client made from the shared REST client, the optional realtime client, the user id and
 * the clock. The list order is the order of the add calls, and an empty or local user id yields an
 * empty list.
 */
#include "data/sync/sync_engines.h"

namespace {

// Appends the engine of record type R to the list.
template <typename R>
void add(SyncController::Engines &engines, AppDatabase &database, const SyncBackend &backend,
    const QString &userId, const Clock &clock)
{
    engines.push_back(std::make_shared<TableSyncEngine<R>>(
        database, SupabaseTableApi<R>(backend.rest, backend.realtime, userId, clock)));
}

} // namespace

SyncController::Engines makeSyncEngines(
    AppDatabase &database, const SyncBackend &backend, const QString &userId, const Clock &clock)
{
    SyncController::Engines engines;
    // No user id, or the on-device user: the list stays empty, so no engine exists to sync this
    // user's rows.
    if (userId.isEmpty() || userId == AppDatabase::localUserId)
        return engines;
    // Engines run in this order, so tasks come before the subtasks and task events that refer to
    // them.
    add<Task>(engines, database, backend, userId, clock);
    add<Goal>(engines, database, backend, userId, clock);
    add<Project>(engines, database, backend, userId, clock);
    add<Setting>(engines, database, backend, userId, clock);
    add<Subtask>(engines, database, backend, userId, clock);
    add<TaskEvent>(engines, database, backend, userId, clock);
    add<CompassEntry>(engines, database, backend, userId, clock);
    add<CompassLink>(engines, database, backend, userId, clock);
    add<CompassEvent>(engines, database, backend, userId, clock);
    add<CompassSnapshot>(engines, database, backend, userId, clock);
    add<AiSession>(engines, database, backend, userId, clock);
    add<AiEvent>(engines, database, backend, userId, clock);
    return engines;
}
