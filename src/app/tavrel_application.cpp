#include "tavrel_application.h"

#include "data/task_repository.h"
#include "platform/logging.h"

#include <QCoroTask>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adoption of rows written before sign-in, started by the gate: the screens show whatever the store
// holds, so a failure goes to the log only, and adoption is tried again at the next start.
QCoro::Task<void> adoptInBackground(QCoro::Task<int> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(lcApp) << "adopting rows written before sign-in failed:" << error.what();
    }
}

} // namespace

TavrelApplication::TavrelApplication(
    const AppConfig &config, const QString &databasePath, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_preferences(Preferences::defaultFilePath())
    , m_updateStore(m_preferences)
    , m_database(databasePath)
    , m_providers(&m_database, clock)
    , m_theme(Appearance::Frisch)
    , m_gate({ .adoptLocalRows
          = [this](const QString &userId) { adoptInBackground(m_database.adoptLocalRows(userId)); },
          .applyDayRollover
          = [this](CarryOverMode mode) { return m_providers.taskRepository()->applyDayRollover(mode); } })
    , m_updateService(m_http, UpdateService::configuredManifestUrl())
    , m_updates(&m_updateService, &m_updateStore, &m_urlOpener, [] { return QDateTime::currentDateTime(); })
{
    QmlTheme::inject(&m_theme);
    UpdateContext::inject(&m_updates);
    Providers::inject(&m_providers);
    StartupGateController::inject(&m_gate);

    const SettingValues &settings = m_providers.settingValues();
    const TaskLists &tasks = m_providers.taskLists();
    connect(&settings, &SettingValues::localeChanged, this, &TavrelApplication::applyLanguage);
    connect(&settings, &SettingValues::appearanceChanged, this, &TavrelApplication::applyAppearance);
    connect(&settings, &SettingValues::settingsProviderChanged, this,
        [this, &settings] { m_gate.setSettingsSource(settings.settingsProvider()); });
    connect(&tasks, &TaskLists::todayTasksProviderChanged, this,
        [this, &tasks] { m_gate.setTodayTasksSource(tasks.todayTasksProvider()); });
    connect(&m_providers, &Providers::currentUserIdChanged, this, &TavrelApplication::followUser);
    connect(&m_providers, &Providers::dayChanged, &m_gate, &StartupGateController::startNewDay);

    // Without a backend, the user is "local-user" and counts as signed in.
    if (m_config.isLocalMode())
        m_providers.setCurrentUserId(AppDatabase::localUserId);
    m_gate.setSettingsSource(settings.settingsProvider());
    m_gate.setTodayTasksSource(tasks.todayTasksProvider());
    followUser();
    applyLanguage();
    applyAppearance();
}

TavrelApplication::~TavrelApplication()
{
    StartupGateController::inject(nullptr);
    UpdateContext::inject(nullptr);
    Providers::inject(nullptr);
    QmlTheme::inject(nullptr);
}

bool TavrelApplication::load(QQmlApplicationEngine &engine)
{
    m_language.setEngine(&engine);
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.load(QUrl(u"qrc:/qt/qml/Tavrel/App/TavrelApp.qml"_s));
    return !engine.rootObjects().isEmpty();
}

void TavrelApplication::followUser()
{
    m_gate.setSignedInUser(m_config.isLocalMode() ? m_providers.currentUserId() : QString());
}

void TavrelApplication::applyLanguage()
{
    const QString stored = m_providers.settingValues().locale();
    const auto setting = stored.isEmpty() ? std::nullopt : std::optional(stored);
    m_language.apply(Language::resolve(setting, QLocale::system().uiLanguages()));
}

void TavrelApplication::applyAppearance()
{
    const auto appearance = enumFromName<Appearance>(m_providers.settingValues().appearance());
    m_theme.applyAppearance(appearance.value_or(Appearance::Frisch));
}
