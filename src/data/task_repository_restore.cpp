/*
 * Reads, takes back and restores tasks on the store's connection. `find` reads one row. `putBack`
 * writes back only one aspect (place, priority or due date) from an earlier snapshot and logs the
 * events a forward move would have logged. When a place change flips a recurring task's done
 * state, `putBack` also moves the task's next round in the same transaction. `restoreDeleted`
 * inserts a new live copy of a soft-deleted task with its steps and marks the deleted row as
 * restored. The helpers keep an aspect's comparison, its written columns and its events in
 * agreement.
 */
#include "data/local/table_writer.h"
#include "data/local/tables.h"
#include "data/task_event_repository.h"
#include "data/task_repository.h"
#include "data/task_rows.h"
#include "domain/calendar.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Tells `putBack` whether it has anything to do: true when every column written for the aspect
// already matches. An aspect outside the three cases falls through to true, so nothing is written.
bool sameAspect(const Task &a, const Task &b, TaskAspect aspect)
{
    switch (aspect) {
    case TaskAspect::Place:
        return a.status == b.status && a.doneAt == b.doneAt && a.dayDate == b.dayDate
            && a.dayPosition == b.dayPosition && a.backlogPosition == b.backlogPosition;
    case TaskAspect::Priority:
        return a.important == b.important && a.urgent == b.urgent && a.priorityLevel == b.priorityLevel;
    case TaskAspect::DueDate:
        return a.dueDate == b.dueDate;
    }
    return true;
}

// These columns must be exactly the fields `sameAspect` compares. Otherwise an undo could skip a
// real change or write a field it never checked.
RowValues aspectValues(const Task &task, TaskAspect aspect)
{
    RowValues values;
    switch (aspect) {
    case TaskAspect::Place:
        values.set(u"status"_s, task.status).set(u"done_at"_s, task.doneAt).set(u"day_date"_s, task.dayDate);
        values.set(u"day_position"_s, task.dayPosition).set(u"backlog_position"_s, task.backlogPosition);
        break;
    case TaskAspect::Priority:
        values.set(u"important"_s, task.important).set(u"urgent"_s, task.urgent);
        values.set(u"priority_level"_s, task.priorityLevel);
        break;
    case TaskAspect::DueDate:
        values.set(u"due_date"_s, task.dueDate);
        break;
    }
    return values;
}

// The history of going from `current` back to `earlier`, as the moves forward write it.
QList<NewTaskEvent> putBackEvents(const Task &current, const Task &earlier, TaskAspect aspect)
{
    const QString &id = earlier.id;
    // A priority undo logs only a change of level; a change of the important or urgent flags alone
    // logs nothing. Example: level 2 taken back to no level yields one Priority event with an
    // empty value.
    if (aspect == TaskAspect::Priority && current.priorityLevel != earlier.priorityLevel) {
        const QString level = earlier.priorityLevel ? QString::number(*earlier.priorityLevel) : QString();
        return { { id, TaskEventType::Priority, level, std::nullopt } };
    }
    // Place logs only a change of status. A move between days or positions with the same status
    // leaves no event.
    if (aspect != TaskAspect::Place || current.status == earlier.status)
        return {};
    if (current.status == TaskStatus::Done)
        return { { id, TaskEventType::Status, u"open"_s, current.dayDate } };
    // Going back to Done records "done" dated with the earlier day. Leaving Done, just above,
    // reopens the task with the current day.
    if (earlier.status == TaskStatus::Done)
        return { { id, TaskEventType::Status, u"done"_s, earlier.dayDate } };
    if (earlier.status == TaskStatus::Today)
        return { { id, TaskEventType::DaySelected, QString(), earlier.dayDate } };
    // Any other status change, from Today back to an earlier non-done status, counts as the task
    // returning from the day it is now on.
    return { { id, TaskEventType::DayReturned, QString(), current.dayDate } };
}

