/*
 * Drives the goals screen. rebuild reads the goals, projects and goal alignment from the
 * providers, turns each goal into a GoalRow through GoalRowText, and applies the rows to the list
 * model. It runs on a language switch, on each update of the three followed live sources, and
 * whenever the graph or the day changes; followProviders first swaps the source connections. The
 * same rebuild also refreshes the cached goals and projects that the project-assignment sheet
 * reads, and the actions write through the goal repository with run.
 */
#include "goals_controller.h"

#include "features/shared/failure_text.h"
#include "goal_row_text.h"
#include "l10n/language_notifier.h"

using namespace Qt::StringLiterals;

GoalsController::GoalsController(QObject *parent)
    : ScreenController(parent)
{
    // The rows' words follow a language switch.
    followLanguage(this, [this] { rebuild(); });
    // When any of these changes, the sources may be new objects or the day has moved on, which
    // changes daysSinceActivity, so connections are remade and the rows rebuilt.
    answerGraph({ &Providers::repositoriesChanged, &GoalsAndProjects::goalsProviderChanged,
                    &GoalsAndProjects::projectsProviderChanged, &TaskLists::plannedTasksProviderChanged,
                    &Providers::dayChanged },
        [this] { followProviders(); });
}

GoalsController::~GoalsController() = default;

void GoalsController::followProviders()
{
    // Drops the connections to the previous sources first, so a replaced provider can no longer
    // trigger rebuilds.
    m_sourceConnections.clear();
    if (providers()) {
        // The alignment is derived from the planned tasks and the projects, so a change of either
        // (or of the goals) rebuilds the rows.
        follow(providers()->goalsAndProjects().goalsProvider());
        follow(providers()->goalsAndProjects().projectsProvider());
        follow(providers()->taskLists().plannedTasksProvider());
    }
    // Rebuilds at once, so rows match the current sources without waiting for their next update.
    rebuild();
}

void GoalsController::follow(LiveSource *source)
{
    // A missing source is skipped; the other sources still get followed.
    if (source)
        m_sourceConnections.add(connect(source, &LiveSource::updated, this, [this] { rebuild(); }));
}

bool GoalsController::loading() const
{
    const LiveValue<QList<Goal>> *goals
        = providers() ? providers()->goalsAndProjects().goalsProvider() : nullptr;
    // Loading only until a first value arrives: a reload over an existing value keeps the rows
    // shown instead of a spinner.
    return !goals || (goals->isLoading() && !goals->value());
}

QString GoalsController::errorText() const
{
    const LiveValue<QList<Goal>> *goals
        = providers() ? providers()->goalsAndProjects().goalsProvider() : nullptr;
    // An error shows only when there is no value at all; a failed refresh over older goals keeps
    // showing them.
    return goals && !goals->value() ? loadFailureText(goals->error()) : QString();
}

void GoalsController::rebuild()
{
    const GoalsAndProjects *goals = providers() ? &providers()->goalsAndProjects() : nullptr;
    // The goals and projects are kept so assigningGoalName and assignableProjects can answer
    // between rebuilds.
    m_goalList = goals ? goals->goals().value_or(QList<Goal>()) : QList<Goal>();
    m_projects = goals ? goals->projects().value_or(QList<Project>()) : QList<Project>();
    QList<GoalRow> rows;
    // Without providers the rows stay empty, so setRows clears the model.
    if (providers()) {
        const GoalAlignment alignment = providers()->planningValues().goalAlignment();
        // Read once per rebuild, so every row measures its days since activity from the same
        // moment.
        const QDateTime moment = now();
        rows.reserve(m_goalList.size());
        for (const Goal &goal : std::as_const(m_goalList)) {
            const GoalTimeFacts facts { .plannedMinutes = alignment.plannedFor(goal.id),
                .actualMinutes = alignment.actualFor(goal.id),
                .daysSinceActivity = alignment.daysSinceActivity(goal.id, moment),
                .plannedDays = alignment.plannedDays };
            rows.append(GoalRow { .goalId = goal.id,
                .name = goal.name,
                .status = enumName(goal.status),
                .contextLine = GoalRowText::contextLine(goal, m_projects),
                .alignmentLines = GoalRowText::alignmentLines(facts) });
        }
    }
    // Both signals follow, since the load state and the cached lists the assignment sheet reads
    // may have changed.
    m_model.setRows(rows);
    Q_EMIT loadStateChanged();
    Q_EMIT assignmentChanged();
}

void GoalsController::setAssigningGoalId(const QString &goalId)
{
    // Setting the same goal again emits nothing, so bindings are not re-evaluated.
    if (goalId == m_assigningGoalId)
        return;
    m_assigningGoalId = goalId;
    Q_EMIT assignmentChanged();
}

QString GoalsController::assigningGoalName() const
{
    // Empty when the sheet is closed or the goal is no longer among the loaded goals.
    for (const Goal &goal : m_goalList) {
        if (goal.id == m_assigningGoalId)
            return goal.name;
    }
    return {};
}

QVariantList GoalsController::assignableProjects() const
{
    QVariantList list;
    // No sheet open, no list.
    if (m_assigningGoalId.isEmpty())
        return list;
    for (const Project &project : m_projects) {
        // otherGoal is true only for a project linked to some other goal; a project without a goal
        // has both flags false.
        const bool assigned = project.goalId == m_assigningGoalId;
        list.append(QVariantMap { { u"projectId"_s, project.id }, { u"name"_s, project.name },
            { u"assigned"_s, assigned }, { u"otherGoal"_s, !assigned && project.goalId.has_value() } });
    }
    return list;
}

void GoalsController::createGoal(const QString &name)
{
    // The trimmed name is the one stored.
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty() && providers())
        run(providers()->goalRepository()->create(trimmed));
}

void GoalsController::setStatus(const QString &goalId, const QString &status)
{
    // Unknown names give no value, so nothing is written.
    const auto value = enumFromName<GoalStatus>(status);
    if (value && providers())
        run(providers()->goalRepository()->update(goalId, GoalChange { .status = *value }));
}

void GoalsController::deleteGoal(const QString &goalId)
{
    if (providers())
        run(providers()->goalRepository()->softDelete(goalId));
}

void GoalsController::setProjectAssigned(const QString &projectId, const QString &goalId, bool assigned)
{
    // Without a goal there is nothing to assign to; otherwise ticking writes goalId as the
    // project's goal and unticking writes none, clearing the project's link.
    if (!providers() || goalId.isEmpty())
        return;
    run(providers()->goalRepository()->setProjectGoal(
        projectId, assigned ? std::optional(goalId) : std::nullopt));
}
