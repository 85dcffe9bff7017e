#pragma once

#include "platform/supabase/backend_config.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <chrono>

class AuthClient;
class RealtimeClient;

// How long to wait before connection attempt `attempt` (0 for the first after a loss): `first`,
// doubling with each failure in a row, never more than `last`.
std::chrono::milliseconds reconnectDelay(
    int attempt, std::chrono::milliseconds first, std::chrono::milliseconds last);

// One channel of the realtime socket: the change feed of one table, as the signed-in user may
// read it. Made by RealtimeClient::channel; deleting it leaves the channel.
class RealtimeChannel : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        // Waiting for the server to accept the join (also while the socket reconnects).
        Joining,
        Joined,
        // The server refused the join or closed the channel; errorReason() says why. Joined again
        // when a new access token arrives or the socket reconnects.
        Errored,
        // Left; hears nothing any more.
        Closed,
    };
    Q_ENUM(State)

    ~RealtimeChannel() override;

    QString name() const { return m_name; }
    QString table() const { return m_table; }
    QString filter() const { return m_filter; }
    State state() const { return m_state; }
    QString errorReason() const { return m_errorReason; }

    void leave();

Q_SIGNALS:
    // A row of the table changed (one per notification; what changed is not read).
    void changed();
    void stateChanged(RealtimeChannel::State state);

private:
    friend class RealtimeClient;
    RealtimeChannel(RealtimeClient *client, QString name, QString table, QString filter);

    QString topic() const;
    void setState(State state, const QString &reason = {});

    QPointer<RealtimeClient> m_client;
    QString m_name;
    QString m_table;
    QString m_filter;
    State m_state = State::Joining;
    QString m_errorReason;
};

// The backend's realtime socket (Phoenix protocol, JSON framing 1.0.0): channels on tables'
// change feeds, joined with the session's access token and kept so across token refreshes,
// dropped connections and server restarts. The socket opens with the first channel and closes
// when the last one is gone.
class RealtimeClient : public QObject
{
    Q_OBJECT

public:
    RealtimeClient(BackendConfig config, AuthClient &auth, QObject *parent = nullptr);
    ~RealtimeClient() override;

    // Joins `name` on all changes of public.`table` that match `filter` ("user_id=eq.<id>", or
    // empty for none). The channel is a child of this client; a name already open gives that
    // channel back.
    RealtimeChannel *channel(const QString &name, const QString &table, const QString &filter = {});

    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    // Tests shorten these. A heartbeat still unanswered when the next is due means the connection
    // is dead; a connection attempt gets as long as one heartbeat interval.
    void setHeartbeatInterval(std::chrono::milliseconds interval);
    void setReconnectDelays(std::chrono::milliseconds first, std::chrono::milliseconds last);

Q_SIGNALS:
    void connectedChanged(bool connected);

private:
    friend class RealtimeChannel;

    void openSocket();
    void onConnected();
    void onSocketGone();
    void onMessage(const QString &text);
    void onReply(const QString &topic, const QString &ref, const QJsonObject &payload);
    void onToken(const QByteArray &token);
    void sendHeartbeat();
    QString push(const QString &topic, const QString &event, const QJsonObject &payload);
    void join(RealtimeChannel *channel);
    void leave(RealtimeChannel *channel);
    void closeWhenIdle();
    QUrl socketUrl() const;

    BackendConfig m_config;
    AuthClient &m_auth;
    QWebSocket m_socket;
    // The token the channels were last given: the session's access token, or the key.
    QByteArray m_token;
    // Open channels by topic.
    QHash<QString, RealtimeChannel *> m_channels;
    // Join replies awaited: ref → topic.
    QHash<QString, QString> m_joinRefs;
    // Topics left whose closing message has not come yet; it must not close a later channel of
    // the same name.
    QHash<QString, int> m_leaving;
    quint64 m_nextRef = 0;
    QString m_heartbeatRef;
    QTimer m_heartbeat;
    QTimer m_connectTimeout;
    QTimer m_reconnect;
    QTimer m_closeWhenIdle;
    int m_failedAttempts = 0;
    std::chrono::milliseconds m_firstDelay { 1000 };
    std::chrono::milliseconds m_lastDelay { 30000 };
};
