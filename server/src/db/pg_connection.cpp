#include "db/pg_connection.h"

#include <QLoggingCategory>
#include <QTimer>
#include <libpq-fe.h>

Q_LOGGING_CATEGORY(lcDb, "tavrel.server.db")

PgConnection::PgConnection(QByteArray conninfo, int statementTimeoutMs, QObject *parent)
    : QObject(parent)
    , m_conninfo(std::move(conninfo))
    , m_statementTimeoutMs(statementTimeoutMs)
{ }

PgConnection::~PgConnection()
{
    disconnectNow();
}

void PgConnection::disconnectNow()
{
    m_readNotifier.reset();
    m_writeNotifier.reset();
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}

bool PgConnection::isBroken() const
{
    return !m_conn || PQstatus(m_conn) != CONNECTION_OK;
}

bool PgConnection::connectNow(QString *error)
{
    disconnectNow();
    m_closing = false;
    m_conn = PQconnectdb(m_conninfo.constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        if (error)
            *error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        disconnectNow();
        return false;
    }
    PQsetNoticeReceiver(m_conn, &PgConnection::onNotice, this);
    // Timestamps leave the database in UTC, whatever the server's zone. A runaway statement
    // (a costly filter, a lock held elsewhere) gives its connection back after the timeout.
    const QByteArray setup = "set timezone = 'UTC'; set statement_timeout = "
        + QByteArray::number(qMax(0, m_statementTimeoutMs));
    PGresult *r = PQexec(m_conn, setup.constData());
    const bool zoneSet = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!zoneSet || PQsetnonblocking(m_conn, 1) != 0 || PQenterPipelineMode(m_conn) != 1) {
        if (error)
            *error = zoneSet ? QStringLiteral("cannot enter pipeline mode")
                             : QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        disconnectNow();
        return false;
    }
    const int fd = PQsocket(m_conn);
    m_readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    m_writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &PgConnection::onReadable);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &PgConnection::onWritable);
    return true;
}

void PgConnection::onNotice(void *self, const pg_result *notice)
{
    const QByteArray severity(PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED));
    const QByteArray state(PQresultErrorField(notice, PG_DIAG_SQLSTATE));
    // A backend that is told to end (terminated, shut down, idle too long) says so before it
    // closes the socket; while no job runs this arrives as a notice.
    if (severity == "FATAL" || severity == "PANIC") {
        static_cast<PgConnection *>(self)->m_closing = true;
        qCInfo(lcDb).noquote() << "database ends the connection:" << state
                               << PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY);
    } else {
        // Only the state: a message can quote the values of a row.
        qCDebug(lcDb).noquote() << "database notice:" << severity << state;
    }
}

bool PgConnection::checkAlive()
{
    if (!m_conn)
        return false;
    if (m_busy)
        return true;
    const bool consumed = PQconsumeInput(m_conn) == 1;
    if (consumed)
        PQisBusy(m_conn); // parses what arrived: a backend's farewell reaches onNotice()
    if (!consumed || m_closing || PQstatus(m_conn) != CONNECTION_OK) {
        fail("connection to the database lost");
        return false;
    }
    return true;
}

void PgConnection::run(QList<PgStatement> statements, Callback done)
{
    Q_ASSERT(isReady());
    m_busy = true;
    m_done = std::move(done);
    m_reply = PgReply {};
    m_statements = std::move(statements);
    m_resultIndex = 0;
    m_errorIndex = -1;
    for (const PgStatement &s : std::as_const(m_statements)) {
        QList<const char *> values;
        QList<int> lengths;
        values.reserve(s.params.size());
        for (const PgValue &p : s.params) {
            values.append(p ? p->constData() : nullptr);
            lengths.append(p ? int(p->size()) : 0);
        }
        if (!PQsendQueryParams(m_conn, s.sql.constData(), int(values.size()), nullptr, values.constData(),
                lengths.constData(), nullptr, 0)) {
            fail(PQerrorMessage(m_conn), true); // no end of the pipeline was sent: nothing can commit
            return;
        }
        m_reply.results.append(PgResult {});
    }
    if (!PQpipelineSync(m_conn)) {
        fail(PQerrorMessage(m_conn));
        return;
    }
    flush();
}

void PgConnection::flush()
{
    const int r = PQflush(m_conn);
    if (r < 0)
        fail(PQerrorMessage(m_conn));
    else
        m_writeNotifier->setEnabled(r == 1);
}

void PgConnection::onWritable()
{
    if (m_conn)
        flush();
}

