/*
 * Accepts realtime WebSocket upgrades and fans database change notifications out to them. accept()
 * checks the path, API key, protocol version and socket caps before handing the TCP socket to
 * QWebSocketServer, and onWebSocket() wraps each completed handshake in a RealtimePeer. Peers are
 * indexed by the users of their channels and by service-role use; they are re-indexed on
 * channelsChanged and dropped on destroyed. Each notification is split into per-row Changes, which
 * are collected into per-channel batches. A zero-interval timer flushes those batches once per
 * event-loop turn, and deliver() re-reads the rows under each subscriber's role before sending
 * them.
 */
#include "realtime/realtime_service.h"

#include "db/pg_pool.h"
#include "http/http_request.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrlQuery>
#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcServerRealtime, "tavrel.server.realtime")

namespace {

void refuseUpgrade(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &message)
{
    const QByteArray body = QJsonDocument(QJsonObject { { u"error"_s, QString::fromUtf8(message) } })
                                .toJson(QJsonDocument::Compact);
    // A plain HTTP answer, since no upgrade took place. Connection: close and Content-Length let
    // the client read the body and expect the close.
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // If the disconnect never completes, the socket is still deleted after 5 s.
    QTimer::singleShot(5000, socket, &QObject::deleteLater);
}

bool tokenExpired(const Caller &caller)
{
    const QJsonValue exp = caller.claims.value(u"exp"_s);
    // A token without a numeric exp claim never counts as expired. One whose exp equals the
    // current second already does.
    return exp.isDouble() && qint64(exp.toDouble()) <= QDateTime::currentSecsSinceEpoch();
}

bool wants(const RealtimePeer::Subscription &s, const QString &table, const QString &type)
{
    // "*" matches every change type on the table.
    return s.table == table && (s.event == "*"_L1 || s.event == type);
}

} // namespace

