#pragma once

#include "http/client_address.h"
#include "http/http_connection.h"

#include <QCoroTask>
#include <QHash>
#include <QTcpServer>
#include <functional>

// Accepts connections and runs each complete request through the handler coroutine. An answer
// that arrives after its client has gone is dropped. Beyond the limit of open connections, a new
// one is answered 503 and closed at once; beyond the limit per client address, 429. Without that,
// one client could hold every connection (opened and left silent until the head timeout, again
// and again) and shut everyone else out.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<QCoro::Task<HttpResponse>(HttpRequest)>;
    using UpgradeHandler = std::function<void(QTcpSocket *, const HttpRequest &)>;

    HttpServer(HttpLimits limits, Handler handler, UpgradeHandler upgrade, QObject *parent = nullptr);

    // Who requests come from (HttpRequest::client); by default their TCP peer.
    void setClientAddress(ClientAddress clients) { m_clients = std::move(clients); }
    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }

private:
    void onNewConnection();
    QCoro::Task<> serve(QPointer<HttpConnection> connection, HttpRequest request);

    QTcpServer m_server;
    HttpLimits m_limits;
    int m_openConnections = 0;
    QHash<QHostAddress, int> m_connectionsByAddress;
    ClientAddress m_clients;
    Handler m_handler;
    UpgradeHandler m_upgrade;
};
