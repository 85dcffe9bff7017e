/*
 * Exposes one task to QML from a live query. `makeQuery` asks the task repository to watch the id,
 * and `task` reads the query's current value.
 */
#include "data/task_watcher.h"

#include "data/local/live_query.h"
#include "data/providers.h"
#include "data/record_maps.h"

std::optional<Task> TaskWatcher::task() const
{
    // The cast matches the source `makeQuery` returns. No query yet, or no row, both give no task.
    const auto *watched = static_cast<LiveQuery<std::optional<Task>> *>(query());
    if (!watched || !watched->value())
        return std::nullopt;
    return *watched->value();
}

QVariantMap TaskWatcher::taskMap() const
{
    const std::optional<Task> current = task();
    return current ? toVariantMap(*current) : QVariantMap();
}

std::unique_ptr<LiveSource> TaskWatcher::makeQuery(Providers &providers, const QString &taskId) const
{
    return providers.taskRepository()->watchTask(taskId);
}
