/*
 * Runs a small SMTP server for tests. Each connection gets its own Session, its bytes are cut into
 * CRLF lines, and onLine answers each line and fills the session's Mail. A mail joins m_mails when
 * its DATA ends with a lone dot, and it carries the credentials the session last gave through AUTH
 * PLAIN. The refusal countdown set by refuseRecipients is shared by all sessions, so it also
 * covers recipients on later connections.
 */
#include "smtp_sink.h"

#include <QTcpSocket>
#include <memory>

// State for one connection, held by that socket's readyRead lambda. buffer keeps a partial line
// until its CRLF arrives, and awaitingAuth means the next line is the base64 AUTH PLAIN response.
struct SmtpSink::Session
{
    Mail mail;
    QByteArray buffer;
    bool inData = false;
    bool awaitingAuth = false;
    QByteArray user;
    QByteArray password;
};

SmtpSink::SmtpSink(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SmtpSink::onConnection);
}

bool SmtpSink::listen()
{
    // Port 0 lets the system choose a free port, which port() reads back after a successful
    // listen.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void SmtpSink::refuseRecipients(int count, int code)
{
    m_refuseCount = count;
    m_refuseCode = code;
}

void SmtpSink::onConnection()
{
    // Loops until no connection is left, because one newConnection signal can stand for several
    // pending sockets.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_sessions;
        // The lambda captures the shared_ptr, so the session lives as long as that slot, and the
        // slot goes with the socket.
        auto session = std::make_shared<Session>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, session] {
            session->buffer += socket->readAll();
            qsizetype end;
            // Only complete lines are handed on. For example, "EHLO a\r\nMAI" handles EHLO and
            // keeps "MAI" for the next read.
            while ((end = session->buffer.indexOf("\r\n")) >= 0) {
                const QByteArray line = session->buffer.left(end);
                session->buffer.remove(0, end + 2);
                onLine(socket, *session, line);
            }
        });
        socket->write("220 sink ESMTP\r\n");
    }
}

void SmtpSink::onLine(QTcpSocket *socket, Session &session, const QByteArray &line)
{
    // Inside DATA, every line is body until the lone dot. A dot-stuffed line loses its first dot,
    // so "..x" is stored as ".x".
    if (session.inData) {
        if (line == ".") {
            session.inData = false;
            session.mail.user = session.user;
            session.mail.password = session.password;
            // std::exchange hands the mail over and leaves a blank Mail for the next transaction
            // on the same connection. user and password stay in the session, so later mails reuse
            // them.
            m_mails.append(std::exchange(session.mail, Mail {}));
            socket->write("250 queued\r\n");
        } else {
            session.mail.data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
        }
        return;
    }
    const auto takeCredentials = [&](const QByteArray &response) {
        // The decoded response is authzid\0user\0password. value() gives empty bytes for missing
        // parts, and the login is counted and accepted whatever the credentials are.
        const QList<QByteArray> parts = QByteArray::fromBase64(response).split('\0');
        session.user = parts.value(1);
        session.password = parts.value(2);
        ++m_logins;
        socket->write("235 accepted\r\n");
    };
    if (session.awaitingAuth) {
        session.awaitingAuth = false;
        takeCredentials(line);
        return;
    }
    const qsizetype space = line.indexOf(' ');
    const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
    // Takes the text after the first colon, so "MAIL FROM:<a@b>" gives "<a@b>". Without a colon,
    // indexOf returns -1 and the whole line is taken.
    const QByteArray argument = line.mid(line.indexOf(':') + 1).trimmed();
    if (verb == "EHLO" || verb == "HELO") {
        socket->write("250-sink\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
    } else if (verb == "AUTH") {
        const QList<QByteArray> words = line.split(' ');
        // With the response inline, the AUTH line has three words. Otherwise the sink asks for the
        // response with an empty 334 challenge.
        if (words.size() > 2) {
            takeCredentials(words.at(2));
        } else {
            session.awaitingAuth = true;
            socket->write("334 \r\n");
        }
    } else if (verb == "MAIL") {
        // mid(1, indexOf('>') - 1) drops the angle brackets: for "<a@b>" it takes 3 characters
        // starting at index 1, giving "a@b".
        session.mail.from = QString::fromUtf8(argument.mid(1, argument.indexOf('>') - 1));
        socket->write("250 ok\r\n");
    } else if (verb == "RCPT") {
        // A refused recipient is not added to the mail, and the countdown spans all sessions.
        if (m_refuseCount > 0) {
            --m_refuseCount;
            ++m_refused;
            socket->write(QByteArray::number(m_refuseCode) + " not now\r\n");
            return;
        }
        session.mail.recipients.append(QString::fromUtf8(argument.mid(1, argument.indexOf('>') - 1)));
        socket->write("250 ok\r\n");
    } else if (verb == "DATA") {
        session.inData = true;
        socket->write("354 go on\r\n");
    } else if (verb == "RSET" || verb == "NOOP") {
        // NOOP also clears the mail in progress, the same as RSET.
        session.mail = Mail {};
        socket->write("250 ok\r\n");
    } else if (verb == "QUIT") {
        socket->write("221 bye\r\n");
        socket->disconnectFromHost();
    } else {
        socket->write("502 unknown\r\n");
    }
}
