#pragma once

#include "load_stats.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// Clients that try to take the server down: realtime sockets and plain connections opened by the
// thousand at once and left silent, connections that send their request head a byte a second and
// never finish it (slowloris), and bodies beyond each endpoint's cap. Each kind comes from its own
// loopback addresses (127.0.0.0/8), none of them a device's; a flood spread over many addresses
// stands for many attackers at once. Counts how the server answered each kind.
class AbusiveClients : public QObject
{
    Q_OBJECT
public:
    explicit AbusiveClients(const LoadTarget &target, QObject *parent = nullptr);

    // Opened from addresses 127.0.0.<first> and on, perAddress from each.
    void floodRealtime(int sockets, int firstAddress, int perAddress);
    void floodConnections(int connections, int firstAddress, int perAddress);
    void startSlowloris(int connections, const QHostAddress &from);
    void startOversizedBodies(const QHostAddress &from);
    void stop();
    QByteArray report() const;

private:
    // How one kind of abuse ended: by answer status, "closed without answer" (0) or still open at
    // the end (-1), with how long each connection was held.
    struct Outcomes
    {
        QMap<int, int> byStatus;
        QList<double> heldMs;
    };
    QTcpSocket *connectSocket(const QString &kind, const QHostAddress &from, const QByteArray &firstBytes);
    void record(QTcpSocket *socket, int status);
    void openSlowloris();
    void sendOversized();

    const LoadTarget &m_target;
    QHostAddress m_slowlorisFrom;
    QHostAddress m_oversizedFrom;
    QHostAddress m_server;
    QMap<QString, Outcomes> m_outcomes;
    QList<QTcpSocket *> m_open;
    QElapsedTimer m_clock;
    QTimer m_slowTicks;
    QTimer m_oversizedTimer;
    int m_slowlorisWanted = 0;
    int m_slowlorisOpen = 0;
    int m_oversizedRound = 0;
};
