// How the today screen follows the provider graph: every query and value it shows, re-read after any
// of them changes, and the queries themselves followed when the graph rebuilds them.
#include "data/providers.h"
#include "domain/gamification.h"
#include "today_controller.h"

void TodayController::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    m_providerConnections.clear();
    m_providers = providers;
    if (providers) {
        auto follow = [this, providers](auto signal) {
            m_providerConnections.add(connect(providers, signal, this, &TodayController::followProviders));
        };
        for (auto signal : { &Providers::repositoriesChanged, &Providers::todayTasksProviderChanged,
                 &Providers::settingsProviderChanged, &Providers::backlogTasksProviderChanged,
                 &Providers::plannedTasksProviderChanged, &Providers::disruptedDaysProviderChanged,
                 &Providers::projectsProviderChanged, &Providers::goalsProviderChanged,
                 &Providers::activeGoalsProviderChanged, &Providers::dailyLimitProviderChanged })
            follow(signal);
        for (auto signal : { &Providers::planningModeChanged, &Providers::dailyBudgetChanged,
                 &Providers::dailyLimitChanged, &Providers::availableWeeklyChanged,
                 &Providers::todayPlannedMinutesChanged, &Providers::gamificationEnabledChanged,
                 &Providers::pausedUntilChanged, &Providers::streakChanged, &Providers::totalPointsChanged })
            m_providerConnections.add(connect(providers, signal, this, &TodayController::readProviders));
        m_clock = &providers->clock();
    }
    followProviders();
    Q_EMIT providersChanged();
}

// The queries may have been replaced: watch the current ones, then read everything.
void TodayController::followProviders()
{
    m_queryConnections.clear();
    if (!m_providers) {
        setTodaySource(nullptr);
        setTaskRepository(nullptr);
        setActions({});
        return;
    }
    const QList<LiveQueryBase *> inputs { m_providers->settingsProvider(),
        m_providers->backlogTasksProvider(), m_providers->plannedTasksProvider(),
        m_providers->disruptedDaysProvider(), m_providers->projectsProvider(), m_providers->goalsProvider(),
        m_providers->activeGoalsProvider(), m_providers->dailyLimitProvider(),
        m_providers->todayTasksProvider() };
    for (LiveQueryBase *input : inputs) {
        if (input)
            m_queryConnections.add(
                connect(input, &LiveQueryBase::updated, this, &TodayController::readProviders));
    }
    setTaskRepository(m_providers->taskRepository());
    SettingsRepository *settings = m_providers->settingsRepository();
    setActions({ .setDailyLimit = [settings](int limit) { return settings->setDailyLimit(limit); } });
    setTodaySource(m_providers->todayTasksProvider());
    readProviders();
}

void TodayController::readProviders()
{
    if (!m_providers)
        return;
    const Providers &graph = *m_providers;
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
