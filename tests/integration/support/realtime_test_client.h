#pragma once

#include <QJsonObject>
#include <QList>
#include <QWebSocket>
#include <functional>

// The row a postgres_changes message carries (empty for other messages).
QJsonObject changedRecord(const QJsonObject &message);

// A realtime WebSocket for tests: connects, sends Phoenix messages and waits for answers.
class RealtimeTestClient : public QObject
{
    Q_OBJECT
public:
    RealtimeTestClient(
        const QString &serverUrl, const QByteArray &apikey, const QString &vsn = QStringLiteral("1.0.0"));

    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QString &topic, const QString &event, const QJsonObject &payload, int ref);
    void sendRaw(const QString &text) { m_socket.sendTextMessage(text); }

    // Joins a channel on one table; returns the join reply.
    QJsonObject join(
        const QString &channel, const QString &table, const QString &filter, const QByteArray &token);

    // The first received message (v1 object) that satisfies the predicate, waiting up to timeoutMs.
    std::optional<QJsonObject> waitFor(
        const std::function<bool(const QJsonObject &)> &predicate, int timeoutMs = 5000);
    // Change events received so far on a topic.
    QList<QJsonObject> changes(const QString &topic) const;
    bool waitForDisconnect(int timeoutMs);
    QList<QString> rawMessages() const { return m_raw; }

private:
    QWebSocket m_socket;
    QList<QJsonObject> m_messages;
    QList<QString> m_raw;
    int m_nextRef = 100;
};
