/*
 * Serves one realtime WebSocket client. The constructor takes ownership of the socket, caps
 * message sizes and arms an idle timer that each incoming text message restarts. onMessage()
 * decodes the framing chosen for this socket, then routes heartbeats, joins, token updates and
 * leaves. join() checks the topic, the caller and each postgres_changes request, draws
 * subscription ids from a counter shared with the service, and stores the channel in m_channels.
 * Each change to m_channels emits channelsChanged, so that the owning service can re-index the
 * peer.
 */
#include "realtime/realtime_peer.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Per-socket caps: a join that would exceed 64 distinct topics, or that carries more than 32
// postgres_changes entries, is refused.
constexpr int kMaxChannels = 64;
constexpr int kMaxSubscriptionsPerChannel = 32;

} // namespace

RealtimePeer::RealtimePeer(QWebSocket *socket, Caller keyCaller, bool arrayFraming,
    const ServerConfig &config, const TableCatalog &catalog, int idleTimeoutMs, int &nextSubscriptionId,
    QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_keyCaller(std::move(keyCaller))
    , m_arrayFraming(arrayFraming)
    , m_config(config)
    , m_catalog(catalog)
    , m_nextSubscriptionId(nextSubscriptionId)
{
    // Parenting makes the socket die with the peer, and the peer in turn deletes itself once the
    // socket disconnects.
    m_socket->setParent(this);
    m_socket->setMaxAllowedIncomingMessageSize(256 * 1024);
    m_socket->setMaxAllowedIncomingFrameSize(256 * 1024);
    // A client that stays silent (no heartbeat) past the timeout is gone as far as we care.
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        m_socket->close(QWebSocketProtocol::CloseCodeGoingAway, u"heartbeat timeout"_s);
        // Gives the close handshake one second before the connection is torn down without it.
        QTimer::singleShot(1000, m_socket, &QWebSocket::abort);
    });
    m_idle.start();
    connect(m_socket, &QWebSocket::textMessageReceived, this, &RealtimePeer::onMessage);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, [this] {
        m_socket->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported, u"text frames only"_s);
    });
    connect(m_socket, &QWebSocket::disconnected, this, &QObject::deleteLater);
}

