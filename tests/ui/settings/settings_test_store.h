#pragma once

#include "test_store_base.h"

#include <QObject>
#include <QVariantMap>

// A fresh store behind the injected Providers at a fixed moment, with the writes and reads the
// settings tests need to arrange a case and check what the screen stored. Each call runs its store
// request to completion before it returns.
class SettingsTestStore : public QObject, private TestStoreBase
{
    Q_OBJECT

public:
    SettingsTestStore();
    ~SettingsTestStore() override;

    Providers *providers() { return m_providers.get(); }

    Q_INVOKABLE void setDailyLimit(int limit);
    Q_INVOKABLE void setAvailableWeekly(const QList<int> &minutes);
    Q_INVOKABLE void setBufferMinutes(int minutes);
    Q_INVOKABLE void setPausedInDays(int days);
    Q_INVOKABLE void setLocale(const QString &locale);
    // {exists, dailyLimit, availableWeekly, bufferMinutes, gamificationEnabled, paused, pausedUntil
    // (local ISO date-time, empty for none), locale (null when none is stored)}.
    Q_INVOKABLE QVariantMap setting();
    Q_INVOKABLE void clear();
};
