#pragma once

#include "app/app_config.h"
#include "app/backend_connection.h"
#include "app/startup_gate_controller.h"
#include "app/window_placement.h"
#include "core/theme/qml_theme.h"
#include "core/update/update_context.h"
#include "core/update/update_service.h"
#include "core/update/update_store.h"
#include "data/local/app_database.h"
#include "data/providers.h"
#include "l10n/language.h"
#include "platform/desktop_url_opener.h"
#include "platform/http_client.h"
#include "platform/preferences.h"

#include <QQmlApplicationEngine>

// The whole app, wired: the platform's services, the store, the provider graph, theme, language,
// the update check, the start-up gate and the window's remembered placement. main() builds one;
// tests and benchmarks build their own on a temporary store.
class TavrelApplication : public QObject
{
    Q_OBJECT

public:
    // `secrets` is where a connected app keeps its session; null: the system keychain.
    TavrelApplication(const AppConfig &config, const QString &databasePath,
        const Clock &clock = Clock::system(), SecretStore *secrets = nullptr, QObject *parent = nullptr);
    ~TavrelApplication() override;

    // Loads the root window into the engine; false when it failed to load.
    bool load(QQmlApplicationEngine &engine);
    // A link the desktop handed to the app: a provider's sign-in coming back. A link this device
    // did not start, or one used before, signs nobody in and says so.
    void openLink(const QUrl &link);

    Providers &providers() { return m_providers; }
    StartupGateController &gate() { return m_gate; }
    QmlTheme &theme() { return m_theme; }
    QString language() const { return m_language.current(); }
    // None in local mode, or when the configuration is unusable.
    BackendConnection *backend() const { return m_backend.get(); }

private:
    void applyLanguage();
    void applyAppearance();
    void connectBackend(const Clock &clock, SecretStore *secrets);
    void followSession(const std::optional<AuthSession> &session);
    QCoro::Task<void> signInWithLink(QUrl link);

    AppConfig m_config;
    Preferences m_preferences;
    DesktopUrlOpener m_urlOpener;
    UpdateStore m_updateStore;
    AppDatabase m_database;
    Providers m_providers;
    QmlTheme m_theme;
    StartupGateController m_gate;
    LanguageSwitcher m_language;
    std::unique_ptr<WindowPlacement> m_windowPlacement;
    // Before the network client, so that requests it cancels on its way out end while the
    // backend client that sent them still exists.
    std::unique_ptr<BackendConnection> m_backend;
    // Last, so it goes first: update checks still running end as cancelled while what they would
    // write to still exists.
    HttpClient m_http;
    UpdateService m_updateService;
    UpdateContext m_updates;
};
