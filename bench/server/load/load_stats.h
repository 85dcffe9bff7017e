#pragma once

#include "statistics.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// Where the load test's server is and the keys to talk to it.
struct LoadTarget
{
    QByteArray host; // the server's address, for the Host header
    quint16 port = 0;
    QByteArray publishableKey;
    QByteArray secretKey;
};

// A write the server acknowledged, to be found in the database at the end: the row's id and the
// title it was last acknowledged with (tasks), plus titles sent after it without an answer, which
// may have committed all the same.
struct AcknowledgedRow
{
    QString table;
    QString title;
    QStringList unansweredLater;
};

// What the devices measured, shared by all of them (one thread).
struct LoadStats
{
    QElapsedTimer clock; // one clock for sending and receiving, so realtime delays compare
    QList<double> versionsMs; // POST rpc/table_versions
    QList<double> fetchMs; // GET of a table whose counter moved, with If-None-Match
    QList<double> writeMs; // upserts of tasks and task_events
    QList<double> realtimeMs; // from sending a task upsert to its event at the other device
    QMap<QString, QMap<int, int>> statuses; // by kind of request: status (0: no answer) → count
    QMap<int, int> deviceRealtimeRefusals; // by status of a refused upgrade (0: no answer)
    int deviceRealtimeClosed = 0; // sockets that were open and were closed
    int notModified = 0;
    int freshConnections = 0;

    QHash<QString, AcknowledgedRow> acknowledged; // by row id
    // Realtime: when each task title was sent, and which titles the other device has seen.
    QHash<QString, qint64> sentAtNs;
    QSet<QString> expectedEvents;
    QSet<QString> receivedEvents;

    void count(const QString &kind, int status) { ++statuses[kind][status]; }
};

QByteArray latencyLine(const char *what, const QList<double> &ms);
