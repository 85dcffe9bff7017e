/*
 * Keeps one WebSocket to the backend's realtime service while any channel exists, and turns its
 * Phoenix-style messages into channel states and change signals. RealtimeClient holds the channels
 * by topic, joins each on every connect with the current access token, and matches replies to
 * their pushes by ref: heartbeats, joins, and leaves whose closing notice it swallows. A
 * disconnect, a connect timeout and an unanswered heartbeat all go through onSocketGone, which
 * demotes joined channels and schedules a reconnect with doubling delays. Leaving the last channel
 * closes the socket on the next turn of the event loop.
 */
#include "platform/supabase/realtime_client.h"

#include "platform/logging.h"
#include "platform/supabase/auth_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

std::chrono::milliseconds reconnectDelay(
    int attempt, std::chrono::milliseconds first, std::chrono::milliseconds last)
{
    // Doubles first once per earlier attempt and stops as soon as it reaches last, so it cannot
    // overflow: with 1000 ms and 30000 ms, attempt 3 gives 8000 ms, and attempt 10 stops at 32000
    // and is capped to 30000.
    std::chrono::milliseconds delay = first;
    for (int i = 0; i < attempt && delay < last; ++i)
        delay *= 2;
    return std::min(delay, last);
}

RealtimeChannel::RealtimeChannel(RealtimeClient *client, QString name, QString table, QString filter)
    : QObject(client)
    , m_client(client)
    , m_name(std::move(name))
    , m_table(std::move(table))
    , m_filter(std::move(filter))
{ }

RealtimeChannel::~RealtimeChannel()
{
    // A channel deleted while still open unregisters itself, so the client keeps no dangling
    // pointer to it.
    if (m_client && m_state != State::Closed)
        m_client->leave(this);
}

QString RealtimeChannel::topic() const
{
    return u"realtime:"_s + m_name;
}

void RealtimeChannel::leave()
{
    if (m_state == State::Closed)
        return;
    if (m_client)
        m_client->leave(this);
    setState(State::Closed);
}

void RealtimeChannel::setState(State state, const QString &reason)
{
    // The reason is updated even when the state stays the same, but stateChanged is emitted only
    // on a change.
    if (state == State::Errored)
        m_errorReason = reason;
    else if (state == State::Joined)
        m_errorReason.clear();
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

RealtimeClient::RealtimeClient(BackendConfig config, AuthClient &auth, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_auth(auth)
    , m_token(auth.bearer())
{
    m_heartbeat.setInterval(25s);
    connect(&m_heartbeat, &QTimer::timeout, this, &RealtimeClient::sendHeartbeat);
    m_connectTimeout.setSingleShot(true);
    m_connectTimeout.setInterval(25s);
    // An attempt that neither connects nor fails within the interval is aborted and handled as a
    // lost socket.
    connect(&m_connectTimeout, &QTimer::timeout, this, [this] {
        qCInfo(lcRealtime) << "the connection attempt timed out";
        m_socket.abort();
        onSocketGone();
    });
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, &RealtimeClient::openSocket);
    m_closeWhenIdle.setSingleShot(true);
    // With interval 0, closeWhenIdle runs once control returns to the event loop, after the caller
    // has finished.
    m_closeWhenIdle.setInterval(0);
    connect(&m_closeWhenIdle, &QTimer::timeout, this, &RealtimeClient::closeWhenIdle);

    connect(&m_socket, &QWebSocket::connected, this, &RealtimeClient::onConnected);
    connect(&m_socket, &QWebSocket::disconnected, this, &RealtimeClient::onSocketGone);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &RealtimeClient::onMessage);

    // Every auth event re-reads the bearer; onToken ignores it when the token is unchanged.
    m_auth.listen(
        this, [this](AuthClient::Event, const std::optional<AuthSession> &) { onToken(m_auth.bearer()); });
}

RealtimeClient::~RealtimeClient()
{
    // The socket's last reports must not reach a client whose timers are already gone. (The
    // channels, deleted after this, find their client pointer cleared and do not call back.)
    disconnect(&m_socket, nullptr, this, nullptr);
    m_socket.abort();
}

RealtimeChannel *RealtimeClient::channel(const QString &name, const QString &table, const QString &filter)
{
    // An open channel of the same name is returned as it is, with the table and filter it was made
    // with; the later arguments are ignored.
    if (RealtimeChannel *open = m_channels.value(u"realtime:"_s + name))
        return open;
    auto *channel = new RealtimeChannel(this, name, table, filter);
    m_channels.insert(channel->topic(), channel);
    if (isConnected())
        join(channel);
    else if (m_socket.state() == QAbstractSocket::UnconnectedState && !m_reconnect.isActive())
        openSocket();
    return channel;
}

