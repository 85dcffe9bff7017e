/*
 * Renders each mail and keeps it in the outbox. When a relay is configured, it also queues the
 * mail to an SmtpRelay living on its own thread.
 */
#include "mail/mailer.h"

#include "mail/mail_message.h"
#include "mail/smtp_relay.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <curl/curl.h>
#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcMail)

Mailer::Mailer(QString outboxDir, SmtpConfig smtp)
    : m_outbox(std::move(outboxDir))
    , m_from(smtp.from)
{
    if (!smtp.enabled())
        return;
    // libcurl's global setup runs once per process, and only when a relay is configured.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_relay = new SmtpRelay(std::move(smtp));
    m_relay->moveToThread(&m_thread);
    // The relay is deleted on its own thread when that thread stops.
    QObject::connect(&m_thread, &QThread::finished, m_relay, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("smtp relay"));
    m_thread.start();
}

Mailer::~Mailer()
{
    // A transfer under way ends within its time limit; retries still waiting stay in the outbox.
    m_thread.quit();
    m_thread.wait();
}

bool Mailer::send(const QString &to, const QString &subject, const QString &text) const
{
    const MailMessage mail { m_from, to, subject, text };
    const QString messageId = mail.newMessageId();
    const QByteArray message = mail.render(QDateTime::currentDateTimeUtc(), messageId);
    if (message.isEmpty()) {
        qCWarning(lcMail) << "a mail to an address that is not a plain address was not sent";
        return false;
    }
    const QString file = m_outbox.write(to, message);
    if (file.isEmpty())
        qCWarning(lcMail) << "cannot write mail" << messageId << "to the outbox" << m_outbox.dir();
    // With a relay this returns true even when the outbox write failed; the message itself travels
    // in the queued call, with an empty file path in that case.
    if (!m_relay)
        return !file.isEmpty();
    // The queued lambda runs on m_thread, so deliver is never called from the sender's thread.
    QMetaObject::invokeMethod(
        m_relay,
        [relay = m_relay, mail = OutgoingMail { file, to, message, messageId }] { relay->deliver(mail); },
        Qt::QueuedConnection);
    return true;
}
