/*
 * Writes and watches the steps of a task's checklist in the local database. Each change builds its
 * values first, then passes a closure to AppDatabase::write, which runs it on an SqlConnection.
 * add looks up the last position and inserts the new row inside the same closure, so both happen
 * in one write. rename, setDone, reorder and softDelete all go through updateColumns, which sets
 * updated_at and then updates the row by id. watchForTask returns a LiveQuery that re-reads the
 * task's undeleted steps in display order.
 */
#include "data/subtask_repository.h"

#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"
#include "domain/position.h"
#include "domain/title_text.h"

using namespace Qt::Literals::StringLiterals;

SubtaskRepository::SubtaskRepository(AppDatabase *database, const Clock &clock)
    : m_database(database)
    , m_clock(clock)
{ }

QCoro::Task<void> SubtaskRepository::add(QString taskId, QString title)
{
    // The title is made one line and capped before it is captured, so the cleaned text is what
    // gets stored.
    title = cappedTitle(oneLineTitle(title));
    auto work
        = [taskId = std::move(taskId), title = std::move(title), nowMs = m_clock.nowMs()](SqlConnection &c) {
              // Descending order puts absent positions last, so they count only when no step has one.
              const QList<SqlRow> last
                  = c.select(u"SELECT position FROM subtasks WHERE task_id = ? AND deleted_at IS NULL "
                             u"ORDER BY position DESC LIMIT 1"_s,
                      { taskId });
              // hasLast is false both when the task has no live step and when the highest row's
              // position is null.
              const bool hasLast = !last.isEmpty() && !last.first().at(0).isNull();
              // For example, a last position of 3.0 gives 4.0; with no positioned step, the
              // clock's current milliseconds are used instead.
              const double position = hasLast ? last.first().at(0).toDouble() + 1 : nowMs;
              RowValues values;
              values.set(u"task_id"_s, taskId).set(u"title"_s, title).set(u"position"_s, position);
              TableWriter::insert(c, Tables::subtasks(), std::move(values));
          };
    return m_database->write(std::move(work));
}

QCoro::Task<void> SubtaskRepository::updateColumns(QString subtaskId, RowValues values)
{
    // Every column update also stamps updated_at, so a rename, a done toggle, a reorder and a soft
    // delete all count as a change.
    values.set(u"updated_at"_s, m_clock.now());
    auto work = [subtaskId = std::move(subtaskId), values = std::move(values)](SqlConnection &c) {
        TableWriter::update(c, Tables::subtasks(), values, u"id = ?"_s, { subtaskId });
    };
    return m_database->write(std::move(work));
}

QCoro::Task<void> SubtaskRepository::rename(QString subtaskId, QString title)
{
    return updateColumns(std::move(subtaskId), RowValues().set(u"title"_s, cappedTitle(oneLineTitle(title))));
}

QCoro::Task<void> SubtaskRepository::setDone(QString subtaskId, bool done)
{
    return updateColumns(std::move(subtaskId), RowValues().set(u"done"_s, done));
}

QCoro::Task<void> SubtaskRepository::reorder(
    QString subtaskId, std::optional<double> above, std::optional<double> below)
{
    // positionBetween receives both neighbours' positions and the clock's milliseconds; only the
    // position column is rewritten.
    const double position = positionBetween(above, below, m_clock.nowMs());
    return updateColumns(std::move(subtaskId), RowValues().set(u"position"_s, position));
}

QCoro::Task<void> SubtaskRepository::softDelete(QString subtaskId)
{
    // The row is kept and only deleted_at is set; add and watchForTask both filter on deleted_at
    // IS NULL, so they skip it from then on.
    return updateColumns(std::move(subtaskId), RowValues().set(u"deleted_at"_s, m_clock.now()));
}

std::unique_ptr<LiveValue<QList<Subtask>>> SubtaskRepository::watchForTask(QString taskId) const
{
    // taskId is captured by value, so the query can run again after this call has returned.
    return std::make_unique<LiveQuery<QList<Subtask>>>(m_database, [taskId](SqlConnection &c) {
        // Equal positions fall back to created_at and then rowid, so the order stays stable when
        // steps share a position.
        return selectRecords<Subtask>(c,
            u"SELECT * FROM subtasks WHERE task_id = ? AND deleted_at IS NULL "
            u"ORDER BY position, created_at, rowid"_s,
            { taskId });
    });
}
