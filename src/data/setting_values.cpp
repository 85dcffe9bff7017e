/*
 * Implements SettingValues. The constructor installs one binding per settings value, follow points
 * the two watched queries at a user's repositories, and announceQueries tells listeners that the
 * query objects changed. Every settings binding reads setting(), which flattens the watched
 * optional row, so a new row or new query recomputes each value. The enum-valued properties hold
 * names, which the …Value getters parse back.
 */
#include "data/setting_values.h"

#include "domain/weekly_availability.h"

namespace {

// A stored appearance wins; otherwise an older seed colour whose red channel dominates reads as
// warm; everything else as frisch.
Appearance appearanceOf(const std::optional<Setting> &setting)
{
    if (setting && setting->appearance)
        return *setting->appearance;
    if (setting && setting->themeSeed) {
        const qint64 seed = *setting->themeSeed;
        // Red must beat both other channels strictly. For example, 0xC03020 gives red 192, green
        // 48 and blue 32, which is Warm.
        const int red = int((seed >> 16) & 0xFF);
        const int green = int((seed >> 8) & 0xFF);
        const int blue = int(seed & 0xFF);
        if (red > green && red > blue)
            return Appearance::Warm;
    }
    return Appearance::Frisch;
}

} // namespace

SettingValues::SettingValues(QObject *parent)
    : QObject(parent)
{
    m_locale.setBinding([this] {
        const std::optional<Setting> s = setting();
        return s && s->locale ? *s->locale : QString();
    });
    m_appearance.setBinding([this] { return enumName(appearanceOf(setting())); });
    m_backlogSort.setBinding([this] {
        const std::optional<Setting> s = setting();
        return enumName(s ? s->backlogSort : BacklogSort::Manual);
    });
    m_planningMode.setBinding([this] {
        const std::optional<Setting> s = setting();
        return enumName(s ? s->planningMode : PlanningMode::Count);
    });
    m_dailyBudget.setBinding([this] {
        const std::optional<Setting> s = setting();
        return s ? s->dailyBudgetMinutes : 120;
    });
    // The limit is 5 while the daily-limit query has no value.
    m_dailyLimit.setBinding([this] { return m_dailyLimitQuery.value().value_or(5); });
    m_gamificationEnabled.setBinding([this] {
        const std::optional<Setting> s = setting();
        return s ? s->gamificationEnabled : true;
    });
    m_pausedUntil.setBinding([this] {
        const std::optional<Setting> s = setting();
        return s && s->pausedUntil ? *s->pausedUntil : QDateTime();
    });
    m_availableWeekly.setBinding([this] {
        const std::optional<Setting> s = setting();
        return decodeWeekly(s ? s->availableWeekly : std::nullopt);
    });
}

void SettingValues::follow(RepositorySet &repositories)
{
    // Both queries are replaced here without any signal; announceQueries sends those signals
    // afterwards.
    m_settings.reset(repositories.settings.watch());
    m_dailyLimitQuery.reset(repositories.tasks.watchDailyLimit());
}

void SettingValues::announceQueries()
{
    Q_EMIT settingsProviderChanged();
    Q_EMIT dailyLimitProviderChanged();
}

std::optional<Setting> SettingValues::setting() const
{
    // The outer optional is empty while the query has no value, and the inner one is empty when
    // the row is absent. Both cases collapse to nullopt.
    const std::optional<std::optional<Setting>> data = m_settings.value();
    return data ? *data : std::nullopt;
}

Appearance SettingValues::appearanceValue() const
{
    // Parses the bound name back into the enum. A name that does not parse falls back to the same
    // default the binding uses when there is no row.
    return enumFromName<Appearance>(m_appearance.value()).value_or(Appearance::Frisch);
}

BacklogSort SettingValues::backlogSortValue() const
{
    return enumFromName<BacklogSort>(m_backlogSort.value()).value_or(BacklogSort::Manual);
}

PlanningMode SettingValues::planningModeValue() const
{
    return enumFromName<PlanningMode>(m_planningMode.value()).value_or(PlanningMode::Count);
}
