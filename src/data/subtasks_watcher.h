#pragma once

#include "data/task_family_watcher.h"
#include "domain/records.h"

#include <QVariantList>

// subtasksProvider for one id: the task's live steps in order.
class SubtasksWatcher : public TaskFamilyWatcher
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList subtasks READ subtaskMaps NOTIFY updated)

public:
    using TaskFamilyWatcher::TaskFamilyWatcher;

    // Empty while loading or failed.
    QList<Subtask> subtasks() const;
    QVariantList subtaskMaps() const;

protected:
    std::unique_ptr<LiveSource> makeQuery(Providers &providers, const QString &taskId) const override;
};