// Builds the column values for the restored copy, with the content fields taken from the deleted
// task; `deleted_at` is not among them. A task deleted from the Today list of another day goes to
// the backlog instead, placed above the current top. Example: deleted from Today on Monday and
// restored on Tuesday gives status backlog with no day date and a backlog position one below the
// lowest live one.
RowValues restoredValues(SqlConnection &c, const Task &task, const QString &userId, const QDateTime &now)
{
    RowValues values;
    values.set(u"user_id"_s, userId).set(u"title"_s, task.title).set(u"note"_s, task.note);
    values.set(u"draft"_s, task.draft).set(u"project_id"_s, task.projectId).set(u"goal_id"_s, task.goalId);
    values.set(u"important"_s, task.important).set(u"urgent"_s, task.urgent);
    values.set(u"priority_level"_s, task.priorityLevel).set(u"due_date"_s, task.dueDate);
    values.set(u"recurrence"_s, task.recurrence).set(u"recurrence_interval"_s, task.recurrenceInterval);
    values.set(u"recurrence_parent"_s, task.recurrenceParent);
    values.set(u"estimated_minutes"_s, task.estimatedMinutes).set(u"actual_minutes"_s, task.actualMinutes);
    if (task.status == TaskStatus::Today && task.dayDate != dateOnly(now)) {
        values.set(u"status"_s, TaskStatus::Backlog)
            .set(u"backlog_position"_s, TaskRows::topOfBacklogPosition(c));
        return values;
    }
    values.set(u"status"_s, task.status).set(u"done_at"_s, task.doneAt).set(u"day_date"_s, task.dayDate);
    values.set(u"day_position"_s, task.dayPosition).set(u"backlog_position"_s, task.backlogPosition);
    return values;
}

} // namespace

QCoro::Task<std::optional<Task>> TaskRepository::find(QString taskId)
{
    // The id is moved into the work, so it stays valid when the work runs on the connection after
    // this call returns.
    auto work = [taskId = std::move(taskId)](SqlConnection &c) { return TaskRows::read(c, taskId); };
    return m_database->read(std::move(work));
}

QCoro::Task<void> TaskRepository::putBack(Task earlier, TaskAspect aspect)
{
    // Like setDone: one transaction with the next round, which fails on its own only on the rows.
    auto work
        = [userId = m_userId, earlier = std::move(earlier), aspect, now = m_clock.now()](SqlConnection &c) {
              // The aspect's update and its events commit together. A failure of the next round
              // comes back as a value and is rethrown only after this transaction has committed,
              // so the undo itself stays written.
              const std::exception_ptr roundFailure = c.transaction([&]() -> std::exception_ptr {
                  const std::optional<Task> current = TaskRows::read(c, earlier.id);
                  // A missing or deleted task, or one already in the earlier state, is left alone
                  // with no event, so repeating the same undo changes nothing.
                  if (!current || current->deletedAt || sameAspect(*current, earlier, aspect))
                      return {};
                  TaskRows::update(c, earlier.id, aspectValues(earlier, aspect).set(u"updated_at"_s, now));
                  for (const NewTaskEvent &event : putBackEvents(*current, earlier, aspect))
                      TaskEventRepository::append(c, userId, event);
                  // Only a place undo of a recurring task can flip done. Undoing a completion
                  // withdraws the round it spawned; undoing a reopen spawns the round again.
                  if (aspect != TaskAspect::Place || !current->recurrence)
                      return {};
                  const bool wasDone = current->status == TaskStatus::Done;
                  const bool becomesDone = earlier.status == TaskStatus::Done;
                  if (wasDone == becomesDone)
                      return {};
                  return TaskRows::followNextRound(c, userId, *current, becomesDone, now);
              });
              if (roundFailure)
                  std::rethrow_exception(roundFailure);
          };
    return m_database->read(std::move(work));
}

QCoro::Task<QString> TaskRepository::restoreDeleted(QString taskId)
{
    // `now` is taken once at the call, so the copy's position check and any timestamps refer to
    // the same moment.
    auto work = [userId = m_userId, taskId = std::move(taskId), now = m_clock.now()](SqlConnection &c) {
        const std::optional<Task> deleted = TaskRows::read(c, taskId);
        // Only a soft-deleted task can be restored; a live or unknown id yields an empty string.
        if (!deleted || !deleted->deletedAt)
            return QString();
        const QString copyId
            = TableWriter::insert(c, Tables::tasks(), restoredValues(c, *deleted, userId, now));
        TaskRows::copySubtasks(c, taskId, copyId, TaskRows::StepTicks::Kept);
        // Two events are logged: Created for the copy under its title, and a Status "restored" on
        // the original id.
        TaskEventRepository::append(
            c, userId, { copyId, TaskEventType::Created, deleted->title, std::nullopt });
        TaskEventRepository::append(
            c, userId, { taskId, TaskEventType::Status, u"restored"_s, std::nullopt });
        return copyId;
    };
    return m_database->write(std::move(work));
}
