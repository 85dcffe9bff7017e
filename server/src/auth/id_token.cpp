/*
 * Checks the claims of an OpenID Connect ID token without verifying its signature. payload splits
 * the token and strictly decodes the middle part, forAudience applies the audience and
 * authorized-party rule, and check tests issuer, audience, expiry, nonce and subject in that
 * order, stopping at the first failure with a readable reason.
 */
#include "auth/id_token.h"

#include "auth/jwt.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace idtoken {

namespace {

// Clocks of the provider and ours may differ a little.
constexpr qint64 kLeewaySeconds = 60;

std::optional<QJsonObject> payload(const QByteArray &token)
{
    const QList<QByteArray> parts = token.split('.');
    // Anything but three parts, invalid base64url, or JSON that is not an object yields no claims.
    if (parts.size() != 3)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1], QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// "aud" is one string or a list; with several audiences the token must be issued to us ("azp").
bool forAudience(const QJsonObject &claims, const QString &audience)
{
    const QJsonValue aud = claims.value(u"aud"_s);
    if (aud.isString())
        return aud.toString() == audience;
    const QJsonArray list = aud.toArray();
    if (!list.contains(audience))
        return false;
    // Example: aud ["app","other"] with audience "app" passes only if azp is "app"; aud ["app"]
    // alone needs no azp.
    return list.size() == 1 || claims.value(u"azp"_s).toString() == audience;
}

} // namespace

Checked check(const QByteArray &token, const Expected &expected)
{
    const std::optional<QJsonObject> claims = payload(token);
    if (!claims)
        return { std::nullopt, u"the ID token is malformed"_s };
    if (!expected.issuers.contains(claims->value(u"iss"_s).toString()))
        return { std::nullopt, u"the ID token has another issuer"_s };
    if (!forAudience(*claims, expected.audience))
        return { std::nullopt, u"the ID token is meant for another client"_s };
    const QJsonValue exp = claims->value(u"exp"_s);
    // Example: exp 1000 is accepted until now reaches 1060; a missing or non-numeric exp is
    // refused.
    if (!exp.isDouble() || qint64(exp.toDouble()) + kLeewaySeconds <= expected.nowSeconds)
        return { std::nullopt, u"the ID token has expired"_s };
    const QByteArray nonce = claims->value(u"nonce"_s).toString().toUtf8();
    // An empty expected nonce turns this check off entirely.
    if (!expected.nonce.isEmpty() && !jwt::constantTimeEquals(nonce, expected.nonce))
        return { std::nullopt, u"the ID token does not carry our nonce"_s };
    if (claims->value(u"sub"_s).toString().isEmpty())
        return { std::nullopt, u"the ID token names no subject"_s };
    return { claims, {} };
}

} // namespace idtoken
