/*
 * Builds and wires the app's parts: the constructor injects the theme, updates, providers and gate
 * as shared instances, hands the gate its settings and today-task sources and hands them again
 * whenever the providers swap them, then takes one start path. If the store is open elsewhere,
 * that path is a start problem; in local mode it is the local user; otherwise it is a backend
 * connection. connectBackend parses the configuration, gives the providers the backend's clients
 * and restores a saved session, whose changes flow through followSession into providers and gate.
 * load() then creates the window, and openLink routes returning sign-in links to the backend.
 */
#include "tavrel_application.h"

#include "data/task_repository.h"
#include "platform/logging.h"
#include "platform/supabase/auth_error.h"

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

TavrelApplication::TavrelApplication(const AppConfig &config, const QString &databasePath, const Clock &clock,
    SecretStore *secrets, QObject *parent)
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
    // Injected before load() builds the QML, and cleared again in the destructor before these
    // members are destroyed.
    QmlTheme::inject(&m_theme);
    UpdateContext::inject(&m_updates);
    Providers::inject(&m_providers);
    StartupGateController::inject(&m_gate);

    const SettingValues &settings = m_providers.settingValues();
    const TaskLists &tasks = m_providers.taskLists();
    connect(&settings, &SettingValues::localeChanged, this, &TavrelApplication::applyLanguage);
    connect(&settings, &SettingValues::appearanceChanged, this, &TavrelApplication::applyAppearance);
    // The lambdas read the provider again on each change, because the gate keeps the source
    // pointer itself and needs the new one after a swap.
    connect(&settings, &SettingValues::settingsProviderChanged, this,
        [this, &settings] { m_gate.setSettingsSource(settings.settingsProvider()); });
    connect(&tasks, &TaskLists::todayTasksProviderChanged, this,
        [this, &tasks] { m_gate.setTodayTasksSource(tasks.todayTasksProvider()); });
    // A new local date resets the gate's rollover so it runs again for that day.
    connect(&m_providers, &Providers::dayChanged, &m_gate, &StartupGateController::startNewDay);

    // The connections cover only later changes; these calls hand over the sources present now and
    // set the starting language and appearance.
    m_gate.setSettingsSource(settings.settingsProvider());
    m_gate.setTodayTasksSource(tasks.todayTasksProvider());
    applyLanguage();
    applyAppearance();
    if (m_database.isOpenElsewhere()) {
        // A start that the hand-over to the running app missed: another temporary folder, another
        // path to the same data folder, two starts at once.
        m_gate.showStartProblem(
            tr("Tavrel is already open with this data folder, perhaps in another session. "
               "Close it there, then start Tavrel again."));
    } else if (m_config.isLocalMode()) {
        // Without a backend, the user is "local-user" and counts as signed in.
        m_gate.setSignedInUser(AppDatabase::localUserId);
    } else {
        connectBackend(clock, secrets);
    }
}

// The injections are cleared so the shared instances no longer point at members that are about to
// be destroyed.
TavrelApplication::~TavrelApplication()
{
    // The sync's engines use the backend's clients, which go before the graph does.
    m_providers.setSyncBackend(nullptr, nullptr);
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
    // The first root object must be a window; otherwise load() fails and main() exits with 1.
    auto *window = qobject_cast<QWindow *>(engine.rootObjects().value(0));
    if (!window)
        return false;
    // The placement restores the saved geometry and maximised state before the window becomes
    // visible.
    m_windowPlacement = std::make_unique<WindowPlacement>(window, m_preferences);
    // Not show(): on some platforms that makes the window normal again, and it may have been
    // left maximised.
    window->setVisible(true);
    return true;
}

