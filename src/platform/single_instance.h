#pragma once

#include <QLocalServer>
#include <QObject>
#include <QUrl>

// One running app per data folder. A second start hands what it was started with (a returning
// sign-in link) to the first over a local socket that only this user can open, and ends; the
// first raises its window and takes the link.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` names the data folder (its path), so separate folders run side by side.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);

    // True when this is the one instance, now listening for later starts; false when another
    // instance runs and took `links`, and this one should end.
    bool claim(const QList<QUrl> &links);

    QString serverName() const { return m_serverName; }

Q_SIGNALS:
    // Another start came to this instance; `link` is empty when it brought none.
    void activated(const QUrl &link);

private:
    bool handOver(const QList<QUrl> &links);
    void readFrom(class QLocalSocket *socket);

    QString m_serverName;
    QLocalServer m_server;
};
