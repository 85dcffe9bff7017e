/*
 * Keeps the task-area queries of the provider graph. follow rebuilds every query against a new
 * repository set, and announceQueries then emits each provider signal. moveToDay swaps only
 * today's list when the calendar date changes, and a change of the backlog sort setting swaps only
 * the backlog query.
 */
#include "data/task_lists.h"

#include "data/setting_values.h"
#include "domain/calendar.h"

TaskLists::TaskLists(const SettingValues &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    // Until the first follow there are no repositories, so a sort change before then is ignored by
    // followBacklogSort.
    connect(&settings, &SettingValues::backlogSortChanged, this, &TaskLists::followBacklogSort);
}

void TaskLists::follow(std::shared_ptr<RepositorySet> repositories, const QDateTime &now)
{
    m_repositories = std::move(repositories);
    TaskRepository &tasks = m_repositories->tasks;
    // Today's list keeps the day of this moment until the next follow or the next day.
    m_day = calendarDate(now);
    m_todayTasks.reset(tasks.watchToday(now));
    m_backlogTasks.reset(tasks.watchBacklog(m_settings.backlogSortValue()));
    m_doneTasks.reset(tasks.watchDone());
    m_plannedTasks.reset(tasks.watchPlannedTasks());
    m_durationSamples.reset(tasks.watchDurationSamples());
    m_disruptedDays.reset(m_repositories->taskEvents.watchDisruptedDays());
}

void TaskLists::announceQueries()
{
    Q_EMIT todayTasksProviderChanged();
    Q_EMIT backlogTasksProviderChanged();
    Q_EMIT doneTasksProviderChanged();
    Q_EMIT plannedTasksProviderChanged();
    Q_EMIT durationSamplesProviderChanged();
    Q_EMIT disruptedDaysProviderChanged();
}

bool TaskLists::moveToDay(const QDateTime &now)
{
    const QDate date = calendarDate(now);
    // This also returns false before any follow, because there are no repositories yet; m_day then
    // keeps its old date.
    if (date == m_day.value() || !m_repositories)
        return false;
    // The group defers bindings on m_day until endPropertyUpdateGroup, which runs after today's
    // list has already been replaced.
    Qt::beginPropertyUpdateGroup();
    m_day = date;
    m_todayTasks.reset(m_repositories->tasks.watchToday(now));
    Qt::endPropertyUpdateGroup();
    Q_EMIT todayTasksProviderChanged();
    return true;
}

void TaskLists::followBacklogSort()
{
    if (!m_repositories)
        return;
    m_backlogTasks.reset(m_repositories->tasks.watchBacklog(m_settings.backlogSortValue()));
    Q_EMIT backlogTasksProviderChanged();
}
