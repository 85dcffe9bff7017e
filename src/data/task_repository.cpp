/*
 * Turns each task operation into a work lambda and hands it to the AppDatabase. The work reads and
 * writes rows through TaskRows, TableWriter or plain SQL, and appends history through
 * TaskEventRepository on the same connection. Clock values and the user id are captured when the
 * method is called, not when the work runs. Titles pass through oneLineTitle and cappedTitle
 * before they are stored. Most operations go through write; setDone goes through read and opens
 * its own transaction inside the work.
 */
#include "data/task_repository.h"

#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"
#include "data/task_event_repository.h"
#include "data/task_rows.h"
#include "domain/calendar.h"
#include "domain/position.h"
#include "domain/priority.h"
#include "domain/title_text.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes nothing when the outer optional is empty. For a Nullable field the inner optional is
// passed on as it stands, so an empty inner value clears the column.
template <typename T> void setGiven(RowValues &values, const QString &column, const std::optional<T> &given)
{
    if (given)
        values.set(column, *given);
}

// Builds the column set for updateDetails: only the given fields, plus updated_at every time.
RowValues detailValues(const TaskDetails &d, const QDateTime &now)
{
    RowValues v;
    setGiven(v, u"title"_s, d.title);
    setGiven(v, u"note"_s, d.note);
    setGiven(v, u"draft"_s, d.draft);
    setGiven(v, u"important"_s, d.important);
    setGiven(v, u"urgent"_s, d.urgent);
    setGiven(v, u"priority_level"_s, d.priorityLevel);
    // The due date is handled by hand because a set value is cut to its date with dateOnly; a
    // given but empty value stores nullopt and clears the column.
    if (d.dueDate)
        v.set(u"due_date"_s, *d.dueDate ? std::optional(dateOnly(**d.dueDate)) : std::nullopt);
    setGiven(v, u"estimated_minutes"_s, d.estimatedMinutes);
    setGiven(v, u"project_id"_s, d.projectId);
    setGiven(v, u"goal_id"_s, d.goalId);
    setGiven(v, u"recurrence"_s, d.recurrence);
    setGiven(v, u"recurrence_interval"_s, d.recurrenceInterval);
    v.set(u"updated_at"_s, now);
    return v;
}

// A cleared level or estimate becomes an empty event body.
QString numberOrEmpty(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

// The history entries of an edit, compared with the row as it was before.
QList<NewTaskEvent> detailEvents(const Task &old, const TaskDetails &d)
{
    QList<NewTaskEvent> events;
    // Events are appended only for fields that are given and differ from the old row. For example,
    // renaming "Buy milk" to "Buy oat milk" logs "Buy milk → Buy oat milk".
    if (d.title && *d.title != old.title)
        events.append({ old.id, TaskEventType::Renamed, old.title + u" → "_s + *d.title, std::nullopt });
    // A changed note is logged as a trimmed Detail entry; clearing the note, or setting one that
    // is only whitespace, logs nothing.
    if (d.note && *d.note != old.note) {
        const QString trimmed = d.note->value_or(QString()).trimmed();
        if (!trimmed.isEmpty())
            events.append({ old.id, TaskEventType::Detail, trimmed, std::nullopt });
    }
    // These bodies hold only the new value: level 2 logs "2", and a cleared level logs an empty
    // body.
    if (d.priorityLevel && *d.priorityLevel != old.priorityLevel)
        events.append({ old.id, TaskEventType::Priority, numberOrEmpty(*d.priorityLevel), std::nullopt });
    if (d.estimatedMinutes && *d.estimatedMinutes != old.estimatedMinutes)
        events.append({ old.id, TaskEventType::Duration, numberOrEmpty(*d.estimatedMinutes), std::nullopt });
    return events;
}

} // namespace

TaskRepository::TaskRepository(AppDatabase *database, QString userId, const Clock &clock)
    : m_database(database)
    , m_userId(std::move(userId))
    , m_clock(clock)
{ }

