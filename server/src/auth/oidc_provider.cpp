/*
 * Builds the provider's sign-in address, trades the authorization code at the token endpoint, and
 * checks the returned ID token, for one OpenID Connect provider. The two factories fix each
 * provider's issuers, scope and callback mode, while the settings object supplies endpoints,
 * client id and secret. That settings object is held by reference, so it has to outlive the
 * provider. A sign-in calls authorizationUrl first, then exchangeCode with the code from the
 * callback, then checkIdToken with the same nonce that went into the URL.
 */
#include "auth/oidc_provider.h"

#include "auth/id_token.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Used as the transfer timeout of the token request: a provider that sends nothing for 15000 ms
// fails the exchange as unreachable.
constexpr int kTokenTimeoutMs = 15000;

} // namespace

OidcProvider::OidcProvider(
    QString name, const OidcProviderConfig &config, QStringList issuers, QString scope, bool formPost)
    : m_name(std::move(name))
    , m_config(config)
    , m_issuers(std::move(issuers))
    , m_scope(std::move(scope))
    , m_formPost(formPost)
{ }

std::unique_ptr<OidcProvider> OidcProvider::google(const OidcProviderConfig &config)
{
    // Both issuer spellings go into the list that idtoken::check receives. Form post stays off, so
    // this callback comes back as a query string.
    return std::unique_ptr<OidcProvider>(new OidcProvider(u"google"_s, config,
        { u"https://accounts.google.com"_s, u"accounts.google.com"_s }, u"openid email profile"_s, false));
}

std::unique_ptr<OidcProvider> OidcProvider::apple(const OidcProviderConfig &config)
{
    // Sets formPost to true, so authorizationUrl adds response_mode=form_post and the callback
    // arrives as a POST body.
    return std::unique_ptr<OidcProvider>(
        new OidcProvider(u"apple"_s, config, { u"https://appleid.apple.com"_s }, u"name email"_s, true));
}

QUrl OidcProvider::authorizationUrl(
    const QString &state, const QByteArray &nonce, const QString &redirectUri) const
{
    QUrl url(m_config.authorizeUrl);
    QUrlQuery query(url);
    // Each value is percent-encoded here before it is added, so state, redirectUri and the nonce
    // are all encoded the same way.
    const auto add = [&query](const QString &key, const QString &value) {
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add(u"client_id"_s, m_config.clientId);
    add(u"redirect_uri"_s, redirectUri);
    add(u"response_type"_s, u"code"_s);
    add(u"scope"_s, m_scope);
    add(u"state"_s, state);
    // The same nonce bytes must later reach checkIdToken, which hands them to idtoken::check.
    add(u"nonce"_s, QString::fromLatin1(nonce));
    if (m_formPost)
        add(u"response_mode"_s, u"form_post"_s);
    url.setQuery(query);
    return url;
}

QCoro::Task<OidcProvider::Answer> OidcProvider::exchangeCode(QString code, QString redirectUri)
{
    // The client id and secret travel in the form body below, not in an Authorization header.
    QNetworkRequest request { QUrl(m_config.tokenUrl) };
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(kTokenTimeoutMs);
    const auto field = [](const char *name, const QString &value) -> QByteArray {
        return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
    };
    const QByteArray form = field("grant_type", u"authorization_code"_s) + '&' + field("code", code) + '&'
        + field("redirect_uri", redirectUri) + '&' + field("client_id", m_config.clientId) + '&'
        + field("client_secret", QString::fromUtf8(m_config.secret));
    // The unique_ptr owns the reply and deletes it when the coroutine ends on any of its return
    // paths.
    std::unique_ptr<QNetworkReply> reply(m_network.post(request, form));
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    // Status 0 together with a network error means no HTTP answer arrived at all. An HTTP error
    // status falls through to the next check, so the provider's error field can be quoted.
    if (reply->error() != QNetworkReply::NoError && status == 0)
        co_return Answer { {}, u"token endpoint unreachable: "_s + reply->errorString() };
    // Only the body's error field is quoted, cut to 64 characters, never the body as a whole.
    if (status != 200)
        co_return Answer { {},
            u"token endpoint answered %1 %2"_s.arg(status).arg(
                answer.value(u"error"_s).toString().left(64)) };
    const QByteArray idToken = answer.value(u"id_token"_s).toString().toUtf8();
    // A 200 answer without an id_token still fails, with its own problem text.
    if (idToken.isEmpty())
        co_return Answer { {}, u"token endpoint sent no id_token"_s };
    co_return Answer { idToken, {} };
}

OidcProvider::Identity OidcProvider::checkIdToken(const QByteArray &idToken, const QByteArray &nonce) const
{
    // The current time in whole seconds is taken at the moment of the call and passed in with the
    // issuers, client id and nonce.
    const idtoken::Checked checked = idtoken::check(
        idToken, { m_issuers, m_config.clientId, nonce, QDateTime::currentSecsSinceEpoch() });
    return { checked.claims, checked.problem };
}

bool OidcProvider::emailVerified(const QJsonObject &claims)
{
    const QJsonValue verified = claims.value(u"email_verified"_s);
    // A JSON true or the string "true" both count. A missing claim or any other value is false.
    return verified.toBool() || verified.toString() == "true"_L1;
}
