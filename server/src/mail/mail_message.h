#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One mail of the server, rendered as an Internet message (CRLF line ends, UTF-8 text).
// The recipient is what a user typed: it reaches the header and the SMTP envelope only when it is
// a plain address, so no address can add a header, a recipient or an SMTP command.
struct MailMessage
{
    QString from; // may be empty for a mail that only goes to the outbox
    QString to;
    QString subject;
    QString text;

    // One "@" between a local part and a domain made of letters, digits and the few symbols of
    // an unquoted address; no spaces, controls, line or paragraph separators, brackets, commas,
    // quotes or colons.
    static bool isPlainAddress(const QString &address);

    // The whole message, or empty when the sender or the recipient is not a plain address.
    QByteArray render(const QDateTime &date, const QString &messageId) const;
    // A new Message-ID in the sender's domain.
    QString newMessageId() const;
};
