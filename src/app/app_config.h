#pragma once

#include <QString>

// Build configuration of the app, with the run-time overrides that DESIGN allows.
struct AppConfig
{
    QString backendUrl;
    QString backendKey;
    QString webHost;
    QString supportAddress;

    // No backend configured: the app runs for "local-user" without sign-in, sync or AI.
    bool isLocalMode() const { return backendUrl.isEmpty() || backendKey.isEmpty(); }

    // The build's values, overridden by TAVREL_BACKEND_URL / TAVREL_BACKEND_KEY when set.
    static AppConfig fromBuildAndEnvironment();
};
