#pragma once

#include "http/http_request.h"
#include "http/http_response.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

struct HttpLimits
{
    int maxHeadBytes = 16 * 1024;
    qint64 maxBodyBytes = 16 * 1024 * 1024;
    // Smaller limits for paths under these prefixes; the first that matches counts.
    QList<QPair<QString, qint64>> bodyLimitsByPrefix;
    int maxConnections = 1000; // open at once, per server
    int maxConnectionsPerAddress = 100; // the same per client address (trusted proxies excepted)
    int headTimeoutMs = 10000;
    int bodyTimeoutMs = 60000;
    int idleTimeoutMs = 60000;

    qint64 maxBodyBytesFor(const QString &path) const
    {
        for (const auto &[prefix, limit] : bodyLimitsByPrefix) {
            if (path.startsWith(prefix))
                return limit;
        }
        return maxBodyBytes;
    }
};

// One client connection speaking HTTP/1.1 with keep-alive. Enforces the limits on every request
// (not only the first), answers "Expect: 100-continue", and handles one request at a time.
// A WebSocket upgrade is handed over untouched: the head is only peeked until then.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, HttpLimits limits, QObject *parent = nullptr);

    void send(const HttpResponse &response);

Q_SIGNALS:
    void requestReady(HttpRequest request);
    // The socket now belongs to the receiver; this object deletes itself afterwards.
    void upgradeRequested(QTcpSocket *socket, HttpRequest head);

private:
    enum class State
    {
        Head,
        Body,
        Waiting,
        Closing
    };
    void onReadyRead();
    bool parseHead();
    void readBody();
    void refuse(int status, const QByteArray &message);
    void closeSoon();

    QTcpSocket *m_socket;
    HttpLimits m_limits;
    State m_state = State::Head;
    HttpRequest m_request;
    qint64 m_bodyLength = 0;
    bool m_keepAlive = true;
    QTimer m_timer;
};
