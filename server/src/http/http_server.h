#pragma once

#include "http/http_connection.h"

#include <QCoroTask>
#include <QTcpServer>
#include <functional>

// Accepts connections and runs each complete request through the handler coroutine. An answer
// that arrives after its client has gone is dropped.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<QCoro::Task<HttpResponse>(HttpRequest)>;
    using UpgradeHandler = std::function<void(QTcpSocket *, const HttpRequest &)>;

    HttpServer(HttpLimits limits, Handler handler, UpgradeHandler upgrade, QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }

private:
    void onNewConnection();
    QCoro::Task<> serve(QPointer<HttpConnection> connection, HttpRequest request);

    QTcpServer m_server;
    HttpLimits m_limits;
    Handler m_handler;
    UpgradeHandler m_upgrade;
};
