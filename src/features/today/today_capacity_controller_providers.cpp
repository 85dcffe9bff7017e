// How the capacity sheet follows the provider graph: the repositories of the current user and
// today's capacity, re-read whenever the settings, today's list or the day change.
#include "data/providers.h"
#include "today_capacity_controller.h"

void TodayCapacityController::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    m_providerConnections.clear();
    m_providers = providers;
    if (providers) {
        for (auto signal : { &Providers::repositoriesChanged, &Providers::settingsProviderChanged,
                 &Providers::availableWeeklyChanged, &Providers::todayPlannedMinutesChanged,
                 &Providers::dayChanged })
            m_providerConnections.add(
                connect(providers, signal, this, &TodayCapacityController::followProviders));
        m_clock = &providers->clock();
    }
    followProviders();
    Q_EMIT providersChanged();
}

void TodayCapacityController::followProviders()
{
    disconnect(m_settingsConnection);
    if (!m_providers) {
        m_settings = nullptr;
        m_events = nullptr;
        return;
    }
    m_settings = m_providers->settingsRepository();
    m_events = m_providers->taskEventRepository();
    if (auto *settings = m_providers->settingsProvider())
        m_settingsConnection = connect(
            settings, &LiveQueryBase::updated, this, [this] { setCapacity(m_providers->todayCapacity()); });
    setCapacity(m_providers->todayCapacity());
}
