#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <queue>

// One answer of BoundHttpClient; status 0 means no answer (the connection failed or timed out).
struct BoundHttpReply
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;
    double ms = 0; // from sending the request to the whole answer

    QByteArray header(const QByteArray &name) const;
};

// An HTTP/1.1 client on one kept-alive connection from a chosen local address: the devices of the
// load test each come from their own loopback address, as real devices come from their own
// networks (QNetworkAccessManager cannot bind the local address). One request at a time; more
// wait in a queue. Understands just what tavrel-server sends: answers with Content-Length, and
// 304 without a body.
class BoundHttpClient : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Callback = std::function<void(const BoundHttpReply &)>;

    BoundHttpClient(QHostAddress local, QHostAddress server, quint16 port, QObject *parent = nullptr);

    void request(const QByteArray &method, const QByteArray &target, const Headers &headers,
        const QByteArray &body, Callback done);
    int connectionsOpened() const { return m_connectionsOpened; }

private:
    struct Pending
    {
        QByteArray bytes;
        Callback done;
    };
    void sendNext();
    void onReadyRead();
    void finish(BoundHttpReply reply);

    QHostAddress m_local;
    QHostAddress m_server;
    quint16 m_port;
    QTcpSocket m_socket;
    std::queue<Pending> m_queue;
    bool m_busy = false;
    bool m_closeAfter = false;
    QByteArray m_buffer;
    QElapsedTimer m_clock;
    QTimer m_timeout;
    int m_connectionsOpened = 0;
};
