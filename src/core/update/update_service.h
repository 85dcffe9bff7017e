#pragma once

#include "core/update/available_update.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkAccessManager;

// Fetches the update manifest and tells whether it offers a newer version than this build.
class UpdateService
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout { 6000 };

    // `network` is the one client all requests go through; a check still running when it goes
    // away gives none.
    UpdateService(
        QNetworkAccessManager *network, QUrl manifestUrl, std::chrono::milliseconds timeout = defaultTimeout);

    // The manifest address of this build: $TAVREL_UPDATE_URL when set, else the build's
    // configured update URL, else "/desktop_version.json" on the maker's web host.
    static QUrl configuredManifestUrl();

    // The newer version the manifest offers, or none. Never fails: an unsafe manifest address,
    // network errors, a status other than 200, the time-out and a malformed manifest all give none.
    QCoro::Task<std::optional<AvailableUpdate>> check() const;

private:
    QPointer<QNetworkAccessManager> m_network;
    QUrl m_manifestUrl;
    std::chrono::milliseconds m_timeout;
};
