#include "data/local/record_mapping.h"
#include "data/local/row_reader.h"
#include "data/task_repository.h"
#include "domain/calendar.h"

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename T>
std::unique_ptr<LiveQuery<T>> watch(AppDatabase *database, typename LiveQuery<T>::Fetch fetch)
{
    return std::make_unique<LiveQuery<T>>(database, std::move(fetch));
}

std::unique_ptr<LiveQuery<QList<Task>>> watchTasks(
    AppDatabase *database, QString sql, QVariantList params = {})
{
    return watch<QList<Task>>(database, [sql = std::move(sql), params = std::move(params)](SqlConnection &c) {
        return selectRecords<Task>(c, sql, params);
    });
}

QString backlogOrder(BacklogSort sort)
{
    switch (sort) {
    case BacklogSort::Priority:
        // A task without a level ranks after D.
        return u"COALESCE(priority_level, 9), backlog_position, created_at, rowid"_s;
    case BacklogSort::Newest:
        return u"created_at DESC, rowid DESC"_s;
    case BacklogSort::Manual:
        break;
    }
    return u"backlog_position, created_at, rowid"_s;
}

const QString s_planned = u"day_date IS NOT NULL AND deleted_at IS NULL"_s;

} // namespace

std::unique_ptr<LiveQuery<QList<Task>>> TaskRepository::watchToday(QDateTime moment) const
{
    return watchTasks(m_database,
        u"SELECT * FROM tasks WHERE status IN ('today', 'done') AND day_date = ? AND deleted_at IS NULL "
        u"ORDER BY day_position, rowid"_s,
        { dateOnly(moment) });
}

std::unique_ptr<LiveQuery<QList<Task>>> TaskRepository::watchBacklog(BacklogSort sort) const
{
    return watchTasks(m_database,
        u"SELECT * FROM tasks WHERE status = 'backlog' AND deleted_at IS NULL ORDER BY "_s
            + backlogOrder(sort));
}

std::unique_ptr<LiveQuery<QList<Task>>> TaskRepository::watchDone() const
{
    return watchTasks(m_database,
        u"SELECT * FROM tasks WHERE status = 'done' AND deleted_at IS NULL ORDER BY done_at "
        u"DESC, updated_at DESC, rowid DESC LIMIT 500"_s);
}

std::unique_ptr<LiveQuery<std::optional<Task>>> TaskRepository::watchTask(QString taskId) const
{
    return watch<std::optional<Task>>(m_database, [taskId](SqlConnection &c) {
        return selectFirstRecord<Task>(c, u"SELECT * FROM tasks WHERE id = ?"_s, { taskId });
    });
}

std::unique_ptr<LiveQuery<QList<DurationSample>>> TaskRepository::watchDurationSamples() const
{
    return watch<QList<DurationSample>>(m_database, [](SqlConnection &c) {
        QList<DurationSample> samples;
        c.forEachRow(u"SELECT title, actual_minutes, estimated_minutes FROM tasks WHERE "
                     u"actual_minutes IS NOT NULL AND deleted_at IS NULL ORDER BY rowid"_s,
            {}, [&samples](const RowReader &r) {
                if (samples.isEmpty())
                    samples.reserve(r.rowCountHint());
                samples.append(
                    { r.text(u"title"), r.integer(u"actual_minutes"), r.optInteger(u"estimated_minutes") });
            });
        return samples;
    });
}

std::unique_ptr<LiveQuery<QList<ProjectDay>>> TaskRepository::watchProjectDays() const
{
    return watch<QList<ProjectDay>>(m_database, [](SqlConnection &c) {
        QList<ProjectDay> days;
        c.forEachRow(u"SELECT day_date, project_id FROM tasks WHERE "_s + s_planned + u" ORDER BY rowid"_s,
            {}, [&days](const RowReader &r) {
                if (days.isEmpty())
                    days.reserve(r.rowCountHint());
                days.append({ r.dateTime(u"day_date"), r.optText(u"project_id") });
            });
        return days;
    });
}

std::unique_ptr<LiveQuery<QList<TaskOutcome>>> TaskRepository::watchDayTaskOutcomes() const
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

std::unique_ptr<LiveQuery<QList<Task>>> TaskRepository::watchPlannedTasks() const
{
    return watchTasks(m_database, u"SELECT * FROM tasks WHERE "_s + s_planned + u" ORDER BY rowid"_s);
}

std::unique_ptr<LiveQuery<int>> TaskRepository::watchDailyLimit() const
{
    return watch<int>(m_database, [userId = m_userId](SqlConnection &c) {
        const QList<SqlRow> rows
            = c.select(u"SELECT daily_limit FROM settings WHERE user_id = ?"_s, { userId });
        return rows.isEmpty() ? 5 : rows.first().at(0).toInt();
    });
}
