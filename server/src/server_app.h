/*
 * Holds every server service by value or by unique_ptr. The declaration order is the construction
 * order: catalog, pool, limiter, auth and REST each take members declared before them.
 */
#pragma once

#include "auth/auth_service.h"
#include "auth/rate_limiter.h"
#include "config/server_config.h"
#include "db/pg_pool.h"
#include "http/http_server.h"
#include "rest/rest_service.h"
#include "rest/table_catalog.h"

#include <QObject>
#include <QTimer>
#include <memory>

// Forward declaration is enough here because these services are held by unique_ptr and created in
// start().
class RealtimeService;
class FunctionsService;

// Wires the services together and routes each request to one of them.
class ServerApp : public QObject
{
    Q_OBJECT
public:
    explicit ServerApp(ServerConfig config, QObject *parent = nullptr);
    // Defined out of line, where the forward-declared types are complete enough for unique_ptr to
    // destroy them.
    ~ServerApp() override;

    QString start(); // empty on success
    quint16 port() const;

private:
    QCoro::Task<HttpResponse> route(HttpRequest request);
    void upgrade(QTcpSocket *socket, const HttpRequest &head);
    QCoro::Task<> removeStaleRows();

    ServerConfig m_config;
    TableCatalog m_catalog;
    PgPool m_pool;
    RateLimiter m_limiter;
    AuthService m_auth;
    RestService m_rest;
    std::unique_ptr<RealtimeService> m_realtime;
    std::unique_ptr<FunctionsService> m_functions;
    std::unique_ptr<HttpServer> m_http;
    QTimer m_housekeeping;
};
