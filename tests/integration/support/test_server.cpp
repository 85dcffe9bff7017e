/*
 * Reads the fixture's description of its servers from the JSON file named by
 * TAVREL_TEST_SERVER_INFO, then talks to those servers over blocking HTTP. request spins a local
 * event loop until the reply finishes or 30 seconds pass. signUp builds on request against the
 * auto-confirming server, and lastLinkTo searches the mail files the server wrote into the outbox
 * directory. If the file cannot be opened, every field stays empty and isValid reports false.
 */
#include "test_server.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

using namespace Qt::StringLiterals;

QByteArray HttpResult::header(const QByteArray &name) const
{
    // Searches linearly and ignores case. The first match wins, and a missing header gives empty
    // bytes.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray jsonBytes(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

TestServer::TestServer()
{
    QFile file(qEnvironmentVariable("TAVREL_TEST_SERVER_INFO"));
    // Without the file, every field stays empty, which the test cases check in initTestCase.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();
    m_url = info.value(u"url"_s).toString();
    m_autoconfirmUrl = info.value(u"autoconfirm_url"_s).toString();
    m_publishableKey = info.value(u"publishable_key"_s).toString().toUtf8();
    m_secretKey = info.value(u"secret_key"_s).toString().toUtf8();
    m_jwtSecret = info.value(u"jwt_secret"_s).toString().toUtf8();
    m_jwtIssuer = info.value(u"jwt_issuer"_s).toString();
    m_outbox = info.value(u"outbox"_s).toString();
    m_testProviderEmail = info.value(u"test_provider_email"_s).toString();
}

HttpResult TestServer::request(const QByteArray &method, const QString &url, const QByteArray &bearer,
    const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request { QUrl(url) };
    // Redirects are returned, not followed, so tests can read the Location header, as the
    // confirmation-link and provider tests do.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("apikey", m_publishableKey);
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer);
    if (!body.isEmpty())
        request.setRawHeader("Content-Type", "application/json;charset=UTF-8");
    // Caller headers are applied last, so they replace apikey, Authorization or Content-Type set
    // above, and a null value clears one.
    for (const auto &[name, value] : headers) {
        if (value.isNull())
            request.setRawHeader(name, QByteArray()); // removes a default header
        else
            request.setRawHeader(name, value);
    }
    // sendCustomRequest takes any verb, including GET and POST, and the body may be empty.
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(30000);
    // While waiting, this runs the test thread's event loop, so other objects on that thread, such
    // as an SmtpSink, keep serving.
    loop.exec();
    HttpResult result;
    // After a timeout the reply is still unfinished, so it is aborted and the result keeps status
    // 0 with an empty body and no headers.
    if (reply->isFinished()) {
        // A reply with no HTTP status, such as a connection failure, converts to 0.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.headers = reply->rawHeaderPairs();
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return result;
}

QString TestServer::uniqueEmail(const QString &prefix)
{
    return prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12) + u"@example.com"_s;
}

TestSession TestServer::signUp(const QString &prefix)
{
    TestSession session;
    session.email = uniqueEmail(prefix);
    // Goes to the auto-confirming server, so the response should carry a session; fields missing
    // from it come out empty. The password is "correct horse", not the one SyncDevice uses.
    const HttpResult r = request("POST", m_autoconfirmUrl + u"/auth/v1/signup"_s, {},
        jsonBytes(QJsonObject { { u"email"_s, session.email }, { u"password"_s, u"correct horse"_s } }));
    const QJsonObject body = r.object();
    session.accessToken = body.value(u"access_token"_s).toString().toUtf8();
    session.refreshToken = body.value(u"refresh_token"_s).toString();
    session.userId = body.value(u"user"_s).toObject().value(u"id"_s).toString();
    return session;
}

QString TestServer::lastLinkTo(const QString &email) const
{
    const QDir dir(m_outbox);
    // Sorted by name and walked from the last file, so the name order decides which mail counts as
    // newest.
    const QStringList files = dir.entryList({ u"*.eml"_s }, QDir::Files, QDir::Name);
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        QFile file(dir.filePath(*it));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // The header block gets a leading CRLF, so a To: line matches even when it is the first
        // header. Cutting at the blank line keeps body lines from matching.
        const QString head = u"\r\n"_s + text.left(text.indexOf(u"\r\n\r\n"_s) + 2);
        // Requires the exact line "To: <email>", so a To header with a display name or several
        // addresses does not match.
        if (!head.contains(u"\r\nTo: "_s + email + u"\r\n"_s))
            continue;
        static const QRegularExpression link(u"(http\\S+/auth/v1/verify\\S+)"_s);
        // Returns the first verify URL in that mail, or empty if the mail has none; older mails
        // are not tried after a match on the address.
        return link.match(text).captured(1);
    }
    return {};
}
