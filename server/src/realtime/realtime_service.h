#pragma once

#include "config/server_config.h"
#include "db/pg_listener.h"
#include "realtime/realtime_peer.h"
#include "rest/table_catalog.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWebSocketServer>

class PgPool;
struct HttpRequest;

// The realtime endpoint: takes over WebSocket upgrades, listens for row changes and hands each to
// the subscribers that may see it. Whether a subscriber may see an inserted or updated row is
// asked of PostgreSQL, by reading the row again under that subscriber's role and claims.
class RealtimeService : public QObject
{
    Q_OBJECT
public:
    RealtimeService(
        const ServerConfig &config, const TableCatalog &catalog, PgPool &pool, QObject *parent = nullptr);

    QString start(); // empty on success
    void accept(QTcpSocket *socket, const HttpRequest &head);

private:
    struct Change
    {
        QString table;
        QString type; // INSERT UPDATE DELETE
        QString key;
        QString owner;
        QString at;
    };
    // Changes waiting for one subscriber's channel, with the subscription ids each may concern.
    struct Batch
    {
        QPointer<RealtimePeer> client;
        QString topic;
        QList<QPair<Change, QList<int>>> changes;
    };
    void onNotification(const QByteArray &payload);
    void dispatch(const Change &change);
    void onWebSocket();
    void flush();
    QCoro::Task<> deliver(Batch batch);
    QJsonObject changeData(const Change &change, const QJsonObject &record) const;

    const ServerConfig &m_config;
    const TableCatalog &m_catalog;
    PgPool &m_pool;
    PgListener m_listener;
    QWebSocketServer m_sockets;
    QList<QPointer<RealtimePeer>> m_clients;
    QList<Batch> m_batches; // collected during one turn of the event loop
    QTimer m_flush;
    int m_nextSubscriptionId = 0;
};