void RealtimeClient::setHeartbeatInterval(std::chrono::milliseconds interval)
{
    m_heartbeat.setInterval(interval);
    // The connect timeout follows the heartbeat interval; both are 25 s by default.
    m_connectTimeout.setInterval(interval);
}

void RealtimeClient::setReconnectDelays(std::chrono::milliseconds first, std::chrono::milliseconds last)
{
    m_firstDelay = first;
    m_lastDelay = last;
}

QUrl RealtimeClient::socketUrl() const
{
    QUrl url = m_config.endpoint(u"/realtime/v1/websocket"_s);
    // http becomes ws and https becomes wss.
    url.setScheme(url.scheme() == "https"_L1 ? u"wss"_s : u"ws"_s);
    QUrlQuery query;
    query.addQueryItem(u"apikey"_s, m_config.publishableKey);
    query.addQueryItem(u"vsn"_s, u"1.0.0"_s);
    url.setQuery(query);
    return url;
}

void RealtimeClient::openSocket()
{
    // There is nothing to hear without channels, so a reconnect timer that fires after the last
    // one left opens nothing.
    if (m_channels.isEmpty())
        return;
    // The address carries the key: it is never logged.
    qCDebug(lcRealtime) << "connecting";
    m_connectTimeout.start();
    m_socket.open(socketUrl());
}

void RealtimeClient::onConnected()
{
    qCInfo(lcRealtime) << "connected";
    m_connectTimeout.stop();
    // A heartbeat still pending from the old socket must not make the first beat on this one read
    // as unanswered.
    m_heartbeatRef.clear();
    m_heartbeat.start();
    Q_EMIT connectedChanged(true);
    // A copy is iterated because stateChanged handlers run during join and may leave or create
    // channels.
    const QList<RealtimeChannel *> channels = m_channels.values();
    for (RealtimeChannel *channel : channels)
        join(channel);
}

void RealtimeClient::onSocketGone()
{
    // A late notice about a socket already replaced by a new attempt.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    // The heartbeat runs only while connected, so it tells whether connectedChanged(false) is
    // owed.
    const bool wasConnected = m_heartbeat.isActive();
    m_heartbeat.stop();
    m_connectTimeout.stop();
    m_heartbeatRef.clear();
    // Refs of the old socket can no longer be answered; pending joins are sent again on the next
    // connect.
    m_joinRefs.clear();
    m_leaving.clear();
    for (RealtimeChannel *channel : std::as_const(m_channels)) {
        // Errored channels keep their state; joined ones go back to Joining until they are joined
        // again.
        if (channel->state() == RealtimeChannel::State::Joined)
            channel->setState(RealtimeChannel::State::Joining);
    }
    if (wasConnected)
        Q_EMIT connectedChanged(false);
    // No new reconnect is started while one is scheduled, so duplicate disconnect notices count as
    // one attempt.
    if (m_channels.isEmpty() || m_reconnect.isActive())
        return;
    const std::chrono::milliseconds delay = reconnectDelay(m_failedAttempts++, m_firstDelay, m_lastDelay);
    qCInfo(lcRealtime) << "the socket is gone:" << m_socket.closeReason() << "- trying again in"
                       << delay.count() << "ms";
    m_reconnect.start(delay);
}

void RealtimeClient::sendHeartbeat()
{
    if (!m_heartbeatRef.isEmpty()) {
        qCInfo(lcRealtime) << "no answer to the last heartbeat; the connection counts as dead";
        m_socket.abort();
        onSocketGone();
        return;
    }
    m_heartbeatRef = push(u"phoenix"_s, u"heartbeat"_s, {});
}

QString RealtimeClient::push(const QString &topic, const QString &event, const QJsonObject &payload)
{
    // Refs count up from 1 over the client's life, so no two pushes get the same ref.
    const QString ref = QString::number(++m_nextRef);
    const QJsonObject message { { "topic"_L1, topic }, { "event"_L1, event }, { "payload"_L1, payload },
        { "ref"_L1, ref } };
    m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    return ref;
}

void RealtimeClient::join(RealtimeChannel *channel)
{
    channel->setState(RealtimeChannel::State::Joining);
    QJsonObject change { { "event"_L1, "*"_L1 }, { "schema"_L1, "public"_L1 },
        { "table"_L1, channel->table() } };
    if (!channel->filter().isEmpty())
        change.insert("filter"_L1, channel->filter());
    const QJsonObject config {
        { "broadcast"_L1, QJsonObject { { "ack"_L1, false }, { "self"_L1, false } } },
        { "presence"_L1, QJsonObject { { "enabled"_L1, false }, { "key"_L1, ""_L1 } } },
        { "postgres_changes"_L1, QJsonArray { change } },
        { "private"_L1, false },
    };
    const QJsonObject payload { { "config"_L1, config }, { "access_token"_L1, QString::fromUtf8(m_token) } };
    // The ref records which topic the join was for, so onReply can find the channel when the
    // answer comes.
    m_joinRefs.insert(push(channel->topic(), u"phx_join"_s, payload), channel->topic());
}

