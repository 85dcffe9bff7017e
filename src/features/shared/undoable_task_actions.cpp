/*
 * Wraps task writes so that each one is recorded as an undoable step in the session history. Every
 * public action builds a Write that calls the repository and hands it, through recorded or
 * directly, to writeAndRecord. writeAndRecord reads the task, runs the write and records a Step
 * built from the task as it was read. The Step's undo puts the old task back for the given aspect,
 * and its redo runs the same Write again; deletion instead restores a copy and tracks that copy's
 * id. Each lambda captures the repository pointer and the ids by value.
 */
#include "undoable_task_actions.h"

#include "domain/title_text.h"

#include <QCoreApplication>
#include <memory>

namespace {

// Handed to quotableTitle as the length for the title quoted in each label.
constexpr qsizetype s_quotedTitleLength = 40;

using Write = std::function<QCoro::Task<void>()>;
using Label = std::function<QString(const QString &title)>;

// How to take back and repeat a write, from the task as it stood before it.
using StepFor = std::function<UndoHistory::Step(const Task &before)>;

// Nothing is recorded when the read finds no task, finds one already deleted, or the history is
// gone; the write runs in each of these cases. `history` is a QPointer, so its loss during the
// awaits is seen here.
QCoro::Task<void> writeAndRecord(
    TaskRepository *tasks, QPointer<UndoHistory> history, QString taskId, Write write, StepFor stepFor)
{
    // Both requests go to the store at once, the read first: the write lands where it did before
    // undo existed, ahead of anything asked after it.
    QCoro::Task<std::optional<Task>> reading = tasks->find(taskId);
    QCoro::Task<void> writing = write();
    const std::optional<Task> before = co_await std::move(reading);
    co_await std::move(writing);
    if (before && !before->deletedAt && history)
        history->record(stepFor(*before));
}

// A deleted task comes back as a copy with an id of its own (see TaskRepository::restoreDeleted);
// `current` follows it, so a redo deletes the copy and a second undo restores that.
QCoro::Task<void> restoreInto(TaskRepository *tasks, std::shared_ptr<QString> current)
{
    // An empty id from restoreDeleted leaves `current` on the previous id, so a later redo deletes
    // that id again.
    const QString copyId = co_await tasks->restoreDeleted(*current);
    if (!copyId.isEmpty())
        *current = copyId;
}

} // namespace

UndoableTaskActions::UndoableTaskActions(TaskRepository *tasks, UndoHistory *history)
    : m_tasks(tasks)
    , m_history(history)
{ }

QCoro::Task<void> UndoableTaskActions::recorded(
    const QString &taskId, Label labelFor, TaskAspect aspect, Write write) const
{
    TaskRepository *tasks = m_tasks;
    // The undo captures `before` by value and puts back only `aspect` of it. The redo is the very
    // Write just run, so a redo repeats the same request, for example setDone(id, true) again.
    StepFor stepFor = [tasks, labelFor = std::move(labelFor), aspect, write](const Task &before) {
        return UndoHistory::Step { labelFor(before.title),
            [tasks, before, aspect] { return tasks->putBack(before, aspect); }, write };
    };
    return writeAndRecord(m_tasks, m_history, taskId, std::move(write), std::move(stepFor));
}

QCoro::Task<void> UndoableTaskActions::recorded(
    const QString &taskId, Kind kind, TaskAspect aspect, Write write) const
{
    // Adapts a Kind into a Label that quotes the title as it was read before the write.
    return recorded(
        taskId, [kind](const QString &title) { return label(kind, title); }, aspect, std::move(write));
}

QCoro::Task<void> UndoableTaskActions::setDone(const QString &taskId, bool done)
{
    TaskRepository *tasks = m_tasks;
    // done = true labels the step Ticked and false labels it Reopened; in both cases an undo puts
    // back the task's place.
    return recorded(taskId, done ? Kind::Ticked : Kind::Reopened, TaskAspect::Place,
        [tasks, taskId, done] { return tasks->setDone(taskId, done); });
}

QCoro::Task<void> UndoableTaskActions::moveToToday(const QString &taskId)
{
    TaskRepository *tasks = m_tasks;
    return recorded(taskId, Kind::MovedToToday, TaskAspect::Place,
        [tasks, taskId] { return tasks->moveToToday(taskId); });
}

