#include "core/update/update_service.h"

#include "core/update/safe_web_address.h"
#include "core/update/update_manifest.h"
#include "core/update/update_schedule.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

UpdateService::UpdateService(
    QNetworkAccessManager *network, QUrl manifestUrl, std::chrono::milliseconds timeout)
    : m_network(network)
    , m_manifestUrl(std::move(manifestUrl))
    , m_timeout(timeout)
{ }

QUrl UpdateService::configuredManifestUrl()
{
    QString url = qEnvironmentVariable("TAVREL_UPDATE_URL");
    if (url.isEmpty())
        url = QStringLiteral(TAVREL_CONFIGURED_UPDATE_URL);
    if (url.isEmpty())
        url = QStringLiteral(TAVREL_CONFIGURED_WEB_HOST) + u"/desktop_version.json"_s;
    return QUrl(url, QUrl::StrictMode);
}

QCoro::Task<std::optional<AvailableUpdate>> UpdateService::check() const
{
    // Plain http to a remote host could be answered by anyone on the way, who could then offer
    // their own download.
    if (!m_network || !isSafeWebAddress(m_manifestUrl))
        co_return std::nullopt;

    QNetworkRequest request(m_manifestUrl);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The manager owns the reply too and deletes it when it goes first, hence the guarded pointer.
    // deleteLater rather than delete: the manager may still be delivering the reply's signals.
    const QPointer<QNetworkReply> reply = m_network->get(request);
    const auto release = qScopeGuard([&reply] {
        if (reply)
            reply->deleteLater();
    });

    const bool finished = co_await qCoro(reply.get()).waitForFinished(m_timeout);
    if (!reply)
        co_return std::nullopt;
    if (!finished) {
        reply->abort();
        co_return std::nullopt;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        co_return std::nullopt;

    std::optional<AvailableUpdate> offered = parseManifest(reply->readAll());
    if (!offered || !isNewer(offered->version))
        co_return std::nullopt;
    co_return offered;
}
