/*
 * Holds the backlog screen's state, built from live sources. Each set...Source call swaps the
 * followed source and its connection. Backlog, project and settings updates then feed rebuildRows,
 * rebuildProjects and updateSort. rebuildRows filters the backlog at the clock's current moment,
 * turns the result into model rows (flat, or under quadrant headings), and recounts the due tasks.
 * Actions check for the task repository or a writer, then hand the task to run, mostly through
 * undoable. The today and daily-limit sources are only read when a task is pulled.
 */
#include "backlog_controller.h"

#include "data/task_repository.h"
#include "domain/position.h"
#include "domain/pull_to_today.h"
#include "features/shared/failure_text.h"
#include "features/shared/planning_texts.h"
#include "l10n/language_notifier.h"
#include "platform/clock.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Gives the fallback when the source is gone (the QPointer is null) or holds no value yet.
template <typename T> T valueOr(const QPointer<LiveValue<T>> &source, T fallback)
{
    return source && source->value() ? *source->value() : fallback;
}

// A null source yields an empty connection, which a later disconnect ignores.
template <typename T>
QMetaObject::Connection follow(LiveValue<T> *source, QObject *receiver, std::function<void()> slot)
{
    return source ? QObject::connect(source, &LiveSource::updated, receiver, std::move(slot))
                  : QMetaObject::Connection();
}

// The new project's id is of no use here: the filter chips follow the projects query.
QCoro::Task<void> createProjectIn(ProjectRepository *projects, QString name)
{
    co_await projects->create(std::move(name));
}

} // namespace

BacklogController::BacklogController(QObject *parent)
    : ScreenController(parent)
{
    // Only the quadrant headings are worded; an ungrouped list stays as it is.
    followLanguage(this, [this] {
        if (m_grouped)
            rebuildRows();
    });
    // Any of these graph signals re-reads every provider, day changes included.
    answerGraph({ &Providers::repositoriesChanged, &TaskLists::backlogTasksProviderChanged,
                    &GoalsAndProjects::projectsProviderChanged, &TaskLists::todayTasksProviderChanged,
                    &SettingValues::settingsProviderChanged, &SettingValues::dailyLimitProviderChanged,
                    &Providers::dayChanged },
        [this] { followProviders(); });
}

BacklogController::~BacklogController() = default;

void BacklogController::followProviders()
{
    Providers *p = providers();
    setTaskRepository(p ? p->taskRepository() : nullptr);
    SettingsRepository *settings = p ? p->settingsRepository() : nullptr;
    ProjectRepository *projects = p ? p->projectRepository() : nullptr;
    // A writer is built only when its repository exists; otherwise it stays an empty
    // std::function, and chooseSort and createProject do nothing. The lambdas capture the raw
    // repository pointers until the next followProviders replaces them.
    setWriters({ .setBacklogSort = settings
            ? Writers::SortWriter([settings](BacklogSort sort) { return settings->setBacklogSort(sort); })
            : nullptr,
        .createProject = projects ? Writers::ProjectWriter(
                             [projects](QString name) { return createProjectIn(projects, std::move(name)); })
                                  : nullptr });
    setTodaySource(p ? p->taskLists().todayTasksProvider() : nullptr);
    setDailyLimitSource(p ? p->settingValues().dailyLimitProvider() : nullptr);
    setSettingsSource(p ? p->settingValues().settingsProvider() : nullptr);
    setProjectsSource(p ? p->goalsAndProjects().projectsProvider() : nullptr);
    // The backlog is set last, so its immediate rebuildRows already has the new project names.
    setBacklogSource(p ? p->taskLists().backlogTasksProvider() : nullptr);
}

void BacklogController::setBacklogSource(LiveValue<QList<Task>> *source)
{
    disconnect(m_backlogConnection);
    m_backlog = source;
    // A backlog update also retries a pending reveal, for a task that was captured before it
    // reached the list.
    m_backlogConnection = follow(source, this, [this] {
        rebuildRows();
        revealWaiting();
    });
    // Rebuilt at once, so a replaced or cleared source shows without waiting for an update.
    rebuildRows();
}

void BacklogController::setProjectsSource(LiveValue<QList<Project>> *source)
{
    disconnect(m_projectsConnection);
    m_projectsSource = source;
    m_projectsConnection = follow(source, this, [this] { rebuildProjects(); });
    rebuildProjects();
}

void BacklogController::setTodaySource(LiveValue<QList<Task>> *source)
{
    // Not followed: the today list and the daily limit are read only in pullToToday.
    m_today = source;
}

void BacklogController::setSettingsSource(LiveValue<std::optional<Setting>> *source)
{
    disconnect(m_settingsConnection);
    m_settings = source;
    m_settingsConnection = follow(source, this, [this] { updateSort(); });
    updateSort();
}

void BacklogController::setDailyLimitSource(LiveValue<int> *source)
{
    m_dailyLimit = source;
}

