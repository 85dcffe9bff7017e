/*
 * Exposes one task's event history to QML through the repository's live query for the watched
 * task.
 */
#include "data/task_events_watcher.h"

#include "data/local/live_query.h"
#include "data/providers.h"
#include "data/record_maps.h"

QList<TaskEvent> TaskEventsWatcher::events() const
{
    // query() comes from makeQuery below; when there is no query or no value yet, the list is
    // empty.
    const auto *watched = static_cast<LiveQuery<QList<TaskEvent>> *>(query());
    return watched ? watched->value().value_or(QList<TaskEvent>()) : QList<TaskEvent>();
}

QVariantList TaskEventsWatcher::eventMaps() const
{
    return toVariantList(events());
}

std::unique_ptr<LiveSource> TaskEventsWatcher::makeQuery(Providers &providers, const QString &taskId) const
{
    return providers.taskEventRepository()->watchForTask(taskId);
}
