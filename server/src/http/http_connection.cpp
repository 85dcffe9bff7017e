/*
 * Reads HTTP/1.1 requests off one socket as a small state machine: Head peeks until the blank
 * line, Body reads exactly Content-Length bytes, Waiting holds until send() answers, and Closing
 * ends the connection. One timer serves the head, body and idle limits, restarted with the
 * matching duration at each change of state. After each answer a keep-alive connection goes back
 * to Head and picks up bytes already buffered. Any refusal answers with JSON and closes the
 * connection, while a WebSocket upgrade gives the socket away with its head still unread.
 */
#include "http/http_connection.h"

#include <QUrl>
#include <algorithm>

namespace {

// Unlisted codes still get a well-formed status line, with "Status" as the phrase.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// Headers a request may carry once only. Where a proxy in front could take another copy than we
// do, a request could slip past it with another body, another host or another caller.
bool mustBeSingle(const QByteArray &name)
{
    // Names are compared as parseHead stores them, in lower case.
    static const QByteArrayList names { "content-length", "transfer-encoding", "host", "authorization",
        "apikey" };
    return names.contains(name);
}

bool allDigits(const QByteArray &text)
{
    // Only a non-empty run of ASCII digits passes, so "-1" and "+5" fail here whatever toLongLong
    // makes of them.
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, HttpLimits limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_limits(limits)
{
    // The socket is deleted with this object, unless an upgrade has handed it off.
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Stop reading from the network while a request is being answered and its successor waits.
    m_socket->setReadBufferSize(qMax<qint64>(m_limits.maxHeadBytes * 2, 1024 * 1024));
    m_timer.setSingleShot(true);
    // When the time runs out in Head with nothing buffered, the connection was only idle and is
    // dropped silently. A partly received request gets 408 instead.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_state == State::Head && m_socket->bytesAvailable() == 0)
            m_socket->abort(); // idle keep-alive connection
        else
            refuse(408, "request timed out");
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_timer.start(m_limits.headTimeoutMs);
    // Bytes that arrived before the readyRead connection raise no signal of their own, so a queued
    // call handles them once construction is done.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::onReadyRead, Qt::QueuedConnection);
}

void HttpConnection::onReadyRead()
{
    // A head with no body moves to Body and is completed in this same pass.
    if (m_state == State::Head && !parseHead())
        return;
    if (m_state == State::Body)
        readBody();
}

bool HttpConnection::parseHead()
{
    // Peeking leaves the bytes in the socket so an upgrade can pass them on. The extra 4 bytes let
    // a head of exactly maxHeadBytes still be found together with its "\r\n\r\n".
    const QByteArray peeked = m_socket->peek(m_limits.maxHeadBytes + 4);
    const qsizetype end = peeked.indexOf("\r\n\r\n");
    if (end < 0) {
        // After an answer the timer runs the idle limit, and the first bytes of a new request
        // switch it to the head limit.
        if (m_timer.interval() != m_limits.headTimeoutMs)
            m_timer.start(m_limits.headTimeoutMs); // a request has begun: the head must arrive soon
        if (peeked.size() > m_limits.maxHeadBytes)
            refuse(431, "request head too large");
        return false;
    }
    // Each line still ends in '\r', which trimmed() removes below.
    const QList<QByteArray> lines = peeked.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // The line needs exactly a method, a target and a version separated by single spaces; "GET /a
    // b HTTP/1.1" has four parts and is refused.
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        refuse(400, "malformed request line");
        return false;
    }
    m_request = HttpRequest {};
    m_request.method = requestLine[0];
    m_request.peer = m_socket->peerAddress();
    const QByteArray target = requestLine[1];
    const qsizetype q = target.indexOf('?');
    // Only the part before '?' is decoded as the path, so "/a%20b?x=1" gives the path "/a b".
    m_request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    if (q >= 0) {
        // A '+' in a query is a space to the clients we serve; QUrlQuery does not know that.
        QByteArray query = target.mid(q + 1);
        query.replace('+', "%20");
        m_request.query.setQuery(QString::fromLatin1(query));
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // A line folded onto the one before, or white space before the colon, is read differently
        // by different servers.
        const QByteArray line
            = lines[i].startsWith(' ') || lines[i].startsWith('\t') ? QByteArray() : lines[i].trimmed();
        // A folded line was emptied above, so it has no colon and is refused like any malformed
        // header.
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
            refuse(400, "malformed header");
            return false;
        }
        // Only the names in mustBeSingle are checked here; any other repeated header keeps its
        // last value, because insert replaces.
        if (mustBeSingle(name) && m_request.headers.contains(name)) {
            refuse(400, "duplicate " + name + " header");
            return false;
        }
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Proxies may each add a line of their own; together they are one list.
        if (name == "x-forwarded-for" && m_request.headers.contains(name))
            m_request.headers[name] += ", " + value;
        else
            m_request.headers.insert(name, value);
    }
    // HTTP/1.1 stays open unless Connection contains "close"; HTTP/1.0 closes unless it contains
    // "keep-alive".
    const QByteArray connection = m_request.header("connection").toLower();
    m_keepAlive
        = requestLine[2] == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");

