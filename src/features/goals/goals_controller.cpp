#include "goals_controller.h"

#include "features/shared/failure_text.h"
#include "goal_row_text.h"
#include "l10n/language_notifier.h"

using namespace Qt::StringLiterals;

GoalsController::GoalsController(QObject *parent)
    : QObject(parent)
{
    // The rows' words follow a language switch.
    followLanguage(this, [this] { rebuild(); });
}

GoalsController::~GoalsController() = default;

void GoalsController::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    m_providerConnections.clear();
    m_providers = providers;
    if (providers) {
        auto refollow = [this] { followProviders(); };
        for (auto signal : { &Providers::repositoriesChanged, &Providers::goalsProviderChanged,
                 &Providers::projectsProviderChanged, &Providers::plannedTasksProviderChanged,
                 &Providers::dayChanged })
            m_providerConnections.add(connect(providers, signal, this, refollow));
    }
    followProviders();
    Q_EMIT providersChanged();
}

void GoalsController::followProviders()
{
    m_sourceConnections.clear();
    if (m_providers) {
        // The alignment is derived from the planned tasks and the projects, so a change of either
        // (or of the goals) rebuilds the rows.
        follow(m_providers->goalsProvider());
        follow(m_providers->projectsProvider());
        follow(m_providers->plannedTasksProvider());
    }
    rebuild();
}

void GoalsController::follow(LiveQueryBase *source)
{
    if (source)
        m_sourceConnections.add(connect(source, &LiveQueryBase::updated, this, [this] { rebuild(); }));
}

bool GoalsController::loading() const
{
    const LiveQuery<QList<Goal>> *goals = m_providers ? m_providers->goalsProvider() : nullptr;
    return !goals || (goals->isLoading() && !goals->value());
}

QString GoalsController::errorText() const
{
    const LiveQuery<QList<Goal>> *goals = m_providers ? m_providers->goalsProvider() : nullptr;
    return goals && !goals->value() ? loadFailureText(goals->error()) : QString();
}

void GoalsController::rebuild()
{
    m_goalList = m_providers ? m_providers->goals().value_or(QList<Goal>()) : QList<Goal>();
    m_projects = m_providers ? m_providers->projects().value_or(QList<Project>()) : QList<Project>();
    QList<GoalRow> rows;
    if (m_providers) {
        const GoalAlignment alignment = m_providers->goalAlignment();
        const QDateTime now = m_providers->clock().now();
        rows.reserve(m_goalList.size());
        for (const Goal &goal : std::as_const(m_goalList)) {
            const GoalTimeFacts facts { .plannedMinutes = alignment.plannedFor(goal.id),
                .actualMinutes = alignment.actualFor(goal.id),
                .daysSinceActivity = alignment.daysSinceActivity(goal.id, now),
                .plannedDays = alignment.plannedDays };
            rows.append(GoalRow { .goalId = goal.id,
                .name = goal.name,
                .status = enumName(goal.status),
                .contextLine = GoalRowText::contextLine(goal, m_projects),
                .alignmentLines = GoalRowText::alignmentLines(facts) });
        }
    }
    m_model.setRows(rows);
    Q_EMIT loadStateChanged();
    Q_EMIT assignmentChanged();
}

void GoalsController::setAssigningGoalId(const QString &goalId)
{
    if (goalId == m_assigningGoalId)
        return;
    m_assigningGoalId = goalId;
    Q_EMIT assignmentChanged();
}

QString GoalsController::assigningGoalName() const
{
    for (const Goal &goal : m_goalList) {
        if (goal.id == m_assigningGoalId)
            return goal.name;
    }
    return {};
}

QVariantList GoalsController::assignableProjects() const
{
    QVariantList list;
    if (m_assigningGoalId.isEmpty())
        return list;
    for (const Project &project : m_projects) {
        const bool assigned = project.goalId == m_assigningGoalId;
        list.append(QVariantMap { { u"projectId"_s, project.id }, { u"name"_s, project.name },
            { u"assigned"_s, assigned }, { u"otherGoal"_s, !assigned && project.goalId.has_value() } });
    }
    return list;
}

QCoro::Task<void> GoalsController::run(QCoro::Task<void> task)
{
    QPointer<GoalsController> self(this);
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        if (self)
            Q_EMIT self->failed(failureText(error));
    }
}

namespace {

// The new goal's id is of no use here: the list follows the goals query.
QCoro::Task<void> createIn(GoalRepository *goals, QString name)
{
    co_await goals->create(std::move(name));
}

} // namespace

void GoalsController::createGoal(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty() && m_providers && m_providers->goalRepository())
        run(createIn(m_providers->goalRepository(), trimmed));
}

void GoalsController::setStatus(const QString &goalId, const QString &status)
{
    const auto value = enumFromName<GoalStatus>(status);
    if (value && m_providers && m_providers->goalRepository())
        run(m_providers->goalRepository()->update(goalId, GoalChange { .status = *value }));
}

void GoalsController::deleteGoal(const QString &goalId)
{
    if (m_providers && m_providers->goalRepository())
        run(m_providers->goalRepository()->softDelete(goalId));
}

void GoalsController::setProjectAssigned(const QString &projectId, const QString &goalId, bool assigned)
{
    if (!m_providers || !m_providers->goalRepository() || goalId.isEmpty())
        return;
    run(m_providers->goalRepository()->setProjectGoal(
        projectId, assigned ? std::optional(goalId) : std::nullopt));
}
