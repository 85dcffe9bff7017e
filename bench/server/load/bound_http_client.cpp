#include "bound_http_client.h"

QByteArray BoundHttpReply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key == name)
            return value;
    }
    return {};
}

BoundHttpClient::BoundHttpClient(QHostAddress local, QHostAddress server, quint16 port, QObject *parent)
    : QObject(parent)
    , m_local(std::move(local))
    , m_server(std::move(server))
    , m_port(port)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(30000);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        m_socket.abort();
        finish({});
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, &BoundHttpClient::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        if (m_busy)
            finish({}); // closed before the whole answer came
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_busy && m_socket.state() == QAbstractSocket::UnconnectedState)
            finish({});
    });
}

void BoundHttpClient::request(const QByteArray &method, const QByteArray &target, const Headers &headers,
    const QByteArray &body, Callback done)
{
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\nHost: " + m_server.toString().toLatin1()
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    bytes += "\r\n" + body;
    m_queue.push({ std::move(bytes), std::move(done) });
    if (!m_busy)
        sendNext();
}

void BoundHttpClient::sendNext()
{
    if (m_queue.empty())
        return;
    m_busy = true;
    m_buffer.clear();
    m_clock.start();
    m_timeout.start();
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        m_socket.abort();
        m_socket.bind(m_local);
        m_socket.connectToHost(m_server, m_port);
        ++m_connectionsOpened;
    }
    m_socket.write(m_queue.front().bytes); // buffered until connected
}

void BoundHttpClient::onReadyRead()
{
    m_buffer += m_socket.readAll();
    if (!m_busy)
        return;
    const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    BoundHttpReply reply;
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    reply.status = lines.value(0).split(' ').value(1).toInt();
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        if (name == "connection" && value.toLower() == "close")
            m_closeAfter = true;
        reply.headers.append({ name, value });
    }
    if (m_buffer.size() < headEnd + 4 + length)
        return;
    reply.body = m_buffer.mid(headEnd + 4, length);
    m_buffer.remove(0, headEnd + 4 + length);
    finish(std::move(reply));
}

void BoundHttpClient::finish(BoundHttpReply reply)
{
    if (!m_busy)
        return;
    m_timeout.stop();
    m_busy = false;
    reply.ms = double(m_clock.nsecsElapsed()) / 1e6;
    if (reply.status == 0 || std::exchange(m_closeAfter, false))
        m_socket.abort(); // the next request opens a new connection
    Pending done = std::move(m_queue.front());
    m_queue.pop();
    done.done(reply);
    if (!m_busy) // the callback may have sent the next request itself
        sendNext();
}
