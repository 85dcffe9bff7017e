/*
 * Builds the live queries the screens read. Each watch method returns a LiveQuery that wraps a
 * fetch function running on an SqlConnection. The task lists and the duration samples keep a
 * CachedRows object inside the fetch, so it is reused from one read to the next. Every filter
 * except watchTrash's and watchTask's excludes soft-deleted rows.
 */
#include "data/local/cached_rows.h"
#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "data/local/row_reader.h"
#include "data/task_repository.h"
#include "domain/calendar.h"

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename T>
std::unique_ptr<LiveValue<T>> watch(AppDatabase *database, typename LiveQuery<T>::Fetch fetch)
{
    // The caller owns the returned query through the unique_ptr.
    return std::make_unique<LiveQuery<T>>(database, std::move(fetch));
}

// Tasks matching `where`, in `order` (rowid order when empty). The rows are kept between reads:
// these lists hold thousands of tasks and are read again after every task write.
std::unique_ptr<LiveValue<QList<Task>>> watchTasks(
    AppDatabase *database, const QString &where, const QString &order, QVariantList params = {})
{
    // The shared cache is captured by the fetch lambda, so it lives as long as the query; the same
    // params are bound on every read.
    auto rows = std::make_shared<CachedRows<Task>>(u"tasks"_s, u"*"_s, where, order, &recordFrom<Task>);
    return watch<QList<Task>>(
        database, [rows, params = std::move(params)](SqlConnection &c) { return rows->read(c, params); });
}

QString backlogOrder(BacklogSort sort)
{
    switch (sort) {
    case BacklogSort::Priority:
        // A task without a level ranks after D.
        return u"COALESCE(priority_level, 9), backlog_position, created_at, rowid"_s;
    case BacklogSort::Newest:
        // Ignores the manual positions entirely.
        return u"created_at DESC, rowid DESC"_s;
    case BacklogSort::Manual:
        break;
    }
    // Manual, and any value not listed above, falls back to position order, with ties broken by
    // created_at and then rowid. Positions -2000 and -1000 therefore list the -2000 task first.
    return u"backlog_position, created_at, rowid"_s;
}

// Any task that has a day, whatever its status.
const QString s_planned = u"day_date IS NOT NULL AND deleted_at IS NULL"_s;

} // namespace

std::unique_ptr<LiveValue<QList<Task>>> TaskRepository::watchToday(QDateTime moment) const
{
    // Done tasks of the day are included, so ticked-off tasks stay in today's list.
    return watchTasks(m_database, u"status IN ('today', 'done') AND day_date = ? AND deleted_at IS NULL"_s,
        u"day_position, rowid"_s, { dateOnly(moment) });
}

std::unique_ptr<LiveValue<QList<Task>>> TaskRepository::watchBacklog(BacklogSort sort) const
{
    return watchTasks(m_database, u"status = 'backlog' AND deleted_at IS NULL"_s, backlogOrder(sort));
}

std::unique_ptr<LiveValue<QList<Task>>> TaskRepository::watchDone() const
{
    // At most 500 rows, with the most recently done first.
    return watchTasks(m_database, u"status = 'done' AND deleted_at IS NULL"_s,
        u"done_at DESC, updated_at DESC, rowid DESC LIMIT 500"_s);
}

std::unique_ptr<LiveValue<QList<Task>>> TaskRepository::watchTrash() const
{
    // A subquery finds the latest "restored" Status event per task. A deleted task is listed
    // unless that event is newer than its deleted_at. For example, a task deleted at 10:00 and
    // restored at 10:05 is hidden; if it is deleted again at 10:10, it shows again.
    return watch<QList<Task>>(m_database, [](SqlConnection &c) {
        // The restore events are gathered in one pass: task_events has no index on task_id, so a
        // lookup per deleted task read the whole table once for each, and deleted rows only grow.
        return selectRecords<Task>(c,
            u"SELECT tasks.* FROM tasks LEFT JOIN (SELECT task_id, max(created_at) AS restored_at "
            u"FROM task_events WHERE type = ? AND body = 'restored' GROUP BY task_id) r "
            u"ON r.task_id = tasks.id WHERE tasks.deleted_at IS NOT NULL "
            u"AND (r.restored_at IS NULL OR r.restored_at < tasks.deleted_at) "
            u"ORDER BY tasks.deleted_at DESC, tasks.rowid DESC LIMIT 500"_s,
            { enumName(TaskEventType::Status) });
    });
}

