#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>

// The servers the test fixture started, and a blocking HTTP client to talk to them.
struct HttpResult
{
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    QByteArray header(const QByteArray &name) const;
};

struct TestSession
{
    QString userId;
    QString email;
    QByteArray accessToken;
    QString refreshToken;
};

class TestServer
{
public:
    TestServer();

    bool isValid() const { return !m_url.isEmpty(); }
    QString url() const { return m_url; }
    QString autoconfirmUrl() const { return m_autoconfirmUrl; }
    QByteArray publishableKey() const { return m_publishableKey; }
    QByteArray secretKey() const { return m_secretKey; }
    QByteArray jwtSecret() const { return m_jwtSecret; }
    QString jwtIssuer() const { return m_jwtIssuer; } // the "iss" of the servers' access tokens
    QString outbox() const { return m_outbox; }
    QString testProviderEmail() const { return m_testProviderEmail; }

    // A request with the publishable key as apikey; bearer empty means none.
    HttpResult request(const QByteArray &method, const QString &url, const QByteArray &bearer = {},
        const QByteArray &body = {}, const QList<QPair<QByteArray, QByteArray>> &headers = {});

    // A fresh confirmed user with a session (through the server that confirms at once).
    TestSession signUp(const QString &prefix = QStringLiteral("user"));
    static QString uniqueEmail(const QString &prefix);

    // The newest confirmation link sent to an address, or empty.
    QString lastLinkTo(const QString &email) const;

private:
    QNetworkAccessManager m_network;
    QString m_url;
    QString m_autoconfirmUrl;
    QByteArray m_publishableKey;
    QByteArray m_secretKey;
    QByteArray m_jwtSecret;
    QString m_jwtIssuer;
    QString m_outbox;
    QString m_testProviderEmail;
};

QByteArray jsonBytes(const QJsonObject &object);
QByteArray jsonBytes(const QJsonArray &array);
