// How the quick capture sheet follows the provider graph: the task repository of the current user
// and the active projects.
#include "data/providers.h"
#include "quick_capture_controller.h"

void QuickCaptureController::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    m_providerConnections.clear();
    m_providers = providers;
    if (providers) {
        for (auto signal : { &Providers::repositoriesChanged, &Providers::projectsProviderChanged })
            m_providerConnections.add(
                connect(providers, signal, this, &QuickCaptureController::followProviders));
        m_clock = &providers->clock();
        Q_EMIT boundsChanged();
    }
    followProviders();
    Q_EMIT providersChanged();
}

void QuickCaptureController::followProviders()
{
    setTaskRepository(m_providers ? m_providers->taskRepository() : nullptr);
    setProjectsSource(m_providers ? m_providers->projectsProvider() : nullptr);
}
