#pragma once

#include "mail/mail_outbox.h"
#include "mail/smtp_config.h"

#include <QThread>

class SmtpRelay;

// Sends the server's mails. Each is first written to the outbox; with a relay configured, a worker
// thread then hands it to the relay and removes the file once the relay took it. Without a relay
// the outbox is the delivery.
class Mailer
{
public:
    Mailer(QString outboxDir, SmtpConfig smtp);
    ~Mailer();
    Mailer(const Mailer &) = delete;
    Mailer &operator=(const Mailer &) = delete;

    // False when the mail could neither be kept nor handed on (or its recipient is not a plain
    // address, see MailMessage).
    bool send(const QString &to, const QString &subject, const QString &text) const;

private:
    MailOutbox m_outbox;
    QString m_from;
    QThread m_thread;
    SmtpRelay *m_relay = nullptr; // lives on m_thread; null without a relay
};
