#include "db/pg_pool.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPool, "tavrel.server.pool")

namespace {

// A job goes out at most this often: once, and again after a connection ended under it.
constexpr int kMaxAttempts = 3;
constexpr int kMaxReconnectPauseMs = 2000;

} // namespace

PgPool::PgPool(QByteArray conninfo, Options options, QObject *parent)
    : QObject(parent)
    , m_conninfo(std::move(conninfo))
    , m_options(options)
{ }

bool PgPool::open(QString *error)
{
    for (int i = 0; i < m_options.size; ++i) {
        auto *connection = new PgConnection(m_conninfo, m_options.statementTimeoutMs, this);
        if (!connection->connectNow(error))
            return false;
        connect(connection, &PgConnection::idle, this, &PgPool::dispatch);
        connect(connection, &PgConnection::lost, this, [this, connection] { reconnect(connection); });
        m_connections.append(connection);
    }
    return true;
}

void PgPool::submit(QList<PgStatement> statements, PgConnection::Callback done)
{
    const bool anyIdle = std::any_of(
        m_connections.cbegin(), m_connections.cend(), [](const PgConnection *c) { return c->isReady(); });
    if (!anyIdle && isFull()) {
        PgReply reply;
        reply.error = PgError { "53300", "too many requests are waiting for the database", {}, {} };
        // Answered from the event loop, as every other job is.
        QTimer::singleShot(0, this,
            [done = std::move(done), reply = std::move(reply)]() mutable { done(std::move(reply)); });
        return;
    }
    m_queue.enqueue(Job { std::move(statements), std::move(done) });
    dispatch();
}

void PgPool::dispatch()
{
    for (PgConnection *connection : std::as_const(m_connections)) {
        if (m_queue.isEmpty())
            return;
        // A connection the database ended while it was idle is noticed here, before a job is
        // sent into it; it reconnects on its own.
        if (!connection->isReady() || !connection->checkAlive())
            continue;
        Job job = m_queue.dequeue();
        ++job.attempts;
        QList<PgStatement> statements = job.statements; // shared, kept for a second attempt
        connection->run(std::move(statements), [this, job = std::move(job)](PgReply reply) mutable {
            if (reply.retryable && job.attempts < kMaxAttempts) {
                qCInfo(lcPool) << "sending a job again after its connection ended";
                m_queue.prepend(std::move(job));
                dispatch();
                return;
            }
            job.done(std::move(reply));
        });
    }
}

void PgPool::reconnect(PgConnection *connection)
{
    QString error;
    if (connection->connectNow(&error)) {
        m_failedAttempts.remove(connection);
        qCInfo(lcPool) << "database connection restored";
        dispatch();
        return;
    }
    const int failures = ++m_failedAttempts[connection];
    if (failures == 1)
        qCWarning(lcPool).noquote() << "database unreachable:" << error;
    // One failed attempt can be a connection ended while it opened; a second one, after a
    // pause, means the database refuses us for now, and no waiting job would be answered.
    const bool anyOpen = std::any_of(
        m_connections.cbegin(), m_connections.cend(), [](const PgConnection *c) { return !c->isBroken(); });
    if (!anyOpen && failures > 1)
        failWaitingJobs(error);
    const int pause = std::min(kMaxReconnectPauseMs, 100 << std::min(failures, 5));
    QTimer::singleShot(pause, connection, [this, connection] { reconnect(connection); });
}

void PgPool::failWaitingJobs(const QString &error)
{
    QQueue<Job> waiting;
    waiting.swap(m_queue);
    for (Job &job : waiting) {
        PgReply reply;
        reply.error = PgError { QByteArray(), error.toUtf8(), QByteArray(), QByteArray() };
        job.done(std::move(reply));
    }
}
