/*
 * Defines a SettingsTestStore that builds its own clock, database file and Providers.
 * SettingsQuickSetup prepares the Quick Test application around that store. applicationAvailable
 * sets the Material style, loads the fonts, injects a theme without animation and switches to
 * English. It then creates the store, injects its Providers and registers the store as the
 * TestStore singleton. cleanupTestCase clears the injected Providers before it destroys the store
 * that owns them.
 */
#include "settings_quick_setup.h"

#include "core/theme/theme_fonts.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QQuickStyle>

using namespace Qt::StringLiterals;

SettingsTestStore::SettingsTestStore()
    : m_clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)))
{
    // The database file goes inside m_dir, and the Providers are built on it and on the clock, in
    // that order.
    m_database = std::make_unique<AppDatabase>(m_dir.filePath(u"tavrel.sqlite"_s));
    m_providers = std::make_unique<Providers>(m_database.get(), m_clock);
    // Requests made through these Providers act as the database's local user.
    m_providers->setCurrentUserId(AppDatabase::localUserId);
}

SettingsTestStore::~SettingsTestStore() = default;

void SettingsTestStore::setDailyLimit(int limit)
{
    waitForTask(m_providers->settingsRepository()->setDailyLimit(limit));
}

void SettingsTestStore::setAvailableWeekly(const QList<int> &minutes)
{
    waitForTask(m_providers->settingsRepository()->setAvailableWeekly(minutes));
}

void SettingsTestStore::setBufferMinutes(int minutes)
{
    waitForTask(m_providers->settingsRepository()->setBufferMinutes(minutes));
}

void SettingsTestStore::setPausedInDays(int days)
{
    // Pauses until the start of the day `days` after the clock's date. With 0 that is midnight at
    // the start of the fixed day, already behind the clock.
    waitForTask(
        m_providers->settingsRepository()->setPausedUntil(m_clock.now().date().addDays(days).startOfDay()));
}

void SettingsTestStore::setLocale(const QString &locale)
{
    waitForTask(m_providers->settingsRepository()->setLocale(locale));
}

QVariantMap SettingsTestStore::setting()
{
    const auto row = waitForTask(m_providers->settingsRepository()->read());
    // Without a settings row only exists: false comes back, so the other keys read as undefined in
    // QML.
    if (!row)
        return { { u"exists"_s, false } };
    // pausedUntil becomes an ISO string that is empty when not paused. A missing locale becomes
    // null rather than an empty string, so QML can tell none from empty.
    return { { u"exists"_s, true }, { u"dailyLimit"_s, row->dailyLimit },
        { u"availableWeekly"_s, row->availableWeekly.value_or(QString()) },
        { u"bufferMinutes"_s, row->bufferMinutes }, { u"gamificationEnabled"_s, row->gamificationEnabled },
        { u"paused"_s, row->pausedUntil.has_value() },
        { u"pausedUntil"_s, row->pausedUntil ? row->pausedUntil->toString(Qt::ISODate) : QString() },
        { u"locale"_s, row->locale ? QVariant(*row->locale) : QVariant::fromValue(nullptr) } };
}

void SettingsTestStore::clear()
{
    waitForTask(m_database->wipe());
}

void SettingsQuickSetup::applicationAvailable()
{
    QQuickStyle::setStyle(u"Material"_s);
    for (const QString &problem : loadFonts(appFontFiles()))
        qWarning().noquote() << problem;
    m_theme = std::make_unique<QmlTheme>(Appearance::Frisch);
    // With zero duration, transitions end at once and the tests need not wait for them.
    m_theme->setAnimationDuration(0);
    QmlTheme::inject(m_theme.get());
    // English texts with their plural forms, and English dates.
    m_language.apply(Language::english);
    m_store = std::make_unique<SettingsTestStore>();
    // Injected in applicationAvailable, so the QML screens find this store's Providers.
    Providers::inject(m_store->providers());
    // One instance serves every engine, so it has to live until cleanupTestCase.
    qmlRegisterSingletonInstance("Tavrel.TestSupport", 1, 0, "TestStore", m_store.get());
}

void SettingsQuickSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    // Lets each engine find the QML modules compiled into the resources.
    engine->addImportPath(u"qrc:/qt/qml"_s);
}

// Runs after the last engine is gone; the store's connection closes here, not at process exit.
void SettingsQuickSetup::cleanupTestCase()
{
    // Cleared first, so nothing keeps pointing at the Providers that the reset below destroys.
    Providers::inject(nullptr);
    m_store.reset();
}
