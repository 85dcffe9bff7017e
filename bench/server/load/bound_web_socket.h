#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>

// A WebSocket client from a chosen local address (QWebSocket cannot bind one), for the realtime
// sockets of the load test's devices and abusers. Text messages only; answers pings.
class BoundWebSocket : public QObject
{
    Q_OBJECT
public:
    BoundWebSocket(QHostAddress local, QObject *parent = nullptr);

    void open(const QHostAddress &server, quint16 port, const QByteArray &target);
    void sendText(const QByteArray &text);
    bool isOpen() const { return m_open; }
    // The status of the answer to the upgrade (101 when it opened), 0 before one came.
    int upgradeStatus() const { return m_upgradeStatus; }

Q_SIGNALS:
    void opened();
    void refused(int status); // the upgrade was answered with another status
    void textReceived(const QByteArray &text);
    void closed(); // after opening, or without any answer to the upgrade

private:
    void onReadyRead();
    bool readHandshake();
    bool readFrame();
    void sendFrame(quint8 opcode, const QByteArray &payload);

    QHostAddress m_local;
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QByteArray m_message; // a fragmented message so far
    bool m_open = false;
    int m_upgradeStatus = 0;
};
