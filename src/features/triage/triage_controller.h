#pragma once

#include "data/live_value.h"
#include "data/providers.h"
#include "domain/records.h"
#include "features/shared/screen_controller.h"
#include "triage_runner_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rapid-sort start screen: the backlog as currently sorted, its tasks counted per level, and
// the start of a run in either mode. It owns the runner, which the screen shows once `runnerStarted`
// is emitted.
class TriageController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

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
    void backlogChanged();
    void busyChanged();
    void runnerStarted();

private:
    void followProviders() override;
    void rebuild();
    void setBusy(bool busy);
    QHash<QString, QString> activeProjectNames() const;
    QCoro::Task<void> fineSortFromFreshBacklog(int level);

    QPointer<LiveValue<QList<Task>>> m_source;
    QMetaObject::Connection m_sourceConnection;
    QList<Task> m_backlog;
    QMap<int, int> m_levelCounts;
    TriageRunnerController m_runner;
    bool m_busy = false;
};
