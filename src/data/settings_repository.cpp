/*
 * Implements the settings store for one user. Each setter wraps its value in a SettingsPatch and
 * hands it to save. save queues one write request that reads the row, merges the patch over it
 * with take, and writes every column but created_at. It updates the row when it exists and inserts
 * it when not. Reads and watches run the same single-row select, and markCompassSetup and
 * markCompassOffered add a check on the stored row inside that same request.
 */
#include "data/settings_repository.h"

#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"
#include "domain/weekly_availability.h"

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<Setting> readRow(SqlConnection &c, const QString &userId)
{
    // No row gives nullopt; otherwise only the first row returned is mapped.
    const QList<SqlRow> rows = c.select(u"SELECT * FROM settings WHERE user_id = ?"_s, { userId });
    if (rows.isEmpty())
        return std::nullopt;
    return recordFromRow<Setting>(rows.first());
}

// Overwrites a field only when the patch gives it. When T is itself an optional, as for Clearable
// fields, an engaged outer value carrying an empty inner one clears the field.
template <typename T> void take(T &field, const std::optional<T> &given)
{
    if (given)
        field = *given;
}

// Lets a plain patch value fill a column stored as optional, such as appearance. A given value
// sets it and an absent one leaves it, so this path can never clear it.
template <typename T> void take(std::optional<T> &field, const std::optional<T> &given)
{
    if (given)
        field = *given;
}

Setting merged(Setting row, const SettingsPatch &p)
{
    take(row.dailyLimit, p.dailyLimit);
    take(row.planningMode, p.planningMode);
    take(row.dailyBudgetMinutes, p.dailyBudgetMinutes);
    take(row.backlogSort, p.backlogSort);
    take(row.gamificationEnabled, p.gamificationEnabled);
    take(row.carryOverMode, p.carryOverMode);
    take(row.bufferMinutes, p.bufferMinutes);
    take(row.appearance, p.appearance);
    take(row.compassReviewInterval, p.compassReviewInterval);
    take(row.compassReviewDays, p.compassReviewDays);
    take(row.compassLastReview, p.compassLastReview);
    take(row.compassSetupAt, p.compassSetupAt);
    take(row.compassOfferedAt, p.compassOfferedAt);
    // From here on the patch fields are Clearable and resolve to the first take overload.
    // pausedUntil given as optional(nullopt) clears the stored time, while an unset outer value
    // keeps it.
    take(row.pausedUntil, p.pausedUntil);
    take(row.locale, p.locale);
    take(row.availableWeekly, p.availableWeekly);
    take(row.availableOverrideDay, p.availableOverrideDay);
    take(row.availableOverrideMinutes, p.availableOverrideMinutes);
    take(row.aiWithheldContext, p.aiWithheldContext);
    return row;
}

// Every column but the creation time, which the store sets on insert and a save never changes.
RowValues valuesWithoutCreation(const Setting &row)
{
    const RowValues all = recordValues<Setting>(row);
    RowValues values;
    for (const auto &[column, value] : all.entries()) {
        if (column != u"created_at")
            values.set(column, value);
    }
    return values;
}

void saveMerged(SqlConnection &c, const QString &userId, const SettingsPatch &patch, const QDateTime &now)
{
    const std::optional<Setting> stored = readRow(c, userId);
    // A missing row starts from a default Setting for this user, so fields the patch does not give
    // take Setting's own defaults.
    Setting row = merged(stored.value_or(Setting { .userId = userId }), patch);
    row.userId = userId;
    // now is the moment save was called, captured before the request was queued, not the moment
    // the write runs.
    row.updatedAt = now;
    const RowValues values = valuesWithoutCreation(row);
    // The stored row read in the same request decides between update and insert, so the first save
    // inserts and later saves update the one row.
    if (stored)
        TableWriter::update(c, Tables::settings(), values, u"user_id = ?"_s, { userId });
    else
        TableWriter::insert(c, Tables::settings(), values);
}

} // namespace

SettingsRepository::SettingsRepository(AppDatabase *database, QString userId, const Clock &clock)
    : m_database(database)
    , m_userId(std::move(userId))
    , m_clock(clock)
{ }

QCoro::Task<std::optional<Setting>> SettingsRepository::read() const
{
    // The lambda captures the user id by value rather than this, so the queued work does not reach
    // into the repository.
    auto work = [userId = m_userId](SqlConnection &c) { return readRow(c, userId); };
    return m_database->read(std::move(work));
}

std::unique_ptr<LiveValue<std::optional<Setting>>> SettingsRepository::watch() const
{
    return std::make_unique<LiveQuery<std::optional<Setting>>>(
        m_database, [userId = m_userId](SqlConnection &c) { return readRow(c, userId); });
}

