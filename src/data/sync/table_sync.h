#pragma once

#include "data/sync/remote_counters.h"

#include <QCoroTask>
#include <QObject>

// One table's sync engine, as the controller drives it.
class TableSync : public QObject
{
    Q_OBJECT

public:
    // One reconcile of the table, knowing the backend's change counters as the run began; throws
    // the first error of its steps.
    virtual QCoro::Task<void> sync(RemoteCounters counters) = 0;
    // Opens the backend's change feed of the table: remoteChanges follows.
    virtual void listen() = 0;
    // Stops for good: the feed is closed, and a step still running sends nothing more and writes
    // nothing more into the store.
    virtual void cancel() = 0;

Q_SIGNALS:
    // The backend reported a change to one of the table's rows.
    void remoteChanges();
};
