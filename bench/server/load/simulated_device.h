#pragma once

#include "bound_http_client.h"
#include "bound_web_socket.h"
#include "load_stats.h"

#include <QHash>
#include <QTimer>
#include <memory>

// One device of a signed-in user, as the app behaves: a realtime socket subscribed to the user's
// tables, a sync run every 10 s (the change counters, then each table whose counter moved, with
// its ETag), and, for writers, an upsert of a task and one of its events every few seconds.
// A device that reconnects opens a new connection for every sync run, as an app started anew.
class SimulatedDevice : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QString userId;
        QByteArray accessToken;
        QHostAddress local;
        bool writer = false;
        bool reconnects = false;
        QString channel;
    };
    SimulatedDevice(const LoadTarget &target, Setup setup, LoadStats &stats, QObject *parent = nullptr);

    void start();
    void stopWriting() { m_writeTimer.stop(); }
    void stop();
    bool isIdle() const { return m_requestsInFlight == 0; }

private:
    BoundHttpClient::Headers headers(bool json) const;
    void request(const QString &kind, const QByteArray &method, const QByteArray &target,
        BoundHttpClient::Headers headers, const QByteArray &body,
        std::function<void(const BoundHttpReply &)> done);
    void sync();
    void fetch(const QString &table);
    void write();
    void writeEvent(const QString &taskId);
    void openRealtime();
    void onRealtimeText(const QByteArray &text);

    const LoadTarget &m_target;
    Setup m_setup;
    LoadStats &m_stats;
    std::unique_ptr<BoundHttpClient> m_http;
    BoundWebSocket *m_socket = nullptr;
    QTimer m_syncTimer;
    QTimer m_writeTimer;
    QTimer m_heartbeat;
    QHash<QString, qint64> m_versions;
    QHash<QString, QByteArray> m_etags;
    QStringList m_myTasks; // ids this device wrote, some written again later
    int m_requestsInFlight = 0;
    int m_writes = 0;
    int m_ref = 0;
    bool m_stopped = false;
};
