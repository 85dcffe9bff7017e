#pragma once

#include "data/day_ticker.h"
#include "data/live_provider.h"
#include "data/repository_set.h"
#include "domain/capacity.h"
#include "domain/goal_balance.h"
#include "domain/load_advice.h"
#include "platform/clock.h"
#include "platform/injected_singleton.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

using ProjectsById = QHash<QString, Project>;
using GoalsById = QHash<QString, Goal>;
using CountById = QHash<QString, int>;

// The provider graph: created once in main from the store, it holds the repositories of the
// current user, every live query the screens read, and the values derived from them as bindable
// properties. Value providers recompute when an input changes; live providers re-emit after
// every write to the tables they read. A change of the user id rebuilds every repository and
// every live query, so nothing of the previous user survives. Values tied to today (today's list,
// capacity, load advice, streak, goal balance) move on to the new day when the local date changes.
class Providers : public QObject, public InjectedSingleton<Providers>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString currentUserId READ currentUserId WRITE setCurrentUserId NOTIFY currentUserIdChanged)
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged BINDABLE bindableLocale)
    Q_PROPERTY(QString appearance READ appearance NOTIFY appearanceChanged BINDABLE bindableAppearance)
    Q_PROPERTY(QString backlogSort READ backlogSort NOTIFY backlogSortChanged BINDABLE bindableBacklogSort)
    Q_PROPERTY(
        QString planningMode READ planningMode NOTIFY planningModeChanged BINDABLE bindablePlanningMode)
    Q_PROPERTY(int dailyBudget READ dailyBudget NOTIFY dailyBudgetChanged BINDABLE bindableDailyBudget)
    Q_PROPERTY(int dailyLimit READ dailyLimit NOTIFY dailyLimitChanged BINDABLE bindableDailyLimit)
    Q_PROPERTY(bool gamificationEnabled READ gamificationEnabled NOTIFY gamificationEnabledChanged BINDABLE
            bindableGamificationEnabled)
    Q_PROPERTY(QDateTime pausedUntil READ pausedUntil NOTIFY pausedUntilChanged BINDABLE bindablePausedUntil)
    Q_PROPERTY(QList<int> availableWeekly READ availableWeekly NOTIFY availableWeeklyChanged BINDABLE
            bindableAvailableWeekly)
    Q_PROPERTY(int todayPlannedMinutes READ todayPlannedMinutes NOTIFY todayPlannedMinutesChanged BINDABLE
            bindableTodayPlannedMinutes)
    Q_PROPERTY(int streak READ streak NOTIFY streakChanged BINDABLE bindableStreak)
    Q_PROPERTY(int totalPoints READ totalPoints NOTIFY totalPointsChanged BINDABLE bindableTotalPoints)