RealtimeService::RealtimeService(
    const ServerConfig &config, const TableCatalog &catalog, PgPool &pool, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_catalog(catalog)
    , m_pool(pool)
    , m_listener(config.databaseUrl, "tavrel_changes")
    , m_sockets(u"tavrel-realtime"_s, QWebSocketServer::NonSecureMode)
{
    connect(&m_listener, &PgListener::notified, this, &RealtimeService::onNotification);
    connect(&m_sockets, &QWebSocketServer::newConnection, this, &RealtimeService::onWebSocket);
    // Notifications that arrive together (a bulk upsert sends one per row) are checked together:
    // one query per subscriber and table instead of one per row.
    m_flush.setSingleShot(true);
    // With a zero interval, flush runs once control returns to the event loop, after every
    // notification already queued has been handled.
    m_flush.setInterval(0);
    connect(&m_flush, &QTimer::timeout, this, &RealtimeService::flush);
}

QString RealtimeService::start()
{
    QString error;
    // The listener must be running for any change to arrive, and its error text is passed back
    // unchanged.
    if (!m_listener.start(&error))
        return error;
    return {};
}

void RealtimeService::accept(QTcpSocket *socket, const HttpRequest &head)
{
    if (head.path != "/realtime/v1/websocket"_L1)
        return refuseUpgrade(socket, 404, "Not Found", "no Route matched with those values");
    // The apikey query parameter takes precedence over the apikey header when both are present.
    QByteArray key = head.queryValue(u"apikey"_s).toUtf8();
    if (key.isEmpty())
        key = head.header("apikey");
    if (key.isEmpty())
        return refuseUpgrade(socket, 401, "Unauthorized", "API key is missing");
    if (Caller::roleOfKey(key, m_config).isEmpty())
        return refuseUpgrade(socket, 401, "Unauthorized", "Invalid API key");
    const QString vsn = head.queryValue(u"vsn"_s);
    // A missing vsn is accepted and means v1 object framing, since onWebSocket() chooses arrays
    // only for "2.0.0".
    if (!vsn.isEmpty() && vsn != "1.0.0"_L1 && vsn != "2.0.0"_L1)
        return refuseUpgrade(socket, 400, "Bad Request", "unsupported protocol version");
    const QString address = head.client.toString();
    // The global cap is checked first, so a request over both caps gets 503 rather than 429.
    if (m_openSockets >= m_config.realtimeMaxSockets)
        return refuseUpgrade(socket, 503, "Service Unavailable", "too many realtime connections");
    if (m_socketsByAddress.value(address) >= m_config.realtimeMaxSocketsPerAddress)
        return refuseUpgrade(
            socket, 429, "Too Many Requests", "too many realtime connections from this address");
    // Counted before the handshake, so a handshake still in progress already holds a slot.
    countSocket(socket, address);
    m_sockets.handleConnection(socket);
}

// Counted until the connection ends, whether the handshake failed, the client left or we closed it.
void RealtimeService::countSocket(QTcpSocket *socket, const QString &address)
{
    ++m_openSockets;
    ++m_socketsByAddress[address];
    // disconnected and destroyed can both fire for one socket, and the shared flag lets only the
    // first of them release the counts. For example, with two sockets from one address, the first
    // to end leaves 1 and the second leaves 0 and removes the entry.
    auto counted = std::make_shared<bool>(true);
    const auto release = [this, address, counted] {
        if (!std::exchange(*counted, false))
            return;
        --m_openSockets;
        if (--m_socketsByAddress[address] <= 0)
            m_socketsByAddress.remove(address);
    };
    connect(socket, &QTcpSocket::disconnected, this, release);
    connect(socket, &QObject::destroyed, this, release);
}

void RealtimeService::onWebSocket()
{
    while (QWebSocket *socket = m_sockets.nextPendingConnection()) {
        // The handshake was checked in accept(); read the key and version again from its URL.
        const QUrlQuery query(socket->requestUrl());
        QByteArray key = query.queryItemValue(u"apikey"_s, QUrl::FullyDecoded).toUtf8();
        if (key.isEmpty())
            key = socket->request().rawHeader("apikey");
        // The key was already validated in accept(). It becomes the default caller for channels
        // that join without a token of their own.
        const Caller caller = Caller::fromToken(key, m_config);
        const bool arrayFraming = query.queryItemValue(u"vsn"_s) == "2.0.0"_L1;
        auto *client = new RealtimePeer(socket, caller, arrayFraming, m_config, m_catalog,
            m_config.realtimeIdleTimeoutSeconds * 1000, m_nextSubscriptionId, this);
        connect(client, &RealtimePeer::channelsChanged, this, [this, client] { index(client); });
        // Captures only the pointer, which unindex() uses as a key and never dereferences.
        connect(client, &QObject::destroyed, this, [this, client] { unindex(client); });
    }
}

void RealtimeService::index(RealtimePeer *peer)
{
    // Rebuilding from scratch drops the peer from users it no longer has a channel for.
    unindex(peer);
    QStringList users;
    for (const RealtimePeer::Channel &channel : peer->channels()) {
        // A peer with both service-role and user channels is listed in both indexes. dispatch()
        // then calls collect() once for each kind, so each channel is considered only once.
        if (channel.caller.role == "service_role"_L1)
            m_servicePeers.insert(peer);
        else if (channel.caller.isUser() && !users.contains(channel.caller.userId()))
            users.append(channel.caller.userId());
    }
    for (const QString &user : std::as_const(users))
        m_peersByUser[user].insert(peer);
    m_usersOfPeer.insert(peer, users);
}

// Only the address is used: the peer may be half destroyed.
void RealtimeService::unindex(RealtimePeer *peer)
{
    m_servicePeers.remove(peer);
    // take() also removes the peer's entry. User sets that become empty are erased, so the map
    // only holds users that still have listeners.
    for (const QString &user : m_usersOfPeer.take(peer)) {
        const auto it = m_peersByUser.find(user);
        if (it == m_peersByUser.end())
            continue;
        it->remove(peer);
        if (it->isEmpty())
            m_peersByUser.erase(it);
    }
}

void RealtimeService::onNotification(const QByteArray &payload)
{
    const QJsonObject n = QJsonDocument::fromJson(payload).object();
    const QString table = n.value(u"table"_s).toString();
    // Changes to tables outside the catalog are dropped, which also keeps later catalog lookups in
    // this file from returning null.
    if (!m_catalog.table(table))
        return;
    // Each row is a [key, owner] pair, while the table, type and timestamp are shared by every row
    // of the notification.
    for (const QJsonValue &row : n.value(u"rows"_s).toArray()) {
        const QJsonArray keyAndOwner = row.toArray();
        dispatch(Change { table, n.value(u"type"_s).toString(), keyAndOwner.at(0).toString(),
            keyAndOwner.at(1).toString(), n.value(u"at"_s).toString() });
    }
}

void RealtimeService::dispatch(const Change &change)
{
    // Rows whose owner is unknown (steps deleted with their task) reach the service role only.
    if (!change.owner.isEmpty()) {
        for (RealtimePeer *peer : m_peersByUser.value(change.owner))
            collect(peer, change, false);
    }
    // Service-role peers get every change, including ownerless ones.
    for (RealtimePeer *peer : std::as_const(m_servicePeers))
        collect(peer, change, true);
}

// Adds the change to the batches of the peer's channels that want it: its channels of the change's
// owner, or its service-role channels.
void RealtimeService::collect(RealtimePeer *peer, const Change &change, bool serviceChannels)
{
    for (const RealtimePeer::Channel &channel : peer->channels()) {
        const bool service = channel.caller.role == "service_role"_L1;
        // Channels whose token has expired receive nothing but stay joined.
        if (service != serviceChannels || tokenExpired(channel.caller))
            continue;
        if (!service && channel.caller.userId() != change.owner)
            continue;
        QList<int> ids;
        for (const RealtimePeer::Subscription &s : channel.subscriptions) {
            if (!wants(s, change.table, change.type))
                continue;
            // Cheap pre-check; row-level security still decides for whatever passes.
            if (s.filter && s.filter->column == "user_id"_L1 && s.filter->op == "eq"_L1
                && !change.owner.isEmpty() && s.filter->value != change.owner)
                continue;
            ids.append(s.id);
        }
        if (ids.isEmpty())
            continue;
        // Keyed by raw pointer and topic. The QPointer inside the batch tells whether the entry
        // still belongs to a living peer.
        Batch &batch = m_batches[BatchKey { peer, channel.topic }];
        if (!batch.client) // new, or left by a peer that has gone since
            batch = Batch { peer, channel.topic, {} };
        batch.changes.append({ change, ids });
        // Restarting the zero-interval timer keeps a single flush for everything collected in this
        // turn.
        m_flush.start();
    }
}

QJsonObject RealtimeService::changeData(const Change &change, const QJsonObject &record) const
{
    const TableCatalog::Table *table = m_catalog.table(change.table);
    QJsonArray columns;
    for (const QString &name : table->columns)
        columns.append(QJsonObject { { u"name"_s, name }, { u"type"_s, table->types.value(name) } });
    QJsonObject data { { u"schema"_s, u"public"_s }, { u"table"_s, change.table },
        { u"commit_timestamp"_s, change.at }, { u"type"_s, change.type }, { u"columns"_s, columns },
        { u"errors"_s, QJsonValue::Null } };
    // For a DELETE, the record built by deliver() goes into old_record and record stays empty;
    // every other type puts it into record.
    if (change.type == "DELETE"_L1) {
        data.insert(u"record"_s, QJsonObject {});
        data.insert(u"old_record"_s, record);
    } else {
        data.insert(u"record"_s, record);
        data.insert(u"old_record"_s, QJsonObject {});
    }
    return data;
}

void RealtimeService::flush()
{
    // Swapped out before delivering, so changes collected while deliveries are suspended go into a
    // new set of batches and trigger a new flush.
    const QHash<BatchKey, Batch> batches = std::exchange(m_batches, {});
    // Each deliver() coroutine is started without waiting for its database reads to finish.
    for (const Batch &batch : batches)
        deliver(batch);
}

QCoro::Task<> RealtimeService::deliver(Batch batch)
{
    if (!batch.client)
        co_return;
    // The caller is taken once, before any await, so a token update during the reads does not
    // change which role reads this batch.
    const Caller caller = batch.client->channels().value(batch.topic).caller;

    // The rows as this subscriber may read them, per table; deleted rows cannot be read again.
    QHash<QString, QHash<QString, QJsonObject>> visible;
    QHash<QString, QStringList> keysByTable;
    for (const auto &[change, ids] : std::as_const(batch.changes)) {
        // Deleted rows cannot be read back, so only inserts and updates are queried.
        if (change.type != "DELETE"_L1)
            keysByTable[change.table].append(change.key);
    }
    for (auto it = keysByTable.cbegin(); it != keysByTable.cend(); ++it) {
        const TableCatalog::Table *table = m_catalog.table(it.key());
        const QByteArray key = quoteIdent(table->primaryKey);
        // One query per table reads every changed row, aggregated as JSON text, and coalesce turns
        // an empty result into "[]".
        const QByteArray sql = "select coalesce(json_agg(_row), '[]')::text from public."
            + quoteIdent(table->name) + " _row where " + key + " = any($1)";
        QByteArrayList quoted;
        // Builds a PostgreSQL array literal in which each key is double-quoted, with backslashes
        // and quotes escaped. For example, the keys 7 and a"b give {"7","a\"b"}.
        for (QString k : it.value())
            quoted.append('"' + k.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s).toUtf8() + '"');
        const QByteArray keys = '{' + quoted.join(',') + '}';
        qCDebug(lcServerRealtime).noquote()
            << "reading" << it.value().size() << "changed rows of" << it.key() << "for" << batch.topic;
        // set_config with is_local set to true limits the role and claims to the current
        // transaction, so row-level security judges the select as this subscriber.
        const QList<PgStatement> statements {
            { "select set_config('role', $1, true), set_config('request.jwt.claims', $2, true)",
                { caller.role.toUtf8(), caller.claimsJson() } },
            { sql, { keys } },
        };
        const PgReply reply = co_await m_pool.run(statements);
        // If the read fails, that table's inserts and updates are not delivered in this batch.
        if (!reply.ok())
            continue;
        QHash<QString, QJsonObject> &rows = visible[it.key()];
        for (const QJsonValue &row : QJsonDocument::fromJson(reply.last().text(0, 0)).array())
            rows.insert(row.toObject().value(table->primaryKey).toVariant().toString(), row.toObject());
    }
    // The peer may have been destroyed, or the channel left, while the reads were pending.
    if (!batch.client || !batch.client->channels().contains(batch.topic))
        co_return;

    // Read again after the awaits, so the subscriptions reflect the channel as it is now.
    const RealtimePeer::Channel channel = batch.client->channels().value(batch.topic);
    for (const auto &[change, ids] : std::as_const(batch.changes)) {
        const TableCatalog::Table *table = m_catalog.table(change.table);
        QJsonObject record { { table->primaryKey, change.key } };
        if (change.type != "DELETE"_L1) {
            const QHash<QString, QJsonObject> rows = visible.value(change.table);
            const auto row = rows.constFind(change.key);
            if (row == rows.constEnd())
                continue; // this subscriber may not see the row (or it is gone again)
            record = *row;
        } else if (table->hasColumn(u"user_id"_s)) {
            record.insert(u"user_id"_s, change.owner);
        }
        QJsonArray matching;
        for (const RealtimePeer::Subscription &s : channel.subscriptions) {
            // collect() already chose the ids. Filters are checked against the row as read here,
            // and are skipped for deletes, since only the key and owner are known.
            if (ids.contains(s.id) && (change.type == "DELETE"_L1 || !s.filter || s.filter->matches(record)))
                matching.append(s.id);
        }
        if (!matching.isEmpty()) {
            batch.client->send(batch.topic, u"postgres_changes"_s,
                { { u"ids"_s, matching }, { u"data"_s, changeData(change, record) } }, {}, channel.joinRef);
        }
    }
}
