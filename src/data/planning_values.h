#pragma once

#include "domain/capacity.h"
#include "domain/day_outcomes.h"
#include "domain/goal_balance.h"
#include "domain/load_advice.h"
#include "platform/clock.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

class GoalsAndProjects;
class SettingValues;
class TaskLists;

// The planning area of the provider graph: capacity, learned durations, points and streak, and
// the balance of goals and projects, all derived from the other areas and recomputed when they
// change. Values tied to today move on with the day of the task lists.
class PlanningValues : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(int todayPlannedMinutes READ todayPlannedMinutes NOTIFY todayPlannedMinutesChanged BINDABLE
            bindableTodayPlannedMinutes)
    Q_PROPERTY(int streak READ streak NOTIFY streakChanged BINDABLE bindableStreak)
    Q_PROPERTY(int totalPoints READ totalPoints NOTIFY totalPointsChanged BINDABLE bindableTotalPoints)

public:
    PlanningValues(const SettingValues &settings, const TaskLists &tasks, const GoalsAndProjects &goals,
        const Clock &clock, QObject *parent = nullptr);

    // The days and outcomes of planned tasks, derived from the planned tasks (the same rows the
    // repository's watchProjectDays and watchDayTaskOutcomes read) to spare two re-reads per write.
    QList<ProjectDay> projectDays() const { return m_projectDays.value(); }
    QList<TaskOutcome> dayTaskOutcomes() const { return m_dayTaskOutcomes.value(); }

    int todayPlannedMinutes() const { return m_todayPlannedMinutes; }
    QBindable<int> bindableTodayPlannedMinutes() { return &m_todayPlannedMinutes; }
    DayCapacity todayCapacity() const { return m_todayCapacity.value(); }
    QList<DayOutcome> dayOutcomes() const { return m_dayOutcomes.value(); }
    LoadAdvice dailyLoadAdvice() const { return m_dailyLoadAdvice.value(); }
    std::optional<double> personalBias() const { return m_personalBias.value(); }
    int streak() const { return m_streak; }
    QBindable<int> bindableStreak() { return &m_streak; }
    int totalPoints() const { return m_totalPoints; }
    QBindable<int> bindableTotalPoints() { return &m_totalPoints; }
    GoalAlignment goalAlignment() const { return m_goalAlignment.value(); }
    QList<GoalNeglect> neglectedGoals() const { return m_neglectedGoals.value(); }
    QList<ProjectNeglect> neglectedProjects() const { return m_neglectedProjects.value(); }
    std::optional<ProjectShare> dominantProjectToday() const { return m_dominantProjectToday.value(); }

Q_SIGNALS:
    void todayPlannedMinutesChanged();
    void streakChanged();
    void totalPointsChanged();

private:
    void bindDayValues();
    void bindBalanceValues();
    QDateTime boundNow() const;

    const SettingValues &m_settings;
    const TaskLists &m_tasks;
    const GoalsAndProjects &m_goals;
    const Clock &m_clock;

    Q_OBJECT_BINDABLE_PROPERTY(
        PlanningValues, int, m_todayPlannedMinutes, &PlanningValues::todayPlannedMinutesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlanningValues, int, m_streak, &PlanningValues::streakChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PlanningValues, int, m_totalPoints, &PlanningValues::totalPointsChanged)

    QProperty<QList<ProjectDay>> m_projectDays;
    QProperty<QList<TaskOutcome>> m_dayTaskOutcomes;
    QProperty<DayCapacity> m_todayCapacity;
    QProperty<QList<DayOutcome>> m_dayOutcomes;
    QProperty<LoadAdvice> m_dailyLoadAdvice;
    QProperty<std::optional<double>> m_personalBias;
    QProperty<GoalAlignment> m_goalAlignment;
    QProperty<QList<GoalNeglect>> m_neglectedGoals;
    QProperty<QList<ProjectNeglect>> m_neglectedProjects;
    QProperty<std::optional<ProjectShare>> m_dominantProjectToday;
};
