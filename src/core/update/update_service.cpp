/*
 * Runs one update check: it refuses an unsafe manifest address, fetches the manifest over the
 * shared HttpClient with the service's time-out, parses it, and keeps the offer only when it is
 * newer than this build. configuredManifestUrl picks the address before construction. check reads
 * the service's fields only before its single wait, so nothing of the object is used once the
 * request is out.
 */
#include "core/update/update_service.h"

#include "core/update/safe_web_address.h"
#include "core/update/update_manifest.h"
#include "core/update/update_schedule.h"
#include "platform/http_client.h"
#include "platform/logging.h"

using namespace Qt::StringLiterals;

UpdateService::UpdateService(HttpClient &http, QUrl manifestUrl, std::chrono::milliseconds timeout)
    : m_http(http)
    , m_manifestUrl(std::move(manifestUrl))
    , m_timeout(timeout)
{ }

QUrl UpdateService::configuredManifestUrl()
{
    // An empty variable counts the same as an unset one, so the build's configured address is used
    // next.
    QString url = qEnvironmentVariable("TAVREL_UPDATE_URL");
    if (url.isEmpty())
        url = QStringLiteral(TAVREL_CONFIGURED_UPDATE_URL);
    if (url.isEmpty())
        url = QStringLiteral(TAVREL_CONFIGURED_WEB_HOST) + u"/desktop_version.json"_s;
    // StrictMode parsing leaves a malformed address marked invalid instead of quietly repairing
    // it.
    return QUrl(url, QUrl::StrictMode);
}

QCoro::Task<UpdateCheck> UpdateService::check() const
{
    // Plain http to a remote host could be answered by anyone on the way, who could then offer
    // their own download.
    if (!isSafeWebAddress(m_manifestUrl)) {
        qCWarning(lcUpdate) << "manifest address refused:" << m_manifestUrl.toDisplayString();
        co_return UpdateCheck {};
    }
    // Copied before the wait: nothing of this object is touched after it.
    const QUrl manifestUrl = m_manifestUrl;
    const HttpResponse response = co_await m_http.get(QNetworkRequest(manifestUrl), m_timeout);
    if (response.cancelled())
        co_return UpdateCheck { .cancelled = true };
    if (response.status != 200) {
        qCInfo(lcUpdate) << "no manifest from" << manifestUrl.toDisplayString() << "status"
                         << response.status;
        co_return UpdateCheck {};
    }
    std::optional<AvailableUpdate> offered = parseManifest(response.body);
    // A manifest that offers this build's own version or an older one ends the same way as no
    // manifest at all.
    if (!offered || !isNewer(offered->version))
        co_return UpdateCheck {};
    co_return UpdateCheck { .offered = std::move(offered) };
}