void RealtimeClient::leave(RealtimeChannel *channel)
{
    const QString topic = channel->topic();
    // Only the channel registered under its topic is removed, so a stale or second call does
    // nothing.
    if (m_channels.value(topic) != channel)
        return;
    m_channels.remove(topic);
    if (isConnected()) {
        push(topic, u"phx_leave"_s, {});
        // Counted per topic, since a channel may be left and made again under the same name before
        // the server confirms; each leave swallows one phx_close.
        ++m_leaving[topic];
    }
    // Closed once the caller is done: channels are often all left and new ones made at once (for
    // another user), which should not cost a reconnect.
    if (m_channels.isEmpty())
        m_closeWhenIdle.start();
}

void RealtimeClient::closeWhenIdle()
{
    if (!m_channels.isEmpty())
        return;
    m_reconnect.stop();
    // The next channel to come starts the back-off from its first delay.
    m_failedAttempts = 0;
    if (isConnected())
        m_socket.close();
    else
        m_socket.abort();
}

void RealtimeClient::onMessage(const QString &text)
{
    // The server answers: whatever went wrong before, the next loss starts the back-off afresh.
    m_failedAttempts = 0;
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString topic = message.value("topic"_L1).toString();
    const QString event = message.value("event"_L1).toString();
    const QJsonObject payload = message.value("payload"_L1).toObject();
    qCDebug(lcRealtime) << "received" << event << "on" << topic;
    if (event == "phx_reply"_L1) {
        onReply(topic, message.value("ref"_L1).toString(), payload);
        return;
    }
    if (event == "phx_close"_L1) {
        // The closing notice of a channel left here is consumed, so it never reaches a new channel
        // under the same topic.
        if (auto left = m_leaving.find(topic); left != m_leaving.end()) {
            if (--*left == 0)
                m_leaving.erase(left);
            return;
        }
    }
    RealtimeChannel *channel = m_channels.value(topic);
    if (!channel)
        return;
    if (event == "postgres_changes"_L1) {
        Q_EMIT channel->changed();
    } else if (event == "system"_L1 && payload.value("status"_L1).toString() == "error"_L1) {
        const QString reason = payload.value("message"_L1).toString();
        qCInfo(lcRealtime) << "channel" << channel->name() << "failed:" << reason;
        channel->setState(RealtimeChannel::State::Errored, reason);
    } else if (event == "phx_error"_L1 || event == "phx_close"_L1) {
        // Closed by the server without a word (after a system error the reason is kept).
        if (channel->state() != RealtimeChannel::State::Errored)
            channel->setState(RealtimeChannel::State::Errored, event);
    }
}

void RealtimeClient::onReply(const QString &topic, const QString &ref, const QJsonObject &payload)
{
    if (topic == "phoenix"_L1) {
        if (ref == m_heartbeatRef)
            m_heartbeatRef.clear();
        return;
    }
    // Replies to pushes other than joins, such as leaves or token updates, find no topic here and
    // are ignored.
    const QString joined = m_joinRefs.take(ref);
    RealtimeChannel *channel = m_channels.value(joined);
    if (!channel)
        return;
    if (payload.value("status"_L1).toString() == "ok"_L1) {
        qCDebug(lcRealtime) << "joined" << channel->name();
        channel->setState(RealtimeChannel::State::Joined);
        return;
    }
    const QString reason = payload.value("response"_L1).toObject().value("reason"_L1).toString();
    qCInfo(lcRealtime) << "the server refused to join" << channel->name() << ":" << reason;
    channel->setState(RealtimeChannel::State::Errored, reason);
}

void RealtimeClient::onToken(const QByteArray &token)
{
    // An event that leaves the token as it was changes nothing.
    if (token == m_token)
        return;
    m_token = token;
    // When not connected, the stored token is used by the joins of the next connect.
    if (!isConnected())
        return;
    // Signed out, the channels go on with the key, as the protocol's clients do: they then hear
    // only what the anonymous role may read (nothing of the user's), and hear the user's rows
    // again when a session's token comes back, without being joined anew.
    const QList<RealtimeChannel *> channels = m_channels.values();
    for (RealtimeChannel *channel : channels) {
        if (channel->state() == RealtimeChannel::State::Joined) {
            push(channel->topic(), u"access_token"_s, { { "access_token"_L1, QString::fromUtf8(token) } });
        } else {
            // A join still waiting may be answered for the old token, and a refused one may have
            // been refused for it: both ask again with the new one.
            join(channel);
        }
    }
}
