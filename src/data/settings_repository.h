#pragma once

#include "data/live_value.h"
#include "data/local/app_database.h"
#include "data/settings_patch.h"
#include "domain/records.h"
#include "platform/clock.h"

#include <QCoroTask>
#include <memory>
#include <optional>

// The user's one settings row. Every save merges the given values over the stored row and writes
// the whole row, so it is always complete; the first save creates it. Each save's read, merge and
// write run as one store request, so a save started while another runs sees the row it wrote.
class SettingsRepository
{
public:
    SettingsRepository(AppDatabase *database, QString userId, const Clock &clock);

    QCoro::Task<std::optional<Setting>> read() const;
    // None while the row does not exist.
    std::unique_ptr<LiveValue<std::optional<Setting>>> watch() const;

    QCoro::Task<void> setDailyLimit(int limit);
    QCoro::Task<void> setPlanningMode(PlanningMode mode);
    QCoro::Task<void> setDailyBudgetMinutes(int minutes);
    QCoro::Task<void> setBacklogSort(BacklogSort sort);
    QCoro::Task<void> setCarryOverMode(CarryOverMode mode);
    QCoro::Task<void> setGamificationEnabled(bool enabled);
    QCoro::Task<void> setAppearance(Appearance appearance);
    // None ends the holiday mode.
    QCoro::Task<void> setPausedUntil(std::optional<QDateTime> until);
    // None follows the system language.
    QCoro::Task<void> setLocale(std::optional<QString> languageCode);
    QCoro::Task<void> setAvailableWeekly(QList<int> minutesPerWeekday);
    // Both none clears the override.
    QCoro::Task<void> setAvailableOverride(std::optional<QDateTime> day, std::optional<int> minutes);
    // Clamped to 0..480.
    QCoro::Task<void> setBufferMinutes(int minutes);
    // The encoded set of withheld context parts; an empty encoding stores none.
    QCoro::Task<void> setAiWithheldContext(QString encoded);
    QCoro::Task<void> setCompassReview(ReviewInterval interval, std::optional<int> days);
    QCoro::Task<void> markCompassReviewed(QDateTime moment);
    // Both keep the first moment: they save only while the field is empty.
    QCoro::Task<void> markCompassSetup(QDateTime moment);
    QCoro::Task<void> markCompassOffered(QDateTime moment);

    QCoro::Task<void> save(SettingsPatch patch);

private:
    AppDatabase *m_database;
    QString m_userId;
    const Clock &m_clock;
};
