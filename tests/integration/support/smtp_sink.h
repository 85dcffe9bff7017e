#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

// A small SMTP server on loopback for tests of the server's relay: it takes mails (with or
// without AUTH PLAIN) and keeps them, and can refuse recipients for a while or for good. It
// offers no STARTTLS. It runs on the test's own event loop (QTRY_… and the blocking requests of
// TestServer turn it).
class SmtpSink : public QObject
{
    Q_OBJECT
public:
    struct Mail
    {
        QString from; // the envelope's
        QStringList recipients;
        QByteArray data; // as sent, without the dot-stuffing
        QByteArray user; // AUTH PLAIN, if used
        QByteArray password;
    };

    explicit SmtpSink(QObject *parent = nullptr);
    bool listen();
    quint16 port() const { return m_server.serverPort(); }

    // The next `count` recipients are answered with `code` (451: try later, 550: never).
    void refuseRecipients(int count, int code);

    const QList<Mail> &mails() const { return m_mails; }
    int recipientsRefused() const { return m_refused; }
    int logins() const { return m_logins; }
    int sessions() const { return m_sessions; }

private:
    struct Session;
    void onConnection();
    void onLine(QTcpSocket *socket, Session &session, const QByteArray &line);

    QTcpServer m_server;
    QList<Mail> m_mails;
    int m_refuseCount = 0;
    int m_refuseCode = 451;
    int m_refused = 0;
    int m_logins = 0;
    int m_sessions = 0;
};
