/*
 * Keeps one libpq connection LISTENing on a channel and emits notified() with each payload.
 * connectNow() connects, issues LISTEN, switches the connection to non-blocking and watches its
 * socket. When a read fails, the connection is dropped and reconnect() is queued. If that attempt
 * fails, m_retry calls reconnect() every second until one succeeds.
 */
#include "db/pg_listener.h"

#include <QLoggingCategory>
#include <libpq-fe.h>

Q_LOGGING_CATEGORY(lcListener, "tavrel.server.listener")

PgListener::PgListener(QByteArray conninfo, QByteArray channel, QObject *parent)
    : QObject(parent)
    , m_conninfo(std::move(conninfo))
    , m_channel(std::move(channel))
{
    // A failed reconnect is retried every second.
    m_retry.setInterval(1000);
    connect(&m_retry, &QTimer::timeout, this, &PgListener::reconnect);
}

PgListener::~PgListener()
{
    drop();
}

bool PgListener::start(QString *error)
{
    return connectNow(error);
}

void PgListener::drop()
{
    m_notifier.reset();
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}

bool PgListener::connectNow(QString *error)
{
    // Closing any earlier connection first lets reconnect() reuse this path.
    drop();
    m_conn = PQconnectdb(m_conninfo.constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        if (error)
            *error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        drop();
        return false;
    }
    // The channel is a fixed lower-case name of ours, not outside input.
    const QByteArray listen = "LISTEN " + m_channel;
    PGresult *res = PQexec(m_conn, listen.constData());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    PQclear(res);
    if (!ok) {
        if (error)
            *error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        drop();
        return false;
    }
    // Non-blocking mode lets PQconsumeInput in onReadable() read without waiting. The return value
    // is not checked.
    PQsetnonblocking(m_conn, 1);
    m_notifier = std::make_unique<QSocketNotifier>(PQsocket(m_conn), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PgListener::onReadable);
    return true;
}

void PgListener::reconnect()
{
    QString error;
    if (connectNow(&error)) {
        m_retry.stop();
        qCInfo(lcListener) << "listening again";
    } else if (!m_retry.isActive()) {
        qCWarning(lcListener).noquote() << "change listener cannot reconnect yet:" << error;
        m_retry.start();
    }
}

void PgListener::onReadable()
{
    if (!m_conn)
        return;
    if (!PQconsumeInput(m_conn) || PQstatus(m_conn) != CONNECTION_OK) {
        qCWarning(lcListener) << "change listener lost its connection";
        drop();
        // The first reconnect attempt runs from the event loop once this handler returns.
        QTimer::singleShot(0, this, &PgListener::reconnect);
        return;
    }
    // One read can bring several notifications, so all of them are drained. Each payload is copied
    // before its struct is freed.
    while (PGnotify *n = PQnotifies(m_conn)) {
        const QByteArray payload(n->extra);
        PQfreemem(n);
        Q_EMIT notified(payload);
    }
}
