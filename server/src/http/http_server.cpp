#include "http/http_server.h"

namespace {

void refuseBusy(QTcpSocket *socket)
{
    static const QByteArray body = R"({"message":"too many connections"})";
    socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: 1\r\n"
                  "Connection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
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
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_openConnections >= m_limits.maxConnections) {
            refuseBusy(socket);
            continue;
        }
        auto *connection = new HttpConnection(socket, m_limits, this);
        // A connection that turned into a WebSocket counts against the realtime limits instead.
        ++m_openConnections;
        connect(connection, &QObject::destroyed, this, [this] { --m_openConnections; });
        connect(connection, &HttpConnection::requestReady, this,
            [this, connection](HttpRequest request) { serve(connection, std::move(request)); });
        connect(connection, &HttpConnection::upgradeRequested, this, [this](QTcpSocket *s, HttpRequest head) {
            head.client = m_clients.resolve(head.peer, head.header("x-forwarded-for"));
            m_upgrade(s, head);
        });
    }
}

QCoro::Task<> HttpServer::serve(QPointer<HttpConnection> connection, HttpRequest request)
{
    request.client = m_clients.resolve(request.peer, request.header("x-forwarded-for"));
    const HttpResponse response = co_await m_handler(std::move(request));
    if (connection)
        connection->send(response);
}