void TavrelApplication::connectBackend(const Clock &clock, SecretStore *secrets)
{
    // parse yields either a usable BackendConfig or a Problem; a problem stops here and leaves
    // m_backend null, so openLink refuses links.
    const auto parsed = BackendConfig::parse(m_config.backendUrl, m_config.backendKey);
    if (const auto *problem = std::get_if<BackendConfig::Problem>(&parsed)) {
        const QString text = *problem == BackendConfig::Problem::MalformedUrl
            ? tr("The backend address \"%1\" is not a web address (https://…). Check TAVREL_BACKEND_URL.")
                  .arg(m_config.backendUrl)
            : tr("The backend key is not a publishable key (sb_publishable_…, 46 characters). Check "
                 "TAVREL_BACKEND_KEY.");
        qCCritical(lcApp).noquote() << text;
        m_gate.showStartProblem(text);
        return;
    }
    m_backend = std::make_unique<BackendConnection>(std::get<BackendConfig>(parsed), m_http, m_urlOpener,
        m_database, clock, secrets, m_config.supportAddress);
    // The providers get the account and sync clients before the session is restored.
    m_providers.setAccount(&m_backend->authRepository(), &m_backend->accountDeletion());
    m_providers.setSyncBackend(&m_backend->rest(), &m_backend->realtime());
    AuthClient &auth = m_backend->auth();
    connect(&auth, &AuthClient::sessionLost, this, [this] {
        m_gate.tell(tr("Your sign-in has ended. Sign in again to go on; nothing on this computer was lost."));
    });
    if (KeychainSecretStore *keychain = m_backend->keychain()) {
        connect(keychain, &KeychainSecretStore::becameUnavailable, this, [this] {
            m_gate.tell(tr("This computer has no keychain to keep your sign-in, so you will have to sign in "
                           "again after a restart."));
        });
    }
    // The loading page, not sign-in, until followSession clears this on a session event.
    m_gate.setRestoringSession(true);
    // Registered before restoreSession, so an event from the restore reaches followSession.
    auth.listen(this,
        [this](AuthClient::Event, const std::optional<AuthSession> &session) { followSession(session); });
    auth.restoreSession();
}

void TavrelApplication::openLink(const QUrl &link)
{
    // Local mode or an unusable configuration leaves no backend; the user is told why rather than
    // the link being dropped silently.
    if (!m_backend) {
        m_gate.tell(tr("This app is not connected to a server, so it cannot take a sign-in link."));
        return;
    }
    signInWithLink(link);
}

QCoro::Task<void> TavrelApplication::signInWithLink(QUrl link)
{
    // The coroutine may resume after this object is gone; self tells whether the gate can still be
    // told.
    const QPointer self(this);
    try {
        co_await m_backend->authRepository().signInWithReturnedLink(link);
    } catch (const AuthError &error) {
        // Only AuthError is caught: the refusal is logged and, while the app still exists, shown
        // as a notice.
        qCInfo(lcAccount) << "a returning sign-in link was refused:" << error.what();
        if (self)
            m_gate.tell(error.text());
    }
}

void TavrelApplication::followSession(const std::optional<AuthSession> &session)
{
    // Without a session the providers fall back to the local user, while the gate gets an empty id
    // and shows the sign-in page.
    m_providers.setCurrentUserId(session ? session->user.id : AppDatabase::localUserId);
    m_gate.setSignedInUser(session ? session->user.id : QString());
    // Cleared after the user is set: the other order would rebuild once with restoring off and the
    // old, possibly empty, id, briefly showing sign-in to a returning user.
    m_gate.setRestoringSession(false);
}

void TavrelApplication::applyLanguage()
{
    const QString stored = m_providers.settingValues().locale();
    // An empty stored locale counts as no choice, so only the system's UI languages are passed to
    // resolve.
    const auto setting = stored.isEmpty() ? std::nullopt : std::optional(stored);
    m_language.apply(Language::resolve(setting, QLocale::system().uiLanguages()));
}

void TavrelApplication::applyAppearance()
{
    // A name that is empty or matches no Appearance falls back to Frisch, the theme's starting
    // value.
    const auto appearance = enumFromName<Appearance>(m_providers.settingValues().appearance());
    m_theme.applyAppearance(appearance.value_or(Appearance::Frisch));
}
