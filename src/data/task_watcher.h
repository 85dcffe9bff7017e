#pragma once

#include "data/task_family_watcher.h"
#include "domain/records.h"

#include <QVariantMap>

// taskProvider for one id: the task, deleted or not, or none.
class TaskWatcher : public TaskFamilyWatcher
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool exists READ exists NOTIFY updated)
    Q_PROPERTY(QVariantMap task READ taskMap NOTIFY updated)

public:
    using TaskFamilyWatcher::TaskFamilyWatcher;

    std::optional<Task> task() const;
    bool exists() const { return task().has_value(); }
    // Empty when there is no such task.
    QVariantMap taskMap() const;

protected:
    std::unique_ptr<LiveSource> makeQuery(Providers &providers, const QString &taskId) const override;
};
