#include "core/update/update_context.h"

#include "core/update/desktop_url_opener.h"
#include "core/update/safe_web_address.h"
#include "core/update/update_service.h"
#include "core/update/update_store.h"

#include <QJSEngine>
#include <QNetworkAccessManager>

struct UpdateContext::OwnedParts
{
    QNetworkAccessManager network;
    UpdateService service { &network, UpdateService::configuredManifestUrl() };
    UpdateStore store { UpdateStore::defaultPreferencesFile() };
    DesktopUrlOpener opener;
};

UpdateContext *UpdateContext::s_injected = nullptr;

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

void UpdateContext::inject(UpdateContext *context)
{
    s_injected = context;
}

UpdateContext *UpdateContext::create(QQmlEngine *, QJSEngine *jsEngine)
{
    if (s_injected == nullptr)
        return createDefault();
    // The engine would otherwise delete an instance it does not own when it goes away.
    jsEngine->setObjectOwnership(s_injected, QJSEngine::CppOwnership);
    return s_injected;
}

void UpdateContext::openDownload(const QString &url) const
{
    const QUrl address(url, QUrl::StrictMode);
    if (isSafeWebAddress(address))
        m_opener->open(address);
}
