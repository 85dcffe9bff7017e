/*
 * A loopback HTTP server for tests that need a real socket. It listens on a free port and answers
 * every request with the current status, body and delay set by answer(). It counts requests and
 * keeps the last request line.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <chrono>

// A loopback HTTP server that answers every request with one status and body, optionally after a
// delay, and counts the requests it receives (keeping the last one's request line).
class ManifestServer : public QObject
{
public:
    ManifestServer()
    {
        // Port 0 lets the system pick a free port; url() reads it back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/desktop_version.json").arg(m_server.serverPort()));
    }
    int requestCount() const { return m_requests; }
    // "POST /auth/v1/signup HTTP/1.1", say.
    QByteArray lastRequestLine() const { return m_lastRequestLine; }

    void answer(int status, const QByteArray &body, std::chrono::milliseconds delay = {})
    {
        m_status = status;
        m_body = body;
        m_delay = delay;
    }

private:
    // Each connection is buffered until its header ends, then answered once and closed; a request
    // body is never read.
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            m_pending[socket] += socket->readAll();
            // Data may come in several reads; nothing is answered until the blank line that ends
            // the header.
            if (!m_pending[socket].contains("\r\n\r\n"))
                return;
            // take() removes the buffer, so the socket's map entry is gone before the answer is
            // sent.
            m_lastRequestLine = m_pending.take(socket).split('\r').first();
            ++m_requests;
            // The answer and delay are fixed when the request arrives, so answer() called during
            // the delay does not change it. The timer is tied to the socket, so it does not fire
            // if the socket is deleted first.
            QTimer::singleShot(m_delay, socket, [socket, response = response()] {
                socket->write(response);
                socket->disconnectFromHost();
            });
        });
    }

    QByteArray response() const
    {
        // Only 200 and 404 get their usual reason phrase; any other status is sent with "Status".
        const QByteArray reason = m_status == 200 ? "OK" : m_status == 404 ? "Not Found" : "Status";
        return "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason
            + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body;
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_requests = 0;
    QByteArray m_lastRequestLine;
    int m_status = 200;
    QByteArray m_body;
    std::chrono::milliseconds m_delay {};
};
