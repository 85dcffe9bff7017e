/*
 * Checks a project address and a publishable key before any call, then builds request addresses,
 * headers and the session's storage name from them.
 */
#include "platform/supabase/backend_config.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isProjectAddress(const QUrl &url)
{
    const bool web = url.scheme() == u"https"_s || url.scheme() == u"http"_s;
    // Only a bare origin passes: user info, a query, a fragment or any path other than "/" makes
    // the address malformed.
    const bool bare = url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && (url.path().isEmpty() || url.path() == u"/"_s);
    return url.isValid() && web && !url.host().isEmpty() && bare;
}

} // namespace

std::variant<BackendConfig, BackendConfig::Problem> BackendConfig::parse(
    const QString &url, const QString &key)
{
    QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!isProjectAddress(address))
        return Problem::MalformedUrl;
    static const QRegularExpression publishable(u"^sb_publishable_[A-Za-z0-9_-]{31}$"_s);
    if (!publishable.match(key.trimmed()).hasMatch())
        return Problem::MalformedKey;
    address.setPath({});
    return BackendConfig { .url = address, .publishableKey = key.trimmed() };
}

QList<std::pair<QByteArray, QByteArray>> BackendConfig::headers(const QByteArray &bearer) const
{
    const QByteArray key = publishableKey.toUtf8();
    // With an empty bearer the key stands in as the token, so anonymous calls still carry an
    // Authorization header.
    return { { "apikey", key }, { "Authorization", "Bearer " + (bearer.isEmpty() ? key : bearer) } };
}

QUrl BackendConfig::endpoint(const QString &path) const
{
    QUrl result = url;
    result.setPath(path);
    return result;
}

QString BackendConfig::sessionKey() const
{
    return u"sb-"_s + url.host().section(u'.', 0, 0) + u"-auth-token"_s;
}
