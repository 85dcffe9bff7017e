#pragma once

#include "data/connection_group.h"
#include "data/local/live_query.h"
#include "data/providers.h"
#include "domain/records.h"
#include "triage_runner_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rapid-sort start screen: the backlog as currently sorted, its tasks counted per level, and
// the start of a run in either mode. It owns the runner, which the screen shows once `runnerStarted`
// is emitted.
class TriageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Providers *providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(TriageRunnerController *runner READ runner CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY backlogChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY backlogChanged)
    Q_PROPERTY(int backlogCount READ backlogCount NOTIFY backlogChanged)
    // Each level present in the backlog, ascending: {level, letter, count}.
    Q_PROPERTY(QVariantList levels READ levels NOTIFY backlogChanged)
    Q_PROPERTY(bool fineSortAvailable READ fineSortAvailable NOTIFY backlogChanged)
    // True while the backlog is read again for a fine-sort run.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit TriageController(QObject *parent = nullptr);
    ~TriageController() override;

    Providers *providers() const { return m_providers; }
    void setProviders(Providers *providers);

    TriageRunnerController *runner() { return &m_runner; }
    bool loading() const;
    QString errorText() const;
    int backlogCount() const { return int(m_backlog.size()); }
    QVariantList levels() const;
    bool fineSortAvailable() const { return !m_levelCounts.isEmpty(); }
    bool busy() const { return m_busy; }

    // Runs through the whole backlog in its current order, assigning levels.
    Q_INVOKABLE void startAssigning();
    // Reads the backlog again and, if it still holds tasks of `level`, fine-sorts them in backlog
    // order; otherwise nothing starts.
    Q_INVOKABLE void startFineSort(int level);

Q_SIGNALS:
    void providersChanged();
    void backlogChanged();
    void busyChanged();
    void runnerStarted();
    void failed(const QString &message);

private:
    void followProviders();
    void rebuild();
    void setBusy(bool busy);
    QHash<QString, QString> activeProjectNames() const;
    QCoro::Task<void> fineSortFromFreshBacklog(int level);

    QPointer<Providers> m_providers;
    QPointer<LiveQuery<QList<Task>>> m_source;
    ConnectionGroup m_providerConnections;
    QMetaObject::Connection m_sourceConnection;
    QList<Task> m_backlog;
    QMap<int, int> m_levelCounts;
    TriageRunnerController m_runner;
    bool m_busy = false;
};
