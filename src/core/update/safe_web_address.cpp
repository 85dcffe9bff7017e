/*
 * Allows a URL only if it is valid, has a host, and uses https, or plain http to a loopback host.
 * The scheme is compared in lower case.
 */
#include "core/update/safe_web_address.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses only literal addresses. Any other host name gives a null address and is
    // refused without a name lookup.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool isSafeWebAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    return scheme == u"http"_s && isLoopbackHost(url.host());
}
