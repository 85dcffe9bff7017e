#pragma once

#include "app/app_config.h"
#include "app/language.h"
#include "app/startup_gate_controller.h"
#include "core/theme/qml_theme.h"
#include "data/local/app_database.h"
#include "data/providers.h"

#include <QQmlApplicationEngine>

// The whole app, wired: the store, the provider graph, theme, language and the start-up gate.
// main() builds one; tests and benchmarks build their own on a temporary store.
class TavrelApplication : public QObject
{
    Q_OBJECT

public:
    TavrelApplication(const AppConfig &config, const QString &databasePath, const Clock &clock = Clock::system(),
        QObject *parent = nullptr);
    ~TavrelApplication() override;

    // Loads the root window into the engine; false when it failed to load.
    bool load(QQmlApplicationEngine &engine);

    Providers &providers() { return m_providers; }
    StartupGateController &gate() { return m_gate; }
    QmlTheme &theme() { return m_theme; }
    QString language() const { return m_language.current(); }

private:
    void applyLanguage();
    void applyAppearance();
    void followUser();

    AppConfig m_config;
    AppDatabase m_database;
    Providers m_providers;
    QmlTheme m_theme;
    StartupGateController m_gate;
    LanguageSwitcher m_language;
};
