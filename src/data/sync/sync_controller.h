#pragma once

#include "data/sync/table_sync.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <vector>

// One run of all engines; whoever asked for it while it ran waits for the same end.
class SyncRun : public QObject
{
    Q_OBJECT

public:
    bool hasEnded() const { return m_ended; }
    // The first failure of the run, if any.
    std::exception_ptr failure() const { return m_failure; }

Q_SIGNALS:
    void ended();

private:
    friend class SyncController;
    bool m_ended = false;
    std::exception_ptr m_failure;
};

// Runs the table engines one after the other: at once when made, every ten seconds, whenever the
// backend reports a change, and when asked. At most one run at a time; a trigger during a run joins
// it. A failing engine does not stop the ones after it; the run reports the first failure. Each run
// first reads the backend's change counters, when given a reader, and hands them to every engine.
class SyncController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive CONSTANT)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    using Engines = std::vector<std::shared_ptr<TableSync>>;

    // Starts at once when there are engines, then every `interval`; with none it stays inactive.
    explicit SyncController(Engines engines, std::chrono::milliseconds interval = std::chrono::seconds(10),
        std::shared_ptr<RemoteCounterReader> counters = nullptr, QObject *parent = nullptr);
    ~SyncController() override;

    bool isActive() const { return !m_engines.empty(); }
    bool isRunning() const { return m_inFlight != nullptr; }

    // Starts a run, or joins the one in flight; throws that run's first failure.
    QCoro::Task<void> syncNow();
    // Stops the timer and the change feeds and cancels the engines: a run still going ends
    // without writing anything more.
    void dispose();

Q_SIGNALS:
    void runningChanged();

private:
    std::shared_ptr<SyncRun> startRun();
    // Automatic runs report nothing: the next trigger tries again.
    void syncQuietly();
    void onRunEnded(const std::shared_ptr<SyncRun> &run);

    Engines m_engines;
    std::shared_ptr<RemoteCounterReader> m_counters;
    QTimer m_timer;
    std::shared_ptr<SyncRun> m_inFlight;
    bool m_disposed = false;
};
