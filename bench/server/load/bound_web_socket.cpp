#include "bound_web_socket.h"

#include <QRandomGenerator>
#include <QtEndian>

BoundWebSocket::BoundWebSocket(QHostAddress local, QObject *parent)
    : QObject(parent)
    , m_local(std::move(local))
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &BoundWebSocket::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        m_open = false;
        Q_EMIT closed();
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket.state() == QAbstractSocket::UnconnectedState && !m_open && m_upgradeStatus == 0)
            Q_EMIT closed(); // never connected
    });
}

void BoundWebSocket::open(const QHostAddress &server, quint16 port, const QByteArray &target)
{
    m_socket.bind(m_local);
    m_socket.connectToHost(server, port);
    QByteArray nonce(16, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(nonce.data()), 4);
    m_socket.write("GET " + target + " HTTP/1.1\r\nHost: " + server.toString().toLatin1()
        + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
          "Sec-WebSocket-Key: "
        + nonce.toBase64() + "\r\n\r\n");
}

void BoundWebSocket::sendText(const QByteArray &text)
{
    if (m_open)
        sendFrame(0x1, text);
}

void BoundWebSocket::onReadyRead()
{
    m_buffer += m_socket.readAll();
    if (m_upgradeStatus == 0 && !readHandshake())
        return;
    while (m_open && readFrame()) { }
}

bool BoundWebSocket::readHandshake()
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    m_upgradeStatus = m_buffer.left(m_buffer.indexOf('\n')).split(' ').value(1).toInt();
    m_buffer.remove(0, end + 4);
    if (m_upgradeStatus != 101) {
        Q_EMIT refused(m_upgradeStatus);
        m_socket.abort();
        return false;
    }
    m_open = true;
    Q_EMIT opened();
    return true;
}

// One frame from the buffer, if it is complete; server frames are never masked.
bool BoundWebSocket::readFrame()
{
    if (m_buffer.size() < 2)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(m_buffer.constData());
    const bool fin = bytes[0] & 0x80;
    const quint8 opcode = bytes[0] & 0x0f;
    quint64 length = bytes[1] & 0x7f;
    qsizetype offset = 2;
    if (length == 126) {
        if (m_buffer.size() < 4)
            return false;
        length = qFromBigEndian<quint16>(bytes + 2);
        offset = 4;
    } else if (length == 127) {
        if (m_buffer.size() < 10)
            return false;
        length = qFromBigEndian<quint64>(bytes + 2);
        offset = 10;
    }
    if (quint64(m_buffer.size() - offset) < length)
        return false;
    const QByteArray payload = m_buffer.mid(offset, qsizetype(length));
    m_buffer.remove(0, offset + qsizetype(length));
    if (opcode == 0x9) {
        sendFrame(0xA, payload);
    } else if (opcode == 0x8) {
        m_socket.disconnectFromHost();
    } else if (opcode == 0x1 || opcode == 0x0) {
        m_message += payload;
        if (fin)
            Q_EMIT textReceived(std::exchange(m_message, {}));
    }
    return true;
}

void BoundWebSocket::sendFrame(quint8 opcode, const QByteArray &payload)
{
    QByteArray frame;
    frame.append(char(0x80 | opcode));
    if (payload.size() < 126) {
        frame.append(char(0x80 | payload.size()));
    } else if (payload.size() < 65536) {
        frame.append(char(0x80 | 126));
        frame.append(char(payload.size() >> 8)).append(char(payload.size() & 0xff));
    } else {
        frame.append(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((quint64(payload.size()) >> shift) & 0xff));
    }
    const quint32 mask = QRandomGenerator::global()->generate();
    const char *maskBytes = reinterpret_cast<const char *>(&mask);
    frame.append(maskBytes, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ maskBytes[i % 4]));
    m_socket.write(frame);
}
