/*
 * Writes and reads the task event log in the local store. Every append goes through the static
 * append, run either in a write request of its own (appendOne), in logCapacity's combined request,
 * or in a caller's request. The repository's user id is stamped on each append. The reads filter
 * by task, type and day only, as one-shot store reads or live queries that rerun as the store
 * changes.
 */
#include "data/task_event_repository.h"

#include "data/local/cached_rows.h"
#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "data/local/row_reader.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"
#include "domain/calendar.h"

using namespace Qt::Literals::StringLiterals;

TaskEventRepository::TaskEventRepository(AppDatabase *database, QString userId)
    : m_database(database)
    , m_userId(std::move(userId))
{ }

void TaskEventRepository::append(SqlConnection &connection, const QString &userId, const NewTaskEvent &event)
{
    RowValues values;
    values.set(u"task_id"_s, event.taskId).set(u"user_id"_s, userId).set(u"type"_s, event.type);
    values.set(u"body"_s, event.body);
    // Only the date is stored: dateOnly cuts the moment to its day, and an event without a day
    // stores null.
    values.set(u"day_date"_s, event.day ? std::optional(dateOnly(*event.day)) : std::nullopt);
    TableWriter::insert(connection, Tables::taskEvents(), std::move(values));
}

QCoro::Task<void> TaskEventRepository::appendOne(NewTaskEvent event)
{
    // Captures the user id and event by value so the job owns its data independently of the
    // caller.
    auto work = [userId = m_userId, event = std::move(event)](SqlConnection &c) { append(c, userId, event); };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskEventRepository::log(
    QString taskId, TaskEventType type, QString body, std::optional<QDateTime> day)
{
    return appendOne({ std::move(taskId), type, std::move(body), std::move(day) });
}

QCoro::Task<void> TaskEventRepository::logForDay(TaskEventType type, QString body, QDateTime moment)
{
    // No task id: the event concerns the day itself, and the moment picks the day.
    return appendOne({ std::nullopt, type, std::move(body), std::move(moment) });
}

QCoro::Task<void> TaskEventRepository::logCapacity(QDateTime moment, int minutes)
{
    // The look-up and the append form one request, so two quick entries cannot both be "first".
    auto work = [userId = m_userId, day = dateOnly(moment), minutes](SqlConnection &c) {
        // Looks for either capacity type on that day. The first entry at 09:00 finds none and logs
        // capacitySet; a second one at 14:00 the same day finds it and logs capacityChanged.
        const bool known
            = !c.select(u"SELECT 1 FROM task_events WHERE type IN ('capacitySet', 'capacityChanged') "
                        u"AND day_date = ? LIMIT 1"_s,
                    { day })
                   .isEmpty();
        const auto type = known ? TaskEventType::CapacityChanged : TaskEventType::CapacitySet;
        // The minutes become the body in decimal, e.g. 90 is stored as "90".
        append(c, userId, { std::nullopt, type, QString::number(minutes), day });
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> TaskEventRepository::logUnplanned(
    QDateTime moment, UnplannedLoad load, std::optional<int> minutes)
{
    // The body is the load and optional minutes encoded by unplannedEventPayload, logged against
    // the moment's day.
    return logForDay(TaskEventType::UnplannedTime, unplannedEventPayload(load, minutes), std::move(moment));
}

QCoro::Task<bool> TaskEventRepository::hasEntry(QString taskId, QDateTime moment)
{
    auto work = [taskId = std::move(taskId), day = dateOnly(moment)](SqlConnection &c) {
        // day_date holds only dates, so a focusStarted at any time that day counts.
        return !c.select(u"SELECT 1 FROM task_events WHERE task_id = ? AND type = 'focusStarted' AND "
                         u"day_date = ? "
                         u"LIMIT 1"_s,
                     { taskId, day })
                    .isEmpty();
    };
    return m_database->read(std::move(work));
}

QCoro::Task<std::optional<UnplannedReport>> TaskEventRepository::unplannedFor(QDateTime moment)
{
    auto work = [day = dateOnly(moment)](SqlConnection &c) -> std::optional<UnplannedReport> {
        // Newest created_at first, with rowid breaking ties between reports stamped with the same
        // time, so the last inserted of those wins.
        const QList<SqlRow> rows = c.select(u"SELECT body FROM task_events WHERE type = 'unplannedTime' AND "
                                            u"day_date = ? ORDER BY created_at DESC, rowid DESC LIMIT 1"_s,
            { day });
        if (rows.isEmpty())
            return std::nullopt;
        // Whatever parseUnplannedPayload makes of the body is returned as it is.
        return parseUnplannedPayload(rows.first().at(0).toString());
    };
    return m_database->read(std::move(work));
}

std::unique_ptr<LiveValue<QList<TaskEvent>>> TaskEventRepository::watchForTask(QString taskId) const
{
    // The copied task id lets the query rerun after this call returns; ordering by created_at then
    // rowid keeps same-time events in insertion order.
    return std::make_unique<LiveQuery<QList<TaskEvent>>>(m_database, [taskId](SqlConnection &c) {
        return selectRecords<TaskEvent>(
            c, u"SELECT * FROM task_events WHERE task_id = ? ORDER BY created_at, rowid"_s, { taskId });
    });
}

std::unique_ptr<LiveValue<QSet<QDate>>> TaskEventRepository::watchDisruptedDays() const
{
    // Only the columns the rule looks at, kept between reads: the log grows without bound, and
    // each task write adds to it. Store order here; the rule orders them by creation time.
    auto reports = std::make_shared<CachedRows<TaskEvent>>(u"task_events"_s, u"body, day_date, created_at"_s,
        u"type = 'unplannedTime'"_s, QString(), [](const RowReader &r) {
            TaskEvent report;
            report.type = TaskEventType::UnplannedTime;
            report.body = r.text(u"body");
            report.dayDate = r.optDateTime(u"day_date");
            report.createdAt = r.dateTime(u"created_at");
            return report;
        });
    return std::make_unique<LiveQuery<QSet<QDate>>>(
        m_database, [reports](SqlConnection &c) { return disruptedDays(reports->read(c)); });
}
