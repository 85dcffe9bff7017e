/*
 * Checks addresses, encodes header values and body lines, and assembles a plain-text mail. render
 * returns nothing unless both addresses pass isPlainAddress, and it chooses 8-bit or base64
 * transfer encoding by the longest body line.
 */
#include "mail/mail_message.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// A line of an unencoded body may hold 998 bytes, not counting its CRLF.
constexpr qsizetype kMaxLineBytes = 998;

bool isAddressCharacter(char32_t c)
{
    // In ASCII only letters, digits and the listed symbols pass, so "a b@c" fails on the space.
    if (c < 0x80)
        return QChar::isLetterOrNumber(c) || u"!#$%&'*+/=?^_`{|}~.-"_s.contains(QChar(c));
    // Letters of other scripts are allowed; separators, controls and format characters are not.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// A header value that is not plain ASCII text is sent as an encoded word (RFC 2047).
QByteArray headerText(const QString &value)
{
    QString flat = value;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray utf8 = flat.toUtf8();
    for (const char c : utf8) {
        // One control or non-ASCII byte makes the whole value a single base64 encoded word. CR and
        // LF were already turned into spaces, so no value can start a new header line.
        if (uchar(c) < 0x20 || uchar(c) >= 0x7f)
            return "=?UTF-8?B?" + utf8.toBase64() + "?=";
    }
    return utf8;
}

// The text with CRLF line ends, and whether every line fits the limit of an unencoded body.
QByteArray bodyLines(const QString &text, bool *fits)
{
    QString normalised = text;
    normalised.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    // Only one final newline is dropped, so "hi\n" becomes "hi\r\n" and not that line followed by
    // an empty one.
    if (normalised.endsWith(u'\n'))
        normalised.chop(1);
    QByteArray body;
    *fits = true;
    for (const QString &line : normalised.split(u'\n')) {
        const QByteArray bytes = line.toUtf8();
        *fits = *fits && bytes.size() <= kMaxLineBytes;
        body += bytes + "\r\n";
    }
    return body;
}

QByteArray wrappedBase64(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

} // namespace

bool MailMessage::isPlainAddress(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    // There must be exactly one "@", neither first nor last, and at most 254 UTF-16 units in all;
    // "@b", "a@" and "a@b@c" fail.
    if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0 || address.size() > 254)
        return false;
    for (const char32_t c : address.toUcs4()) {
        if (c != U'@' && !isAddressCharacter(c))
            return false;
    }
    return !address.startsWith(u'.') && !address.endsWith(u'.');
}

QString MailMessage::newMessageId() const
{
    // Without a sender the domain is empty, and the fixed name after it is used.
    const QString domain = from.section(u'@', 1);
    return u'<' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'@'
        + (domain.isEmpty() ? u"tavrel-server"_s : domain) + u'>';
}

QByteArray MailMessage::render(const QDateTime &date, const QString &messageId) const
{
    if (!isPlainAddress(to) || (!from.isEmpty() && !isPlainAddress(from)))
        return {};
    QByteArray head;
    if (!from.isEmpty())
        head += "From: " + from.toUtf8() + "\r\n";
    head += "To: " + to.toUtf8() + "\r\n";
    head += "Subject: " + headerText(subject) + "\r\n";
    head += "Date: " + date.toUTC().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    head += "Message-ID: " + headerText(messageId) + "\r\n";
    head += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n";
    bool fits = true;
    const QByteArray body = bodyLines(text, &fits);
    // A single line over 998 bytes sends the whole body as base64, wrapped in lines of 76
    // characters.
    if (fits)
        return head + "Content-Transfer-Encoding: 8bit\r\n\r\n" + body;
    return head + "Content-Transfer-Encoding: base64\r\n\r\n" + wrappedBase64(body);
}