std::unique_ptr<LiveValue<std::optional<Task>>> TaskRepository::watchTask(QString taskId) const
{
    return watch<std::optional<Task>>(m_database, [taskId](SqlConnection &c) {
        // There is no deleted_at filter, so soft-deleted rows are found too.
        return selectFirstRecord<Task>(c, u"SELECT * FROM tasks WHERE id = ?"_s, { taskId });
    });
}

std::unique_ptr<LiveValue<QList<DurationSample>>> TaskRepository::watchDurationSamples() const
{
    // Kept between reads like the task lists: every finished task with its time is a sample.
    auto samples = std::make_shared<CachedRows<DurationSample>>(u"tasks"_s,
        u"title, actual_minutes, estimated_minutes"_s, u"actual_minutes IS NOT NULL AND deleted_at IS NULL"_s,
        QString(), [](const RowReader &r) {
            return DurationSample { r.text(u"title"), r.integer(u"actual_minutes"),
                r.optInteger(u"estimated_minutes") };
        });
    return watch<QList<DurationSample>>(m_database, [samples](SqlConnection &c) { return samples->read(c); });
}

std::unique_ptr<LiveValue<QList<ProjectDay>>> TaskRepository::watchProjectDays() const
{
    return watch<QList<ProjectDay>>(m_database, [](SqlConnection &c) {
        QList<ProjectDay> days;
        c.forEachRow(u"SELECT day_date, project_id FROM tasks WHERE "_s + s_planned + u" ORDER BY rowid"_s,
            {}, [&days](const RowReader &r) {
                // Space is reserved once, on the first row, from the reader's row count hint.
                if (days.isEmpty())
                    days.reserve(r.rowCountHint());
                days.append({ r.dateTime(u"day_date"), r.optText(u"project_id") });
            });
        return days;
    });
}

std::unique_ptr<LiveValue<QList<TaskOutcome>>> TaskRepository::watchDayTaskOutcomes() const
{
    return watch<QList<TaskOutcome>>(m_database, [](SqlConnection &c) {
        QList<TaskOutcome> outcomes;
        c.forEachRow(u"SELECT day_date, status, done_at, day_position, important, urgent FROM "
                     u"tasks WHERE "_s
                + s_planned + u" ORDER BY rowid"_s,
            {}, [&outcomes](const RowReader &r) {
                if (outcomes.isEmpty())
                    outcomes.reserve(r.rowCountHint());
                outcomes.append({ r.dateTime(u"day_date"),
                    r.enumValue<TaskStatus>(u"status") == TaskStatus::Done, r.optDateTime(u"done_at"),
                    r.optReal(u"day_position"), r.boolean(u"important"), r.boolean(u"urgent") });
            });
        return outcomes;
    });
}

std::unique_ptr<LiveValue<QList<Task>>> TaskRepository::watchPlannedTasks() const
{
    return watchTasks(m_database, s_planned, QString());
}

std::unique_ptr<LiveValue<int>> TaskRepository::watchDailyLimit() const
{
    return watch<int>(m_database, [userId = m_userId](SqlConnection &c) {
        const QList<SqlRow> rows
            = c.select(u"SELECT daily_limit FROM settings WHERE user_id = ?"_s, { userId });
        // Only the first row is read; with no settings row for the user the limit is 5.
        return rows.isEmpty() ? 5 : rows.first().at(0).toInt();
    });
}
