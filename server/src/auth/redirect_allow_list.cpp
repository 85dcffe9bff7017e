/*
 * Decides whether a redirect target matches an allow-list entry. It compares scheme and host
 * case-insensitively, then the effective port, then the path as a whole-segment prefix, after
 * resolving dot segments in the target.
 */
#include "auth/redirect_allow_list.h"

using namespace Qt::StringLiterals;

namespace {

int portOf(const QUrl &url)
{
    // Default ports are filled in, so an https address without a port equals the same address with
    // :443. Other schemes without a port give -1.
    if (url.scheme() == "https"_L1)
        return url.port(443);
    if (url.scheme() == "http"_L1)
        return url.port(80);
    return url.port();
}

// "/app" admits "/app", "/app/" and "/app/…", but not "/apps".
bool pathWithin(const QString &path, const QString &allowed)
{
    if (!path.startsWith(allowed))
        return false;
    // An entry ending in '/' accepts anything after it. Otherwise the path must end where the
    // entry ends, or continue with a '/'.
    return path.size() == allowed.size() || allowed.endsWith(u'/') || path.at(allowed.size()) == u'/';
}

bool admits(const QUrl &entry, const QUrl &target)
{
    return entry.scheme().compare(target.scheme(), Qt::CaseInsensitive) == 0
        && entry.host().compare(target.host(), Qt::CaseInsensitive) == 0 && portOf(entry) == portOf(target)
        && pathWithin(target.path(), entry.path());
}

} // namespace

bool redirectAllowListAdmits(const QStringList &allowList, const QUrl &target)
{
    if (!target.isValid() || !target.userInfo().isEmpty())
        return false;
    // Compared as the browser will resolve it: "/app/../admin" is not below "/app".
    const QUrl resolved = target.adjusted(QUrl::NormalizePathSegments);
    for (const QString &text : allowList) {
        // StrictMode makes a malformed entry invalid, so the checks below reject it and it admits
        // nothing.
        const QUrl entry(text.trimmed(), QUrl::StrictMode);
        if (entry.isValid() && !entry.scheme().isEmpty() && !entry.host().isEmpty()
            && admits(entry, resolved))
            return true;
    }
    return false;
}
