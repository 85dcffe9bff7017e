#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The claims of an OpenID Connect ID token that the server received itself, straight from the
// provider's token endpoint. The signature is not checked: over TLS to the endpoint we chose, the
// TLS server check already vouches for the issuer (OpenID Connect Core 1.0, section 3.1.3.7, item
// 6). The claims still are: issuer, audience, expiry and nonce.
namespace idtoken {

struct Expected
{
    QStringList issuers; // any of these
    QString audience; // our client id
    QByteArray nonce; // the one sent with the authorization request
    qint64 nowSeconds = 0;
};

struct Checked
{
    std::optional<QJsonObject> claims;
    QString problem; // why the token was refused, fit for logs and the error redirect
};

Checked check(const QByteArray &token, const Expected &expected);

} // namespace idtoken
