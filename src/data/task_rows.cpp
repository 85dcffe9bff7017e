/*
 * Provides row-level steps on tasks and subtasks that the task repository calls on the store
 * connection. `successorOf` finds the single live next round of a recurring task. `spawnNextRound`
 * uses it to create at most one round, and `withdrawNextRound` uses it to soft-delete the round
 * only while untouched. `followNextRound` runs either step in a nested transaction and sorts its
 * failures into those returned and those rethrown. `copySubtasks` serves both new rounds and
 * restored tasks, and `topOfBacklogPosition` gives the value that puts a row first in backlog
 * order.
 */
#include "data/task_rows.h"

#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"
#include "data/store_error.h"
#include "data/task_event_repository.h"
#include "domain/recurrence.h"

using namespace Qt::Literals::StringLiterals;

namespace TaskRows {

std::optional<Task> read(SqlConnection &connection, const QString &taskId)
{
    return selectFirstRecord<Task>(connection, u"SELECT * FROM tasks WHERE id = ?"_s, { taskId });
}

int update(SqlConnection &connection, const QString &taskId, const RowValues &values)
{
    return TableWriter::update(connection, Tables::tasks(), values, u"id = ?"_s, { taskId });
}

std::optional<Task> successorOf(SqlConnection &connection, const QString &taskId)
{
    // Reading two rows is enough to tell one round from several.
    const QList<Task> rounds = selectRecords<Task>(connection,
        u"SELECT * FROM tasks WHERE recurrence_parent = ? AND deleted_at IS NULL LIMIT 2"_s, { taskId });
    if (rounds.size() > 1)
        throw StoreError(u"Task %1 has more than one next round"_s.arg(taskId));
    if (rounds.isEmpty())
        return std::nullopt;
    return rounds.first();
}

void copySubtasks(
    SqlConnection &connection, const QString &fromTaskId, const QString &toTaskId, StepTicks ticks)
{
    // Ties on position fall back to creation time and then rowid, so copies are inserted in a
    // fixed order. Positions are copied unchanged.
    const QList<SqlRow> rows
        = connection.select(u"SELECT title, position, done FROM subtasks WHERE task_id = ? AND "
                            u"deleted_at IS NULL ORDER BY position, created_at, rowid"_s,
            { fromTaskId });
    for (const SqlRow &row : rows) {
        RowValues values;
        values.set(u"task_id"_s, toTaskId).set(u"title"_s, row.at(0)).set(u"position"_s, row.at(1));
        // With Cleared the `done` column is left out of the insert, so the copied step gets the
        // table's default.
        if (ticks == StepTicks::Kept)
            values.set(u"done"_s, row.at(2));
        TableWriter::insert(connection, Tables::subtasks(), std::move(values));
    }
}

void spawnNextRound(SqlConnection &connection, const QString &userId, const Task &task, const QDateTime &now)
{
    // An existing live round prevents a second one, so ticking the task done again after a reopen
    // that kept the round does not duplicate it.
    if (!task.recurrence || successorOf(connection, task.id))
        return;
    // The next date counts from the due date, or from now when there is none. An absent interval
    // counts as 1.
    const QDateTime due = nextOccurrence(
        task.dueDate.value_or(now), *task.recurrence, now, task.recurrenceInterval.value_or(1));
    RowValues values;
    values.set(u"user_id"_s, userId).set(u"title"_s, task.title).set(u"note"_s, task.note);
    values.set(u"project_id"_s, task.projectId)
        .set(u"important"_s, task.important)
        .set(u"urgent"_s, task.urgent);
    values.set(u"priority_level"_s, task.priorityLevel).set(u"estimated_minutes"_s, task.estimatedMinutes);
    values.set(u"recurrence"_s, task.recurrence).set(u"recurrence_interval"_s, task.recurrenceInterval);
    // The round points back through `recurrence_parent`, which `successorOf` searches. Its backlog
    // position is the negated creation time: a round made at 1,000,000 ms stands at -1,000,000,
    // ahead of one made at 900,000 (-900,000).
    values.set(u"due_date"_s, due).set(u"recurrence_parent"_s, task.id);
    // The newest round stands at the top of the manual backlog order.
    values.set(u"backlog_position"_s, -double(now.toMSecsSinceEpoch()));
    const QString roundId = TableWriter::insert(connection, Tables::tasks(), std::move(values));
    TaskEventRepository::append(
        connection, userId, { roundId, TaskEventType::Created, task.title, std::nullopt });
    // The new round's steps start open.
    copySubtasks(connection, task.id, roundId, StepTicks::Cleared);
}

void withdrawNextRound(SqlConnection &connection, const Task &task, const QDateTime &now)
{
    const std::optional<Task> round = successorOf(connection, task.id);
    // A round is untouched while it is still in the backlog with no done time, no logged minutes
    // and no day. Any of these keeps the round, so work on it is not lost.
    const bool untouched = round && round->status == TaskStatus::Backlog && !round->doneAt
        && !round->actualMinutes && !round->dayDate;
    if (untouched)
        update(connection, round->id, RowValues().set(u"deleted_at"_s, now).set(u"updated_at"_s, now));
}

std::exception_ptr followNextRound(
    SqlConnection &connection, const QString &userId, const Task &task, bool done, const QDateTime &now)
{
    try {
        connection.transaction([&] {
            if (done)
                spawnNextRound(connection, userId, task, now);
            else
                withdrawNextRound(connection, task, now);
        });
    } catch (const StoreError &error) {
        // A refused write is rethrown, so the caller's whole transaction fails. Other StoreErrors,
        // such as two rounds, are rolled back in the nested transaction and returned. Exceptions
        // of other types pass through unchanged.
        if (error.isStorageRefusal())
            throw;
        return std::current_exception();
    }
    return {};
}

double topOfBacklogPosition(SqlConnection &connection)
{
    const QList<SqlRow> rows
        = connection.select(u"SELECT backlog_position FROM tasks WHERE status = 'backlog' AND "
                            u"deleted_at IS NULL ORDER BY backlog_position LIMIT 1"_s);
    // Absent positions sort first, so a null in the first row means the top task has no position
    // and 0 is used.
    if (rows.isEmpty() || rows.first().at(0).isNull())
        return 0;
    // Example: a top position of -5 gives -6.
    return rows.first().at(0).toDouble() - 1;
}

} // namespace TaskRows
