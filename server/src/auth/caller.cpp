/*
 * Works out the database role and JWT claims a request runs with. resolve insists on a known API
 * key, then uses the bearer if present, or else the key itself. fromToken maps a key straight to
 * its role; otherwise it verifies an HS256 token, requires our issuer and audience, and allows
 * only the three API roles. Problems are reported in the Caller's error field.
 */
#include "auth/caller.h"

#include "auth/jwt.h"
#include "http/http_request.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Only the access tokens we issue: a token of another purpose or issuer signed with the same
// secret must not pass as one.
bool isOurAccessToken(const QJsonObject &claims, const ServerConfig &config)
{
    const QJsonValue aud = claims.value(u"aud"_s);
    const bool forUsers
        = aud == QJsonValue(u"authenticated"_s) || aud.toArray().contains(QJsonValue(u"authenticated"_s));
    // An empty configured issuer rejects every token rather than matching tokens that lack iss.
    return forUsers && !config.jwtIssuer.isEmpty() && claims.value(u"iss"_s) == QJsonValue(config.jwtIssuer);
}

} // namespace

QByteArray Caller::claimsJson() const
{
    return QJsonDocument(claims).toJson(QJsonDocument::Compact);
}

QString Caller::roleOfKey(const QByteArray &key, const ServerConfig &config)
{
    // An empty key never matches, so an unset key grants nothing; if both configured keys were
    // equal, anon would win.
    if (!key.isEmpty() && jwt::constantTimeEquals(key, config.publishableKey.toUtf8()))
        return u"anon"_s;
    if (!key.isEmpty() && jwt::constantTimeEquals(key, config.secretKey.toUtf8()))
        return u"service_role"_s;
    return {};
}

Caller Caller::fromToken(const QByteArray &token, const ServerConfig &config)
{
    Caller caller;
    caller.bearer = token;
    const QString keyRole = roleOfKey(token, config);
    // A bearer equal to an API key takes that key's role, with claims holding only the role, and
    // skips JWT checks.
    if (!keyRole.isEmpty()) {
        caller.role = keyRole;
        caller.claims = QJsonObject { { u"role"_s, keyRole } };
        return caller;
    }
    const jwt::Verified verified = jwt::verify(token, config.jwtSecret, QDateTime::currentSecsSinceEpoch());
    if (!verified.claims) {
        // Only an expired but correctly signed token is told apart; every other failure becomes
        // InvalidJwt.
        caller.error = verified.failure == jwt::Failure::Expired ? Error::ExpiredJwt : Error::InvalidJwt;
        return caller;
    }
    if (!isOurAccessToken(*verified.claims, config)) {
        caller.error = Error::InvalidJwt;
        return caller;
    }
    caller.claims = *verified.claims;
    caller.role = caller.claims.value(u"role"_s).toString();
    // Only the three API roles may ever be switched to on behalf of a request.
    if (caller.role != "anon"_L1 && caller.role != "authenticated"_L1 && caller.role != "service_role"_L1)
        caller.error = Error::BadRole;
    return caller;
}

Caller Caller::resolve(const HttpRequest &request, const ServerConfig &config)
{
    QByteArray apikey = request.header("apikey");
    if (apikey.isEmpty())
        apikey = request.queryValue(u"apikey"_s).toUtf8();
    Caller caller;
    if (apikey.isEmpty()) {
        caller.error = Error::MissingApiKey;
        return caller;
    }
    // The key must be ours even when a bearer follows, so a valid user token alone is refused.
    if (roleOfKey(apikey, config).isEmpty()) {
        caller.error = Error::InvalidApiKey;
        return caller;
    }
    const QByteArray authorization = request.header("authorization");
    if (authorization.isEmpty())
        return fromToken(apikey, config);
    // The scheme is matched case-insensitively; 7 is the length of "bearer ".
    if (!authorization.toLower().startsWith("bearer ")) {
        caller.error = Error::InvalidJwt;
        return caller;
    }
    return fromToken(authorization.mid(7).trimmed(), config);
}