void RealtimePeer::send(const QString &topic, const QString &event, const QJsonObject &payload,
    const QJsonValue &ref, const QString &joinRef)
{
    QJsonDocument doc;
    if (m_arrayFraming) {
        // v2 framing is [join_ref, ref, topic, event, payload], with an empty joinRef or an
        // undefined ref sent as JSON null. For example, a push with neither gives [null, null,
        // "realtime:x", "system", {...}].
        doc = QJsonDocument(
            QJsonArray { joinRef.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(joinRef),
                ref.isUndefined() ? QJsonValue(QJsonValue::Null) : ref, topic, event, payload });
    } else {
        // v1 framing has no join_ref slot, so joinRef is not sent here.
        doc = QJsonDocument(
            QJsonObject { { u"topic"_s, topic }, { u"event"_s, event }, { u"payload"_s, payload },
                { u"ref"_s, ref.isUndefined() ? QJsonValue(QJsonValue::Null) : ref } });
    }
    m_socket->sendTextMessage(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
}

void RealtimePeer::reply(const QString &topic, const QJsonValue &ref, const QString &status,
    const QJsonObject &response, const QString &joinRef)
{
    send(topic, u"phx_reply"_s, QJsonObject { { u"status"_s, status }, { u"response"_s, response } }, ref,
        joinRef);
}

void RealtimePeer::onMessage(const QString &text)
{
    // Any text frame resets the idle timer, even one that is then ignored as malformed.
    m_idle.start();
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    QString topic, event, joinRef;
    QJsonObject payload;
    QJsonValue ref;
    // Framing is fixed per socket by the version chosen at connect, so a v2 array on a v1 socket,
    // or the reverse, is silently ignored. Missing fields become empty strings or objects through
    // the toString and toObject defaults.
    if (m_arrayFraming && doc.isArray() && doc.array().size() == 5) {
        const QJsonArray a = doc.array();
        joinRef = a[0].toString();
        ref = a[1];
        topic = a[2].toString();
        event = a[3].toString();
        payload = a[4].toObject();
    } else if (!m_arrayFraming && doc.isObject()) {
        const QJsonObject o = doc.object();
        topic = o.value(u"topic"_s).toString();
        event = o.value(u"event"_s).toString();
        payload = o.value(u"payload"_s).toObject();
        ref = o.value(u"ref"_s);
    } else {
        return; // not a message of this protocol; nothing sensible to answer
    }

    // Heartbeats are recognised only on the "phoenix" topic. Other events are routed by name
    // whatever their topic, and join() checks the topic prefix itself.
    if (topic == "phoenix"_L1 && event == "heartbeat"_L1)
        reply(topic, ref, u"ok"_s, {});
    else if (event == "phx_join"_L1)
        join(topic, payload, ref, joinRef);
    else if (event == "access_token"_L1)
        updateToken(topic, payload);
    else if (event == "phx_leave"_L1)
        leave(topic, ref);
    else if (m_channels.contains(topic))
        reply(topic, ref, u"error"_s, { { u"reason"_s, u"unsupported event"_s } });
    else
        reply(topic, ref, u"error"_s, { { u"reason"_s, u"unmatched topic"_s } });
}

void RealtimePeer::join(
    const QString &topic, const QJsonObject &payload, const QJsonValue &ref, const QString &joinRef)
{
    auto refuse = [&](const QString &reason) {
        reply(topic, ref, u"error"_s, { { u"reason"_s, reason } }, joinRef);
    };
    if (!topic.startsWith("realtime:"_L1))
        return refuse(u"unmatched topic"_s);
    // Rejoining an already joined topic is allowed even at the cap, and the new channel replaces
    // the old one.
    if (!m_channels.contains(topic) && m_channels.size() >= kMaxChannels)
        return refuse(u"too many channels"_s);

    Channel channel;
    channel.topic = topic;
    channel.joinRef = joinRef;
    channel.caller = m_keyCaller;
    const QString token = payload.value(u"access_token"_s).toString();
    // An access_token in the join payload replaces the API key's caller for this channel only.
    if (!token.isEmpty())
        channel.caller = Caller::fromToken(token.toUtf8(), m_config);
    if (!channel.caller.ok())
        return refuse(
            channel.caller.error == Caller::Error::ExpiredJwt ? u"Token has expired"_s : u"Invalid JWT"_s);

    const QJsonArray requested = payload.value(u"config"_s).toObject().value(u"postgres_changes"_s).toArray();
    // Any invalid entry refuses the whole join, because nothing is stored until every entry has
    // passed.
    if (requested.size() > kMaxSubscriptionsPerChannel)
        return refuse(u"too many subscriptions"_s);
    QJsonArray accepted;
    for (const QJsonValue &value : requested) {
        QJsonObject change = value.toObject();
        const QString event = change.value(u"event"_s).toString();
        const QString schema = change.value(u"schema"_s).toString();
        const QString table = change.value(u"table"_s).toString();
        const TableCatalog::Table *known = m_catalog.table(table);
        if (schema != "public"_L1 || !known)
            return refuse(u"Unable to subscribe to changes with given parameters: no such table"_s);
        if (event != "*"_L1 && event != "INSERT"_L1 && event != "UPDATE"_L1 && event != "DELETE"_L1)
            return refuse(u"Unable to subscribe to changes with given parameters: unknown event"_s);
        // Ids come from a counter shared by all peers of the service, so they are unique across
        // sockets.
        Subscription subscription { ++m_nextSubscriptionId, table, event, std::nullopt };
        const QString filter = change.value(u"filter"_s).toString();
        if (!filter.isEmpty()) {
            subscription.filter = RowFilter::parseSubscription(filter);
            // The filter's column must exist on the table, so a filter on an unknown column is
            // refused at join time.
            if (!subscription.filter || !known->hasColumn(subscription.filter->column))
                return refuse(u"Unable to subscribe to changes with given parameters: bad filter"_s);
        }
        // The accepted entry echoes the request with its id added, which lets the client match
        // later postgres_changes pushes to its subscriptions.
        change.insert(u"id"_s, subscription.id);
        accepted.append(change);
        channel.subscriptions.append(subscription);
    }
    // Stored and signalled before replying, so the service has re-indexed the channel by the time
    // the client receives ok.
    m_channels.insert(topic, channel);
    Q_EMIT channelsChanged();
    reply(topic, ref, u"ok"_s, { { u"postgres_changes"_s, accepted } }, joinRef);
    if (!channel.subscriptions.isEmpty()) {
        send(topic, u"system"_s,
            { { u"extension"_s, u"postgres_changes"_s }, { u"status"_s, u"ok"_s },
                { u"message"_s, u"Subscribed to PostgreSQL"_s }, { u"channel"_s, topic.mid(9) } },
            {}, joinRef);
    }
}

void RealtimePeer::updateToken(const QString &topic, const QJsonObject &payload)
{
    auto it = m_channels.find(topic);
    // A token for a topic that was never joined is ignored without any reply.
    if (it == m_channels.end())
        return;
    const Caller caller = Caller::fromToken(payload.value(u"access_token"_s).toString().toUtf8(), m_config);
    if (caller.ok()) {
        // A valid token swaps the channel's caller, and re-indexing then moves the peer to the new
        // user's set.
        it->caller = caller;
        Q_EMIT channelsChanged();
        return;
    }
    const QString joinRef = it->joinRef;
    // An invalid token ends the channel: it is removed first, and then the client is told why and
    // sent phx_close.
    m_channels.erase(it);
    Q_EMIT channelsChanged();
    send(topic, u"system"_s,
        { { u"extension"_s, u"system"_s }, { u"status"_s, u"error"_s },
            { u"message"_s,
                caller.error == Caller::Error::ExpiredJwt ? u"Token has expired"_s : u"Invalid JWT"_s },
            { u"channel"_s, topic.mid(9) } },
        {}, joinRef);
    send(topic, u"phx_close"_s, {}, {}, joinRef);
}

void RealtimePeer::leave(const QString &topic, const QJsonValue &ref)
{
    // Read before removal. For a topic that was never joined it is empty, yet the leave is still
    // acknowledged with ok and phx_close.
    const QString joinRef = m_channels.value(topic).joinRef;
    if (m_channels.remove(topic))
        Q_EMIT channelsChanged();
    reply(topic, ref, u"ok"_s, {}, joinRef);
    send(topic, u"phx_close"_s, {}, {}, joinRef);
}
