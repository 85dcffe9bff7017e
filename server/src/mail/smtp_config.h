#pragma once

#include <QByteArray>
#include <QString>

// The SMTP relay the server's mails go through. Without a host there is none, and mails stay in
// the outbox folder.
struct SmtpConfig
{
    enum class Security
    {
        StartTls, // plain connection upgraded with STARTTLS before anything is sent; refused if not offered
        Tls, // TLS from the first byte ("smtps")
        None, // no encryption: allowed to a loopback relay only
    };

    QString host;
    int port = 0; // 0: the usual port of the security mode (587, 465, 25)
    Security security = Security::StartTls;
    QString user; // empty: no login
    QByteArray password;
    QString from; // the sender address
    int attempts = 4; // tries per mail before it is left in the outbox
    int retrySeconds = 60; // the wait before the n-th retry is n times this
    int timeoutSeconds = 30; // time limit of one attempt

    bool enabled() const { return !host.isEmpty(); }
    int effectivePort() const
    {
        if (port > 0)
            return port;
        return security == Security::Tls ? 465 : security == Security::StartTls ? 587 : 25;
    }
};
