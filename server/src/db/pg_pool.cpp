#include "db/pg_pool.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPool, "tavrel.server.pool")

PgPool::PgPool(QByteArray conninfo, int size, QObject *parent)
    : QObject(parent)
    , m_conninfo(std::move(conninfo))
    , m_size(size)
{ }

bool PgPool::open(QString *error)
{
    for (int i = 0; i < m_size; ++i) {
        auto *connection = new PgConnection(m_conninfo, this);
        if (!connection->connectNow(error))
            return false;
        connect(connection, &PgConnection::idle, this, &PgPool::dispatch);
        connect(connection, &PgConnection::lost, this, [this, connection] { reconnectLater(connection); });
        m_connections.append(connection);
    }
    return true;
}

void PgPool::submit(QList<PgStatement> statements, PgConnection::Callback done)
{
    m_queue.enqueue(Job { std::move(statements), std::move(done) });
    dispatch();
}

void PgPool::dispatch()
{
    for (PgConnection *connection : std::as_const(m_connections)) {
        if (m_queue.isEmpty())
            return;
        if (connection->isReady()) {
            Job job = m_queue.dequeue();
            connection->run(std::move(job.statements), std::move(job.done));
        }
    }
}

void PgPool::reconnectLater(PgConnection *connection)
{
    QTimer::singleShot(1000, connection, [this, connection] {
        QString error;
        if (connection->connectNow(&error)) {
            qCInfo(lcPool) << "database connection restored";
            dispatch();
        } else {
            qCWarning(lcPool) << "database still unreachable:" << error;
            reconnectLater(connection);
        }
    });
}
