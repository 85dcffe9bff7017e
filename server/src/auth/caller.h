#pragma once

#include "config/server_config.h"

#include <QJsonObject>
#include <QString>

struct HttpRequest;

// Who is calling, from the apikey and the bearer: the database role the request runs as and the
// claims PostgreSQL sees in request.jwt.claims.
struct Caller
{
    enum class Error
    {
        None,
        MissingApiKey,
        InvalidApiKey,
        InvalidJwt,
        ExpiredJwt,
        BadRole
    };

    Error error = Error::None;
    QString role; // anon | authenticated | service_role
    QJsonObject claims;
    QByteArray bearer; // the raw bearer value, if any

    bool ok() const { return error == Error::None; }
    bool isUser() const { return role == QStringLiteral("authenticated") && !userId().isEmpty(); }
    QString userId() const { return claims.value(QStringLiteral("sub")).toString(); }
    QString sessionId() const { return claims.value(QStringLiteral("session_id")).toString(); }
    QByteArray claimsJson() const;

    // Resolves the caller of a request (apikey header or query parameter, optional bearer).
    static Caller resolve(const HttpRequest &request, const ServerConfig &config);
    // Resolves a bearer value alone (realtime access tokens).
    static Caller fromToken(const QByteArray &token, const ServerConfig &config);
    // The role an API key stands for; empty when the key is neither of ours.
    static QString roleOfKey(const QByteArray &key, const ServerConfig &config);
};