// Stamps updated_at at call time. The work neither reads the row nor appends an event, so a plain
// column change leaves no history.
QCoro::Task<void> TaskRepository::updateColumns(QString taskId, RowValues values)
{
    values.set(u"updated_at"_s, m_clock.now());
    auto work = [taskId = std::move(taskId), values = std::move(values)](
                    SqlConnection &c) { TaskRows::update(c, taskId, values); };
    return m_database->write(std::move(work));
}

QCoro::Task<QString> TaskRepository::createInBacklog(NewTask task)
{
    // Normalised before use, so the stored title and the Created event body agree.
    task.title = cappedTitle(oneLineTitle(task.title));
    RowValues values;
    values.set(u"user_id"_s, m_userId).set(u"title"_s, task.title).set(u"note"_s, task.note);
    values.set(u"project_id"_s, task.projectId);
    values.set(u"due_date"_s, task.dueDate ? std::optional(dateOnly(*task.dueDate)) : std::nullopt);
    values.set(u"estimated_minutes"_s, task.estimatedMinutes);
    values.set(u"important"_s, task.important).set(u"urgent"_s, task.urgent);
    // The newest task stands at the top of the manual backlog order.
    values.set(u"backlog_position"_s, -m_clock.nowMs());
    auto work = [userId = m_userId, title = task.title, detail = task.detail.trimmed(),
                    values = std::move(values)](SqlConnection &c) {
        // The Created event, and the optional Detail event, use the id the insert yields, all
        // within the same write request.
        const QString id = TableWriter::insert(c, Tables::tasks(), values);
        TaskEventRepository::append(c, userId, { id, TaskEventType::Created, title, std::nullopt });
        if (!detail.isEmpty())
            TaskEventRepository::append(c, userId, { id, TaskEventType::Detail, detail, std::nullopt });
        return id;
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskRepository::addDetail(QString taskId, QString text)
{
    // Trimming happens at call time, but the blank check runs inside the work, so a blank text
    // still queues a write that changes nothing.
    auto work = [userId = m_userId, taskId = std::move(taskId), trimmed = text.trimmed()](SqlConnection &c) {
        if (!trimmed.isEmpty())
            TaskEventRepository::append(c, userId, { taskId, TaskEventType::Detail, trimmed, std::nullopt });
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskRepository::updateDetails(QString taskId, TaskDetails details)
{
    // The title is normalised first, so detailEvents compares the form that will be stored rather
    // than the raw input.
    if (details.title)
        details.title = cappedTitle(oneLineTitle(*details.title));
    auto work = [userId = m_userId, taskId = std::move(taskId), details = std::move(details),
                    now = m_clock.now()](SqlConnection &c) {
        // The old row is read before the update so the change can be compared. With no row, the
        // update matches nothing and no events are logged.
        const std::optional<Task> old = TaskRows::read(c, taskId);
        TaskRows::update(c, taskId, detailValues(details, now));
        if (!old)
            return;
        for (const NewTaskEvent &event : detailEvents(*old, details))
            TaskEventRepository::append(c, userId, event);
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskRepository::setPriorityLevel(QString taskId, std::optional<int> level)
{
    TaskDetails details;
    details.priorityLevel = level;
    // Routed through updateDetails, so a level change also logs a Priority event when it differs.
    return updateDetails(std::move(taskId), std::move(details));
}

QCoro::Task<void> TaskRepository::moveToToday(QString taskId)
{
    auto work = [userId = m_userId, taskId = std::move(taskId), now = m_clock.now(), nowMs = m_clock.nowMs()](
                    SqlConnection &c) {
        const QDateTime today = dateOnly(now);
        RowValues values;
        // day_position is the current time in ms, so the task sorts after tasks moved to today
        // earlier, since watchToday orders by ascending day_position.
        values.set(u"status"_s, TaskStatus::Today).set(u"day_date"_s, today).set(u"day_position"_s, nowMs);
        values.set(u"updated_at"_s, now);
        TaskRows::update(c, taskId, values);
        // Appended even when no row matches the id.
        TaskEventRepository::append(c, userId, { taskId, TaskEventType::DaySelected, QString(), today });
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskRepository::moveToBacklog(QString taskId)
{
    auto work = [userId = m_userId, taskId = std::move(taskId), now = m_clock.now()](SqlConnection &c) {
        // The old row is read first to record which day the task left. DayReturned is logged only
        // when the row exists, and its day may be empty.
        const std::optional<Task> old = TaskRows::read(c, taskId);
        RowValues values;
        values.set(u"status"_s, TaskStatus::Backlog)
            .set(u"day_date"_s, QVariant())
            .set(u"day_position"_s, QVariant());
        values.set(u"updated_at"_s, now);
        TaskRows::update(c, taskId, values);
        if (old)
            TaskEventRepository::append(
                c, userId, { taskId, TaskEventType::DayReturned, QString(), old->dayDate });
    };
    return m_database->write(std::move(work));
}

double TaskRepository::positionBetween(std::optional<double> above, std::optional<double> below) const
{
    // The current time in ms is passed to the domain function along with the two neighbours.
    return ::positionBetween(above, below, m_clock.nowMs());
}

QCoro::Task<void> TaskRepository::reorderInDay(
    QString taskId, std::optional<double> below, std::optional<double> above)
{
    // The parameters arrive as (below, above) but positionBetween takes above first, so they are
    // swapped here.
    return updateColumns(
        std::move(taskId), RowValues().set(u"day_position"_s, positionBetween(above, below)));
}

QCoro::Task<void> TaskRepository::postponeInDay(
    QString taskId, std::optional<double> above, std::optional<int> fromRank, int listLength)
{
    // For example, rank 2 in a list of 5 gives the body "2 → 5"; without fromRank the body is
    // empty.
    const QString body
        = fromRank ? QString::number(*fromRank) + u" → "_s + QString::number(listLength) : QString();
    // The position is computed at call time with no neighbour below, which places the task after
    // `above`.
    auto work = [userId = m_userId, taskId = std::move(taskId),
                    position = positionBetween(above, std::nullopt), now = m_clock.now(),
                    body](SqlConnection &c) {
        const std::optional<Task> old = TaskRows::read(c, taskId);
        TaskRows::update(c, taskId, RowValues().set(u"day_position"_s, position).set(u"updated_at"_s, now));
        const auto day = old ? old->dayDate : std::nullopt;
        // Logged whether or not the row exists; the day is the row's dayDate when the row is
        // found.
        TaskEventRepository::append(c, userId, { taskId, TaskEventType::FocusPostponed, body, day });
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskRepository::reorderInBacklog(
    QString taskId, std::optional<double> above, std::optional<double> below)
{
    return updateColumns(
        std::move(taskId), RowValues().set(u"backlog_position"_s, positionBetween(above, below)));
}

QCoro::Task<void> TaskRepository::setBacklogPosition(QString taskId, double position)
{
    return updateColumns(std::move(taskId), RowValues().set(u"backlog_position"_s, position));
}

QCoro::Task<void> TaskRepository::applyPriorityOrderToBacklog()
{
    auto work = [now = m_clock.now()](SqlConnection &c) {
        // Reads the backlog in its current manual order before sortedByPriority reorders it.
        const QList<Task> backlog = selectRecords<Task>(c,
            u"SELECT * FROM tasks WHERE status = 'backlog' AND deleted_at IS NULL ORDER BY backlog_position, "
            u"created_at, rowid"_s);
        const QList<Task> sorted = sortedByPriority(backlog);
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            // Positions are rewritten as 1024, 2048, 3072 and so on, leaving gaps between
            // neighbours for later positionBetween placements.
            TaskRows::update(c, sorted[i].id,
                RowValues().set(u"backlog_position"_s, double(i + 1) * 1024).set(u"updated_at"_s, now));
        }
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskRepository::setDone(QString taskId, bool done)
{
    // One transaction with the next round, so that a crash never parts them; a next round that
    // fails on the rows leaves the status change and its event in place (see followNextRound).
    auto work = [userId = m_userId, taskId = std::move(taskId), done, now = m_clock.now()](SqlConnection &c) {
        const std::exception_ptr roundFailure = c.transaction([&]() -> std::exception_ptr {
            const std::optional<Task> row = TaskRows::read(c, taskId);
            RowValues values;
            // Un-ticking always sets the status to Today and clears done_at, whatever the status
            // was before.
            values.set(u"status"_s, done ? TaskStatus::Done : TaskStatus::Today);
            values.set(u"done_at"_s, done ? QVariant(now) : QVariant()).set(u"updated_at"_s, now);
            TaskRows::update(c, taskId, values);
            const auto day = row ? row->dayDate : std::nullopt;
            TaskEventRepository::append(
                c, userId, { taskId, TaskEventType::Status, done ? u"done"_s : u"open"_s, day });
            // A missing row or a non-recurring task yields an empty exception pointer, so nothing
            // is rethrown.
            if (!row || !row->recurrence)
                return {};
            return TaskRows::followNextRound(c, userId, *row, done, now);
        });
        if (roundFailure)
            std::rethrow_exception(roundFailure);
    };
    return m_database->read(std::move(work));
}

QCoro::Task<void> TaskRepository::softDelete(QString taskId)
{
    // Only deleted_at and updated_at change; status and positions stay, and no event is logged.
    // The list queries filter on deleted_at IS NULL.
    return updateColumns(std::move(taskId), RowValues().set(u"deleted_at"_s, m_clock.now()));
}

QCoro::Task<void> TaskRepository::restore(QString taskId)
{
    auto work = [userId = m_userId, taskId = std::move(taskId), now = m_clock.now()](SqlConnection &c) {
        RowValues values;
        values.set(u"status"_s, TaskStatus::Backlog)
            .set(u"backlog_position"_s, TaskRows::topOfBacklogPosition(c));
        values.set(u"updated_at"_s, now);
        TaskRows::update(c, taskId, values);
        // watchTrash hides a deleted task whose latest "restored" Status event is newer than its
        // deleted_at.
        TaskEventRepository::append(
            c, userId, { taskId, TaskEventType::Status, u"restored"_s, std::nullopt });
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskRepository::addActualMinutes(QString taskId, int minutes)
{
    auto work = [taskId = std::move(taskId), minutes, now = m_clock.now()](SqlConnection &c) {
        // The check runs inside the work, so a non-positive value still queues a write that does
        // nothing.
        if (minutes <= 0)
            return;
        // COALESCE makes the first addition start from zero: a null column plus 30 gives 30.
        c.execute(
            u"UPDATE tasks SET actual_minutes = COALESCE(actual_minutes, 0) + ?, updated_at = ? WHERE id = ?"_s,
            { minutes, now, taskId });
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskRepository::applyDayRollover(CarryOverMode mode)
{
    auto work = [userId = m_userId, mode, now = m_clock.now(), nowMs = m_clock.nowMs()](SqlConnection &c) {
        const QDateTime today = dateOnly(now);
        // The same condition drives both the select and the update, so the events logged match
        // exactly the rows changed.
        const QString leftOver = u"status = 'today' AND day_date < ? AND deleted_at IS NULL"_s;
        const QList<SqlRow> rows = c.select(
            u"SELECT id, day_date FROM tasks WHERE "_s + leftOver + u" ORDER BY rowid"_s, { today });
        // With no task left on an earlier day, nothing is written and no events are logged.
        if (rows.isEmpty())
            return;
        RowValues values;
        if (mode == CarryOverMode::Manual)
            values.set(u"status"_s, TaskStatus::Backlog).set(u"backlog_position"_s, nowMs);
        else
            values.set(u"day_date"_s, today);
        values.set(u"updated_at"_s, now);
        TableWriter::update(c, Tables::tasks(), values, leftOver, { today });
        for (const SqlRow &row : rows) {
            const QString taskId = row.at(0).toString();
            if (mode == CarryOverMode::Manual) {
                // The old day is rebuilt from the selected day_date, read as seconds since the
                // epoch.
                const QDateTime oldDay = QDateTime::fromSecsSinceEpoch(row.at(1).toLongLong());
                TaskEventRepository::append(
                    c, userId, { taskId, TaskEventType::DayReturned, QString(), oldDay });
            } else {
                // The body "auto" marks selections made by the rollover rather than by the user.
                TaskEventRepository::append(
                    c, userId, { taskId, TaskEventType::DaySelected, u"auto"_s, today });
            }
        }
    };
    return m_database->write(std::move(work));
}
