#pragma once

#include "config/server_config.h"
#include "db/pg_listener.h"
#include "realtime/realtime_peer.h"
#include "rest/table_catalog.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWebSocketServer>

class PgPool;
struct HttpRequest;

// The realtime endpoint: takes over WebSocket upgrades, listens for row changes and hands each to
// the subscribers that may see it. Every exposed table lets a signed-in user read only the rows
// they own (a row's user_id, a step's task's), and the change feed names that owner: so a change
// is considered only for channels of its owner and of the service role, and whether such a
// subscriber may see an inserted or updated row is then asked of PostgreSQL, by reading the row
// again under that subscriber's role and claims. Anonymous channels never see a row.
// Sockets are capped in total and per client address.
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
    using BatchKey = std::pair<const RealtimePeer *, QString>;
    void onNotification(const QByteArray &payload);
    void dispatch(const Change &change);
    void collect(RealtimePeer *peer, const Change &change, bool serviceChannels);
    void onWebSocket();
    void countSocket(QTcpSocket *socket, const QString &address);
    void index(RealtimePeer *peer);
    void unindex(RealtimePeer *peer);
    void flush();
    QCoro::Task<> deliver(Batch batch);
    QJsonObject changeData(const Change &change, const QJsonObject &record) const;

    const ServerConfig &m_config;
    const TableCatalog &m_catalog;
    PgPool &m_pool;
    PgListener m_listener;
    QWebSocketServer m_sockets;
    // The peers with a channel of a user, and with a channel of the service role.
    QHash<QString, QSet<RealtimePeer *>> m_peersByUser;
    QSet<RealtimePeer *> m_servicePeers;
    QHash<RealtimePeer *, QStringList> m_usersOfPeer; // where each peer is listed
    QHash<BatchKey, Batch> m_batches; // collected during one turn of the event loop
    int m_openSockets = 0;
    QHash<QString, int> m_socketsByAddress;
    QTimer m_flush;
    int m_nextSubscriptionId = 0;
};
