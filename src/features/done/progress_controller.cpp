/*
 * Keeps one ProgressView rebuilt from the provider graph's planning values. read() recomputes it
 * and emits changed whenever the language, streak, points, day or planned-tasks query changes, and
 * followProviders() moves the single connection to the current planned-tasks source.
 */
#include "progress_controller.h"

#include "l10n/language_notifier.h"

#include <QCoreApplication>

ProgressController::ProgressController(QObject *parent)
    : ScreenController(parent)
{
    // Texts made here follow a language switch.
    followLanguage(this, [this] { read(); });
    answerGraph({ &TaskLists::plannedTasksProviderChanged }, [this] { followProviders(); });
    answerGraph(
        { &PlanningValues::streakChanged, &PlanningValues::totalPointsChanged, &Providers::dayChanged },
        [this] { read(); });
    read();
}

ProgressController::~ProgressController() = default;

// The day outcomes derive from the planned tasks; their query's updates carry every change.
void ProgressController::followProviders()
{
    // Dropping the old connection first stops a replaced source from still calling read().
    disconnect(m_plannedConnection);
    if (LiveSource *planned = providers() ? providers()->taskLists().plannedTasksProvider() : nullptr)
        m_plannedConnection = connect(planned, &LiveSource::updated, this, &ProgressController::read);
    read();
}

void ProgressController::read()
{
    if (const Providers *graph = providers()) {
        const PlanningValues &planning = graph->planningValues();
        m_view
            = ProgressTexts::view(planning.totalPoints(), planning.streak(), planning.dayOutcomes(), now());
    } else {
        // Without a graph the sheet still gets a full view, built from zero points, no streak and
        // no outcomes.
        m_view = ProgressTexts::view(0, 0, {}, now());
    }
    Q_EMIT changed();
}
