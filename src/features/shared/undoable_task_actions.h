#pragma once

#include "data/task_repository.h"
#include "data/undo_history.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

// The task writes a user can take back. Each reads the task as it stands, makes the write and then
// records in the session's history how to put the task back and how to make the write again,
// labelled with what it did. Without a history (a screen tested alone) only the write runs.
//
// The writes may outlive this object: each keeps what it needs in its own frame.
class UndoableTaskActions
{
public:
    UndoableTaskActions(TaskRepository *tasks, UndoHistory *history);

    QCoro::Task<void> setDone(const QString &taskId, bool done);
    QCoro::Task<void> moveToToday(const QString &taskId);
    QCoro::Task<void> moveToBacklog(const QString &taskId);
    QCoro::Task<void> reorderInDay(
        const QString &taskId, std::optional<double> below, std::optional<double> above);
    QCoro::Task<void> reorderInBacklog(
        const QString &taskId, std::optional<double> above, std::optional<double> below);
    // Important, urgent or the level.
    QCoro::Task<void> changePriority(const QString &taskId, TaskDetails details);
    QCoro::Task<void> setDueDate(const QString &taskId, std::optional<QDateTime> day);
    QCoro::Task<void> softDelete(const QString &taskId);
    // From the done list back to the top of the backlog; `label` is the screen's own message.
    QCoro::Task<void> bringBack(const QString &taskId, const QString &label);

    // What each kind of action did, with the task's title quoted.
    enum class Kind
    {
        Ticked,
        Reopened,
        MovedToToday,
        MovedToBacklog,
        Reordered,
        PriorityChanged,
        DueDateChanged,
        Deleted,
    };
    static QString label(Kind kind, const QString &title);

private:
    using Write = std::function<QCoro::Task<void>()>;
    using Label = std::function<QString(const QString &title)>;
    QCoro::Task<void> recorded(const QString &taskId, Label labelFor, TaskAspect aspect, Write write) const;
    QCoro::Task<void> recorded(const QString &taskId, Kind kind, TaskAspect aspect, Write write) const;

    TaskRepository *m_tasks;
    QPointer<UndoHistory> m_history;
};
