#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

struct pg_conn;

// A dedicated connection that LISTENs on one channel and reports each notification's payload.
// Reconnects (and listens again) at once when the connection is lost, then every second while
// the database stays unreachable; notifications sent meanwhile are lost, which the realtime
// protocol allows.
class PgListener : public QObject
{
    Q_OBJECT
public:
    PgListener(QByteArray conninfo, QByteArray channel, QObject *parent = nullptr);
    ~PgListener() override;

    bool start(QString *error);

Q_SIGNALS:
    void notified(const QByteArray &payload);

private:
    bool connectNow(QString *error);
    void onReadable();
    void drop();
    void reconnect();

    QByteArray m_conninfo;
    QByteArray m_channel;
    pg_conn *m_conn = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
};
