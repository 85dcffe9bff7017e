/*
 * Lets one process per key own a local socket server, while later starts connect to it and pass
 * their links as newline-separated lines. claim() tries to hand over first, then listens, and
 * recovers from a leftover socket. The listening side emits activated once for each line it reads.
 */
#include "platform/single_instance.h"

#include "platform/logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int handOverTimeoutMs = 2000;
// A link is short; anything longer is not one of ours.
constexpr qint64 largestMessage = 8192;

} // namespace

// The name uses the first 16 hex characters of a SHA-256 of the cleaned path, so "/a/./b/" and
// "/a/b" both clean to "/a/b" and share one server name.
SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_serverName(u"tavrel-"_s
          + QString::fromLatin1(
              QCryptographicHash::hash(QDir::cleanPath(key).toUtf8(), QCryptographicHash::Sha256)
                  .toHex()
                  .left(16)))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal can stand for several queued connections, so all of them are
        // drained.
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            readFrom(socket);
    });
}

bool SingleInstance::handOver(const QList<QUrl> &links)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // No server accepting within two seconds counts as no other instance running.
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    QByteArray message;
    for (const QUrl &link : links)
        message += link.toEncoded() + '\n';
    // An empty line says "come to the front" when there is no link.
    if (message.isEmpty())
        message = "\n";
    socket.write(message);
    socket.waitForBytesWritten(handOverTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::claim(const QList<QUrl> &links)
{
    if (handOver(links))
        return false;
    if (m_server.listen(m_serverName))
        return true;
    // Either another instance began listening just now, or one that crashed left its socket.
    if (handOver(links))
        return false;
    QLocalServer::removeServer(m_serverName);
    if (!m_server.listen(m_serverName))
        qCWarning(lcApp) << "cannot listen for later starts:" << m_server.errorString();
    // Returns true even when listening failed: this process still runs as the one instance, but
    // later starts cannot reach it.
    return true;
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    // The socket is parented to this object and also deletes itself once the peer disconnects.
    socket->setParent(this);
    socket->setReadBufferSize(largestMessage);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine(largestMessage).trimmed();
            Q_EMIT activated(line.isEmpty() ? QUrl() : QUrl::fromEncoded(line, QUrl::StrictMode));
        }
    });
}
