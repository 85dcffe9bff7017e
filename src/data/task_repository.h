#pragma once

#include "data/live_value.h"
#include "data/local/app_database.h"
#include "data/local/row_values.h"
#include "data/task_fields.h"
#include "domain/day_outcomes.h"
#include "domain/duration_learning.h"
#include "domain/goal_balance.h"
#include "domain/records.h"
#include "platform/clock.h"

#include <QCoroTask>
#include <memory>
#include <optional>

// The one writer of the tasks table (apart from the sync): the task lifecycle, its ordering and
// the start-of-day rollover, with the task events each step appends. An id that matches no row
// makes a write a no-op; the events marked "always" are appended even then.
//
// Each operation is one store request, so operations never interleave. A write and its event
// commit together; a recurring task's next round is a second step, so a failure there leaves the
// status change and its event in place.
class TaskRepository
{
public:
    TaskRepository(AppDatabase *database, QString userId, const Clock &clock);

    // Yields the new task's id.
    QCoro::Task<QString> createInBacklog(NewTask task);
    // Logs the trimmed text as a detail; a blank text does nothing.
    QCoro::Task<void> addDetail(QString taskId, QString text);
    QCoro::Task<void> updateDetails(QString taskId, TaskDetails details);
    QCoro::Task<void> setPriorityLevel(QString taskId, std::optional<int> level);

    QCoro::Task<void> moveToToday(QString taskId);
    QCoro::Task<void> moveToBacklog(QString taskId);
    // `below`/`above`: day positions of the tasks that will follow and precede the task.
    QCoro::Task<void> reorderInDay(
        QString taskId, std::optional<double> below, std::optional<double> above = {});
    // Puts the task at the end of the day (`above`: the largest day position in the list).
    QCoro::Task<void> postponeInDay(
        QString taskId, std::optional<double> above, std::optional<int> fromRank, int listLength);
    QCoro::Task<void> reorderInBacklog(
        QString taskId, std::optional<double> above, std::optional<double> below);
    QCoro::Task<void> setBacklogPosition(QString taskId, double position);
    // Rewrites the backlog's manual order to the priority order, in one transaction.
    QCoro::Task<void> applyPriorityOrderToBacklog();

    // The position between two neighbours; positions are arbitrary reals, only their order counts.
    double positionBetween(std::optional<double> above, std::optional<double> below) const;

    // Ticks off (spawning a recurring task's next round) or un-ticks (withdrawing an untouched round).
    QCoro::Task<void> setDone(QString taskId, bool done);
    QCoro::Task<void> softDelete(QString taskId);
    // Returns a task from the done list to the top of the backlog.
    QCoro::Task<void> restore(QString taskId);

    // The row with that id as it stands now, deleted or not.
    QCoro::Task<std::optional<Task>> find(QString taskId);
    // Writes one aspect of an earlier state of the task back (see TaskAspect), with the history
    // events an ordinary edit of it writes; a recurring task ticked off or reopened this way gains
    // or loses its next round as with setDone. A deleted or missing task stays as it is.
    QCoro::Task<void> putBack(Task earlier, TaskAspect aspect);
    // Brings a deleted task back as a new task with the same fields and live steps; yields its id,
    // or an empty id when the task is missing or not deleted. The deleted row stays deleted, so
    // that every synced device keeps agreeing on it (a deletion beats any later edit of the row);
    // a "restored" event after its deletion takes it out of the trash. A task of an earlier day
    // returns to the top of the backlog.
    QCoro::Task<QString> restoreDeleted(QString taskId);
    // Minutes of 0 or less change nothing.
    QCoro::Task<void> addActualMinutes(QString taskId, int minutes);
    // Tasks left on an earlier day go back to the backlog (manual) or stay on today (auto).
    QCoro::Task<void> applyDayRollover(CarryOverMode mode);

    // The day is the moment's local date, fixed when the query is made.
    std::unique_ptr<LiveValue<QList<Task>>> watchToday(QDateTime moment) const;
    std::unique_ptr<LiveValue<QList<Task>>> watchBacklog(BacklogSort sort = BacklogSort::Manual) const;
    std::unique_ptr<LiveValue<QList<Task>>> watchDone() const;
    // Deleted tasks not brought back since, most recently deleted first.
    std::unique_ptr<LiveValue<QList<Task>>> watchTrash() const;
    // The row with that id, deleted or not.
    std::unique_ptr<LiveValue<std::optional<Task>>> watchTask(QString taskId) const;
    std::unique_ptr<LiveValue<QList<DurationSample>>> watchDurationSamples() const;
    std::unique_ptr<LiveValue<QList<ProjectDay>>> watchProjectDays() const;
    std::unique_ptr<LiveValue<QList<TaskOutcome>>> watchDayTaskOutcomes() const;
    std::unique_ptr<LiveValue<QList<Task>>> watchPlannedTasks() const;
    // The user's daily limit; 5 while there is no settings row.
    std::unique_ptr<LiveValue<int>> watchDailyLimit() const;

    const QString &userId() const { return m_userId; }
    const Clock &clock() const { return m_clock; }

private:
    QCoro::Task<void> updateColumns(QString taskId, RowValues values);

    AppDatabase *m_database;
    QString m_userId;
    const Clock &m_clock;
};
