#pragma once

#include "data/sync/remote_counters.h"

#include <QCoroTask>
#include <QObject>

// One table's sync engine, as the controller drives it.
class TableSync : public QObject
{
    Q_OBJECT

public:
    // A reconcile of the table comes in two steps, so that what it needs from the backend travels
    // while the tables before it sync: begin asks for it, knowing the backend's change counters as
    // the run began; finish does the rest and throws the first error of its steps. Every begin is
    // followed by finish or, when the run stops early, by abandon, which only waits for what begin
    // asked for.
    virtual void begin(RemoteCounters counters) = 0;
    virtual QCoro::Task<void> finish() = 0;
    virtual QCoro::Task<void> abandon() = 0;
    // One reconcile on its own.
    QCoro::Task<void> sync(RemoteCounters counters = {})
    {
        begin(std::move(counters));
        co_await finish();
    }
    // Opens the backend's change feed of the table: remoteChanges follows.
    virtual void listen() = 0;
    // Stops for good: the feed is closed, and a step still running sends nothing more and writes
    // nothing more into the store.
    virtual void cancel() = 0;

Q_SIGNALS:
    // The backend reported a change to one of the table's rows.
    void remoteChanges();
};
