/*
 * Builds the server's services and runs them. start() loads the table catalog and opens the pool,
 * starts realtime and functions, then listens for HTTP with the configured limits. After that it
 * fills in the default public URL and issuer and begins housekeeping every minute. route()
 * dispatches each request by path prefix, and upgrade() hands sockets to realtime. If start()
 * fails partway, it returns the first error and leaves the later steps undone.
 */
#include "server_app.h"

#include "auth/auth_error.h"
#include "functions/functions_service.h"
#include "realtime/realtime_service.h"
#include "rest/postgrest_error.h"

using namespace Qt::StringLiterals;

namespace {

// Too many requests already wait for the database: a new one is turned away before it adds to
// them, in the shape of the API it was meant for.
HttpResponse databaseBusy(const HttpRequest &request)
{
    const QString message = u"Too many requests are waiting for the database"_s;
    HttpResponse response;
    // The 503 reply takes the error shape of the API the path belongs to: auth, functions, or the
    // REST default.
    if (request.path.startsWith("/auth/v1/"_L1))
        response = authError(request, 503, u"unexpected_failure"_s, message);
    else if (request.path.startsWith("/functions/v1/"_L1))
        response = HttpResponse::json(503, QJsonObject { { u"error"_s, u"server_busy"_s } });
    else
        response = restError(503, u"PGRST003"_s, message);
    // Asks the client to retry after one second.
    return response.withHeader("Retry-After", "1");
}

} // namespace

// Members are built in their declared order, so m_config is already moved in when the pool reads
// it. The catalog exists, still empty, when the REST service receives it.
ServerApp::ServerApp(ServerConfig config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_pool(m_config.databaseUrl,
          PgPool::Options { m_config.poolSize, m_config.maxWaitingQueries, m_config.statementTimeoutMs })
    , m_limiter(m_pool)
    , m_auth(m_config, m_pool, m_limiter)
    , m_rest(m_config, m_catalog, m_pool)
{
    m_housekeeping.setInterval(60 * 1000);
    // Runs the stale-row cleanup every minute once start() starts the timer.
    connect(&m_housekeeping, &QTimer::timeout, this, [this] { removeStaleRows(); });
}

ServerApp::~ServerApp() = default;

QString ServerApp::start()
{
    // The catalog reads over its own short-lived connection before the pool is opened.
    QString error = m_catalog.load(m_config.databaseUrl);
    if (!error.isEmpty())
        return u"cannot read the tables: "_s + error;
    if (!m_pool.open(&error))
        return u"cannot connect to the database: "_s + error;
    // Realtime is created only after the catalog has loaded, because it takes the catalog.
    m_realtime = std::make_unique<RealtimeService>(m_config, m_catalog, m_pool);
    error = m_realtime->start();
    if (!error.isEmpty())
        return u"cannot listen for changes: "_s + error;
    m_functions = std::make_unique<FunctionsService>(m_config, m_auth, m_limiter);
    error = m_functions->start();
    if (!error.isEmpty())
        return error;

    const std::optional<ClientAddress> clients = ClientAddress::fromTrustedProxies(m_config.trustedProxies);
    if (!clients)
        return u"server/trusted_proxies holds something that is neither an address nor a subnet"_s;
    HttpLimits limits;
    limits.maxBodyBytes = m_config.maxBodyBytes;
    // Paths under these prefixes get their own body limit, and every other path gets maxBodyBytes.
    limits.bodyLimitsByPrefix = { { u"/auth/v1/"_s, m_config.maxAuthBodyBytes },
        { u"/functions/v1/"_s, m_config.maxFunctionsBodyBytes } };
    limits.maxHeadBytes = m_config.maxHeadBytes;
    limits.maxConnections = m_config.maxConnections;
    limits.maxConnectionsPerAddress = m_config.maxConnectionsPerAddress;
    m_http = std::make_unique<HttpServer>(
        limits, [this](HttpRequest r) { return route(std::move(r)); },
        [this](QTcpSocket *s, const HttpRequest &head) { upgrade(s, head); });
    m_http->setClientAddress(*clients);
    if (!m_http->listen(QHostAddress(m_config.bindAddress), m_config.port))
        return u"cannot listen on %1:%2: %3"_s.arg(m_config.bindAddress)
            .arg(m_config.port)
            .arg(m_http->errorString());
    // Uses the port actually bound, so a configured port of 0 yields the port the system chose.
    if (m_config.publicUrl.isEmpty())
        m_config.publicUrl = u"http://%1:%2"_s.arg(m_config.bindAddress).arg(m_http->port());
    // Runs after the public URL default, so a derived issuer includes that URL.
    if (m_config.jwtIssuer.isEmpty())
        m_config.jwtIssuer = m_config.publicUrl + u"/auth/v1"_s;
    // Cleans up once at startup, then on each timer tick.
    removeStaleRows();
    m_housekeeping.start();
    return {};
}

// Rows that only time makes useless: counts of ended rate-limit windows, sign-ins never finished.
QCoro::Task<> ServerApp::removeStaleRows()
{
    // The two cleanups run one after the other, never concurrently.
    co_await m_limiter.removeEndedWindows();
    co_await m_auth.removeStaleFlows();
}

quint16 ServerApp::port() const
{
    // Returns 0 until start() has created the HTTP server.
    return m_http ? m_http->port() : 0;
}

QCoro::Task<HttpResponse> ServerApp::route(HttpRequest request)
{
    const QString &path = request.path;
    // Health checks still answer while the pool's waiting queue is full.
    if (m_pool.isFull() && path != "/health"_L1)
        co_return databaseBusy(request);
    if (path.startsWith("/auth/v1/"_L1)) {
        // Links opened in a browser carry no key, as on a hosted project.
        static const QStringList open { u"/auth/v1/authorize"_s, u"/auth/v1/callback"_s, u"/auth/v1/verify"_s,
            u"/auth/v1/test-provider"_s, u"/auth/v1/health"_s };
        // Only a missing or invalid API key is rejected here. Every other caller state goes on to
        // the auth service unchanged.
        if (!open.contains(path)) {
            const Caller caller = Caller::resolve(request, m_config);
            if (caller.error == Caller::Error::MissingApiKey || caller.error == Caller::Error::InvalidApiKey)
                co_return restCallerError(caller);
        }
        co_return co_await m_auth.handle(std::move(request));
    }
    if (path.startsWith("/rest/v1/"_L1))
        co_return co_await m_rest.handle(std::move(request));
    if (path.startsWith("/functions/v1/"_L1))
        co_return co_await m_functions->handle(std::move(request));
    if (path == "/health"_L1)
        co_return HttpResponse::json(200, QJsonObject { { u"status"_s, u"ok"_s } });
    co_return HttpResponse::json(
        404, QJsonObject { { u"message"_s, u"no Route matched with those values"_s } });
}

void ServerApp::upgrade(QTcpSocket *socket, const HttpRequest &head)
{
    // m_http is created only after m_realtime, so upgrades arrive only once the realtime service
    // exists.
    m_realtime->accept(socket, head);
}
