#pragma once

#include "data/day_ticker.h"
#include "data/goals_and_projects.h"
#include "data/planning_values.h"
#include "data/repository_set.h"
#include "data/setting_values.h"
#include "data/task_lists.h"
#include "data/undo_history.h"
#include "platform/clock.h"
#include "platform/injected_singleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <type_traits>

class AccountDeletionService;
class AuthRepository;
class RealtimeClient;
class RestClient;
class SyncController;
struct SyncBackend;

// The provider graph: created once by the application from the store, it holds the current user,
// the repositories of that user, and the areas of live queries and derived values the screens
// read — settings, task lists, goals and projects, planning values. A change of the user id
// rebuilds every repository and every live query, so nothing of the previous user survives.
// Values tied to today move on to the new day when the local date changes.
class Providers : public QObject, public InjectedSingleton<Providers>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString currentUserId READ currentUserId WRITE setCurrentUserId NOTIFY currentUserIdChanged)
    Q_PROPERTY(SettingValues *settingValues READ qmlSettingValues CONSTANT)
    Q_PROPERTY(TaskLists *taskLists READ qmlTaskLists CONSTANT)
    Q_PROPERTY(GoalsAndProjects *goalsAndProjects READ qmlGoalsAndProjects CONSTANT)
    Q_PROPERTY(PlanningValues *planningValues READ qmlPlanningValues CONSTANT)

public:
    explicit Providers(
        AppDatabase *database, const Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~Providers() override;

    AppDatabase *database() const { return m_database; }
    const Clock &clock() const { return m_clock; }

    QString currentUserId() const { return m_currentUserId; }
    void setCurrentUserId(const QString &userId);

    // The day that today's list and the values tied to today belong to.
    QDate today() const { return m_taskLists.day(); }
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

    // The session's undoable task actions, of the current user only: emptied when the user changes.
    UndoHistory *undoHistory() { return &m_undoHistory; }

    // The signed-in user's account and its deletion; none in local mode, where nobody signs in.
    // Set once at start.
    AuthRepository *authRepository() const { return m_authRepository; }
    AccountDeletionService *accountDeletion() const { return m_accountDeletion; }
    void setAccount(AuthRepository *repository, AccountDeletionService *deletion)
    {
        m_authRepository = repository;
        m_accountDeletion = deletion;
    }

    // Where the sync reaches the backend (`realtime` may be null: no change feeds); in local mode
    // nothing is set. Set at start; a null `rest` stops the sync for good, before the clients go.
    void setSyncBackend(RestClient *rest, RealtimeClient *realtime);
    // The sync of the current user, made when first asked for and replaced (the old one stopped)
    // when the user changes. Inactive while nobody is signed in or without a backend.
    SyncController *syncController();

    // The areas of the graph. Each announces its own replaced queries and changed values.
    const SettingValues &settingValues() const { return m_settingValues; }
    const TaskLists &taskLists() const { return m_taskLists; }
    const GoalsAndProjects &goalsAndProjects() const { return m_goalsAndProjects; }
    const PlanningValues &planningValues() const { return m_planningValues; }

    // The graph itself or one of its areas, by type: lets a follower name a signal of any area.
    template <typename Area> const Area &area() const
    {
        if constexpr (std::is_same_v<Area, Providers>)
            return *this;
        else if constexpr (std::is_same_v<Area, SettingValues>)
            return m_settingValues;
        else if constexpr (std::is_same_v<Area, TaskLists>)
            return m_taskLists;
        else if constexpr (std::is_same_v<Area, GoalsAndProjects>)
            return m_goalsAndProjects;
        else {
            static_assert(std::is_same_v<Area, PlanningValues>, "not an area of the graph");
            return m_planningValues;
        }
    }

Q_SIGNALS:
    void currentUserIdChanged();
    void dayChanged();
    void repositoriesChanged();

private:
    void rebuild();
    // QML reads the areas through pointers; C++ gets them read-only.
    SettingValues *qmlSettingValues() { return &m_settingValues; }
    TaskLists *qmlTaskLists() { return &m_taskLists; }
    GoalsAndProjects *qmlGoalsAndProjects() { return &m_goalsAndProjects; }
    PlanningValues *qmlPlanningValues() { return &m_planningValues; }

    AppDatabase *m_database;
    const Clock &m_clock;
    QString m_currentUserId = AppDatabase::localUserId;
    DayTicker m_dayTicker;
    std::shared_ptr<RepositorySet> m_repositories;
    AuthRepository *m_authRepository = nullptr;
    AccountDeletionService *m_accountDeletion = nullptr;
    std::unique_ptr<SyncBackend> m_syncBackend;
    std::unique_ptr<SyncController> m_syncController;
    UndoHistory m_undoHistory;

    SettingValues m_settingValues;
    TaskLists m_taskLists;
    GoalsAndProjects m_goalsAndProjects;
    PlanningValues m_planningValues;
};
