#pragma once

#include "config/server_config.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrl>
#include <optional>

// Google or Apple as the server signs in with them: an OpenID Connect client using the
// authorization-code flow, with the operator's client id and secret.
class OidcProvider
{
public:
    // The provider's fixed traits; the settings say where its endpoints are and who we are.
    static std::unique_ptr<OidcProvider> google(const OidcProviderConfig &config);
    static std::unique_ptr<OidcProvider> apple(const OidcProviderConfig &config);

    QString name() const { return m_name; }

    // Where the browser goes to sign in; the provider comes back to redirectUri with state.
    QUrl authorizationUrl(const QString &state, const QByteArray &nonce, const QString &redirectUri) const;

    struct Answer
    {
        QByteArray idToken; // empty on failure
        QString problem; // why not, for the log; never carries a secret
    };
    // Trades the authorization code for the provider's tokens at its token endpoint.
    QCoro::Task<Answer> exchangeCode(QString code, QString redirectUri);

    // The claims of an ID token from exchangeCode, after checking them; nullopt with a problem.
    struct Identity
    {
        std::optional<QJsonObject> claims;
        QString problem;
    };
    Identity checkIdToken(const QByteArray &idToken, const QByteArray &nonce) const;

    // Whether the provider vouches for the e-mail address in the claims (Apple sends "true" as text).
    static bool emailVerified(const QJsonObject &claims);

private:
    OidcProvider(
        QString name, const OidcProviderConfig &config, QStringList issuers, QString scope, bool formPost);

    QString m_name;
    const OidcProviderConfig &m_config;
    QStringList m_issuers;
    QString m_scope;
    bool m_formPost; // the callback arrives as a form POST (Apple, when asked for the e-mail)
    QNetworkAccessManager m_network;
};