QCoro::Task<void> UndoableTaskActions::moveToBacklog(const QString &taskId)
{
    TaskRepository *tasks = m_tasks;
    return recorded(taskId, Kind::MovedToBacklog, TaskAspect::Place,
        [tasks, taskId] { return tasks->moveToBacklog(taskId); });
}

QCoro::Task<void> UndoableTaskActions::reorderInDay(
    const QString &taskId, std::optional<double> below, std::optional<double> above)
{
    TaskRepository *tasks = m_tasks;
    return recorded(taskId, Kind::Reordered, TaskAspect::Place,
        [tasks, taskId, below, above] { return tasks->reorderInDay(taskId, below, above); });
}

QCoro::Task<void> UndoableTaskActions::reorderInBacklog(
    const QString &taskId, std::optional<double> above, std::optional<double> below)
{
    TaskRepository *tasks = m_tasks;
    return recorded(taskId, Kind::Reordered, TaskAspect::Place,
        [tasks, taskId, above, below] { return tasks->reorderInBacklog(taskId, above, below); });
}

QCoro::Task<void> UndoableTaskActions::changePriority(const QString &taskId, TaskDetails details)
{
    TaskRepository *tasks = m_tasks;
    return recorded(taskId, Kind::PriorityChanged, TaskAspect::Priority,
        [tasks, taskId, details] { return tasks->updateDetails(taskId, details); });
}

QCoro::Task<void> UndoableTaskActions::setDueDate(const QString &taskId, std::optional<QDateTime> day)
{
    TaskRepository *tasks = m_tasks;
    TaskDetails details;
    // Only dueDate is assigned, so the other fields keep their defaults, and a nullopt day is
    // passed on as it is.
    details.dueDate = day;
    return recorded(taskId, Kind::DueDateChanged, TaskAspect::DueDate,
        [tasks, taskId, details] { return tasks->updateDetails(taskId, details); });
}

QCoro::Task<void> UndoableTaskActions::softDelete(const QString &taskId)
{
    TaskRepository *tasks = m_tasks;
    StepFor stepFor = [tasks, taskId](const Task &before) {
        // Each recorded step gets its own shared id. Its undo and redo share that id, so after an
        // undo restores copy X, the redo deletes X and the next undo restores from X.
        auto current = std::make_shared<QString>(taskId);
        return UndoHistory::Step { label(Kind::Deleted, before.title),
            [tasks, current] { return restoreInto(tasks, current); },
            [tasks, current] { return tasks->softDelete(*current); } };
    };
    return writeAndRecord(
        m_tasks, m_history, taskId, [tasks, taskId] { return tasks->softDelete(taskId); },
        std::move(stepFor));
}

QCoro::Task<void> UndoableTaskActions::bringBack(const QString &taskId, const QString &label)
{
    TaskRepository *tasks = m_tasks;
    // The screen's label ignores the title; an undo puts back the place the task had when it was
    // read before the restore.
    return recorded(
        taskId, [label](const QString &) { return label; }, TaskAspect::Place,
        [tasks, taskId] { return tasks->restore(taskId); });
}

QString UndoableTaskActions::label(Kind kind, const QString &title)
{
    // The title is quoted once and put into every message through %1.
    const QString quoted = quotableTitle(title, s_quotedTitleLength);
    switch (kind) {
    case Kind::Ticked:
        return QCoreApplication::translate("TaskUndo", "“%1” ticked off").arg(quoted);
    case Kind::Reopened:
        return QCoreApplication::translate("TaskUndo", "“%1” is open again").arg(quoted);
    case Kind::MovedToToday:
        return QCoreApplication::translate("TaskUndo", "“%1” moved to today").arg(quoted);
    case Kind::MovedToBacklog:
        return QCoreApplication::translate("TaskUndo", "“%1” moved to the backlog").arg(quoted);
    case Kind::Reordered:
        return QCoreApplication::translate("TaskUndo", "“%1” moved").arg(quoted);
    case Kind::PriorityChanged:
        return QCoreApplication::translate("TaskUndo", "Priority of “%1” changed").arg(quoted);
    case Kind::DueDateChanged:
        return QCoreApplication::translate("TaskUndo", "Due date of “%1” changed").arg(quoted);
    case Kind::Deleted:
        // Deleted, and any value outside the switch, fall through to the deletion message.
        break;
    }
    return QCoreApplication::translate("TaskUndo", "“%1” deleted").arg(quoted);
}
