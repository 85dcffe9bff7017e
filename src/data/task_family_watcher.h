#pragma once

#include "data/live_value.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Providers;

// One member of a per-task provider family: a watched query for one task id, rebuilt when the id
// or the user changes. In QML the providers are found as the Providers singleton; C++ sets them.
class TaskFamilyWatcher : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(QString taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(Providers *providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY updated)
    Q_PROPERTY(QString error READ error NOTIFY updated)

public:
    explicit TaskFamilyWatcher(QObject *parent = nullptr);
    ~TaskFamilyWatcher() override;

    QString taskId() const { return m_taskId; }
    void setTaskId(const QString &taskId);
    Providers *providers() const { return m_providers; }
    void setProviders(Providers *providers);

    bool loading() const { return !m_query || m_query->isLoading(); }
    QString error() const { return m_query ? m_query->error() : QString(); }

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void taskIdChanged();
    void providersChanged();
    // Data, loading state or error changed.
    void updated();

protected:
    virtual std::unique_ptr<LiveSource> makeQuery(Providers &providers, const QString &taskId) const = 0;
    LiveSource *query() const { return m_query.get(); }

private:
    void restart();

    QPointer<Providers> m_providers;
    QMetaObject::Connection m_rebuildConnection;
    QString m_taskId;
    std::unique_ptr<LiveSource> m_query;
    bool m_deferred = false;
};