void BacklogController::setTaskRepository(TaskRepository *repository)
{
    m_taskRepository = repository;
}

void BacklogController::setQuery(const QString &query)
{
    // The query is compared untrimmed, so adding a trailing space still signals and rebuilds, even
    // though the filtered rows stay the same.
    if (query == m_filter.query)
        return;
    m_filter.query = query;
    Q_EMIT filterChanged();
    rebuildRows();
}

void BacklogController::setProjectFilter(const QString &projectId)
{
    // An empty id means all projects and is stored as nullopt, so isOpen can hold.
    const auto filter = projectId.isEmpty() ? std::nullopt : std::optional(projectId);
    if (filter == m_filter.projectId)
        return;
    m_filter.projectId = filter;
    Q_EMIT filterChanged();
    rebuildRows();
}

void BacklogController::setGrouped(bool grouped)
{
    if (grouped == m_grouped)
        return;
    // Grouping also decides canReorder, so both signals fire.
    m_grouped = grouped;
    Q_EMIT filterChanged();
    Q_EMIT canReorderChanged();
    rebuildRows();
}

void BacklogController::setDueOnly(bool dueOnly)
{
    if (dueOnly == m_filter.dueOnly)
        return;
    m_filter.dueOnly = dueOnly;
    Q_EMIT filterChanged();
    rebuildRows();
}

QVariantList BacklogController::projects() const
{
    QVariantList list;
    for (const Project &project : m_projects)
        list.append(QVariantMap { { u"id"_s, project.id }, { u"name"_s, project.name } });
    return list;
}

bool BacklogController::loading() const
{
    // Counts as loading when there is no source at all, or when the first value is still on its
    // way; a refresh over an existing value does not count.
    return !m_backlog || (m_backlog->isLoading() && !m_backlog->value());
}

QString BacklogController::errorText() const
{
    // An error shows only while there is no value; a failed refresh keeps the old list visible.
    return m_backlog && !m_backlog->value() ? loadFailureText(m_backlog->error()) : QString();
}

void BacklogController::rebuildProjects()
{
    // m_projectNames is the id-to-name lookup that rowsFor uses; rows are rebuilt so renamed or
    // removed projects show.
    m_projects = valueOr(m_projectsSource, QList<Project>());
    m_projectNames.clear();
    for (const Project &project : std::as_const(m_projects))
        m_projectNames.insert(project.id, project.name);
    Q_EMIT projectsChanged();
    rebuildRows();
}

void BacklogController::updateSort()
{
    const auto setting = valueOr(m_settings, std::optional<Setting>());
    // With no setting yet the sort is manual. A sort change does not rebuild the rows.
    const BacklogSort sort = setting ? setting->backlogSort : BacklogSort::Manual;
    if (sort == m_sort)
        return;
    m_sort = sort;
    Q_EMIT sortChanged();
    Q_EMIT canReorderChanged();
}

QList<BacklogRow> BacklogController::rowsFor(const QList<Task> &shown) const
{
    QList<BacklogRow> rows;
    rows.reserve(shown.size());
    auto rowOf = [this](const Task &task, const QString &section) {
        // A project id missing from the active projects gives an empty name, since QHash::value
        // returns a default.
        const QString project = task.projectId ? m_projectNames.value(*task.projectId) : QString();
        return BacklogRow { .task = task, .projectName = project, .section = section };
    };
    if (!m_grouped) {
        for (const Task &task : shown)
            rows.append(rowOf(task, {}));
        return rows;
    }
    for (const QuadrantGroup &group : groupedByQuadrant(shown)) {
        // Every row carries its group's heading, the label plus the count: a group of 3 tasks gets
        // "<label>  (3)", with two spaces.
        const QString heading = PlanningTexts::quadrantLabel(group.quadrant) + u"  ("_s
            + QString::number(group.tasks.size()) + u')';
        for (const Task &task : group.tasks)
            rows.append(rowOf(task, heading));
    }
    return rows;
}

void BacklogController::rebuildRows()
{
    const QList<Task> backlog = valueOr(m_backlog, QList<Task>());
    // One moment serves both the filtering and the count, so the rows and the due bar agree.
    const QDateTime moment = now();
    m_model.setRows(rowsFor(filteredBacklog(backlog, m_filter, moment)));
    // Counted over the whole backlog, not just the rows shown.
    const int due = dueAttentionCount(backlog, moment);
    // Also fires on a new date with an unchanged count, so judgedAt moves at the day change: 2 due
    // yesterday and 2 due today still emits. Within one day with the same count, judgedAt keeps
    // its old value.
    if (due != m_dueCount || moment.date() != m_judgedAt.date()) {
        m_dueCount = due;
        m_judgedAt = moment;
        Q_EMIT dueCountChanged();
    }
    // Emitted on every rebuild, whether or not the load state changed.
    Q_EMIT loadStateChanged();
}

