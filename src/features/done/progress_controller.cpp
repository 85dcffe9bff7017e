#include "progress_controller.h"

#include "l10n/language_notifier.h"

#include <QCoreApplication>

ProgressController::ProgressController(QObject *parent)
    : ScreenController(parent)
{
    // Texts made here follow a language switch.
    followLanguage(this, [this] { read(); });
    answerGraph({ &Providers::plannedTasksProviderChanged }, [this] { followProviders(); });
    answerGraph({ &Providers::streakChanged, &Providers::totalPointsChanged, &Providers::dayChanged },
        [this] { read(); });
    read();
}

ProgressController::~ProgressController() = default;

// The day outcomes derive from the planned tasks; their query's updates carry every change.
void ProgressController::followProviders()
{
    disconnect(m_plannedConnection);
    if (providers() && providers()->plannedTasksProvider()) {
        m_plannedConnection = connect(
            providers()->plannedTasksProvider(), &LiveSource::updated, this, &ProgressController::read);
    }
    read();
}

void ProgressController::read()
{
    if (const Providers *graph = providers())
        m_view = ProgressTexts::view(graph->totalPoints(), graph->streak(), graph->dayOutcomes(), now());
    else
        m_view = ProgressTexts::view(0, 0, {}, now());
    Q_EMIT changed();
}
