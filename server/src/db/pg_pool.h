#pragma once

#include "db/pg_connection.h"

#include <QHash>
#include <QObject>
#include <QQueue>
#include <coroutine>

// A fixed set of connections as the authenticator role and a queue of jobs. Jobs wait in the
// queue while every connection is busy; a job that finds maxWaiting jobs waiting fails at once
// (SQLSTATE 53300), so a flood of requests cannot pile up without end. A lost connection is opened again at
// once, then with growing pauses while the database stays unreachable. Its job is sent again when the
// database cannot have committed it; otherwise the job fails with the connection error. While no connection
// can be opened, waiting jobs fail instead of hanging.
class PgPool : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int size = 4;
        int maxWaiting = 256;
        int statementTimeoutMs = 0; // 0: none
    };
    PgPool(QByteArray conninfo, Options options, QObject *parent = nullptr);

    bool open(QString *error);
    void submit(QList<PgStatement> statements, PgConnection::Callback done);
    bool isFull() const { return m_queue.size() >= m_options.maxWaiting; }

    // co_await pool.run({...}) inside a QCoro::Task.
    class Awaitable
    {
    public:
        Awaitable(PgPool *pool, QList<PgStatement> statements)
            : m_pool(pool)
            , m_statements(std::move(statements))
        { }
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_pool->submit(std::move(m_statements), [this, handle](PgReply reply) {
                m_reply = std::move(reply);
                handle.resume();
            });
        }
        PgReply await_resume() { return std::move(m_reply); }

    private:
        PgPool *m_pool;
        QList<PgStatement> m_statements;
        PgReply m_reply;
    };

    Awaitable run(QList<PgStatement> statements) { return Awaitable(this, std::move(statements)); }
    Awaitable run(PgStatement statement) { return run(QList<PgStatement> { std::move(statement) }); }

private:
    struct Job
    {
        QList<PgStatement> statements;
        PgConnection::Callback done;
        int attempts = 0;
    };
    void dispatch();
    void reconnect(PgConnection *connection);
    void failWaitingJobs(const QString &error);

    QByteArray m_conninfo;
    Options m_options;
    QList<PgConnection *> m_connections;
    QHash<PgConnection *, int> m_failedAttempts;
    QQueue<Job> m_queue;
};