void BacklogController::reveal(const QString &taskId)
{
    m_toReveal = taskId;
    revealWaiting();
}

void BacklogController::revealWaiting()
{
    if (m_toReveal.isEmpty())
        return;
    const QList<Task> backlog = valueOr(m_backlog, QList<Task>());
    // A task not yet in the backlog stays pending in m_toReveal, and the next backlog update
    // retries it.
    if (std::ranges::none_of(backlog, [&](const Task &task) { return task.id == m_toReveal; }))
        return;
    int row = shownRowOf(m_toReveal);
    // When the filters hide the task, the query, project and due-only filters are all cleared;
    // grouping is kept.
    if (row < 0) {
        m_filter = {};
        Q_EMIT filterChanged();
        rebuildRows();
        row = shownRowOf(m_toReveal);
    }
    m_toReveal.clear();
    Q_EMIT revealed(row);
}

int BacklogController::shownRowOf(const QString &taskId) const
{
    const QList<BacklogRow> &rows = m_model.rows();
    const auto found
        = std::ranges::find_if(rows, [&](const BacklogRow &row) { return row.task.id == taskId; });
    // Gives -1 when no shown row holds the task.
    return found == rows.end() ? -1 : int(found - rows.begin());
}

void BacklogController::chooseSort(const QString &sort)
{
    // Unknown sort names are ignored.
    const auto chosen = enumFromName<BacklogSort>(sort);
    if (chosen && m_writers.setBacklogSort)
        run(m_writers.setBacklogSort(*chosen));
}

void BacklogController::applyPriorityOrder()
{
    if (m_taskRepository)
        run(m_taskRepository->applyPriorityOrderToBacklog());
}

void BacklogController::moveRow(int from, int to)
{
    const QList<BacklogRow> &rows = m_model.rows();
    // Reordering needs manual sort and no grouping, a repository, two different rows, and both
    // indexes inside the shown rows.
    if (!canReorder() || !m_taskRepository || from == to || from < 0 || from >= rows.size() || to < 0
        || to >= rows.size())
        return;
    // Positions are collected in shown order and may be unset; the neighbours of the target slot
    // are worked out from this list and sent along with the moved task's id.
    QList<std::optional<double>> positions;
    positions.reserve(rows.size());
    for (const BacklogRow &row : rows)
        positions.append(row.task.backlogPosition);
    const Neighbours neighbours = neighboursAfterMove(positions, from, to);
    run(undoable(m_taskRepository).reorderInBacklog(rows[from].task.id, neighbours.above, neighbours.below));
}

void BacklogController::complete(const QString &taskId)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).setDone(taskId, true));
}

void BacklogController::deleteTask(const QString &taskId)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).softDelete(taskId));
}

void BacklogController::pullToToday(const QString &taskId)
{
    const auto setting = valueOr(m_settings, std::optional<Setting>());
    // Without a value the daily limit is 5. Planning mode and budget come from the setting only
    // when one exists; otherwise PlanningLimit's own defaults stay.
    PlanningLimit limit { .dailyLimit = valueOr(m_dailyLimit, 5) };
    if (setting) {
        limit.mode = setting->planningMode;
        limit.dailyBudgetMinutes = setting->dailyBudgetMinutes;
    }
    const PullConfirmation confirmation
        = pullConfirmation(valueOr(m_today, QList<Task>()), valueOr(m_backlog, QList<Task>()), taskId, limit);
    // When no confirmation is needed the task moves at once; otherwise the screen asks and later
    // calls confirmPullToToday.
    if (confirmation == PullConfirmation::NotNeeded) {
        confirmPullToToday(taskId);
        return;
    }
    Q_EMIT pullConfirmationNeeded(taskId, PlanningTexts::pullConfirmationQuestion(confirmation));
}

void BacklogController::confirmPullToToday(const QString &taskId)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).moveToToday(taskId));
}

void BacklogController::createProject(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The trimmed name is what gets created.
    if (!trimmed.isEmpty() && m_writers.createProject)
        run(m_writers.createProject(trimmed));
}

void BacklogController::setImportant(const QString &taskId, bool important)
{
    // Only the important field is filled in the details passed on.
    if (m_taskRepository)
        run(undoable(m_taskRepository).changePriority(taskId, { .important = important }));
}

void BacklogController::setUrgent(const QString &taskId, bool urgent)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).changePriority(taskId, { .urgent = urgent }));
}

void BacklogController::setPriorityLevel(const QString &taskId, const QVariant &level)
{
    if (!m_taskRepository)
        return;
    // An invalid or null value clears the level. Anything else goes through toInt, so 2 stays 2
    // and a non-numeric value becomes 0.
    const bool none = !level.isValid() || level.isNull();
    TaskDetails details;
    details.priorityLevel = none ? std::nullopt : std::optional(level.toInt());
    run(undoable(m_taskRepository).changePriority(taskId, details));
}
