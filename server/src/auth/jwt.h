#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <optional>

// HS256 access tokens. Only "HS256" is accepted; the signature is compared in constant time and
// "exp" is required and checked.
namespace jwt {

enum class Failure
{
    Malformed,
    BadSignature,
    Expired
};

struct Verified
{
    std::optional<QJsonObject> claims;
    Failure failure = Failure::Malformed;
};

QByteArray sign(const QJsonObject &claims, const QByteArray &secret);
Verified verify(const QByteArray &token, const QByteArray &secret, qint64 nowSeconds);
bool looksLikeJwt(const QByteArray &token);
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace jwt
