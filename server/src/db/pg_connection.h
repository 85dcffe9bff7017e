#pragma once

#include "db/pg_types.h"

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

// One non-blocking libpq connection on the Qt event loop. A job is a list of statements sent as
// one pipeline; they run in the pipeline's single implicit transaction, so a failing statement
// rolls back the ones before it. When the database ends the connection, the job fails (marked
// retryable when it cannot have been committed) and lost() is emitted; connectNow() opens it again.
class PgConnection : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(PgReply)>;

    // statementTimeoutMs: how long one statement may run (0: no limit).
    PgConnection(QByteArray conninfo, int statementTimeoutMs, QObject *parent = nullptr);
    ~PgConnection() override;

    bool connectNow(QString *error = nullptr);
    bool isReady() const { return m_conn && !m_busy; }
    bool isBroken() const;
    // Reads what arrived while the connection was idle. False, and lost() follows, when the
    // database has ended the connection in the meantime.
    bool checkAlive();
    void run(QList<PgStatement> statements, Callback done);

Q_SIGNALS:
    void idle();
    void lost();

private:
    void onReadable();
    void onWritable();
    void flush();
    void finish(PgReply reply);
    void fail(const QByteArray &message, bool retryable = false);
    bool interruptedBeforeCommit() const;
    void disconnectNow();
    static void readResult(pg_result *res, const PgStatement &statement, PgResult &out);
    static void onNotice(void *self, const pg_result *notice);

    QByteArray m_conninfo;
    int m_statementTimeoutMs;
    pg_conn *m_conn = nullptr;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    bool m_busy = false;
    bool m_closing = false; // the database announced that it ends this connection
    QList<PgStatement> m_statements;
    int m_resultIndex = 0;
    int m_errorIndex = -1; // the statement that reported m_reply's error
    PgReply m_reply;
    Callback m_done;
};
