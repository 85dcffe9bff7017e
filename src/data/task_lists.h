#pragma once

#include "data/live_provider.h"
#include "data/repository_set.h"

#include <QDateTime>
#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

class SettingValues;

// The tasks area of the provider graph: the task lists the screens show and the task-derived
// queries the planning values read. Today's list belongs to one day and moves on with it; the
// backlog follows the sort setting.
class TaskLists : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit TaskLists(const SettingValues &settings, QObject *parent = nullptr);

    // Watches the rows of `repositories`, today's list for the day of `now`; the caller announces
    // the new queries once every area of the graph has followed (see announceQueries).
    void follow(std::shared_ptr<RepositorySet> repositories, const QDateTime &now);
    void announceQueries();
    // Moves today's list to the date of `now`; false when that is already its day.
    bool moveToDay(const QDateTime &now);

    // The day that today's list and the values tied to today belong to.
    QDate day() const { return m_day.value(); }

    // The watched queries (replaced with their …ProviderChanged signal).
    LiveValue<QList<Task>> *todayTasksProvider() const { return m_todayTasks.query(); }
    LiveValue<QList<Task>> *backlogTasksProvider() const { return m_backlogTasks.query(); }
    LiveValue<QList<Task>> *doneTasksProvider() const { return m_doneTasks.query(); }
    LiveValue<QList<Task>> *plannedTasksProvider() const { return m_plannedTasks.query(); }
    LiveValue<QList<DurationSample>> *durationSamplesProvider() const { return m_durationSamples.query(); }
    LiveValue<QSet<QDate>> *disruptedDaysProvider() const { return m_disruptedDays.query(); }

    // Their latest data; none while loading or after a failed read.
    std::optional<QList<Task>> todayTasks() const { return m_todayTasks.value(); }
    std::optional<QList<Task>> backlogTasks() const { return m_backlogTasks.value(); }
    std::optional<QList<Task>> doneTasks() const { return m_doneTasks.value(); }
    std::optional<QList<Task>> plannedTasks() const { return m_plannedTasks.value(); }
    std::optional<QList<DurationSample>> durationSamples() const { return m_durationSamples.value(); }
    std::optional<QSet<QDate>> disruptedDays() const { return m_disruptedDays.value(); }

Q_SIGNALS:
    void todayTasksProviderChanged();
    void backlogTasksProviderChanged();
    void doneTasksProviderChanged();
    void plannedTasksProviderChanged();
    void durationSamplesProviderChanged();
    void disruptedDaysProviderChanged();

private:
    void followBacklogSort();

    const SettingValues &m_settings;
    std::shared_ptr<RepositorySet> m_repositories;
    QProperty<QDate> m_day;

    LiveProvider<QList<Task>> m_todayTasks;
    LiveProvider<QList<Task>> m_backlogTasks;
    LiveProvider<QList<Task>> m_doneTasks;
    LiveProvider<QList<Task>> m_plannedTasks;
    LiveProvider<QList<DurationSample>> m_durationSamples;
    LiveProvider<QSet<QDate>> m_disruptedDays;
};
