/*
 * Shows one task on its page by watching a live task query and live lists of projects, goals and
 * steps, and turns the page's calls into repository writes. Repository changes lead to
 * followProviders, which runs followChoices and then watchTask; watchTask makes the page's own
 * task and step queries and passes them through the set*Source methods. Each setter drops its old
 * connection, stores the source in a QPointer, follows its updated signal and emits the matching
 * change signal at once. showTask copies the stored task into m_task and lets m_textSync decide
 * whether the edited title and note are replaced. Writes to the task first check that a repository
 * is present and that state() is Ready.
 */
#include "task_detail_controller.h"

#include "data/subtask_repository.h"
#include "data/task_repository.h"
#include "features/shared/failure_text.h"
#include "features/shared/list_date.h"
#include "features/shared/qml_value.h"
#include "goal_field.h"
#include "history_entry.h"
#include "l10n/language_notifier.h"
#include "platform/clock.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Turns an optional into a QVariant for QML: the value when present, else a null QVariant, so an
// unset field reads as null rather than as zero.
template <typename T> QVariant nullable(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

// QML null or undefined, as isAbsent judges it, becomes no value; any other value is read with
// toInt, which gives 0 for a value that is not a number.
std::optional<int> optionalInt(const QVariant &value)
{
    return isAbsent(value) ? std::nullopt : std::optional(value.toInt());
}

// The double counterpart of optionalInt, used for the step positions in moveStep.
std::optional<double> optionalReal(const QVariant &value)
{
    return isAbsent(value) ? std::nullopt : std::optional(value.toDouble());
}

// An empty string means none, so setProjectId with an empty id clears the project instead of
// storing an empty id.
std::optional<QString> optionalText(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Connects only when there is a source; for null it returns an empty connection, which a later
// disconnect accepts and ignores.
template <typename T>
QMetaObject::Connection follow(LiveValue<T> *source, QObject *receiver, std::function<void()> slot)
{
    return source ? QObject::connect(source, &LiveSource::updated, receiver, std::move(slot))
                  : QMetaObject::Connection();
}

// Reads the source's current value, or falls back when the QPointer is null because the source was
// destroyed, or when the source has no value yet.
template <typename T> T valueOr(const QPointer<LiveValue<T>> &source, T fallback)
{
    return source && source->value() ? *source->value() : fallback;
}

} // namespace

TaskDetailController::TaskDetailController(QObject *parent)
    : ScreenController(parent)
{
    // The due date's words and the choices' labels follow a language switch.
    followLanguage(this, [this] {
        Q_EMIT taskChanged();
        Q_EMIT choicesChanged();
    });
    // A new set of repositories, for example for another user, rebuilds both the choice sources
    // and the task's own queries.
    answerGraph({ &Providers::repositoriesChanged }, [this] { followProviders(); });
    // When only the list providers change, the task query stays and only the choice sources are
    // swapped.
    answerGraph({ &GoalsAndProjects::projectsProviderChanged, &GoalsAndProjects::goalsProviderChanged,
                    &GoalsAndProjects::activeGoalsProviderChanged },
        [this] { followChoices(); });
}

// textToSave returns nothing unless the task is Ready and the text differs from the stored text,
// so a page that never loaded writes nothing here.
TaskDetailController::~TaskDetailController()
{
    // The write goes on after the page is gone; a failure then is only logged.
    if (auto details = textToSave())
        run(m_tasks->updateDetails(m_taskId, std::move(*details)));
}

void TaskDetailController::followProviders()
{
    followChoices();
    watchTask();
}

void TaskDetailController::followChoices()
{
    Providers *graph = providers();
    // With no graph, every choice source becomes null, and the choice lists then hold only their
    // first entry.
    setProjectsSource(graph ? graph->goalsAndProjects().projectsProvider() : nullptr);
    setActiveGoalsSource(graph ? graph->goalsAndProjects().activeGoalsProvider() : nullptr);
    setAllGoalsSource(graph ? graph->goalsAndProjects().goalsProvider() : nullptr);
}

// The page's own queries for its task and the task's steps, made anew for another task or user.
void TaskDetailController::watchTask()
{
    TaskRepository *tasks = providers() ? providers()->taskRepository() : nullptr;
    SubtaskRepository *subtasks = providers() ? providers()->subtaskRepository() : nullptr;
    setRepositories(tasks, subtasks);
    // No query is made for an empty id. If either repository is absent, both sources become null
    // and state() reports Loading.
    const bool watching = tasks && subtasks && !m_taskId.isEmpty();
    // Assigning here deletes the previous query, which also ends its connections; the setters
    // below then point the page at the new query or at null.
    m_ownTask = watching ? tasks->watchTask(m_taskId) : nullptr;
    m_ownSteps = watching ? subtasks->watchForTask(m_taskId) : nullptr;
    setTaskSource(m_ownTask.get());
    setStepsSource(m_ownSteps.get());
}

void TaskDetailController::setTaskId(const QString &taskId)
{
    // Setting the same id again keeps the running queries, so the task is not reloaded.
    if (taskId == m_taskId)
        return;
    m_taskId = taskId;
    Q_EMIT taskIdChanged();
    watchTask();
}

void TaskDetailController::setTaskSource(LiveValue<std::optional<Task>> *source)
{
    // The old source's connection is dropped first, so a replaced query can no longer trigger
    // showTask.
    disconnect(m_taskConnection);
    m_taskSource = source;
    m_taskConnection = follow(source, this, [this] { showTask(); });
    // Shows the new source's current value at once instead of waiting for its first update; with a
    // null source, the task is cleared.
    showTask();
}

void TaskDetailController::setProjectsSource(LiveValue<QList<Project>> *source)
{
    disconnect(m_projectsConnection);
    m_projects = source;
    m_projectsConnection = follow(source, this, [this] { Q_EMIT choicesChanged(); });
    Q_EMIT choicesChanged();
}

void TaskDetailController::setActiveGoalsSource(LiveValue<QList<Goal>> *source)
{
    disconnect(m_activeGoalsConnection);
    m_activeGoals = source;
    m_activeGoalsConnection = follow(source, this, [this] { Q_EMIT choicesChanged(); });
    Q_EMIT choicesChanged();
}

void TaskDetailController::setAllGoalsSource(LiveValue<QList<Goal>> *source)
{
    disconnect(m_allGoalsConnection);
    m_allGoals = source;
    m_allGoalsConnection = follow(source, this, [this] { Q_EMIT choicesChanged(); });
    Q_EMIT choicesChanged();
}

void TaskDetailController::setStepsSource(LiveValue<QList<Subtask>> *source)
{
    disconnect(m_stepsConnection);
    m_steps = source;
    m_stepsConnection = follow(source, this, [this] { Q_EMIT stepsChanged(); });
    Q_EMIT stepsChanged();
}

// The pointers are only stored and are not owned; watchTask sets them again on every change of the
// provider graph.
void TaskDetailController::setRepositories(TaskRepository *tasks, SubtaskRepository *subtasks)
{
    m_tasks = tasks;
    m_subtasks = subtasks;
}

void TaskDetailController::showTask()
{
    // Without a source or a value, m_task becomes empty, which state() then reports as Loading,
    // Error or State::Missing.
    m_task = valueOr(m_taskSource, std::optional<Task>());
    // The text of a deleted task is never pushed into the fields.
    if (m_task && !m_task->deletedAt) {
        // Each part that m_textSync returns is written into the field copy before the signal, so a
        // later save starts from the text the field now shows.
        const DetailTextSync::Replacement replacement = m_textSync.showStored(m_task->title, m_task->note);
        if (replacement.title) {
            m_titleField = *replacement.title;
            Q_EMIT titleReplaced(m_titleField);
        }
        if (replacement.note) {
            m_noteField = *replacement.note;
            Q_EMIT noteReplaced(m_noteField);
        }
    }
    // Both signals are needed because the goal field and the goal choices depend on the task's
    // project and goal.
    Q_EMIT taskChanged();
    Q_EMIT choicesChanged();
}

TaskDetailController::State TaskDetailController::state() const
{
    // A value that is already held wins over loading or an error. For example, a source that is
    // loading again while it still holds the task falls through to Ready, so a refresh does not
    // blank the page.
    if (!m_taskSource || (m_taskSource->isLoading() && !m_taskSource->value()))
        return State::Loading;
    if (m_taskSource->hasError() && !m_taskSource->value())
        return State::Error;
    // m_deleted makes the page State::Missing right after deleteTask, before the query reports the
    // deletion; nothing in this controller clears it again.
    if (m_deleted || !m_task || m_task->deletedAt)
        return State::Missing;
    return State::Ready;
}

QString TaskDetailController::errorText() const
{
    return m_taskSource ? loadFailureText(m_taskSource->error()) : QString();
}

QString TaskDetailController::draft() const
{
    return m_task ? m_task->draft.value_or(QString()) : QString();
}

QVariant TaskDetailController::priorityLevel() const
{
    return m_task ? nullable(m_task->priorityLevel) : QVariant::fromValue(nullptr);
}

QVariant TaskDetailController::estimatedMinutes() const
{
    return m_task ? nullable(m_task->estimatedMinutes) : QVariant::fromValue(nullptr);
}

QString TaskDetailController::projectId() const
{
    return m_task ? m_task->projectId.value_or(QString()) : QString();
}

QString TaskDetailController::goalId() const
{
    return m_task ? m_task->goalId.value_or(QString()) : QString();
}

QString TaskDetailController::dueDateText() const
{
    if (!hasDueDate())
        return {};
    // The due date is read only after hasDueDate has checked both the task and its date.
    return listDate(m_task->dueDate->date());
}

QDateTime TaskDetailController::pickerDate() const
{
    // Only the date part is kept, and it is turned into that day's local midnight.
    return (hasDueDate() ? m_task->dueDate->date() : now().date()).startOfDay();
}

QDateTime TaskDetailController::firstPickableDate() const
{
    // The pickable range runs from 1 January of the previous year to 1 January five years ahead,
    // both at local midnight and both computed from now() when they are read.
    return QDate(now().date().year() - 1, 1, 1).startOfDay();
}

QDateTime TaskDetailController::lastPickableDate() const
{
    return QDate(now().date().year() + 5, 1, 1).startOfDay();
}

QVariant TaskDetailController::recurrence() const
{
    // The rule reaches QML under its stored name, which is the form setRecurrence reads back.
    return m_task && m_task->recurrence ? QVariant(enumName(*m_task->recurrence))
                                        : QVariant::fromValue(nullptr);
}

QVariant TaskDetailController::recurrenceInterval() const
{
    return m_task ? nullable(m_task->recurrenceInterval) : QVariant::fromValue(nullptr);
}

// Maps project ids to the projects from the projects source, for goalFieldOf.
QHash<QString, Project> TaskDetailController::activeProjects() const
{
    QHash<QString, Project> byId;
    for (const Project &project : valueOr(m_projects, QList<Project>()))
        byId.insert(project.id, project);
    return byId;
}

QVariantList TaskDetailController::projectChoices() const
{
    // The entry with an empty id comes first, and setProjectId turns that empty id into no
    // project.
    QVariantList choices { QVariantMap { { u"id"_s, QString() },
        { u"name"_s, QCoreApplication::translate("TaskDetailController", "No project") } } };
    for (const Project &project : valueOr(m_projects, QList<Project>()))
        choices.append(QVariantMap { { u"id"_s, project.id }, { u"name"_s, project.name } });
    return choices;
}

bool TaskDetailController::goalFieldVisible() const
{
    if (!m_task)
        return false;
    // Visibility needs only the active goals, so an empty map is passed in place of all goals.
    return goalFieldOf(*m_task, activeProjects(), valueOr(m_activeGoals, QList<Goal>()), {}).visible;
}

QVariantList TaskDetailController::goalChoices() const
{
    if (!m_task)
        return {};
    // All goals keyed by id, so goalFieldOf can look up goals beyond the active ones.
    QHash<QString, Goal> goalsById;
    for (const Goal &goal : valueOr(m_allGoals, QList<Goal>()))
        goalsById.insert(goal.id, goal);
    const GoalField field
        = goalFieldOf(*m_task, activeProjects(), valueOr(m_activeGoals, QList<Goal>()), goalsById);
    // When the task reaches a goal through its project, the first entry names that goal and that
    // project instead of "No goal". Its id stays empty either way, so choosing it clears the
    // task's own goal.
    const QString first = field.viaGoalName
        ? QCoreApplication::translate("TaskDetailController", "%1 — via project %2")
              .arg(*field.viaGoalName, field.viaProjectName)
        : QCoreApplication::translate("TaskDetailController", "No goal");
    QVariantList choices { QVariantMap { { u"id"_s, QString() }, { u"name"_s, first } } };
    for (const GoalChoice &choice : field.choices)
        choices.append(QVariantMap { { u"id"_s, choice.goalId }, { u"name"_s, choice.name } });
    return choices;
}

QVariantList TaskDetailController::steps() const
{
    QVariantList list;
    // The position goes through nullable, so a step without a position reads as null.
    for (const Subtask &step : valueOr(m_steps, QList<Subtask>())) {
        list.append(QVariantMap { { u"id"_s, step.id }, { u"title"_s, step.title }, { u"done"_s, step.done },
            { u"position"_s, nullable(step.position) } });
    }
    return list;
}

void TaskDetailController::update(TaskDetails details)
{
    // The write is dropped unless a repository is present and the task is shown as Ready.
    if (m_tasks && state() == State::Ready)
        run(m_tasks->updateDetails(m_taskId, std::move(details)));
}

std::optional<TaskDetails> TaskDetailController::textToSave()
{
    if (!m_tasks || state() != State::Ready)
        return std::nullopt;
    // m_textSync.save gives the title and note to write, taken from the field copies.
    const DetailTextSync::Saved saved = m_textSync.save(m_titleField, m_noteField);
    // An unchanged save would only move updatedAt, which can let this stale copy win a sync.
    if (saved.title == m_task->title && saved.note == m_task->note)
        return std::nullopt;
    TaskDetails details { .title = saved.title };
    details.note = saved.note;
    return details;
}

void TaskDetailController::saveText()
{
    // textToSave also checks m_tasks, so m_tasks is only dereferenced below when a repository
    // exists.
    if (auto details = textToSave())
        run(m_tasks->updateDetails(m_taskId, std::move(*details)));
}

void TaskDetailController::changePriority(TaskDetails details)
{
    if (m_tasks && state() == State::Ready)
        run(undoable(m_tasks).changePriority(m_taskId, std::move(details)));
}

void TaskDetailController::changeDueDate(std::optional<QDateTime> day)
{
    if (m_tasks && state() == State::Ready)
        run(undoable(m_tasks).setDueDate(m_taskId, std::move(day)));
}

void TaskDetailController::setImportant(bool important)
{
    changePriority({ .important = important });
}

void TaskDetailController::setUrgent(bool urgent)
{
    changePriority({ .urgent = urgent });
}

void TaskDetailController::setPriorityLevel(const QVariant &level)
{
    TaskDetails details;
    // A null level clears the priority level; any other value is read as an int.
    details.priorityLevel = optionalInt(level);
    changePriority(std::move(details));
}

void TaskDetailController::setEstimatedMinutes(const QVariant &minutes)
{
    TaskDetails details;
    // The estimate goes through update rather than changePriority, so it is not an undoable write.
    details.estimatedMinutes = optionalInt(minutes);
    update(std::move(details));
}

void TaskDetailController::setProjectId(const QString &projectId)
{
    TaskDetails details;
    details.projectId = optionalText(projectId);
    update(std::move(details));
}

void TaskDetailController::setGoalId(const QString &goalId)
{
    TaskDetails details;
    details.goalId = optionalText(goalId);
    update(std::move(details));
}

void TaskDetailController::setDueDate(const QDateTime &day)
{
    // An invalid value writes nothing; clearDueDate is the way to remove the date.
    if (!day.isValid())
        return;
    // The instant is converted to local time before its date is taken, and the stored due date is
    // that day's local midnight.
    changeDueDate(day.toLocalTime().date().startOfDay());
}

void TaskDetailController::clearDueDate()
{
    changeDueDate(std::nullopt);
}

void TaskDetailController::setRecurrence(const QVariant &rule, const QVariant &interval)
{
    TaskDetails details;
    // A null or undefined rule clears the recurrence; otherwise enumFromName parses the name.
    const auto recurrence = isAbsent(rule) ? std::nullopt : enumFromName<Recurrence>(rule.toString());
    details.recurrence = recurrence;
    // The interval is kept only for Custom. Any other rule, or no rule, stores no interval,
    // whatever value the page passes.
    details.recurrenceInterval = recurrence == Recurrence::Custom ? optionalInt(interval) : std::nullopt;
    update(std::move(details));
}

void TaskDetailController::discardDraft()
{
    TaskDetails details;
    details.draft = std::optional<QString>();
    update(std::move(details));
}

void TaskDetailController::moveDraftIntoNote()
{
    // A draft that is empty or holds only whitespace is left alone: it is neither moved nor
    // cleared.
    if (draft().trimmed().isEmpty())
        return;
    // The note as it stands in the field, so text typed but not yet saved is kept.
    TaskDetails details;
    // The new note and the cleared draft go into the same TaskDetails, so they are sent in one
    // call to updateDetails.
    details.note = std::optional(noteWithDraft(m_noteField, draft()));
    details.draft = std::optional<QString>();
    update(std::move(details));
}

void TaskDetailController::deleteTask()
{
    if (!m_tasks || state() != State::Ready)
        return;
    // The flag is set before the write, so state() turns to State::Missing at once.
    m_deleted = true;
    run(undoable(m_tasks).softDelete(m_taskId));
    Q_EMIT taskChanged();
}

void TaskDetailController::addStep(const QString &title)
{
    const QString trimmed = title.trimmed();
    // Blank titles are ignored and the title is stored trimmed. Unlike the task writes, step
    // writes check only for the subtask repository, not state().
    if (m_subtasks && !trimmed.isEmpty())
        run(m_subtasks->add(m_taskId, trimmed));
}

void TaskDetailController::setStepDone(const QString &stepId, bool done)
{
    if (m_subtasks)
        run(m_subtasks->setDone(stepId, done));
}

void TaskDetailController::renameStep(const QString &stepId, const QString &title)
{
    const QString trimmed = title.trimmed();
    // As with addStep, a blank name is ignored and the name is trimmed.
    if (m_subtasks && !trimmed.isEmpty())
        run(m_subtasks->rename(stepId, trimmed));
}

void TaskDetailController::deleteStep(const QString &stepId)
{
    if (m_subtasks)
        run(m_subtasks->softDelete(stepId));
}

void TaskDetailController::moveStep(const QString &stepId, const QVariant &above, const QVariant &below)
{
    // above and below are the neighbouring positions; a null or undefined neighbour is passed on
    // as no value.
    if (m_subtasks)
        run(m_subtasks->reorder(stepId, optionalReal(above), optionalReal(below)));
}
