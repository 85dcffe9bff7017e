#pragma once

#include "mail/smtp_config.h"

#include <QObject>

// A mail on its way to the relay: its copy in the outbox and what to send.
struct OutgoingMail
{
    QString file; // the outbox copy, removed once the relay took the mail
    QString to;
    QByteArray message;
    QString messageId; // what the log names it by: never the recipient or the text (it holds a link token)
    int attempt = 0;
};

// Hands mails to an SMTP relay with libcurl. Lives on a worker thread of its own: each transfer
// blocks that thread (for at most the configured time limit), never the server's event loop.
// A mail the relay refused for now is tried again later; one it refused for good (a 5xx answer),
// or that failed every attempt, stays in the outbox.
class SmtpRelay : public QObject
{
    Q_OBJECT
public:
    explicit SmtpRelay(SmtpConfig config, QObject *parent = nullptr);

    void deliver(OutgoingMail mail);

private:
    struct Outcome
    {
        QString error; // empty: the relay took the mail
        long responseCode = 0; // the relay's last answer, if it gave one
    };
    Outcome transfer(const OutgoingMail &mail) const;

    SmtpConfig m_config;
};
