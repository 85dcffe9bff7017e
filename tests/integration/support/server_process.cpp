/*
 * Starts the server binary named in the fixture's info JSON with the fixture's main.ini, a private
 * data directory and extra environment settings. It then waits for the server to write a
 * "listening" file holding its URL. Output goes to server.log in that directory, and log() reads
 * it back to explain failures. The destructor stops a running process, or prints the log's tail
 * when the process had already stopped.
 */
#include "server_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

ServerProcess::ServerProcess(QHash<QString, QString> settings)
    : m_settings(std::move(settings))
{ }

ServerProcess::~ServerProcess()
{
    // A process that never started is also NotRunning, but its empty m_url keeps that case quiet.
    if (m_process.state() == QProcess::NotRunning) {
        // It stopped during the test: show why.
        if (!m_url.isEmpty())
            qWarning(
                "tavrel-server at %s had stopped:\n%s", qPrintable(m_url), log().right(6000).constData());
        return;
    }
    m_process.terminate();
    // The process gets 5 s to exit after the terminate request before it is killed.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ServerProcess::start(QString *error)
{
    const QString infoPath = qEnvironmentVariable("TAVREL_TEST_SERVER_INFO");
    QFile infoFile(infoPath);
    // An invalid temporary data directory also ends here, with the same message.
    if (!infoFile.open(QIODevice::ReadOnly) || !m_dataDir.isValid()) {
        *error = u"no fixture info at "_s + infoPath;
        return false;
    }
    const QJsonObject info = QJsonDocument::fromJson(infoFile.readAll()).object();
    const QString config = QFileInfo(infoPath).dir().filePath(u"main.ini"_s);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TAVREL_SERVER_DATA_DIR"_s, m_dataDir.path());
    // These entries are inserted after the system environment, so a setting overrides a variable
    // of the same name.
    for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
        environment.insert(it.key(), it.value());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_dataDir.filePath(u"server.log"_s));
    m_process.start(info.value(u"server_bin"_s).toString(), { u"--config"_s, config });
    if (!m_process.waitForStarted(10000)) {
        *error = u"cannot start tavrel-server: "_s + m_process.errorString();
        return false;
    }

    QFile listening(m_dataDir.filePath(u"listening"_s));
    const QDeadlineTimer deadline(30000);
    // Polls every 20 ms for the listening file until it appears, the process exits, or 30 s pass.
    // waitForFinished doubles as the sleep between polls.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (listening.open(QIODevice::ReadOnly)) {
            m_url = QString::fromUtf8(listening.readAll()).trimmed();
            return true;
        }
        m_process.waitForFinished(20); // also notices a server that stopped at once
    }
    *error = u"tavrel-server did not start: "_s + QString::fromUtf8(log().right(2000));
    return false;
}

QByteArray ServerProcess::log() const
{
    QFile file(m_dataDir.filePath(u"server.log"_s));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
