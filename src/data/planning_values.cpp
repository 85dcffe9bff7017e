/*
 * Derives planning values from settings, task lists and goals through QProperty bindings set once
 * in the constructor. Each binding recomputes when a bindable value it read changes. Some bindings
 * feed others: task outcomes feed day outcomes, which feed load advice, streak and points; planned
 * minutes feed capacity; goal alignment feeds neglected goals; project days feed neglected
 * projects. The three areas and the clock are held by reference and must outlive this object.
 */
#include "data/planning_values.h"

#include "data/goals_and_projects.h"
#include "data/setting_values.h"
#include "data/task_lists.h"
#include "domain/duration.h"
#include "domain/duration_learning.h"
#include "domain/gamification.h"

PlanningValues::PlanningValues(const SettingValues &settings, const TaskLists &tasks,
    const GoalsAndProjects &goals, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_tasks(tasks)
    , m_goals(goals)
    , m_clock(clock)
{
    // bindBalanceValues reads m_projectDays, which bindDayValues binds first.
    bindDayValues();
    bindBalanceValues();
}

// The clock for a binding that depends on the date: reading the day makes it recompute on a new day.
QDateTime PlanningValues::boundNow() const
{
    // The day is read only to record a dependency; reading the clock alone would make nothing
    // recompute.
    Q_UNUSED(m_tasks.day());
    return m_clock.now();
}

void PlanningValues::bindDayValues()
{
    // An absent list of planned tasks counts as empty, here and in the bindings below.
    m_projectDays.setBinding(
        [this] { return projectDaysOf(m_tasks.plannedTasks().value_or(QList<Task>())); });
    m_dayTaskOutcomes.setBinding(
        [this] { return taskOutcomesOf(m_tasks.plannedTasks().value_or(QList<Task>())); });
    m_todayPlannedMinutes.setBinding([this] {
        QList<std::optional<int>> estimates;
        for (const Task &task : m_tasks.todayTasks().value_or(QList<Task>()))
            estimates.append(task.estimatedMinutes);
        return totalMinutes(estimates);
    });
    m_todayCapacity.setBinding([this] {
        const std::optional<Setting> s = m_settings.setting();
        // Without a settings row, both overrides are absent and the buffer below is 0.
        const auto available = availableMinutesFor(boundNow(), s ? s->availableOverrideDay : std::nullopt,
            s ? s->availableOverrideMinutes : std::nullopt, m_settings.availableWeekly());
        return DayCapacity { m_todayPlannedMinutes.value(), available, s ? s->bufferMinutes : 0 };
    });
    m_dayOutcomes.setBinding([this] { return ::dayOutcomes(m_dayTaskOutcomes.value()); });
    m_dailyLoadAdvice.setBinding([this] {
        return ::dailyLoadAdvice(
            m_dayOutcomes.value(), m_tasks.disruptedDays().value_or(QSet<QDate>()), boundNow());
    });
    m_personalBias.setBinding(
        [this] { return ::personalBias(m_tasks.durationSamples().value_or(QList<DurationSample>())); });
    m_streak.setBinding([this] {
        const std::optional<Setting> s = m_settings.setting();
        return currentStreak(m_dayOutcomes.value(), s ? s->pausedUntil : std::nullopt, boundNow());
    });
    m_totalPoints.setBinding([this] { return ::totalPoints(m_dayOutcomes.value()); });
}

void PlanningValues::bindBalanceValues()
{
    m_goalAlignment.setBinding([this] {
        const QList<Task> planned = m_tasks.plannedTasks().value_or(QList<Task>());
        return alignmentOver(goalTimeEntriesOf(planned, m_goals.projectsById()), boundNow());
    });
    m_neglectedGoals.setBinding([this] {
        const QList<Goal> active = m_goals.activeGoals().value_or(QList<Goal>());
        const GoalAlignment alignment = m_goalAlignment.value();
        // No goal is flagged when there are no active goals or the alignment has no confidence at
        // all.
        if (active.isEmpty() || alignment.confidence() == Confidence::None)
            return QList<GoalNeglect>();
        QList<QString> ids;
        for (const Goal &goal : active)
            ids.append(goal.id);
        return ::neglectedGoals(ids, alignment, m_goals.openTasksByGoal(), boundNow());
    });
    m_neglectedProjects.setBinding([this] {
        return ::neglectedProjects(m_projectDays.value(), m_goals.openTasksByProject(), boundNow());
    });
    m_dominantProjectToday.setBinding(
        [this] { return dominantProject(dominantEntriesOf(m_tasks.todayTasks().value_or(QList<Task>()))); });
}