QCoro::Task<void> SettingsRepository::save(SettingsPatch patch)
{
    // The patch is moved into the work and the clock is read at call time, so updatedAt records
    // when save was called.
    auto work = [userId = m_userId, patch = std::move(patch), now = m_clock.now()](
                    SqlConnection &c) { saveMerged(c, userId, patch, now); };
    return m_database->write(std::move(work));
}

QCoro::Task<void> SettingsRepository::setDailyLimit(int limit)
{
    // No range check is applied here, unlike in setBufferMinutes.
    return save({ .dailyLimit = limit });
}

QCoro::Task<void> SettingsRepository::setPlanningMode(PlanningMode mode)
{
    return save({ .planningMode = mode });
}

QCoro::Task<void> SettingsRepository::setDailyBudgetMinutes(int minutes)
{
    return save({ .dailyBudgetMinutes = minutes });
}

QCoro::Task<void> SettingsRepository::setBacklogSort(BacklogSort sort)
{
    return save({ .backlogSort = sort });
}

QCoro::Task<void> SettingsRepository::setCarryOverMode(CarryOverMode mode)
{
    return save({ .carryOverMode = mode });
}

QCoro::Task<void> SettingsRepository::setGamificationEnabled(bool enabled)
{
    return save({ .gamificationEnabled = enabled });
}

QCoro::Task<void> SettingsRepository::setAppearance(Appearance appearance)
{
    return save({ .appearance = appearance });
}

QCoro::Task<void> SettingsRepository::setPausedUntil(std::optional<QDateTime> until)
{
    // An empty until still engages the Clearable, so it clears the pause rather than keeping it.
    return save({ .pausedUntil = std::move(until) });
}

QCoro::Task<void> SettingsRepository::setLocale(std::optional<QString> languageCode)
{
    return save({ .locale = std::move(languageCode) });
}

QCoro::Task<void> SettingsRepository::setAvailableWeekly(QList<int> minutesPerWeekday)
{
    // The list is encoded here, and the engaged optional replaces any earlier stored list.
    return save({ .availableWeekly = std::optional(encodeWeekly(minutesPerWeekday)) });
}

QCoro::Task<void> SettingsRepository::setAvailableOverride(
    std::optional<QDateTime> day, std::optional<int> minutes)
{
    // Both fields are Clearable, so each given value, empty or not, overwrites the stored one.
    return save({ .availableOverrideDay = std::move(day), .availableOverrideMinutes = minutes });
}

QCoro::Task<void> SettingsRepository::setBufferMinutes(int minutes)
{
    // For example, 600 is stored as 480 and -5 as 0.
    return save({ .bufferMinutes = std::clamp(minutes, 0, 480) });
}

QCoro::Task<void> SettingsRepository::setAiWithheldContext(QString encoded)
{
    // The conditional yields an optional<QString>. Placed in the Clearable it still counts as
    // given, so an empty encoding clears the stored value.
    return save({ .aiWithheldContext = encoded.isEmpty() ? std::nullopt : std::optional(encoded) });
}

QCoro::Task<void> SettingsRepository::setCompassReview(ReviewInterval interval, std::optional<int> days)
{
    // days is a plain optional, so passing none keeps the stored day count instead of clearing it.
    return save({ .compassReviewInterval = interval, .compassReviewDays = days });
}

QCoro::Task<void> SettingsRepository::markCompassReviewed(QDateTime moment)
{
    // Overwrites the last review moment on every call.
    return save({ .compassLastReview = std::move(moment) });
}

QCoro::Task<void> SettingsRepository::markCompassSetup(QDateTime moment)
{
    auto work = [userId = m_userId, moment = std::move(moment), now = m_clock.now()](SqlConnection &c) {
        const std::optional<Setting> stored = readRow(c, userId);
        // The check and saveMerged run in the same write request, and saveMerged reads the row
        // again there before merging.
        if (!stored || !stored->compassSetupAt)
            saveMerged(c, userId, { .compassSetupAt = moment }, now);
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> SettingsRepository::markCompassOffered(QDateTime moment)
{
    auto work = [userId = m_userId, moment = std::move(moment), now = m_clock.now()](SqlConnection &c) {
        const std::optional<Setting> stored = readRow(c, userId);
        // The offer moment follows the same rule as the setup moment: a stored value turns this
        // into a no-op.
        if (!stored || !stored->compassOfferedAt)
            saveMerged(c, userId, { .compassOfferedAt = moment }, now);
    };
    return m_database->write(std::move(work));
}
