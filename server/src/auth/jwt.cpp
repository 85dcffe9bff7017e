/*
 * Signs and verifies HS256 JSON Web Tokens with Qt's HMAC-SHA256. sign builds a fixed header and
 * base64url-encodes header and claims without padding. verify splits the token, decodes both
 * parts, requires alg HS256, compares the recomputed signature and then requires exp to be in the
 * future. constantTimeEquals is also used elsewhere for keys, challenges and nonces.
 */
#include "auth/jwt.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>

namespace jwt {

namespace {

// The signature segment must be unpadded base64url too, so a padded signature never matches.
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray signature(const QByteArray &signingInput, const QByteArray &secret)
{
    return QMessageAuthenticationCode::hash(signingInput, secret, QCryptographicHash::Sha256)
        .toBase64(kBase64Url);
}

std::optional<QJsonObject> decodePart(const QByteArray &part)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        part, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // Unequal lengths return at once, so only the length can affect timing.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool looksLikeJwt(const QByteArray &token)
{
    return token.count('.') == 2;
}

QByteArray sign(const QJsonObject &claims, const QByteArray &secret)
{
    const QJsonObject header { { QStringLiteral("alg"), QStringLiteral("HS256") },
        { QStringLiteral("typ"), QStringLiteral("JWT") } };
    const QByteArray input = QJsonDocument(header).toJson(QJsonDocument::Compact).toBase64(kBase64Url) + '.'
        + QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
    return input + '.' + signature(input, secret);
}

Verified verify(const QByteArray &token, const QByteArray &secret, qint64 nowSeconds)
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return {};
    const auto header = decodePart(parts[0]);
    const auto claims = decodePart(parts[1]);
    // Any alg other than HS256, including "none", is refused before the signature is checked.
    if (!header || !claims || header->value(QStringLiteral("alg")).toString() != QStringLiteral("HS256"))
        return {};
    // The signature is computed over the segments exactly as received, not over re-encoded JSON.
    if (!constantTimeEquals(signature(parts[0] + '.' + parts[1], secret), parts[2]))
        return { std::nullopt, Failure::BadSignature };
    const QJsonValue exp = claims->value(QStringLiteral("exp"));
    if (!exp.isDouble())
        return { std::nullopt, Failure::Malformed };
    // An exp equal to now already counts as expired.
    if (qint64(exp.toDouble()) <= nowSeconds)
        return { std::nullopt, Failure::Expired };
    return { claims, Failure::Malformed };
}

} // namespace jwt