    // The socket leaves this object with its signals disconnected before the signal is emitted, so
    // nothing here reads from it again. Returning false stops onReadyRead from going on to the
    // body.
    if (m_request.header("upgrade").toLower() == "websocket") {
        m_timer.stop();
        disconnect(m_socket, nullptr, this, nullptr);
        QTcpSocket *socket = m_socket;
        m_socket = nullptr;
        socket->setParent(nullptr);
        m_state = State::Closing;
        Q_EMIT upgradeRequested(socket, m_request);
        deleteLater();
        return false;
    }

    // Only now is the head consumed, which leaves the body bytes and any pipelined request in the
    // buffer.
    m_socket->read(end + 4);
    const bool hasLength = m_request.headers.contains("content-length");
    // Any Transfer-Encoding is refused, so a body is only ever delimited by Content-Length.
    if (m_request.headers.contains("transfer-encoding")) {
        if (hasLength)
            refuse(400, "Transfer-Encoding and Content-Length together");
        else
            refuse(411, "chunked bodies are not accepted; send Content-Length");
        return false;
    }
    bool ok = true;
    const QByteArray lengthText = m_request.header("content-length");
    // "12" gives 12, and without the header the body is empty. A number too large for qint64 makes
    // ok false.
    m_bodyLength = hasLength ? lengthText.toLongLong(&ok) : 0;
    if (hasLength && (!allDigits(lengthText) || !ok)) {
        refuse(400, "bad Content-Length");
        return false;
    }
    // The limit is the one for the first prefix in bodyLimitsByPrefix that the path starts with,
    // or maxBodyBytes when none matches.
    if (m_bodyLength > m_limits.maxBodyBytesFor(m_request.path)) {
        refuse(413, "request body too large");
        return false;
    }
    // A client that waits for this interim answer before sending its body would otherwise sit idle
    // until the body timeout.
    if (m_bodyLength > 0 && m_request.header("expect").toLower() == "100-continue")
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_state = State::Body;
    m_timer.start(m_limits.bodyTimeoutMs);
    return true;
}

void HttpConnection::readBody()
{
    // Reading at most the missing count leaves the next pipelined request in the socket.
    const qint64 missing = m_bodyLength - m_request.body.size();
    if (missing > 0)
        m_request.body.append(m_socket->read(missing));
    if (m_request.body.size() < m_bodyLength)
        return;
    // While Waiting, onReadyRead does nothing until send() answers.
    m_state = State::Waiting;
    m_timer.stop();
    Q_EMIT requestReady(m_request);
}

void HttpConnection::send(const HttpResponse &response)
{
    // An answer is dropped when the connection is not waiting or its socket went to a WebSocket.
    if (!m_socket || m_state != State::Waiting)
        return;
    QByteArray out
        = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    // A 304 has no body, and a length would claim to be the unchanged representation's.
    if (response.status != 304)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    // Connection is always the last header, so the response's own headers come first and this line
    // ends the head.
    out += m_keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    m_socket->write(out);
    // The body separately: large answers (thousands of rows) are not copied once more.
    m_socket->write(response.body);
    if (!m_keepAlive) {
        closeSoon();
        return;
    }
    // A pipelined request that is already buffered raises no new readyRead, so it is parsed by the
    // queued call.
    m_state = State::Head;
    m_request = HttpRequest {};
    m_timer.start(m_limits.idleTimeoutMs);
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::onReadyRead, Qt::QueuedConnection);
}

void HttpConnection::refuse(int status, const QByteArray &message)
{
    // Waiting lets send() write the refusal even from Head or Body, and keepAlive false makes
    // send() close the connection afterwards.
    m_state = State::Waiting;
    m_keepAlive = false;
    send(HttpResponse::json(
        status, QJsonObject { { QStringLiteral("message"), QString::fromUtf8(message) } }));
}

void HttpConnection::closeSoon()
{
    m_state = State::Closing;
    m_timer.stop();
    m_socket->disconnectFromHost(); // flushes what was written first
    // A peer that never completes the close is cut off after 5 seconds; the disconnected signal
    // then deletes this object.
    QTimer::singleShot(5000, this, [this] {
        if (m_socket)
            m_socket->abort();
    });
}
