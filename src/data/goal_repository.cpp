/*
 * Writes goals and project links through AppDatabase::write and watches goals through LiveQuery.
 * Each write builds a RowValues and hands the database a lambda that owns its data. Edits and soft
 * deletes go through updateRow by id and stamp updated_at from the injected clock.
 */
#include "data/goal_repository.h"

#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<void> updateRow(AppDatabase *database, const TableSpec &table, QString id, RowValues values)
{
    // The lambda owns the id and values because write() may run it after this function's arguments
    // are gone; `table` is captured by reference, so it must outlive the write.
    auto work = [&table, id = std::move(id), values = std::move(values)](
                    SqlConnection &c) { TableWriter::update(c, table, values, u"id = ?"_s, { id }); };
    return database->write(std::move(work));
}

std::unique_ptr<LiveValue<QList<Goal>>> watchGoals(AppDatabase *database, QString sql)
{
    return std::make_unique<LiveQuery<QList<Goal>>>(
        database, [sql = std::move(sql)](SqlConnection &c) { return selectRecords<Goal>(c, sql); });
}

} // namespace

GoalRepository::GoalRepository(AppDatabase *database, QString userId, const Clock &clock)
    : m_database(database)
    , m_userId(std::move(userId))
    , m_clock(clock)
{ }

QCoro::Task<QString> GoalRepository::create(QString name, std::optional<QString> compassElementId)
{
    RowValues values;
    // Only the owner, the name and the element link go into the new row; the status is not written
    // here.
    values.set(u"user_id"_s, m_userId).set(u"name"_s, name).set(u"compass_element_id"_s, compassElementId);
    auto work = [values = std::move(values)](
                    SqlConnection &c) { return TableWriter::insert(c, Tables::goals(), values); };
    return m_database->write(std::move(work));
}

QCoro::Task<void> GoalRepository::update(QString goalId, GoalChange change)
{
    RowValues values;
    // Only the fields set in the change are written. A set compassElementId holding none writes a
    // cleared link, while an unset one leaves the column alone.
    if (change.status)
        values.set(u"status"_s, *change.status);
    if (change.compassElementId)
        values.set(u"compass_element_id"_s, *change.compassElementId);
    // updated_at is stamped even when the change sets nothing, so an empty GoalChange still
    // touches the row.
    values.set(u"updated_at"_s, m_clock.now());
    return updateRow(m_database, Tables::goals(), std::move(goalId), std::move(values));
}

QCoro::Task<void> GoalRepository::setCompassElement(QString goalId, std::optional<QString> compassElementId)
{
    return update(std::move(goalId), GoalChange { .compassElementId = std::move(compassElementId) });
}

QCoro::Task<void> GoalRepository::setProjectGoal(QString projectId, std::optional<QString> goalId)
{
    RowValues values;
    values.set(u"goal_id"_s, goalId).set(u"updated_at"_s, m_clock.now());
    return updateRow(m_database, Tables::projects(), std::move(projectId), std::move(values));
}

QCoro::Task<void> GoalRepository::softDelete(QString goalId)
{
    const QDateTime now = m_clock.now();
    // One clock read gives deleted_at and updated_at the same instant.
    return updateRow(m_database, Tables::goals(), std::move(goalId),
        RowValues().set(u"deleted_at"_s, now).set(u"updated_at"_s, now));
}

std::unique_ptr<LiveValue<QList<Goal>>> GoalRepository::watchActive() const
{
    // rowid breaks ties between goals of the same name, so the order stays stable between reads.
    return watchGoals(m_database,
        u"SELECT * FROM goals WHERE deleted_at IS NULL AND status = 'active' ORDER BY name, rowid"_s);
}

std::unique_ptr<LiveValue<QList<Goal>>> GoalRepository::watchAll() const
{
    return watchGoals(
        m_database, u"SELECT * FROM goals WHERE deleted_at IS NULL ORDER BY status, name, rowid"_s);
}
