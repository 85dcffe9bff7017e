#pragma once

#include "core/update/available_update.h"

#include <QCoroTask>
#include <QUrl>
#include <chrono>
#include <optional>

class HttpClient;

// What one check came to. A cancelled check (the app closed while it ran) did not happen as far
// as the schedule is concerned.
struct UpdateCheck
{
    std::optional<AvailableUpdate> offered;
    bool cancelled = false;
};

// Fetches the update manifest and tells whether it offers a newer version than this build.
class UpdateService
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout { 6000 };

    // `http` is the app's one network client and must outlive the service.
    UpdateService(HttpClient &http, QUrl manifestUrl, std::chrono::milliseconds timeout = defaultTimeout);

    // The manifest address of this build: $TAVREL_UPDATE_URL when set, else the build's
    // configured update URL, else "/desktop_version.json" on the maker's web host.
    static QUrl configuredManifestUrl();

    // The newer version the manifest offers, or none. Never fails: an unsafe manifest address,
    // network errors, a status other than 200, the time-out and a malformed manifest all give none.
    QCoro::Task<UpdateCheck> check() const;

private:
    HttpClient &m_http;
    QUrl m_manifestUrl;
    std::chrono::milliseconds m_timeout;
};
