#pragma once

#include "load_stats.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// Clients that try to take the server down, all from one address of their own: a thousand
// realtime sockets and a thousand plain connections opened at once and left silent, connections
// that send their request head a byte a second and never finish it (slowloris), and bodies
// beyond each endpoint's cap. Counts how the server answered each kind.
class AbusiveClients : public QObject
{
    Q_OBJECT
public:
    AbusiveClients(const LoadTarget &target, QHostAddress local, QObject *parent = nullptr);

    void floodRealtime(int sockets);
    void floodConnections(int connections);
    void startSlowloris(int connections);
    void startOversizedBodies();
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
    QTcpSocket *connectSocket(const QString &kind, const QByteArray &firstBytes);
    void record(QTcpSocket *socket, int status);
    void openSlowloris();
    void sendOversized();

    const LoadTarget &m_target;
    QHostAddress m_local;
    QHostAddress m_server;
    QMap<QString, Outcomes> m_outcomes;
    QList<QTcpSocket *> m_open;
    QElapsedTimer m_clock;
    QTimer m_slowTicks;
    QTimer m_oversizedTimer;
    int m_slowlorisWanted = 0;
    int m_slowlorisOpen = 0;
    int m_oversizedRound = 0;
    bool m_stopped = false;
};