void PgConnection::onReadable()
{
    if (!m_conn)
        return;
    // Even when the socket has closed, what arrived before is read: it says how far the job got.
    const bool consumed = PQconsumeInput(m_conn) == 1;
    const QByteArray lossMessage = consumed ? QByteArray() : QByteArray(PQerrorMessage(m_conn));
    while (m_busy && !PQisBusy(m_conn)) {
        PGresult *res = PQgetResult(m_conn);
        if (!res) {
            if (PQstatus(m_conn) != CONNECTION_OK)
                break; // nothing more will arrive
            ++m_resultIndex; // end of one statement's results
            continue;
        }
        const ExecStatusType status = PQresultStatus(res);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(res);
            finish(std::move(m_reply));
            return;
        }
        if (m_resultIndex < m_statements.size()) {
            if (status == PGRES_FATAL_ERROR && !m_reply.error) {
                auto field = [res](int code) { return QByteArray(PQresultErrorField(res, code)); };
                m_reply.error = PgError { field(PG_DIAG_SQLSTATE), field(PG_DIAG_MESSAGE_PRIMARY),
                    field(PG_DIAG_MESSAGE_DETAIL), field(PG_DIAG_MESSAGE_HINT) };
                m_errorIndex = m_resultIndex;
            } else if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                readResult(res, m_statements[m_resultIndex], m_reply.results[m_resultIndex]);
            }
        }
        PQclear(res);
    }
    if (!consumed || PQstatus(m_conn) != CONNECTION_OK || (m_closing && !m_busy))
        fail(consumed ? QByteArray("connection to the database lost") : lossMessage,
            interruptedBeforeCommit());
}

bool PgConnection::interruptedBeforeCommit() const
{
    // A backend ended by an administrator or a shutdown answers the statement it is running (or
    // the first one it would have read) with admin_shutdown and exits. The pipeline commits only
    // after its last statement, so a job stopped there or earlier left nothing behind. Any other
    // loss, or one after the last statement, may have come after the commit.
    return m_busy && m_reply.error && m_reply.error->sqlState == "57P01" && m_errorIndex >= 0
        && m_errorIndex < m_statements.size();
}

void PgConnection::readResult(pg_result *res, const PgStatement &statement, PgResult &out)
{
    const int columns = PQnfields(res);
    const int rows = PQntuples(res);
    out.rowCount = rows;
    out.affected = QByteArray(PQcmdTuples(res)).toLongLong();
    for (int c = 0; c < columns; ++c)
        out.columns.append(QByteArray(PQfname(res, c)));
    if (statement.join) {
        const PgJoin &join = *statement.join;
        static constexpr QByteArrayView null = "null";
        qsizetype size = join.open.size() + join.close.size() + qMax(0, rows - 1) * join.separator.size();
        for (int r = 0; r < rows && columns > 0; ++r)
            size += PQgetisnull(res, r, 0) ? null.size() : PQgetlength(res, r, 0);
        out.joined.reserve(size);
        out.joined.append(join.open);
        for (int r = 0; r < rows && columns > 0; ++r) {
            if (r > 0)
                out.joined.append(join.separator);
            if (PQgetisnull(res, r, 0))
                out.joined.append(null);
            else
                out.joined.append(PQgetvalue(res, r, 0), PQgetlength(res, r, 0));
        }
        out.joined.append(join.close);
        return;
    }
    out.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QList<PgValue> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(res, r, c))
                row.append(std::nullopt);
            else
                row.append(QByteArray(PQgetvalue(res, r, c), PQgetlength(res, r, c)));
        }
        out.rows.append(std::move(row));
    }
}

void PgConnection::finish(PgReply reply)
{
    // The primary message and state only: details can quote the values of a row.
    if (reply.error)
        qCInfo(lcDb).noquote() << "statement failed:" << reply.error->sqlState << reply.error->message;
    m_busy = false;
    m_statements.clear();
    Callback done = std::move(m_done);
    m_done = nullptr;
    // Deliver from the event loop, never from inside libpq's read loop: the receiver may start
    // the next job on this very connection.
    QTimer::singleShot(0, this, [this, done = std::move(done), reply = std::move(reply)]() mutable {
        if (done)
            done(std::move(reply));
        if (!isBroken())
            Q_EMIT idle();
    });
}

void PgConnection::fail(const QByteArray &message, bool retryable)
{
    qCWarning(lcDb).noquote() << "database connection lost:" << message.trimmed();
    disconnectNow();
    if (m_busy) {
        PgReply reply;
        reply.error = PgError { QByteArray(), message.trimmed(), QByteArray(), QByteArray() };
        reply.retryable = retryable;
        finish(std::move(reply));
    }
    QTimer::singleShot(0, this, &PgConnection::lost);
}
