#pragma once

#include "auth/caller.h"
#include "rest/row_filter.h"
#include "rest/table_catalog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QWebSocket>
#include <optional>

// One realtime WebSocket speaking the Phoenix channel protocol (JSON, v1 objects or v2 arrays):
// heartbeats, joins with postgres_changes subscriptions, token updates and leaves. It only keeps
// the subscriptions; RealtimeService decides what reaches it.
class RealtimePeer : public QObject
{
    Q_OBJECT
public:
    struct Subscription
    {
        int id = 0;
        QString table;
        QString event; // * INSERT UPDATE DELETE
        std::optional<RowFilter> filter;
    };
    struct Channel
    {
        QString topic;
        QString joinRef;
        Caller caller;
        QList<Subscription> subscriptions;
    };

    RealtimePeer(QWebSocket *socket, Caller keyCaller, bool arrayFraming, const ServerConfig &config,
        const TableCatalog &catalog, int idleTimeoutMs, int &nextSubscriptionId, QObject *parent = nullptr);

    const QHash<QString, Channel> &channels() const { return m_channels; }
    void send(const QString &topic, const QString &event, const QJsonObject &payload,
        const QJsonValue &ref = {}, const QString &joinRef = {});

Q_SIGNALS:
    // A channel was joined or left, or its caller changed.
    void channelsChanged();

private:
    void onMessage(const QString &text);
    void join(
        const QString &topic, const QJsonObject &payload, const QJsonValue &ref, const QString &joinRef);
    void updateToken(const QString &topic, const QJsonObject &payload);
    void leave(const QString &topic, const QJsonValue &ref);
    void reply(const QString &topic, const QJsonValue &ref, const QString &status,
        const QJsonObject &response, const QString &joinRef = {});

    QWebSocket *m_socket;
    Caller m_keyCaller;
    bool m_arrayFraming;
    const ServerConfig &m_config;
    const TableCatalog &m_catalog;
    int &m_nextSubscriptionId;
    QHash<QString, Channel> m_channels;
    QTimer m_idle;
};
