#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// One more tavrel-server on the fixture's database and keys, started by a test for settings the
// shared servers must not have (low rate limits, a stand-in sign-in provider). Settings are given
// as environment variables (TAVREL_<GROUP>_<KEY>), which win over the fixture's settings file.
// The server stops when the object goes.
class ServerProcess
{
public:
    explicit ServerProcess(QHash<QString, QString> settings);
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Starts the server and waits until it listens. On failure, error says why.
    bool start(QString *error);
    QString url() const { return m_url; }
    QString dataDir() const { return m_dataDir.path(); }
    // For tests that freeze the server (SIGSTOP) to leave its sockets open but silent.
    qint64 processId() const { return m_process.processId(); }
    // Everything the server wrote to stdout and stderr so far.
    QByteArray log() const;

private:
    QHash<QString, QString> m_settings;
    QTemporaryDir m_dataDir;
    QProcess m_process;
    QString m_url;
};
