/*
 * Installs the QProperty bindings of Providers. Each binding is a lambda that recomputes whenever
 * a bindable property it read on its last run changes. Settings values come from the optional
 * settings row, with fixed defaults while there is none. List values turn the watched task,
 * project and goal lists into id maps and open-task groupings. Planning values build day outcomes,
 * capacity, streak, points and neglect from the planned and today's tasks. Bindings read one
 * another, so a change in one query flows down the chain, and those that depend on the date take
 * their time from boundNow.
 */
#include "data/providers.h"
#include "domain/day_outcomes.h"
#include "domain/duration.h"
#include "domain/duration_learning.h"
#include "domain/gamification.h"
#include "domain/weekly_availability.h"

namespace {

// A stored appearance wins; otherwise an older seed colour whose red channel dominates reads as
// warm; everything else as frisch.
Appearance appearanceOf(const std::optional<Setting> &setting)
{
    if (setting && setting->appearance)
        return *setting->appearance;
    // Three bytes of the seed count here. A seed of 0xC03020 gives red 192, green 48 and blue 32,
    // so the result is Warm. A tie for the highest channel, such as 0x808000, stays Frisch.
    if (setting && setting->themeSeed) {
        const qint64 seed = *setting->themeSeed;
        const int red = int((seed >> 16) & 0xFF);
        const int green = int((seed >> 8) & 0xFF);
        const int blue = int(seed & 0xFF);
        if (red > green && red > blue)
            return Appearance::Warm;
    }
    return Appearance::Frisch;
}

// Each record is keyed by its id. When two records share an id, QHash::insert keeps the later one,
// and an empty list gives an empty map.
template <typename R> QHash<QString, R> byId(const QList<R> &records)
{
    QHash<QString, R> map;
    for (const R &record : records)
        map.insert(record.id, record);
    return map;
}

} // namespace

void Providers::bindSettingValues()
{
    // No row, or no stored locale, gives an empty string.
    m_locale.setBinding([this] {
        const std::optional<Setting> s = setting();
        return s && s->locale ? *s->locale : QString();
    });
    m_appearance.setBinding([this] { return enumName(appearanceOf(setting())); });
    // Without a settings row these fall back to fixed defaults: Manual sort, Count mode, a
    // 120-minute budget, gamification on and no pause.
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
    // The daily limit comes from its own query, not from the settings row, and is 5 while that
    // query holds no value.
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
        // An absent row or column passes nullopt to decodeWeekly, which decides the list for that
        // case.
        return decodeWeekly(s ? s->availableWeekly : std::nullopt);
    });
}

void Providers::bindListValues()
{
    // While a list query has no value, the maps are built from an empty list, so lookups simply
    // miss.
    m_projectsById.setBinding([this] { return byId(m_projects.value().value_or(QList<Project>())); });
    m_goalsById.setBinding([this] { return byId(m_goals.value().value_or(QList<Goal>())); });
    // Only backlog tasks count as open.
    m_openTasksByProject.setBinding(
        [this] { return ::openTasksByProject(m_backlogTasks.value().value_or(QList<Task>())); });
    // Goal grouping also passes the project map along, so it recomputes when projects change as
    // well as when the backlog does.
    m_openTasksByGoal.setBinding([this] {
        return ::openTasksByGoal(m_backlogTasks.value().value_or(QList<Task>()), m_projectsById.value());
    });
}

// The clock for a binding that depends on the date: reading the day makes it recompute on a new day.
QDateTime Providers::boundNow() const
{
    // The discarded read is what registers m_today as a dependency of the calling binding.
    // Dropping it as unused would leave every date-based value on the day it was first computed.
    Q_UNUSED(m_today.value());
    return m_clock.now();
}

void Providers::bindPlanningValues()
{
    m_projectDays.setBinding(
        [this] { return projectDaysOf(m_plannedTasks.value().value_or(QList<Task>())); });
    m_dayTaskOutcomes.setBinding(
        [this] { return taskOutcomesOf(m_plannedTasks.value().value_or(QList<Task>())); });
    m_todayPlannedMinutes.setBinding([this] {
        // Each of today's tasks contributes its estimate, with missing ones included as nullopt,
        // and totalMinutes decides how those count.
        QList<std::optional<int>> estimates;
        for (const Task &task : m_todayTasks.value().value_or(QList<Task>()))
            estimates.append(task.estimatedMinutes);
        return totalMinutes(estimates);
    });
    m_todayCapacity.setBinding([this] {
        const std::optional<Setting> s = setting();
        // availableMinutesFor gets the current time, the stored override day and minutes, and the
        // weekly list, and chooses among them. Without a settings row the buffer is 0.
        const auto available = availableMinutesFor(boundNow(), s ? s->availableOverrideDay : std::nullopt,
            s ? s->availableOverrideMinutes : std::nullopt, m_availableWeekly.value());
        return DayCapacity { m_todayPlannedMinutes.value(), available, s ? s->bufferMinutes : 0 };
    });
    m_dayOutcomes.setBinding([this] { return ::dayOutcomes(m_dayTaskOutcomes.value()); });
    m_dailyLoadAdvice.setBinding([this] {
        return ::dailyLoadAdvice(
            m_dayOutcomes.value(), m_disruptedDays.value().value_or(QSet<QDate>()), boundNow());
    });
    m_personalBias.setBinding(
        [this] { return ::personalBias(m_durationSamples.value().value_or(QList<DurationSample>())); });
    m_streak.setBinding([this] {
        const std::optional<Setting> s = setting();
        // The streak takes the row's raw pausedUntil rather than m_pausedUntil, so it gets nullopt
        // instead of an invalid date when there is no pause.
        return currentStreak(m_dayOutcomes.value(), s ? s->pausedUntil : std::nullopt, boundNow());
    });
    m_totalPoints.setBinding([this] { return ::totalPoints(m_dayOutcomes.value()); });
    m_goalAlignment.setBinding([this] {
        const QList<Task> planned = m_plannedTasks.value().value_or(QList<Task>());
        return alignmentOver(goalTimeEntriesOf(planned, m_projectsById.value()), boundNow());
    });
    m_neglectedGoals.setBinding([this] {
        const QList<Goal> active = m_activeGoals.value().value_or(QList<Goal>());
        const GoalAlignment alignment = m_goalAlignment.value();
        // No goal counts as neglected while there are no active goals or the alignment has no
        // confidence. On this path the open-task map and the clock are not read, so only these two
        // inputs trigger the next evaluation.
        if (active.isEmpty() || alignment.confidence() == Confidence::None)
            return QList<GoalNeglect>();
        QList<QString> ids;
        // Only the ids of active goals are checked for neglect.
        for (const Goal &goal : active)
            ids.append(goal.id);
        return ::neglectedGoals(ids, alignment, m_openTasksByGoal.value(), boundNow());
    });
    m_neglectedProjects.setBinding([this] {
        return ::neglectedProjects(m_projectDays.value(), m_openTasksByProject.value(), boundNow());
    });
    // Only today's tasks decide the dominant project, and an unloaded list yields no entries.
    m_dominantProjectToday.setBinding(
        [this] { return dominantProject(dominantEntriesOf(m_todayTasks.value().value_or(QList<Task>()))); });
}
