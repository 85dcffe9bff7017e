/*
 * Base for QML watchers of one task. It rebuilds its live query when the task id or providers
 * change, or when the providers report new repositories, and forwards that query's updates as its
 * own signal.
 */
#include "data/task_family_watcher.h"

#include "data/providers.h"

#include <QQmlEngine>

TaskFamilyWatcher::TaskFamilyWatcher(QObject *parent)
    : QObject(parent)
{ }

TaskFamilyWatcher::~TaskFamilyWatcher() = default;

void TaskFamilyWatcher::setTaskId(const QString &taskId)
{
    if (taskId == m_taskId)
        return;
    m_taskId = taskId;
    Q_EMIT taskIdChanged();
    restart();
}

void TaskFamilyWatcher::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    // Drops the old providers' signal so they can no longer restart this watcher.
    disconnect(m_rebuildConnection);
    m_providers = providers;
    if (providers)
        m_rebuildConnection
            = connect(providers, &Providers::repositoriesChanged, this, &TaskFamilyWatcher::restart);
    Q_EMIT providersChanged();
    restart();
}

void TaskFamilyWatcher::classBegin()
{
    // Properties set in QML arrive one by one; start once all of them are known.
    m_deferred = true;
}

void TaskFamilyWatcher::componentComplete()
{
    m_deferred = false;
    // When QML set no providers, the registered Providers singleton is used.
    if (!m_providers) {
        if (QQmlEngine *engine = qmlEngine(this)) {
            const int typeId = qmlTypeId("Tavrel.Data", 1, 0, "Providers");
            setProviders(engine->singletonInstance<Providers *>(typeId));
        }
    }
    restart();
}

void TaskFamilyWatcher::restart()
{
    if (m_deferred)
        return;
    // Dropping the old query stops its updates. With no providers or an empty id, updated still
    // fires so readers see the empty state.
    m_query.reset();
    if (m_providers && !m_taskId.isEmpty()) {
        m_query = makeQuery(*m_providers, m_taskId);
        connect(m_query.get(), &LiveSource::updated, this, &TaskFamilyWatcher::updated);
    }
    Q_EMIT updated();
}
