/*
 * Sends one outgoing mail to a configured SMTP relay through libcurl and retries it on temporary
 * failures. deliver() counts the attempt and runs the blocking transfer(). On success it removes
 * the outbox file; on a temporary failure it re-arms itself on a single-shot timer, with a delay
 * that grows linearly with the attempt number. transfer() builds a fresh curl handle for each call
 * and feeds the message body through readMessage() from an Upload cursor on its stack. It reports
 * libcurl's error text and the relay's last response code.
 */
#include "mail/smtp_relay.h"

#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMail, "tavrel.server.mail")

namespace {

// This read cursor only references the message bytes, so the referenced QByteArray must outlive
// curl_easy_perform.
struct Upload
{
    const QByteArray &data;
    qsizetype offset = 0;
};

size_t readMessage(char *buffer, size_t size, size_t count, void *userdata)
{
    auto *upload = static_cast<Upload *>(userdata);
    // Copies at most what curl's buffer holds and what is left. For example, 100 remaining bytes
    // with a 64-byte buffer give 64, then 36, then 0; a return of 0 tells libcurl the upload is
    // finished.
    const qsizetype chunk = std::min(qsizetype(size * count), upload->data.size() - upload->offset);
    std::memcpy(buffer, upload->data.constData() + upload->offset, size_t(chunk));
    upload->offset += chunk;
    return size_t(chunk);
}

QByteArray relayUrl(const SmtpConfig &config)
{
    QString host = config.host;
    // A literal IPv6 address needs brackets in a URL so that the port's colon is not read as part
    // of the address.
    if (QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol)
        host = u'[' + host + u']';
    const QString scheme = config.security == SmtpConfig::Security::Tls ? u"smtps"_s : u"smtp"_s;
    return (scheme + u"://"_s + host + u':' + QString::number(config.effectivePort())).toUtf8();
}

} // namespace

SmtpRelay::SmtpRelay(SmtpConfig config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
{ }

void SmtpRelay::deliver(OutgoingMail mail)
{
    ++mail.attempt;
    const Outcome outcome = transfer(mail);
    if (outcome.error.isEmpty()) {
        qCInfo(lcMail, "relayed mail %s", qPrintable(mail.messageId));
        if (!mail.file.isEmpty())
            QFile::remove(mail.file);
        return;
    }
    const QByteArray id = mail.messageId.toUtf8();
    const QByteArray error = outcome.error.toUtf8();
    // A 5xx answer is treated as permanent. A response code of 0, meaning no answer such as after
    // a failed connect, counts as temporary and is retried.
    const bool refusedForGood = outcome.responseCode >= 500;
    if (refusedForGood || mail.attempt >= m_config.attempts) {
        qCWarning(lcMail, "mail %s not relayed: %s (attempt %d of %d); %s", id.constData(), error.constData(),
            mail.attempt, m_config.attempts,
            mail.file.isEmpty() ? "it is lost, as the outbox could not keep it" : "it stays in the outbox");
        return;
    }
    // Linear backoff: with retrySeconds at 30, a failed second attempt waits 60 s and a failed
    // third attempt waits 90 s.
    const int delaySeconds = m_config.retrySeconds * mail.attempt;
    qCWarning(lcMail, "mail %s not relayed: %s (attempt %d of %d); trying again in %d s", id.constData(),
        error.constData(), mail.attempt, m_config.attempts, delaySeconds);
    // The timer's context is this object, so a pending retry is dropped if the relay is destroyed
    // first.
    QTimer::singleShot(delaySeconds * 1000, this, [this, mail = std::move(mail)] { deliver(mail); });
}

SmtpRelay::Outcome SmtpRelay::transfer(const OutgoingMail &mail) const
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return { u"cannot start a transfer"_s };
    const QByteArray url = relayUrl(m_config);
    const QByteArray from = '<' + m_config.from.toUtf8() + '>';
    const QByteArray user = m_config.user.toUtf8();
    const QByteArray to = '<' + mail.to.toUtf8() + '>';
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, to.constData()), &curl_slist_free_all);
    Upload upload { mail.message };
    char errorText[CURL_ERROR_SIZE] = {};

    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // libcurl must not use signals for its timeouts when it runs off the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // STARTTLS is required, never skipped: a relay that does not offer it gets nothing.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
        m_config.security == SmtpConfig::Security::None ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_config.password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // The connect phase gets at most 10 s and never more than the overall limit: a timeout of 30
    // gives 10, and a timeout of 5 gives 5.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(std::min(m_config.timeoutSeconds, 10)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(m_config.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(c);
    Outcome outcome;
    // Read even after a failure, so that deliver() can tell a 5xx refusal apart from a transport
    // error.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &outcome.responseCode);
    if (result != CURLE_OK)
        outcome.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
    return outcome;
}
