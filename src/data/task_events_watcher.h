#pragma once

#include "data/task_family_watcher.h"
#include "domain/records.h"

#include <QVariantList>

// taskEventsProvider for one id: the task's history, oldest first.
class TaskEventsWatcher : public TaskFamilyWatcher
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList events READ eventMaps NOTIFY updated)

public:
    using TaskFamilyWatcher::TaskFamilyWatcher;

    // Empty while loading or failed.
    QList<TaskEvent> events() const;
    QVariantList eventMaps() const;

protected:
    std::unique_ptr<LiveSource> makeQuery(Providers &providers, const QString &taskId) const override;
};
