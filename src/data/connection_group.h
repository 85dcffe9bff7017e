#pragma once

#include <QList>
#include <QObject>

// Connections made together and dropped together: a screen controller's ties to the provider
// graph, remade whenever it follows another graph or the graph replaces a query.
class ConnectionGroup
{
public:
    ConnectionGroup() = default;
    ~ConnectionGroup() { clear(); }
    Q_DISABLE_COPY_MOVE(ConnectionGroup)

    void add(const QMetaObject::Connection &connection) { m_connections.append(connection); }

    void clear()
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
    }

private:
    QList<QMetaObject::Connection> m_connections;
};