public:
    explicit Providers(
        AppDatabase *database, const Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~Providers() override;

    AppDatabase *database() const { return m_database; }
    const Clock &clock() const { return m_clock; }

    QString currentUserId() const { return m_currentUserId; }
    void setCurrentUserId(const QString &userId);

    // The day that today's list and the values tied to today belong to.
    QDate today() const { return m_today.value(); }
    // Looks at the clock; when its local date differs from today(), today's list is rebuilt for
    // the new date, the values tied to the day recompute, and dayChanged follows.
    void checkDay();

    // Repositories of the current user; replaced (repositoriesChanged) when the user changes.
    // A write in flight holds on to the set it began on (see repositories()).
    std::shared_ptr<RepositorySet> repositories() const { return m_repositories; }
    TaskRepository *taskRepository() const { return &m_repositories->tasks; }
    TaskEventRepository *taskEventRepository() const { return &m_repositories->taskEvents; }
    SettingsRepository *settingsRepository() const { return &m_repositories->settings; }
    SubtaskRepository *subtaskRepository() const { return &m_repositories->subtasks; }
    ProjectRepository *projectRepository() const { return &m_repositories->projects; }
    GoalRepository *goalRepository() const { return &m_repositories->goals; }

    // Live providers: the watched query (replaced with its …ProviderChanged signal) and its latest data.
    LiveValue<std::optional<Setting>> *settingsProvider() const { return m_settings.query(); }
    LiveValue<QList<Task>> *todayTasksProvider() const { return m_todayTasks.query(); }
    LiveValue<QList<Task>> *backlogTasksProvider() const { return m_backlogTasks.query(); }
    LiveValue<QList<Task>> *doneTasksProvider() const { return m_doneTasks.query(); }
    LiveValue<QList<Task>> *plannedTasksProvider() const { return m_plannedTasks.query(); }
    LiveValue<QList<DurationSample>> *durationSamplesProvider() const { return m_durationSamples.query(); }
    LiveValue<QSet<QDate>> *disruptedDaysProvider() const { return m_disruptedDays.query(); }
    LiveValue<QList<Project>> *projectsProvider() const { return m_projects.query(); }
    LiveValue<QList<Goal>> *goalsProvider() const { return m_goals.query(); }
    LiveValue<QList<Goal>> *activeGoalsProvider() const { return m_activeGoals.query(); }
    LiveValue<int> *dailyLimitProvider() const { return m_dailyLimitQuery.query(); }

    // The current user's settings row; none while loading, failed or absent.
    std::optional<Setting> setting() const;
    std::optional<QList<Task>> todayTasks() const { return m_todayTasks.value(); }
    std::optional<QList<Task>> backlogTasks() const { return m_backlogTasks.value(); }
    std::optional<QList<Task>> doneTasks() const { return m_doneTasks.value(); }
    std::optional<QList<Task>> plannedTasks() const { return m_plannedTasks.value(); }
    std::optional<QList<DurationSample>> durationSamples() const { return m_durationSamples.value(); }
    std::optional<QSet<QDate>> disruptedDays() const { return m_disruptedDays.value(); }
    std::optional<QList<Project>> projects() const { return m_projects.value(); }
    std::optional<QList<Goal>> goals() const { return m_goals.value(); }
    std::optional<QList<Goal>> activeGoals() const { return m_activeGoals.value(); }

    // Values from the settings row, with the defaults that hold while there is none.
    QString locale() const { return m_locale; }
    QBindable<QString> bindableLocale() { return &m_locale; }
    QString appearance() const { return m_appearance; }
    QBindable<QString> bindableAppearance() { return &m_appearance; }
    Appearance appearanceValue() const;
    QString backlogSort() const { return m_backlogSort; }
    QBindable<QString> bindableBacklogSort() { return &m_backlogSort; }
    BacklogSort backlogSortValue() const;
    QString planningMode() const { return m_planningMode; }
    QBindable<QString> bindablePlanningMode() { return &m_planningMode; }
    PlanningMode planningModeValue() const;
    int dailyBudget() const { return m_dailyBudget; }
    QBindable<int> bindableDailyBudget() { return &m_dailyBudget; }
    int dailyLimit() const { return m_dailyLimit; }
    QBindable<int> bindableDailyLimit() { return &m_dailyLimit; }
    bool gamificationEnabled() const { return m_gamificationEnabled; }
    QBindable<bool> bindableGamificationEnabled() { return &m_gamificationEnabled; }
    // Invalid when there is no pause.
    QDateTime pausedUntil() const { return m_pausedUntil; }
    QBindable<QDateTime> bindablePausedUntil() { return &m_pausedUntil; }
    QList<int> availableWeekly() const { return m_availableWeekly; }
    QBindable<QList<int>> bindableAvailableWeekly() { return &m_availableWeekly; }

    // Projects and goals.
    ProjectsById projectsById() const { return m_projectsById.value(); }
    GoalsById goalsById() const { return m_goalsById.value(); }
    // Backlog tasks per project, and per goal through each task's goal context.
    CountById openTasksByProject() const { return m_openTasksByProject.value(); }
    CountById openTasksByGoal() const { return m_openTasksByGoal.value(); }
    GoalContext goalContextOf(const Task &task) const
    {
        return ::goalContextOf(task, m_projectsById.value());
    }

    // The days and outcomes of planned tasks, derived from plannedTasks (the same rows the
    // repository's watchProjectDays and watchDayTaskOutcomes read) to spare two re-reads per write.
    QList<ProjectDay> projectDays() const { return m_projectDays.value(); }
    QList<TaskOutcome> dayTaskOutcomes() const { return m_dayTaskOutcomes.value(); }

    // Capacity, duration, gamification and goal balance.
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
    void currentUserIdChanged();
    void dayChanged();
    void repositoriesChanged();
    void settingsProviderChanged();
    void todayTasksProviderChanged();
    void backlogTasksProviderChanged();
    void doneTasksProviderChanged();
    void plannedTasksProviderChanged();
    void durationSamplesProviderChanged();
    void disruptedDaysProviderChanged();
    void projectsProviderChanged();
    void goalsProviderChanged();
    void activeGoalsProviderChanged();
    void dailyLimitProviderChanged();

    void localeChanged();
    void appearanceChanged();
    void backlogSortChanged();
    void planningModeChanged();
    void dailyBudgetChanged();
    void dailyLimitChanged();
    void gamificationEnabledChanged();
    void pausedUntilChanged();
    void availableWeeklyChanged();
    void todayPlannedMinutesChanged();
    void streakChanged();
    void totalPointsChanged();

private:
    void rebuild();
    void rebuildBacklog();
    void bindSettingValues();
    void bindListValues();
    void bindPlanningValues();
    QDateTime boundNow() const;

    AppDatabase *m_database;
    const Clock &m_clock;
    QString m_currentUserId = AppDatabase::localUserId;
    QProperty<QDate> m_today;
    DayTicker m_dayTicker;

    std::shared_ptr<RepositorySet> m_repositories;

    LiveProvider<std::optional<Setting>> m_settings;
    LiveProvider<QList<Task>> m_todayTasks;
    LiveProvider<QList<Task>> m_backlogTasks;
    LiveProvider<QList<Task>> m_doneTasks;
    LiveProvider<QList<Task>> m_plannedTasks;
    LiveProvider<QList<DurationSample>> m_durationSamples;
    LiveProvider<QSet<QDate>> m_disruptedDays;
    LiveProvider<QList<Project>> m_projects;
    LiveProvider<QList<Goal>> m_goals;
    LiveProvider<QList<Goal>> m_activeGoals;
    LiveProvider<int> m_dailyLimitQuery;

    Q_OBJECT_BINDABLE_PROPERTY(Providers, QString, m_locale, &Providers::localeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, QString, m_appearance, &Providers::appearanceChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, QString, m_backlogSort, &Providers::backlogSortChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, QString, m_planningMode, &Providers::planningModeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, int, m_dailyBudget, &Providers::dailyBudgetChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, int, m_dailyLimit, &Providers::dailyLimitChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, bool, m_gamificationEnabled, &Providers::gamificationEnabledChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, QDateTime, m_pausedUntil, &Providers::pausedUntilChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, QList<int>, m_availableWeekly, &Providers::availableWeeklyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, int, m_todayPlannedMinutes, &Providers::todayPlannedMinutesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, int, m_streak, &Providers::streakChanged)
    Q_OBJECT_BINDABLE_PROPERTY(Providers, int, m_totalPoints, &Providers::totalPointsChanged)

    QProperty<ProjectsById> m_projectsById;
    QProperty<GoalsById> m_goalsById;
    QProperty<CountById> m_openTasksByProject;
    QProperty<CountById> m_openTasksByGoal;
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
