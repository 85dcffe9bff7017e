// How the today screen follows the provider graph: every query and value it shows, re-read after any
// of them changes, and the queries themselves followed when the graph rebuilds them.
#include "data/providers.h"
#include "domain/gamification.h"
#include "today_controller.h"

void TodayController::answerProviders()
{
    answerGraph({ &Providers::repositoriesChanged, &Providers::todayTasksProviderChanged,
                    &Providers::settingsProviderChanged, &Providers::backlogTasksProviderChanged,
                    &Providers::plannedTasksProviderChanged, &Providers::disruptedDaysProviderChanged,
                    &Providers::projectsProviderChanged, &Providers::goalsProviderChanged,
                    &Providers::activeGoalsProviderChanged, &Providers::dailyLimitProviderChanged },
        [this] { followProviders(); });
    answerGraph(
        { &Providers::planningModeChanged, &Providers::dailyBudgetChanged, &Providers::dailyLimitChanged,
            &Providers::availableWeeklyChanged, &Providers::todayPlannedMinutesChanged,
            &Providers::gamificationEnabledChanged, &Providers::pausedUntilChanged, &Providers::streakChanged,
            &Providers::totalPointsChanged },
        [this] { readProviders(); });
}

// The queries may have been replaced: watch the current ones, then read everything.
void TodayController::followProviders()
{
    m_queryConnections.clear();
    Providers *graph = providers();
    if (!graph) {
        setTodaySource(nullptr);
        setTaskRepository(nullptr);
        setActions({});
        return;
    }
    const QList<LiveSource *> inputs { graph->settingsProvider(), graph->backlogTasksProvider(),
        graph->plannedTasksProvider(), graph->disruptedDaysProvider(), graph->projectsProvider(),
        graph->goalsProvider(), graph->activeGoalsProvider(), graph->dailyLimitProvider(),
        graph->todayTasksProvider() };
    for (LiveSource *input : inputs) {
        if (input)
            m_queryConnections.add(
                connect(input, &LiveSource::updated, this, &TodayController::readProviders));
    }
    setTaskRepository(graph->taskRepository());
    SettingsRepository *settings = graph->settingsRepository();
    setActions({ .setDailyLimit = [settings](int limit) { return settings->setDailyLimit(limit); } });
    setTodaySource(graph->todayTasksProvider());
    readProviders();
}

void TodayController::readProviders()
{
    if (!providers())
        return;
    const Providers &graph = *providers();
    setPlanning({ .mode = graph.planningModeValue(),
        .dailyBudgetMinutes = graph.dailyBudget(),
        .dailyLimit = graph.dailyLimit() });
    setCapacity(graph.todayCapacity());
    setHintMaterial({ .advice = graph.dailyLoadAdvice(),
        .dominantProject = graph.dominantProjectToday(),
        .neglectedGoals = graph.neglectedGoals(),
        .neglectedProjects = graph.neglectedProjects(),
        .projectsById = graph.projectsById(),
        .goalsById = graph.goalsById() });
    const QDateTime pausedUntil = graph.pausedUntil();
    setProgress({ .gamificationEnabled = graph.gamificationEnabled(),
        .streak = graph.streak(),
        .totalPoints = graph.totalPoints(),
        .holiday = isPaused(pausedUntil.isValid() ? std::optional(pausedUntil) : std::nullopt, now()) });
}
