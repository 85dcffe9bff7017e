#include "http/http_server.h"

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
        auto *connection = new HttpConnection(socket, m_limits, this);
        connect(connection, &HttpConnection::requestReady, this,
            [this, connection](HttpRequest request) { serve(connection, std::move(request)); });
        connect(connection, &HttpConnection::upgradeRequested, this,
            [this](QTcpSocket *s, const HttpRequest &head) { m_upgrade(s, head); });
    }
}

QCoro::Task<> HttpServer::serve(QPointer<HttpConnection> connection, HttpRequest request)
{
    const HttpResponse response = co_await m_handler(std::move(request));
    if (connection)
        connection->send(response);
}
