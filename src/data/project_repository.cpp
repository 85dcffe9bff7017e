/*
 * Creates projects for one user and watches the active ones through the AppDatabase. create queues
 * an insert stamped with the stored user id. watchActive returns a live query running a fixed
 * SELECT.
 */
#include "data/project_repository.h"

#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"

using namespace Qt::Literals::StringLiterals;

ProjectRepository::ProjectRepository(AppDatabase *database, QString userId)
    : m_database(database)
    , m_userId(std::move(userId))
{ }

QCoro::Task<QString> ProjectRepository::create(QString name)
{
    // The values are captured by copy, so the queued write keeps them after create returns.
    auto work = [values = RowValues().set(u"user_id"_s, m_userId).set(u"name"_s, name)](
                    SqlConnection &c) { return TableWriter::insert(c, Tables::projects(), values); };
    return m_database->write(std::move(work));
}

std::unique_ptr<LiveValue<QList<Project>>> ProjectRepository::watchActive() const
{
    return std::make_unique<LiveQuery<QList<Project>>>(m_database, [](SqlConnection &c) {
        // COLLATE BINARY compares bytes; rowid orders equal names by insertion.
        return selectRecords<Project>(c,
            u"SELECT * FROM projects WHERE archived = 0 AND deleted_at IS NULL ORDER BY name COLLATE BINARY, rowid"_s);
    });
}
