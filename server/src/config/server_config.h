#pragma once

#include "mail/smtp_config.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A sign-in provider the server is an OpenID Connect client of (authorization-code flow). The
// endpoints default to the provider's real ones; tests point them at a stand-in.
struct OidcProviderConfig
{
    bool enabled = false;
    QString clientId;
    QByteArray secret; // Apple: the ES256 client-secret JWT, made by the operator
    QString authorizeUrl;
    QString tokenUrl;
};

// Every setting of tavrel-server. Read from an INI file, then overridden by the environment
// (TAVREL_<GROUP>_<KEY>, e.g. TAVREL_SERVER_PORT). Secrets that are not given are generated once
// and kept in <data dir>/secrets.ini, readable by the owner only; there is no built-in secret.
struct ServerConfig
{
    QString bindAddress = QStringLiteral("127.0.0.1");
    quint16 port = 54321;
    QString publicUrl; // how clients reach us, for links in mails; default: the address we listen on
    QString dataDir;

    QByteArray databaseUrl; // the authenticator role: the only role requests run through
    QByteArray databaseAdminUrl; // a superuser, used by --migrate only
    // The authenticator's password, already part of databaseUrl; --migrate sets it on the role.
    QByteArray databasePassword;
    int poolSize = 4;
    int maxWaitingQueries = 256; // requests waiting for a connection; more are answered 503
    int statementTimeoutMs = 30000;

    qint64 maxBodyBytes = 16 * 1024 * 1024; // the table API; the other endpoints need far less
    qint64 maxAuthBodyBytes = 64 * 1024;
    qint64 maxFunctionsBodyBytes = 256 * 1024;
    int maxHeadBytes = 16 * 1024;
    int maxConnections = 1000;
    int maxConnectionsPerAddress = 100;
    // Proxies (addresses or subnets such as 10.0.0.0/8) whose X-Forwarded-For names the client.
    QStringList trustedProxies;

    QByteArray jwtSecret;
    QString jwtIssuer; // "iss" of our access tokens; default: the public URL + "/auth/v1"
    QString publishableKey;
    QString secretKey;
    int jwtExpirySeconds = 3600;
    bool confirmEmail = true;
    int unconfirmedExpiryDays = 7; // an account nobody confirmed goes this long after its sign-up
    QString siteUrl = QStringLiteral("http://127.0.0.1:3000");
    QStringList redirectAllowList;
    QString outboxDir;
    SmtpConfig smtp;
    int tokenRateLimit = 150; // per IP and 5 minutes
    int signInRateLimit = 30; // sign-up and password sign-in, per IP and 5 minutes
    int signInAccountRateLimit = 30; // password sign-ins per e-mail address and hour
    int userUpdateRateLimit = 30; // PUT /user per user and 5 minutes
    int authorizeRateLimit = 30; // /authorize per IP and 5 minutes
    int maxUserMetadataBytes = 16 * 1024;
    int refreshReuseSeconds = 10;
    QString testProviderEmail; // empty: the built-in test OAuth provider is off
    OidcProviderConfig google { false, {}, {}, QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"),
        QStringLiteral("https://oauth2.googleapis.com/token") };
    OidcProviderConfig apple { false, {}, {}, QStringLiteral("https://appleid.apple.com/auth/authorize"),
        QStringLiteral("https://appleid.apple.com/auth/token") };

    int realtimeIdleTimeoutSeconds = 60; // a socket without any message for this long is closed
    int realtimeMaxSockets = 1000;
    int realtimeMaxSocketsPerAddress = 50;

    QString aiProvider = QStringLiteral("none"); // none | scripted | openai
    QString aiFixturesFile;
    QString aiBaseUrl;
    QString aiModel;
    QByteArray aiApiKey;
    int aiTimeoutSeconds = 60;
    int aiMaxRequestCharacters = 40000; // system prompt and request text of one call
    int aiDailyCallsPerUser = 500; // per UTC day
    qint64 aiDailyCharactersPerUser = 2000000;
    int aiMaxConcurrentCalls = 8; // per server process

    // Loads the file (may be empty), applies the environment, fills in generated secrets.
    // Returns an error text, or an empty string on success.
    QString load(const QString &iniPath);
};
