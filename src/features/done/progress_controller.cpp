#include "progress_controller.h"

#include "l10n/language_notifier.h"

#include <QCoreApplication>

ProgressController::ProgressController(QObject *parent)
    : QObject(parent)
{
    // Texts made here follow a language switch.
    followLanguage(this, [this] { read(); });
    read();
}

ProgressController::~ProgressController() = default;

void ProgressController::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    m_providerConnections.clear();
    m_providers = providers;
    if (providers) {
        m_providerConnections.add(connect(
            providers, &Providers::plannedTasksProviderChanged, this, &ProgressController::followProviders));
        for (auto signal :
            { &Providers::streakChanged, &Providers::totalPointsChanged, &Providers::dayChanged })
            m_providerConnections.add(connect(providers, signal, this, &ProgressController::read));
    }
    followProviders();
    Q_EMIT providersChanged();
}

// The day outcomes derive from the planned tasks; their query's updates carry every change.
void ProgressController::followProviders()
{
    disconnect(m_plannedConnection);
    if (m_providers && m_providers->plannedTasksProvider()) {
        m_plannedConnection = connect(
            m_providers->plannedTasksProvider(), &LiveQueryBase::updated, this, &ProgressController::read);
    }
    read();
}

void ProgressController::read()
{
    if (!m_providers) {
        m_view = ProgressTexts::view(0, 0, {}, Clock::system().now());
    } else {
        const Providers &graph = *m_providers;
        m_view = ProgressTexts::view(
            graph.totalPoints(), graph.streak(), graph.dayOutcomes(), graph.clock().now());
    }
    Q_EMIT changed();
}
