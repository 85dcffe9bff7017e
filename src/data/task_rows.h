#pragma once

#include "data/local/row_values.h"
#include "data/local/sql_connection.h"
#include "domain/records.h"

#include <exception>
#include <optional>

// Worker-side steps on the tasks table shared by the task repository's operations. Each runs
// inside the caller's store request.
namespace TaskRows {

std::optional<Task> read(SqlConnection &connection, const QString &taskId);
int update(SqlConnection &connection, const QString &taskId, const RowValues &values);

// The live task whose recurrenceParent is `taskId`; throws StoreError when there is more than one.
std::optional<Task> successorOf(SqlConnection &connection, const QString &taskId);

// Whether copied steps keep their ticks (a task brought back) or start open (a next round).
enum class StepTicks
{
    Kept,
    Cleared,
};

// Inserts copies of the task's live steps, in their order, under another task.
void copySubtasks(
    SqlConnection &connection, const QString &fromTaskId, const QString &toTaskId, StepTicks ticks);

// Inserts the next round of a recurring task with copies of its live subtasks, unless a round exists.
void spawnNextRound(SqlConnection &connection, const QString &userId, const Task &task, const QDateTime &now);

// Soft-deletes the next round while nobody has planned, worked on or ticked it off.
void withdrawNextRound(SqlConnection &connection, const Task &task, const QDateTime &now);

// Inside the caller's transaction, spawns (`done`) or withdraws the recurring task's next round in
// a savepoint. A round that breaks the rows' rules (two rounds, as a merge may leave them) is
// rolled back alone and its failure handed back, so the caller commits its own change and then
// reports it; a disk that refuses to write throws, so that nothing of the operation stays.
std::exception_ptr followNextRound(
    SqlConnection &connection, const QString &userId, const Task &task, bool done, const QDateTime &now);

// Just above the first live backlog task (absent positions first); 0 for an empty backlog or
// when that task has no position.
double topOfBacklogPosition(SqlConnection &connection);

} // namespace TaskRows
