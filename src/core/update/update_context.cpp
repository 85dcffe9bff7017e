#include "core/update/update_context.h"

#include "core/update/safe_web_address.h"
#include "core/update/update_service.h"
#include "core/update/update_store.h"
#include "platform/desktop_url_opener.h"
#include "platform/http_client.h"
#include "platform/preferences.h"

// Members go in reverse order: the network client goes before the store, so a check still
// running ends as cancelled while the store it would otherwise write to still exists.
struct UpdateContext::OwnedParts
{
    Preferences preferences { Preferences::defaultFilePath() };
    UpdateStore store { preferences };
    DesktopUrlOpener opener;
    HttpClient http;
    UpdateService service { http, UpdateService::configuredManifestUrl() };
};

UpdateContext::UpdateContext(
    UpdateService *service, UpdateStore *store, UrlOpener *opener, Clock clock, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_store(store)
    , m_opener(opener)
    , m_clock(std::move(clock))
{ }

UpdateContext::~UpdateContext() = default;

UpdateContext *UpdateContext::createDefault(QObject *parent)
{
    auto owned = std::make_unique<OwnedParts>();
    auto *context = new UpdateContext(
        &owned->service, &owned->store, &owned->opener, [] { return QDateTime::currentDateTime(); }, parent);
    context->m_owned = std::move(owned);
    return context;
}

void UpdateContext::openDownload(const QString &url) const
{
    const QUrl address(url, QUrl::StrictMode);
    if (isSafeWebAddress(address))
        m_opener->open(address);
}
