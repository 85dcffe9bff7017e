// How the today screen follows the provider graph: every query and value it shows, re-read after any
// of them changes, and the queries themselves followed when the graph rebuilds them.
#include "data/providers.h"
#include "data/sync/sync_controller.h"
#include "domain/gamification.h"
#include "today_controller.h"

void TodayController::answerProviders()
{
    // Signals that can replace queries or repositories lead to `followProviders`, which reconnects
    // everything. Signals that only change values lead to `readProviders`.
    answerGraph(
        { &Providers::repositoriesChanged, &TaskLists::todayTasksProviderChanged,
            &SettingValues::settingsProviderChanged, &TaskLists::backlogTasksProviderChanged,
            &TaskLists::plannedTasksProviderChanged, &TaskLists::disruptedDaysProviderChanged,
            &GoalsAndProjects::projectsProviderChanged, &GoalsAndProjects::goalsProviderChanged,
            &GoalsAndProjects::activeGoalsProviderChanged, &SettingValues::dailyLimitProviderChanged },
        [this] { followProviders(); });
    answerGraph({ &SettingValues::planningModeChanged, &SettingValues::dailyBudgetChanged,
                    &SettingValues::dailyLimitChanged, &SettingValues::availableWeeklyChanged,
                    &PlanningValues::todayPlannedMinutesChanged, &SettingValues::gamificationEnabledChanged,
                    &SettingValues::pausedUntilChanged, &PlanningValues::streakChanged,
                    &PlanningValues::totalPointsChanged },
        [this] { readProviders(); });
}

// The queries may have been replaced: watch the current ones, then read everything.
void TodayController::followProviders()
{
    // Connections to the queries of the previous graph state are dropped before the current ones
    // are watched.
    m_queryConnections.clear();
    Providers *graph = providers();
    if (!graph) {
        // Without a graph, the source, repository and actions are all cleared. The emptied source
        // also empties the list.
        setTodaySource(nullptr);
        setTaskRepository(nullptr);
        setActions({});
        return;
    }
    const SettingValues &settings = graph->settingValues();
    const TaskLists &tasks = graph->taskLists();
    const GoalsAndProjects &goals = graph->goalsAndProjects();
    const QList<LiveSource *> inputs { settings.settingsProvider(), settings.dailyLimitProvider(),
        tasks.todayTasksProvider(), tasks.backlogTasksProvider(), tasks.plannedTasksProvider(),
        tasks.disruptedDaysProvider(), goals.projectsProvider(), goals.goalsProvider(),
        goals.activeGoalsProvider() };
    for (LiveSource *input : inputs) {
        // Queries that the graph has not built are null and are skipped.
        if (input)
            m_queryConnections.add(
                connect(input, &LiveSource::updated, this, &TodayController::readProviders));
    }
    setTaskRepository(graph->taskRepository());
    SettingsRepository *settingsRepository = graph->settingsRepository();
    SyncController *sync = graph->syncController();
    // The daily-limit action keeps the settings repository pointer from this moment. The sync
    // action is set only while sync is active, which is what makes `syncVisible` true.
    setActions({ .setDailyLimit
        = [settingsRepository](int limit) { return settingsRepository->setDailyLimit(limit); },
        .syncNow = sync->isActive() ? std::function([sync] { return sync->syncNow(); })
                                    : std::function<QCoro::Task<void>()>() });
    // The today source is set before `readProviders` reads everything else.
    setTodaySource(tasks.todayTasksProvider());
    readProviders();
}

void TodayController::readProviders()
{
    // An update can still arrive after the graph is gone.
    if (!providers())
        return;
    const SettingValues &settings = providers()->settingValues();
    const PlanningValues &planning = providers()->planningValues();
    const GoalsAndProjects &goals = providers()->goalsAndProjects();
    setPlanning({ .mode = settings.planningModeValue(),
        .dailyBudgetMinutes = settings.dailyBudget(),
        .dailyLimit = settings.dailyLimit() });
    setCapacity(planning.todayCapacity());
    setHintMaterial({ .advice = planning.dailyLoadAdvice(),
        .dominantProject = planning.dominantProjectToday(),
        .neglectedGoals = planning.neglectedGoals(),
        .neglectedProjects = planning.neglectedProjects(),
        .projectsById = goals.projectsById(),
        .goalsById = goals.goalsById() });
    const QDateTime pausedUntil = settings.pausedUntil();
    setProgress({ .gamificationEnabled = settings.gamificationEnabled(),
        .streak = planning.streak(),
        .totalPoints = planning.totalPoints(),
        .holiday = isPaused(pausedUntil.isValid() ? std::optional(pausedUntil) : std::nullopt, now()) });
}
