/*
 * Accepts connections within the open-connection limits, wraps each one in an HttpConnection, and
 * keeps counts per address that drop when that connection is destroyed. Each complete request gets
 * its client address resolved and runs through the handler coroutine; the answer goes back only
 * while the connection still exists.
 */
#include "http/http_server.h"

namespace {

void refuse(QTcpSocket *socket, const QByteArray &statusLine, const QByteArray &message)
{
    // The message goes into the JSON without escaping, so it must contain no quote or backslash.
    const QByteArray body = R"({"message":")" + message + R"("})";
    socket->write("HTTP/1.1 " + statusLine
        + "\r\nContent-Type: application/json\r\nRetry-After: 1\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // The socket frees itself on disconnect, or after 5 seconds if the peer never completes the
    // close.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    QTimer::singleShot(5000, socket, &QObject::deleteLater);
}

} // namespace

HttpServer::HttpServer(HttpLimits limits, Handler handler, UpgradeHandler upgrade, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
    , m_handler(std::move(handler))
    , m_upgrade(std::move(upgrade))
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void HttpServer::onNewConnection()
{
    // Takes every pending connection, since one signal may stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_openConnections >= m_limits.maxConnections) {
            refuse(socket, "503 Service Unavailable", "too many connections");
            continue;
        }
        // A proxy's connections carry many clients; it must limit each of them itself.
        const QHostAddress peer = socket->peerAddress();
        const bool perAddress = !m_clients.isTrustedProxy(peer);
        // With the default limit of 100, the 101st connection from one address is refused while
        // the other 100 are still open.
        if (perAddress && m_connectionsByAddress.value(peer) >= m_limits.maxConnectionsPerAddress) {
            refuse(socket, "429 Too Many Requests", "too many connections from this address");
            continue;
        }
        auto *connection = new HttpConnection(socket, m_limits, this);
        // A connection that turned into a WebSocket counts against the realtime limits instead.
        ++m_openConnections;
        if (perAddress)
            ++m_connectionsByAddress[peer];
        // peer and perAddress are captured, so the decrement always matches the increment made
        // above.
        connect(connection, &QObject::destroyed, this, [this, peer, perAddress] {
            --m_openConnections;
            if (perAddress && --m_connectionsByAddress[peer] == 0)
                m_connectionsByAddress.remove(peer);
        });
        connect(connection, &HttpConnection::requestReady, this,
            [this, connection](HttpRequest request) { serve(connection, std::move(request)); });
        connect(connection, &HttpConnection::upgradeRequested, this, [this](QTcpSocket *s, HttpRequest head) {
            head.client = m_clients.resolve(head.peer, head.header("x-forwarded-for"));
            m_upgrade(s, head);
        });
    }
}

// The QPointer becomes null if the connection is destroyed while the handler awaits, and the
// answer is then dropped.
QCoro::Task<> HttpServer::serve(QPointer<HttpConnection> connection, HttpRequest request)
{
    request.client = m_clients.resolve(request.peer, request.header("x-forwarded-for"));
    const HttpResponse response = co_await m_handler(std::move(request));
    if (connection)
        connection->send(response);
}
