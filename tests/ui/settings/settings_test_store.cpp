/*
 * Backs the settings QML tests with a store from TestStoreBase at a fixed moment. Each setter
 * writes one field through the settings repository and waits for it to finish. setting() reads the
 * row back as a map for QML, and clear() wipes the database.
 */
#include "settings_test_store.h"

#include "wait_for.h"

using namespace Qt::StringLiterals;

SettingsTestStore::SettingsTestStore()
    : TestStoreBase(QDateTime(QDate(2026, 3, 10), QTime(9, 0)))
{ }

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
    // Counts from the store's clock, so days = 1 means the start of the day after the fixed
    // moment.
    waitForTask(
        m_providers->settingsRepository()->setPausedUntil(m_clock.now().date().addDays(days).startOfDay()));
}

void SettingsTestStore::setLocale(const QString &locale)
{
    waitForTask(m_providers->settingsRepository()->setLocale(locale));
}

QVariantMap SettingsTestStore::setting()
{
    // A missing settings row yields a map holding only exists: false.
    const auto row = waitForTask(m_providers->settingsRepository()->read());
    if (!row)
        return { { u"exists"_s, false } };
    // Optional columns become empty strings, except locale, which becomes null. paused is derived
    // from whether pausedUntil holds a value.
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
