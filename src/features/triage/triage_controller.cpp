/*
 * Watches the backlog provider, copies its list and counts the tasks per priority level for the
 * start screen, then starts the owned runner in one of two modes. Assigning hands the runner a
 * copy of the shown backlog. Fine-sorting first reads the backlog again through a one-off query
 * and keeps only the chosen level's tasks. Both paths pass the active project names for the cards
 * and emit runnerStarted, while `busy` blocks starts during the fresh read.
 */
#include "triage_controller.h"

#include "data/task_repository.h"
#include "domain/priority.h"
#include "features/shared/failure_text.h"

#include <QCoroSignal>

using namespace Qt::StringLiterals;

TriageController::TriageController(QObject *parent)
    : ScreenController(parent)
{
    // Either a new repository set or a new backlog provider replaces the watched source.
    answerGraph({ &Providers::repositoriesChanged, &TaskLists::backlogTasksProviderChanged },
        [this] { followProviders(); });
}

TriageController::~TriageController() = default;

void TriageController::followProviders()
{
    Providers *p = providers();
    m_runner.setProviders(p);
    // The old source is not owned here and may live on, so its connection is dropped before the
    // pointer is replaced.
    disconnect(m_sourceConnection);
    m_source = p ? p->taskLists().backlogTasksProvider() : nullptr;
    if (m_source)
        m_sourceConnection = connect(m_source, &LiveSource::updated, this, [this] { rebuild(); });
    rebuild();
}

bool TriageController::loading() const
{
    // Loading only while no value has arrived; a reload over an existing value keeps showing it.
    return !m_source || (m_source->isLoading() && !m_source->value());
}

QString TriageController::errorText() const
{
    return m_source && !m_source->value() ? loadFailureText(m_source->error()) : QString();
}

void TriageController::rebuild()
{
    // Example: levels 2, 2, none, 4 give {2: 2, 4: 1}; tasks without a level are not counted, so a
    // backlog with no levels offers no fine-sort.
    m_backlog = m_source && m_source->value() ? *m_source->value() : QList<Task>();
    m_levelCounts.clear();
    for (const Task &task : std::as_const(m_backlog)) {
        if (task.priorityLevel)
            ++m_levelCounts[*task.priorityLevel];
    }
    Q_EMIT backlogChanged();
}

QVariantList TriageController::levels() const
{
    QVariantList list;
    // QMap iterates keys in ascending order, which gives the ascending level list.
    for (auto it = m_levelCounts.cbegin(); it != m_levelCounts.cend(); ++it) {
        list.append(QVariantMap { { u"level"_s, it.key() }, { u"letter"_s, priorityLevelLabel(it.key()) },
            { u"count"_s, it.value() } });
    }
    return list;
}

QHash<QString, QString> TriageController::activeProjectNames() const
{
    QHash<QString, QString> names;
    const auto projects = providers() ? providers()->goalsAndProjects().projects() : std::nullopt;
    for (const Project &project : projects.value_or(QList<Project>()))
        names.insert(project.id, project.name);
    return names;
}

void TriageController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void TriageController::startAssigning()
{
    // An empty backlog or a pending fine-sort read starts nothing.
    if (m_backlog.isEmpty() || m_busy)
        return;
    m_runner.start(m_backlog, std::nullopt, activeProjectNames());
    Q_EMIT runnerStarted();
}

void TriageController::startFineSort(int level)
{
    if (m_busy || !providers())
        return;
    fineSortFromFreshBacklog(level);
}

QCoro::Task<void> TriageController::fineSortFromFreshBacklog(int level)
{
    // The controller may be destroyed while awaiting the query's first update.
    QPointer<TriageController> self(this);
    setBusy(true);
    // A fresh read rather than the shown list: the tasks may have changed since the sheet opened,
    // and the watched list may not have caught up with the latest write yet.
    std::unique_ptr<LiveValue<QList<Task>>> query
        = providers()->taskRepository()->watchBacklog(providers()->settingValues().backlogSortValue());
    LiveSource *base = query.get();
    // Only the first update is awaited; it carries either a value or an error.
    co_await qCoro(base, &LiveSource::updated);
    if (!self)
        co_return;
    // busy is cleared before every outcome: a failure, an empty level and a started run alike.
    setBusy(false);
    if (!query->value()) {
        Q_EMIT failed(loadFailureText(query->error()));
        co_return;
    }
    QList<Task> tasks;
    for (const Task &task : *query->value()) {
        // Comparing the optional level with an int never matches a task without a level.
        if (task.priorityLevel == level)
            tasks.append(task);
    }
    // No tasks of that level are left, so nothing starts and nothing is reported.
    if (tasks.isEmpty())
        co_return;
    m_runner.start(std::move(tasks), level, activeProjectNames());
    Q_EMIT runnerStarted();
}
