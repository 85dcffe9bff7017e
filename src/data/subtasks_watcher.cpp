/*
 * Gives QML one task's live subtasks: makeQuery asks the subtask repository for the watch, and the
 * getters read its current value as records or as variant maps.
 */
#include "data/subtasks_watcher.h"

#include "data/local/live_query.h"
#include "data/providers.h"
#include "data/record_maps.h"

QList<Subtask> SubtasksWatcher::subtasks() const
{
    const auto *watched = static_cast<LiveQuery<QList<Subtask>> *>(query());
    // A missing query or one with no value yet both give an empty list.
    return watched ? watched->value().value_or(QList<Subtask>()) : QList<Subtask>();
}

QVariantList SubtasksWatcher::subtaskMaps() const
{
    return toVariantList(subtasks());
}

std::unique_ptr<LiveSource> SubtasksWatcher::makeQuery(Providers &providers, const QString &taskId) const
{
    return providers.subtaskRepository()->watchForTask(taskId);
}
