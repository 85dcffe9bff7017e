/*
 * Wraps a WebSocket to the server's realtime endpoint and keeps every received text message, both
 * raw and parsed as a JSON object, in arrival order. The constructor and the wait methods block by
 * running local event loops, and messages are only appended while such a loop runs. join sends a
 * join message and then uses waitFor to find the reply carrying its ref. changes filters the same
 * record later.
 */
#include "realtime_test_client.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

QJsonObject changedRecord(const QJsonObject &message)
{
    return message.value(u"payload"_s).toObject().value(u"data"_s).toObject().value(u"record"_s).toObject();
}

RealtimeTestClient::RealtimeTestClient(const QString &serverUrl, const QByteArray &apikey, const QString &vsn)
{
    QUrl url(serverUrl);
    // The scheme becomes ws and the path the realtime websocket path; host and port come from
    // serverUrl.
    url.setScheme(u"ws"_s);
    url.setPath(u"/realtime/v1/websocket"_s);
    url.setQuery(u"apikey="_s + QString::fromUtf8(apikey) + u"&vsn="_s + vsn);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        m_raw.append(text);
        m_messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QEventLoop loop;
    connect(&m_socket, &QWebSocket::connected, &loop, &QEventLoop::quit);
    connect(&m_socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    // Returns after connecting, after a disconnect, or after 10 s, whichever comes first. Callers
    // learn the outcome only through isConnected().
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    m_socket.open(url);
    loop.exec();
}

void RealtimeTestClient::send(const QString &topic, const QString &event, const QJsonObject &payload, int ref)
{
    const QJsonObject message { { u"topic"_s, topic }, { u"event"_s, event }, { u"payload"_s, payload },
        { u"ref"_s, QString::number(ref) } };
    m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

QJsonObject RealtimeTestClient::join(
    const QString &channel, const QString &table, const QString &filter, const QByteArray &token)
{
    QJsonObject change { { u"event"_s, u"*"_s }, { u"schema"_s, u"public"_s }, { u"table"_s, table } };
    if (!filter.isEmpty())
        change.insert(u"filter"_s, filter);
    QJsonObject payload { { u"config"_s,
        QJsonObject { { u"broadcast"_s, QJsonObject { { u"ack"_s, false }, { u"self"_s, false } } },
            { u"presence"_s, QJsonObject { { u"enabled"_s, false }, { u"key"_s, u""_s } } },
            { u"postgres_changes"_s, QJsonArray { change } }, { u"private"_s, false } } } };
    if (!token.isEmpty())
        payload.insert(u"access_token"_s, QString::fromUtf8(token));
    // Refs start at 101 because m_nextRef is pre-incremented from 100. Each join gets its own ref,
    // so a reply to an earlier join never matches.
    const int ref = ++m_nextRef;
    const QString topic = u"realtime:"_s + channel;
    send(topic, u"phx_join"_s, payload, ref);
    const auto reply = waitFor([&](const QJsonObject &m) {
        return m.value(u"event"_s).toString() == "phx_reply"_L1
            && m.value(u"ref"_s).toString() == QString::number(ref);
    });
    // A timeout yields an empty object.
    return reply.value_or(QJsonObject {});
}

std::optional<QJsonObject> RealtimeTestClient::waitFor(
    const std::function<bool(const QJsonObject &)> &predicate, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Scanning starts at index 0, so messages that arrived before the call, even ones an earlier
    // wait matched, are tested too.
    qsizetype checked = 0;
    while (true) {
        for (; checked < m_messages.size(); ++checked) {
            if (predicate(m_messages[checked]))
                return m_messages[checked];
        }
        if (timer.elapsed() >= timeoutMs)
            return std::nullopt;
        // The constructor's recording slot was connected first and so runs before this quit, which
        // means the new message is already in m_messages when the scan resumes. The wait is the
        // remaining time, at least 1 ms; for example, 4990 ms elapsed of 5000 leaves a 10 ms wait.
        QEventLoop loop;
        connect(&m_socket, &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::max<qint64>(1, timeoutMs - timer.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QList<QJsonObject> RealtimeTestClient::changes(const QString &topic) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &m : m_messages) {
        if (m.value(u"event"_s).toString() == "postgres_changes"_L1
            && m.value(u"topic"_s).toString() == topic)
            out.append(m);
    }
    return out;
}

bool RealtimeTestClient::waitForDisconnect(int timeoutMs)
{
    // An already closed socket returns true without waiting.
    if (!isConnected())
        return true;
    QEventLoop loop;
    connect(&m_socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !isConnected();
}
